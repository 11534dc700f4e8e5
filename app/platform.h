// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdio>

// Chooses the window system before the QApplication exists: on a desktop
// that offers X11 (DISPLAY set, as under XWayland), the window runs on X11
// unless the user chose a platform (-platform, or QT_QPA_PLATFORM). Qt 6.4's
// own Wayland title bar offers maximise on a fixed-size window, and a
// compositor that grants it ends the program with a protocol error; the
// compositor's X11 frame honours the fixed size and offers no maximise.
// On Windows the text is drawn by FreeType, so that the fonts have the
// metrics the window was laid out in.
void ChoosePlatform(int argc, char** argv);

// Watches Qt start its window system while the QApplication is made. Qt
// aborts when no platform it tried could start (an unknown -platform name, no
// X server at DISPLAY, no compositor at WAYLAND_DISPLAY); instead the program
// says which it tried and why each failed, and exits with status 1. Qt's own
// messages of the start are held back meanwhile, and passed on once the
// window system runs. Make one just before the QApplication and call Started
// just after it.
class PlatformStart {
public:
    PlatformStart();
    ~PlatformStart();
    PlatformStart(const PlatformStart&) = delete;
    PlatformStart& operator=(const PlatformStart&) = delete;
    void Started();
};

// Says a command-line answer (the help, the version, a misuse) on standard
// output or standard error. On Windows the window's program has no console
// of its own, and a Command Prompt or PowerShell does not wait for it: the
// text would be lost, or shown after the next prompt. There it goes into a
// file or a pipe it was sent to (as UTF-8), and is otherwise shown in a
// message box.
void Say(std::FILE* stream, const QString& text);
