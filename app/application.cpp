// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStringList>
#include <cstdio>

#include "almanac/almanac.h"
#include "fonts.h"
#include "platform.h"
#include "translations.h"

namespace {

void NameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tohlu"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TOHLU_VERSION));
}

// The options the program itself takes, and Qt's own, so that the whole
// command line is read before there is a display. Single-dash words are read
// as long options, as Qt reads them (-platform, -style), never as a run of
// letters that might spell -h or -v.
struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Displays this help and exits.")};
    QCommandLineOption version{
        {QStringLiteral("v"), QStringLiteral("V"), QStringLiteral("version")},
        QStringLiteral("Displays the version and exits.")};
    QCommandLineOption platform{QStringLiteral("platform"), QString(), QStringLiteral("name")};

    CommandLine()
    {
        parser.setApplicationDescription(
            QStringLiteral("Tohlu Checker: checks a celestial sight reduced on paper by the "
                           "Tohlu method.\nIt also takes Qt's own options, such as -platform."));
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(help);
        parser.addOption(version);
        // Qt's options for every program (and X11's), each with its value or
        // none, as Qt takes them out of the arguments itself.
        QList<QCommandLineOption> qt = {platform};
        for (const char* name :
             {"platformpluginpath", "platformtheme", "plugin", "qmljsdebugger", "qwindowgeometry",
              "qwindowicon", "qwindowtitle", "session", "display", "geometry", "style",
              "stylesheet", "dialogs", "fontengine", "name", "title", "visual"})
            qt.append(
                QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
        for (const char* name : {"reverse", "widgetcount", "sync", "nograb", "dograb"})
            qt.append(QCommandLineOption(QString::fromLatin1(name)));
        for (QCommandLineOption& option : qt) {
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
    }
};

void Print(std::FILE* stream, const QString& text)
{
    Say(stream, text);
}

}  // namespace

void PrepareApplication()
{
    NameTheProgram();
    // The launcher's name: the Wayland app id, so a shell ties the window to
    // org.tohlu.Tohlu.desktop (on X11 its StartupWMClass does).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tohlu.Tohlu"));
    UseSystemFontSubstitutes();
    LoadTahoma();
    LoadQtTranslations();
#ifdef Q_OS_WIN
    // The zip and the installer carry the almanac's ephemeris files beside
    // the program; on Linux the package puts them where the library looks.
    tohlu::almanac::SetEphemerisPath(
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/ephe"))
            .toStdString());
#endif
}

std::optional<int> ReadCommandLine(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    CommandLine line;
    const bool parsed = line.parser.parse(arguments);
    const bool answer = line.parser.isSet(line.help) || line.parser.isSet(line.version);
    if (parsed && !answer && line.parser.positionalArguments().isEmpty()) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
        // Without a window system Qt would abort on its way to the window.
        if (!line.parser.isSet(line.platform) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
            qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
            Print(stderr, QStringLiteral("Tohlu: no display to open the window on (DISPLAY and "
                                         "WAYLAND_DISPLAY are unset)\n"));
            return 1;
        }
#endif
        return std::nullopt;
    }

    // A core application, which needs no display, gives the help its
    // program name.
    int coreArgc = argc;
    const QCoreApplication core(coreArgc, argv);
    NameTheProgram();
    if (!parsed || (!answer && !line.parser.positionalArguments().isEmpty())) {
        const QString why = parsed ? QStringLiteral("Unexpected argument '%1'.")
                                         .arg(line.parser.positionalArguments()[0])
                                   : line.parser.errorText();
        Print(stderr, QStringLiteral("Tohlu: ") + why + u'\n' + line.parser.helpText());
        return 2;
    }
    if (line.parser.isSet(line.help))
        Print(stdout, line.parser.helpText());
    else
        Print(stdout, QCoreApplication::applicationName() + u' ' +
                          QCoreApplication::applicationVersion() + u'\n');
    return 0;
}

std::optional<int> RefuseLeftoverArguments()
{
    CommandLine line;
    QString why;
    if (!line.parser.parse(QCoreApplication::arguments()))
        why = line.parser.errorText();
    else if (!line.parser.positionalArguments().isEmpty())
        why = QStringLiteral("Unexpected argument '%1'.").arg(line.parser.positionalArguments()[0]);
    else
        return std::nullopt;
    Print(stderr, QStringLiteral("Tohlu: ") + why + u'\n' + line.parser.helpText());
    return 2;
}
