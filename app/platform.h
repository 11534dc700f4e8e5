// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Chooses the window system before the QApplication exists: on a desktop
// that offers X11 (DISPLAY set, as under XWayland), the window runs on X11
// unless the user chose a platform (-platform, or QT_QPA_PLATFORM). Qt 6.4's
// own Wayland title bar offers maximise on a fixed-size window, and a
// compositor that grants it ends the program with a protocol error; the
// compositor's X11 frame honours the fixed size and offers no maximise.
// On Windows the text is drawn by FreeType, so that the fonts have the
// metrics the window was laid out in.
void ChoosePlatform(int argc, char** argv);
