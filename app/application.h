// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

// What the program sets up once its QApplication exists and before the
// window is made: its name and version, its desktop identity, the window's
// font, and Qt's translations for its dialogs. Everything that starts
// Tohlu's window as the program does calls this.
void PrepareApplication();

// The command line, in two steps around the QApplication: --help and
// --version are answered before it, so they need no display; once it has
// taken Qt's own options (-platform, -style, ...), whatever is left is
// refused. Each returns the exit status when the program should end.
std::optional<int> AnswerHelpOrVersion(int argc, char** argv);
std::optional<int> RefuseLeftoverArguments();
