// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

// Makes Tahoma available when the system has none of its own: Debian's
// fonts-wine keeps one in a folder that fontconfig does not index. Without
// either, the window font falls back to the system's sans-serif. Windows
// has its own.
void LoadTahoma();

// On Windows, gives the text drawing the system's own font substitutes
// ("MS Shell Dlg", the message box's font, is Tahoma or Microsoft Sans
// Serif): GDI resolves them from the registry, FreeType, which draws the
// window's text, does not and would fall back to a serif. Nothing elsewhere.
void UseSystemFontSubstitutes();

// Tahoma 8.25 points, regular: the font of every control.
QFont WindowFont();
