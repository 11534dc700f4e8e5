// SPDX-License-Identifier: GPL-3.0-or-later
#include "cell_glyphs.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRawFont>
#include <QString>

void DrawInCells(QPainter& painter, const QFont& font, const QRawFont& rawFont, qreal cell,
                 const QPointF& baseline, const QString& text, Blanks blanks)
{
    const QList<quint32> glyphs = rawFont.glyphIndexesForString(text);
    // Written in place, at most one glyph a character, and cut to length.
    QList<quint32> runGlyphs(text.size());
    QList<QPointF> positions(text.size());
    quint32* const glyphOut = runGlyphs.data();
    QPointF* const placeOut = positions.data();
    qsizetype placed = 0;
    qreal x = 0;
    qsizetype i = 0;
    for (const QChar c : text) {
        if (c.isLowSurrogate()) continue;
        const quint32 glyph = i < glyphs.size() ? glyphs[i] : 0;
        ++i;
        if (blanks == Blanks::Placed || c != QLatin1Char(' ')) {
            if (glyph != 0) {
                glyphOut[placed] = glyph;
                placeOut[placed] = QPointF(x, 0);
                ++placed;
            } else {
                painter.setFont(font);
                painter.drawText(baseline + QPointF(x, 0), QString(c));
            }
        }
        x += cell;
    }
    if (placed == 0) return;
    runGlyphs.resize(placed);
    positions.resize(placed);
    QGlyphRun run;
    run.setRawFont(rawFont);
    run.setGlyphIndexes(runGlyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(baseline, run);
}
