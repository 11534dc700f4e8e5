// SPDX-License-Identifier: GPL-3.0-or-later
// How the window and the exported page draw a line of the worksheet: each
// character in its own cell, which keeps the columns even if a substitute
// font is not quite fixed-pitch.
#pragma once

#include <QtGlobal>

class QFont;
class QPainter;
class QPointF;
class QRawFont;
class QString;

// Whether the blanks of a line go into the glyph run. They draw nothing,
// but text taken from a page keeps its columns only if they are there.
enum class Blanks { Skipped, Placed };

// Draws text from the left end of its baseline, one character to a cell of
// the given width. The glyphs are placed directly, without shaping, in one
// run; a character the font lacks is drawn on its own in the font, so that
// the font machinery can find it in another one. A surrogate pair takes one
// cell.
void DrawInCells(QPainter& painter, const QFont& font, const QRawFont& rawFont, qreal cell,
                 const QPointF& baseline, const QString& text, Blanks blanks);
