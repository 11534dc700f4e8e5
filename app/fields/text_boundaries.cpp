// SPDX-License-Identifier: GPL-3.0-or-later
#include "fields/text_boundaries.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace tohlu {

namespace {

// The offsets at which pieces of the kind begin, 0 first and the length last.
std::vector<int> Boundaries(const QString& text, QAccessible::TextBoundaryType type)
{
    const int length = int(text.size());
    std::vector<int> cuts{0};
    auto add = [&cuts](int at) {
        if (at > cuts.back()) cuts.push_back(at);
    };
    switch (type) {
        case QAccessible::NoBoundary:
            break;
        case QAccessible::LineBoundary:
        case QAccessible::ParagraphBoundary:
            // A line runs up to and including its line break.
            for (int i = 0; i < length; ++i)
                if (text[i] == QLatin1Char('\n')) add(i + 1);
            break;
        case QAccessible::CharBoundary:
        case QAccessible::WordBoundary:
        case QAccessible::SentenceBoundary: {
            const auto kind = type == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
                              : type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                  : QTextBoundaryFinder::Sentence;
            QTextBoundaryFinder finder(kind, text);
            // Forward only, and only while the finder moves on: it answers
            // -1 past the end.
            for (int at = finder.toNextBoundary(); at > cuts.back() && at <= length;
                 at = finder.toNextBoundary()) {
                // Between words, a run of blanks is a piece of its own.
                if (kind != QTextBoundaryFinder::Word ||
                    finder.boundaryReasons() &
                        (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem))
                    add(at);
            }
            break;
        }
    }
    add(length);
    return cuts;
}

}  // namespace

QString TextPieceAt(const QString& text, int offset, QAccessible::TextBoundaryType type,
                    TextPiece which, int* start, int* end)
{
    const int length = int(text.size());
    offset = std::clamp(offset, 0, length);
    const std::vector<int> cuts = Boundaries(text, type);
    const int pieces = int(cuts.size()) - 1;  // 0 for an empty text

    // The piece that holds the offset. At the very end it is the last piece,
    // since a reader at the end of "35" asks for the word just typed; only a
    // character, or the line after a closing line break, is empty there.
    int index = int(std::upper_bound(cuts.begin(), cuts.end(), offset) - cuts.begin()) - 1;
    bool emptyAtEnd = pieces == 0;
    if (offset == length && pieces > 0) {
        const bool closedLine =
            (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary) &&
            text.endsWith(QLatin1Char('\n'));
        emptyAtEnd = type == QAccessible::CharBoundary || closedLine;
        index = emptyAtEnd ? pieces : pieces - 1;
    }
    if (which == TextPiece::Before) --index;
    if (which == TextPiece::After) ++index;
    if (which == TextPiece::At && emptyAtEnd) index = pieces;

    if (index < 0 || index >= pieces) {
        *start = *end = index < 0 ? 0 : length;
        return QString();
    }
    *start = cuts[index];
    *end = cuts[index + 1];
    return text.mid(*start, *end - *start);
}

}  // namespace tohlu
