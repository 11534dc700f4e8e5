// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstring>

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
