// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

// What the program sets up once its QApplication exists and before the
// window is made: its name and version, its desktop identity, the window's
// font, and Qt's translations for its dialogs. Everything that starts
// Tohlu's window as the program does calls this.
void PrepareApplication();

// The command line, read before the QApplication so that nothing of it needs
// a display: --help and --version are answered, misuse is refused (exit 2),
// and a program with no window system to open its window on says so (exit
// 1). Once the QApplication has taken Qt's own options, anything left is
// refused too. Each returns the exit status when the program should end.
std::optional<int> ReadCommandLine(int argc, char** argv);
std::optional<int> RefuseLeftoverArguments();
