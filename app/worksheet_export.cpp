// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet_export.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRawFont>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>

namespace {

// The program that made the document, e.g. "Tohlu 1.00".
QString Creator()
{
    return QCoreApplication::applicationName() + QLatin1Char(' ') +
           QCoreApplication::applicationVersion();
}

QStringList SheetLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // after the last "\n"
    return lines;
}

// Draws one line with each character in its own cell from the left edge,
// as the window draws it: the columns stay exact even if a substitute font
// is not quite fixed-pitch. The glyphs are placed in one run, blanks
// included, so that text taken from the page keeps its columns; a character
// the font lacks is drawn on its own, so that the font machinery can find
// it in another font. (The worksheet's characters are all single UTF-16
// units.)
void DrawLine(QPainter& painter, const QRawFont& font, qreal cell, const QPointF& baseline,
              const QString& line)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(line);
    QList<quint32> runGlyphs;
    QList<QPointF> positions;
    for (qsizetype i = 0; i < line.size() && i < glyphs.size(); ++i) {
        const QPointF at(i * cell, 0);
        if (glyphs[i] != 0) {
            runGlyphs.push_back(glyphs[i]);
            positions.push_back(at);
        } else {
            painter.drawText(baseline + at, QString(line[i]));
        }
    }
    if (runGlyphs.isEmpty()) return;
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(runGlyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(baseline, run);
}

// Draws the lines from the top-left corner of the painter's page area, in
// the worksheet's font at its size on the window, made smaller only if the
// longest line would not fit the width.
void PaintPage(QPainter& painter, const WorksheetDocument& sheet)
{
    QPaintDevice* device = painter.device();
    const QStringList lines = SheetLines(sheet.text);
    qsizetype columns = 1;
    for (const QString& line : lines) columns = std::max(columns, line.size());

    QFont font(sheet.font, device);
    qreal cell = QFontMetricsF(font, device).horizontalAdvance(QLatin1Char('0'));
    if (columns * cell > device->width()) {
        font.setPointSizeF(font.pointSizeF() * device->width() / (columns * cell));
        cell = QFontMetricsF(font, device).horizontalAdvance(QLatin1Char('0'));
    }
    const QFontMetricsF metrics(font, device);
    const QRawFont raw = QRawFont::fromFont(font);

    painter.setFont(font);
    painter.setPen(Qt::black);
    qreal top = 0;
    for (const QString& line : lines) {
        DrawLine(painter, raw, cell, QPointF(0, top + metrics.ascent()), line);
        top += metrics.height();
    }
}

QByteArray PdfBytes(const WorksheetDocument& sheet)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(WorksheetPageLayout());
    writer.setTitle(sheet.title);
    writer.setCreator(Creator());
    QPainter painter(&writer);
    PaintPage(painter, sheet);
    painter.end();
    return buffer.data();
}

}  // namespace

QString SightTitle(const tohlu::Entries& e)
{
    // An empty field reads as zero.
    auto angle = [](const std::string& deg, const std::string& min) {
        const QString d = deg.empty() ? QStringLiteral("0") : QString::fromStdString(deg);
        const QString m = min.empty() ? QStringLiteral("0") : QString::fromStdString(min);
        return d + QChar(0xB0) + m + QLatin1Char('\'');
    };
    auto name = [](const std::string& item) { return QString::fromStdString(item).trimmed(); };
    return QStringLiteral("Sight GHA %1, Dec %2 %3, Ho %4, DR %5 %6 %7 %8")
        .arg(angle(e.txtGHADeg, e.txtGHAMin), angle(e.txtDecDeg, e.txtDecMin), name(e.cboDec),
             angle(e.txtHoDeg, e.txtHoMin), angle(e.txtLDeg, e.txtLMin), name(e.cboL),
             angle(e.txtLoDeg, e.txtLoMin), name(e.cboLo));
}

QString ProposedFileName(const QDateTime& printedAt, SheetFormat format)
{
    const QString suffix =
        format == SheetFormat::Pdf ? QStringLiteral(".pdf") : QStringLiteral(".txt");
    return QStringLiteral("tohlu-") + printedAt.toString(QStringLiteral("yyyy-MM-dd-HHmm")) +
           suffix;
}

QPageLayout WorksheetPageLayout()
{
    const bool us = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageLayout(QPageSize(us ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
}

QString SaveWorksheet(const WorksheetDocument& sheet, const QString& fileName, SheetFormat format)
{
    const QByteArray bytes = format == SheetFormat::Pdf ? PdfBytes(sheet) : sheet.text.toUtf8();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    // A failed write or commit discards the temporary file.
    if (file.write(bytes) != bytes.size()) return file.errorString();
    if (!file.commit()) return file.errorString();
    return QString();
}

bool PrintWorksheet(const WorksheetDocument& sheet, QPrinter& printer)
{
    printer.setDocName(sheet.title);
    printer.setCreator(Creator());
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    PaintPage(painter, sheet);
    return painter.end();
}
