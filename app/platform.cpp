// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#ifdef Q_OS_WIN
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#if (defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)) || defined(Q_OS_WIN)
namespace {

// Qt reads the platform from "-platform NAME" or "--platform NAME".
bool PlatformOnCommandLine(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

}  // namespace
#endif

void ChoosePlatform(int argc, char** argv)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || PlatformOnCommandLine(argc, argv))
        return;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return;
    // A list: Qt tries X11 first and goes on to Wayland when no X server answers.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb;wayland"));
#elif defined(Q_OS_WIN)
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || PlatformOnCommandLine(argc, argv))
        return;
    // Text is measured and drawn by FreeType, as on Linux: the window is laid
    // out in Tahoma's design metrics, and GDI's taller line spacing of the
    // same font would push the hint's last line under "Clear except DR".
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("windows:fontengine=freetype"));
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
#endif
}

void Say(std::FILE* stream, const QString& text)
{
#ifdef Q_OS_WIN
    const HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    // A console handle the program inherited is one whose shell has gone on
    // to its prompt.
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
        GetFileType(handle) == FILE_TYPE_UNKNOWN || GetConsoleMode(handle, &mode)) {
        MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.trimmed().utf16()), L"Tohlu",
                    MB_OK | (stream == stderr ? MB_ICONERROR : MB_ICONINFORMATION));
        return;
    }
    std::fputs(text.toUtf8().constData(), stream);
#else
    std::fputs(text.toLocal8Bit().constData(), stream);
#endif
    std::fflush(stream);
}

namespace {

// A message of Qt's, kept whole until it may be passed on.
struct HeldMessage {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

// A platform Qt tried, by its name, and whether its plugin was there at all.
struct TriedPlatform {
    QString name;
    bool found;
};

struct StartWatch {
    QtMessageHandler previous = nullptr;
    std::mutex lock;  // Qt's threads of the window system may speak too
    std::vector<HeldMessage> held;
    std::vector<TriedPlatform> tried;
};

// One watch for the one start; it stays, so that a message of another
// thread that came in just as the start ended still finds it.
StartWatch* watch = nullptr;
bool watching = false;

QString Environment(const char* name)
{
    return qEnvironmentVariable(name);
}

// Why a platform Qt tried did not start, in the user's terms: what it looked
// for and where.
QString WhyNot(const TriedPlatform& p)
{
    if (!p.found) return QStringLiteral("no such window system");
    if (p.name == QLatin1String("xcb")) {
        const QString display = Environment("DISPLAY");
        if (display.isEmpty())
            return QStringLiteral("no X server to connect to (DISPLAY is unset)");
        return QStringLiteral("could not connect to the X server at DISPLAY=%1").arg(display);
    }
    if (p.name.startsWith(QLatin1String("wayland"))) {
        const QString socket = Environment("WAYLAND_DISPLAY");
        QString why = socket.isEmpty() ? QStringLiteral(
                                             "could not connect to a Wayland compositor at "
                                             "wayland-0 (WAYLAND_DISPLAY is unset)")
                                       : QStringLiteral(
                                             "could not connect to a Wayland compositor at "
                                             "WAYLAND_DISPLAY=%1")
                                             .arg(socket);
        // A socket named by a relative name lies in the runtime folder.
        if (!socket.startsWith(QLatin1Char('/')) && Environment("XDG_RUNTIME_DIR").isEmpty())
            why += QStringLiteral(", and XDG_RUNTIME_DIR is unset");
        return why;
    }
    return QStringLiteral("did not start");
}

// "Could not find the Qt platform plugin "bogus" in """ and "Could not load
// the Qt platform plugin "xcb" in "" even though it was found." name each
// platform Qt tried, in order.
void NoteTried(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^Could not (find|load) the Qt platform plugin \"([^\"]*)\""));
    const QRegularExpressionMatch match = pattern.match(text);
    if (match.hasMatch())
        watch->tried.push_back({match.captured(2), match.captured(1) == QLatin1String("load")});
}

void PassOn(const HeldMessage& m)
{
    const QMessageLogContext context(m.file.empty() ? nullptr : m.file.c_str(), m.line,
                                     m.function.empty() ? nullptr : m.function.c_str(),
                                     m.category.empty() ? nullptr : m.category.c_str());
    qt_message_output(m.type, context, m.text);
}

void PassOnHeld()
{
    std::vector<HeldMessage> held;
    {
        const std::lock_guard hold(watch->lock);
        held.swap(watch->held);
    }
    for (const HeldMessage& m : held) PassOn(m);
}

void Fail(const QString& fatal)
{
    QString text = QStringLiteral("Tohlu: cannot open the window; tried:\n");
    bool unknown = false;
    for (const TriedPlatform& p : watch->tried) {
        text += QStringLiteral("  %1: %2\n").arg(p.name, WhyNot(p));
        unknown = unknown || !p.found;
    }
    // Qt's fatal message ends with the platforms it has.
    static const QRegularExpression available(
        QStringLiteral("Available platform plugins are: ([^\n]*?)\\.?\\s*$"));
    const QRegularExpressionMatch match = available.match(fatal);
    if (unknown && match.hasMatch())
        text += QStringLiteral("  (the window systems there are: %1)\n").arg(match.captured(1));
    Say(stderr, text);
    std::_Exit(1);
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // Only a platform that would not start is told in our words; any
        // other fatal error goes on as Qt would have it, after what it said.
        if (!watch->tried.empty()) Fail(text);
        qInstallMessageHandler(watch->previous);
        PassOnHeld();
        qt_message_output(type, context, text);
        return;
    }
    const char* category = context.category ? context.category : "";
    const std::lock_guard hold(watch->lock);
    if (std::strcmp(category, "qt.qpa.plugin") == 0) NoteTried(text);
    watch->held.push_back({type, context.file ? context.file : "",
                           context.function ? context.function : "", category, context.line, text});
}

}  // namespace

PlatformStart::PlatformStart()
{
    static StartWatch theWatch;
    watch = &theWatch;
    watching = true;
    watch->previous = qInstallMessageHandler(Hold);
}

PlatformStart::~PlatformStart()
{
    Started();
}

void PlatformStart::Started()
{
    if (!watching) return;
    watching = false;
    qInstallMessageHandler(watch->previous);
    PassOnHeld();
}
