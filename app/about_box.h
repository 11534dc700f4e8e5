// SPDX-License-Identifier: GPL-3.0-or-later
// "About Tohlu": what the program is, its version, its licence and the Qt it
// runs on.
#pragma once

#include <QString>

class QWidget;

// The box's text: its paragraphs, each one fact, in one list.
QString AboutText();

// Opens the box over the window without blocking it; it closes with OK.
void ShowAbout(QWidget* window);
