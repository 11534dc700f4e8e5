// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces of a text that a screen reader asks for: the character, word,
// sentence, line or paragraph at, before or after an offset. Every offset
// from 0 to the length answers, the end of the text included, where Qt 6.4's
// own answer for a word or sentence never returns.
#pragma once

#include <QAccessible>
#include <QString>

namespace tohlu {

enum class TextPiece { Before, At, After };

// The piece of text of the boundary kind, with its start and end offsets; an
// empty text at start = end when there is none (before the first piece,
// after the last, or a character at the very end).
QString TextPieceAt(const QString& text, int offset, QAccessible::TextBoundaryType type,
                    TextPiece which, int* start, int* end);

}  // namespace tohlu
