// SPDX-License-Identifier: GPL-3.0-or-later
// tohlu-window-check: looks at a picture of the Tohlu window taken from a
// real X server, as a user would look at it.
//
//   tohlu-window-check grab WINDOW-ID OUT.png
//       saves a picture of an X window (xdotool gives the id)
//   tohlu-window-check clipboard
//       prints the clipboard's text (what Copy worksheet put there)
//   tohlu-window-check compare PICTURE.png SHEET.txt REFERENCE.png
//       checks a picture of the window after a sight against SHEET.txt, the
//       worksheet it should show, and REFERENCE.png, the same window drawn
//       on Linux: the same size; every caption drawn as in the reference;
//       every worksheet line drawn whole inside the window, each character
//       in its own column of one fixed pitch. Prints what it measured;
//       exit 1 when any check fails.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "form8.h"
#include "worksheet_view.h"

namespace {

// Dark enough to be ink on the window's light ground.
bool Ink(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 160;
}

struct Band {
    int top, bottom;
};

// Rows of ink, grouped: one band a printed line.
std::vector<Band> InkBands(const QImage& image, const QRect& area)
{
    std::vector<Band> bands;
    bool inBand = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool any = false;
        for (int x = area.left(); x <= area.right() && !any; ++x) any = Ink(image, x, y);
        if (any && !inBand) bands.push_back({y, y});
        if (any) bands.back().bottom = y;
        inBand = any;
    }
    return bands;
}

// A caption as drawn: the box its ink fills, in the part of it no later
// control covers.
QRect CaptionInk(const QImage& image, const QRect& area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Ink(image, x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

// Drawn whole as in the reference: its ink starts and ends on the same rows
// within a pixel (a line pushed under a control over it ends early or late),
// and runs as wide within a few pixels (fonts of the same metrics round
// their advances differently).
bool SameCaption(const QRect& drawn, const QRect& reference)
{
    if (drawn.isNull() || reference.isNull()) return drawn.isNull() == reference.isNull();
    return std::abs(drawn.top() - reference.top()) <= 1 &&
           std::abs(drawn.bottom() - reference.bottom()) <= 1 &&
           std::abs(drawn.left() - reference.left()) <= 2 &&
           std::abs(drawn.width() - reference.width()) <= 2 + reference.width() / 10;
}

// How many character cells of the lines agree with the picture (ink where
// the line has a character, none where it has a space) on the best grid of
// one pitch: the share, and the pitch and origin found.
struct GridFit {
    double agree = 0;
    double pitch = 0;
    double origin = 0;
};

GridFit FitGrid(const QImage& image, const std::vector<Band>& bands, const QStringList& lines,
                int width)
{
    // Per line, a running count of ink columns, so that a cell asks in O(1).
    std::vector<std::vector<int>> runs;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        std::vector<int> run(std::size_t(width) + 1, 0);
        for (int x = 0; x < width; ++x) {
            bool any = false;
            for (int y = bands[i].top; y <= bands[i].bottom && !any; ++y) any = Ink(image, x, y);
            run[std::size_t(x) + 1] = run[std::size_t(x)] + any;
        }
        runs.push_back(std::move(run));
    }
    GridFit best;
    for (double pitch = 5.0; pitch <= 9.0; pitch += 0.005)
        for (double origin = -2.0; origin <= 2.0; origin += 0.25) {
            long cells = 0, agree = 0;
            for (std::size_t i = 0; i < bands.size(); ++i) {
                const QString& line = lines[qsizetype(i)];
                for (qsizetype c = 0; c < line.size(); ++c) {
                    // The cell's inside, a pixel in from each side.
                    const int from = std::clamp(int(origin + double(c) * pitch) + 1, 0, width);
                    const int to = std::clamp(int(origin + double(c + 1) * pitch) - 1, 0, width);
                    const bool ink =
                        to > from && runs[i][std::size_t(to)] > runs[i][std::size_t(from)];
                    ++cells;
                    agree += ink == (line[c] != QLatin1Char(' '));
                }
            }
            const double share = cells ? double(agree) / double(cells) : 0;
            if (share > best.agree) best = {share, pitch, origin};
        }
    return best;
}

int Compare(const QString& picturePath, const QString& sheetPath, const QString& referencePath)
{
    const QImage picture = QImage(picturePath).convertToFormat(QImage::Format_RGB32);
    const QImage reference = QImage(referencePath).convertToFormat(QImage::Format_RGB32);
    QFile sheetFile(sheetPath);
    if (picture.isNull() || reference.isNull() || !sheetFile.open(QIODevice::ReadOnly)) {
        std::fputs("tohlu-window-check: cannot read the pictures or the sheet\n", stderr);
        return 2;
    }
    bool ok = true;
    auto report = [&](bool passed, const QString& what) {
        std::printf("%s %s\n", passed ? "ok  " : "FAIL", qPrintable(what));
        ok = ok && passed;
    };
    report(picture.size() == reference.size(), QStringLiteral("window %1 x %2 (reference %3 x %4)")
                                                   .arg(picture.width())
                                                   .arg(picture.height())
                                                   .arg(reference.width())
                                                   .arg(reference.height()));
    if (picture.size() != reference.size()) return 1;

    // The window's own layout says where each caption and the worksheet are.
    Form8 layout;
    const QList<QWidget*> controls = layout.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const QLabel* label : layout.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->isHidden()) continue;
        // Only what is its own: where a control overlaps it (the signs and
        // the hint touch the fields and commands beside them), the styles
        // of the two systems draw the control's frame differently.
        QRect area = label->geometry() & picture.rect();
        for (const QWidget* other : controls) {
            const QRect over = other->geometry();
            if (other == label || other->isHidden() || !over.intersects(area)) continue;
            if (over.top() > area.top())
                area.setBottom(over.top() - 1);
            else if (over.left() > area.left())
                area.setRight(over.left() - 1);
            else if (over.right() < area.right())
                area.setLeft(over.right() + 1);
        }
        const QRect drawn = CaptionInk(picture, area);
        const QRect expected = CaptionInk(reference, area);
        auto box = [](const QRect& r) {
            return QStringLiteral("%1x%2+%3+%4")
                .arg(r.width())
                .arg(r.height())
                .arg(r.x())
                .arg(r.y());
        };
        report(
            SameCaption(drawn, expected),
            QStringLiteral("caption %1 \"%2\": ink %3 (reference %4)")
                .arg(label->objectName(), label->text().simplified(), box(drawn), box(expected)));
    }

    const QRect sheetArea = layout.findChild<WorksheetView*>()->geometry() & picture.rect();
    QStringList lines;
    for (const QString& line : QString::fromUtf8(sheetFile.readAll()).split(QLatin1Char('\n'))) {
        QString text = line;
        text.remove(QLatin1Char('\r'));
        while (text.endsWith(QLatin1Char(' '))) text.chop(1);
        if (!text.isEmpty()) lines << text;
    }
    const std::vector<Band> bands = InkBands(picture, sheetArea);
    report(qsizetype(bands.size()) == lines.size(),
           QStringLiteral("%1 printed lines of ink in the worksheet, %2 in the sheet")
               .arg(bands.size())
               .arg(lines.size()));
    report(!bands.empty() && bands.back().bottom < sheetArea.bottom(),
           QStringLiteral("the last line ends above the window's foot"));
    if (qsizetype(bands.size()) != lines.size()) return 1;
    const GridFit fit = FitGrid(picture, bands, lines, picture.width());
    report(fit.agree >= 0.99,
           QStringLiteral("%1% of the character cells in their columns (pitch %2 px)")
               .arg(fit.agree * 100, 0, 'f', 2)
               .arg(fit.pitch, 0, 'f', 3));
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() == 4 && args[1] == QLatin1String("grab")) {
        const QImage picture =
            QGuiApplication::primaryScreen()->grabWindow(WId(args[2].toULongLong())).toImage();
        return !picture.isNull() && picture.save(args[3]) ? 0 : 1;
    }
    if (args.size() == 2 && args[1] == QLatin1String("clipboard")) {
        const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
        return std::fwrite(text.constData(), 1, size_t(text.size()), stdout) == size_t(text.size())
                   ? 0
                   : 1;
    }
    if (args.size() == 5 && args[1] == QLatin1String("compare"))
        return Compare(args[2], args[3], args[4]);
    std::fputs(
        "usage: tohlu-window-check grab WINDOW-ID OUT.png | clipboard |\n"
        "       compare PICTURE.png SHEET.txt REFERENCE.png\n",
        stderr);
    return 2;
}
