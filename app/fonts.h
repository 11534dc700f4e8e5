// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

// Makes Tahoma available when the system has none of its own: Debian's
// fonts-wine keeps one in a folder that fontconfig does not index. Without
// either, the window font falls back to the system's sans-serif.
void LoadTahoma();

// Tahoma 8.25 points, regular: the font of every control.
QFont WindowFont();
