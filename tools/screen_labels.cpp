// SPDX-License-Identifier: GPL-3.0-or-later
// How many generated sheets show a line's or the fix's label crossed by a
// line not its own, or on another label, as the plot window paints them:
// the labels measured at the size the window paints them, placed as printed
// (the saved sheet) and placed for the window. At the window's first size
// and at its least.
//   tohlu-screen-labels [--list] [SHEETS]
#include <QApplication>
#include <QFontInfo>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "plot_painter.h"
#include "plot_window.h"
#include "tests/plot/label_box.h"

namespace plot = tohlu::plot;

namespace {

bool gReport = false;

using tohlu::plot_test::Box;
using tohlu::plot_test::BoxOf;

struct Faults {
    bool crossed = false;  // by a line not its own
    bool onLabel = false;  // on another label
    bool ownLine = false;  // a time or body on its own line
};

Faults FaultsOf(const plot::Sheet& sheet, const plot::LabelMeasure& measure)
{
    std::vector<std::pair<const plot::Label*, Box>> labels, placed;
    for (const plot::Primitive& item : sheet.items)
        if (const auto* l = std::get_if<plot::Label>(&item))
            if (l->part == plot::Part::LineLabel || l->part == plot::Part::FixLabel ||
                l->part == plot::Part::Dr) {
                labels.push_back({l, BoxOf(*l, measure(*l))});
                if (l->part != plot::Part::Dr) placed.push_back(labels.back());
            }
    Faults f;
    for (const auto& [l, box] : placed) {
        for (const plot::Primitive& item : sheet.items) {
            const auto* s = std::get_if<plot::Segment>(&item);
            if (!s || (s->part != plot::Part::Line && s->part != plot::Part::Before &&
                       s->part != plot::Part::RunLine && s->part != plot::Part::Azimuth))
                continue;
            const bool own = l->part == plot::Part::LineLabel && s->lop == l->lop;
            // The intercept's figure stands by its azimuth line: only its
            // own line of position counts for it.
            if (own && s->part != plot::Part::Line) continue;
            const double length = std::hypot(s->b.x - s->a.x, s->b.y - s->a.y);
            for (double t = 0; t <= length; t += 0.1)
                if (box.Holds(s->a.x + (s->b.x - s->a.x) * t / length,
                              s->a.y + (s->b.y - s->a.y) * t / length,
                              own ? 0 : 0.5 + s->pen.width / 2)) {
                    (own ? f.ownLine : f.crossed) = true;
                    if (gReport)
                        std::fprintf(stderr, "crossed %d %s by part %d%s\n", int(l->part),
                                     l->text.c_str(), int(s->part), own ? " own" : "");
                    break;
                }
        }
        for (const auto& [other, otherBox] : labels) {
            if (other == l) continue;
            bool on = false;
            for (double a = -1; a <= 1 && !on; a += 0.05)
                for (double b = -1; b <= 1 && !on; b += 0.1)
                    on =
                        otherBox.Holds(box.cx + a * box.halfU * box.ux + b * box.halfV * box.vx,
                                       box.cy + a * box.halfU * box.uy + b * box.halfV * box.vy, 0);
            f.onLabel = f.onLabel || on;
            if (on && gReport)
                std::fprintf(stderr, "on %d %s on %d %s\n", int(l->part), l->text.c_str(),
                             int(other->part), other->text.c_str());
        }
    }
    return f;
}

// A fix of two to four lines about a random DR, the lines' azimuths spread,
// sometimes timed and run.
plot::Fix Generated(std::mt19937& random, std::optional<plot::Run>& run)
{
    std::uniform_real_distribution<double> unit(0, 1);
    static const char* const bodies[] = {"Sun",      "Moon",  "Vega",    "Kochab",
                                         "Arcturus", "Venus", "Capella", ""};
    const plot::Position dr{-60 + 120 * unit(random), -180 + 360 * unit(random)};
    const int lines = 2 + static_cast<int>(unit(random) * 3);
    const bool timed = unit(random) < 0.5;
    std::vector<plot::Sight> sights;
    const double first = 360 * unit(random);
    for (int k = 0; k < lines; ++k) {
        plot::Sight s;
        s.dr = dr;
        s.zn = std::fmod(first + k * 360.0 / lines + 40 * (unit(random) - 0.5) + 360, 360.0);
        s.intercept = std::floor(unit(random) * 12);
        s.direction = s.intercept == 0 ? 0 : unit(random) < 0.5 ? 'T' : 'A';
        s.body = bodies[static_cast<int>(unit(random) * 8)];
        if (timed) s.ut = 10 + k * 0.5;
        sights.push_back(s);
    }
    run.reset();
    if (timed) run = plot::Run{360 * unit(random), 4 + 10 * unit(random)};
    return plot::FixOf(sights, run);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // --list names each label crossed on screen on a sheet clear as printed.
    const bool list = argc > 1 && std::string(argv[1]) == "--list";
    const int count = argc > 1 + list ? std::atoi(argv[1 + list]) : 3000;
    PlotWindow window(nullptr, PlotHost{[] { return std::optional<plot::Sight>(); },
                                        [](QWidget*, const QString&) {}});
    window.show();
    QApplication::processEvents();
    const QSize first = window.Area().size();
    const double least = window.Area().LeastLabelPixels();
    std::printf("window's text %.0f px; area at first %dx%d\n", least, first.width(),
                first.height());
    for (const QSize size : {first, QSize(280, 280)}) {
        PlotArea area(nullptr);
        area.setFont(window.Area().font());
        area.resize(size);
        std::mt19937 random(20270104);
        int sheets = 0, before[3] = {}, after[3] = {}, printedFaults = 0, beforeClean = 0,
            afterClean = 0, cleanOf[5] = {}, crossedOf[5] = {};
        for (int i = 0; i < count; ++i) {
            std::optional<plot::Run> run;
            const plot::Fix fix = Generated(random, run);
            if (plot::Refused(fix.status)) continue;
            ++sheets;
            const plot::Sheet printed = plot::DrawFix(fix);
            const Faults p = FaultsOf(printed, plot::PrintedExtent);
            printedFaults += p.crossed || p.onLabel;
            area.SetSheet(printed,
                          [fix](const plot::LabelMeasure& m) { return plot::DrawFix(fix, {}, m); });
            const plot::LabelMeasure painted =
                PaintedLabels(&area, area.Transform().m11(), area.LeastLabelPixels());
            const Faults b = FaultsOf(printed, painted);
            gReport = list && !p.crossed && !p.onLabel;
            const Faults a = FaultsOf(area.Shown(), painted);
            gReport = false;
            before[0] += b.crossed, before[1] += b.onLabel, before[2] += b.ownLine;
            after[0] += a.crossed, after[1] += a.onLabel, after[2] += a.ownLine;
            const bool clean = !p.crossed && !p.onLabel;
            beforeClean += clean && (b.crossed || b.onLabel);
            afterClean += clean && (a.crossed || a.onLabel);
            if (clean) ++cleanOf[std::min(fix.lines, 4)];
            if (clean && (a.crossed || a.onLabel)) ++crossedOf[std::min(fix.lines, 4)];
        }
        std::printf("area %dx%d, %.2f px/mm, %d sheets (printed sheet: %d with a fault)\n",
                    size.width(), size.height(), area.Transform().m11(), sheets, printedFaults);
        std::printf(
            "  placed as printed: crossed by a line %d, on a label %d, on its own line %d\n",
            before[0], before[1], before[2]);
        std::printf(
            "  placed for screen: crossed by a line %d, on a label %d, on its own line %d\n",
            after[0], after[1], after[2]);
        std::printf("  of the sheets clear as printed, crossed on screen: %d before, %d after\n",
                    beforeClean, afterClean);
        std::printf("  after, by lines: two %d of %d, three %d of %d, four %d of %d\n",
                    crossedOf[2], cleanOf[2], crossedOf[3], cleanOf[3], crossedOf[4], cleanOf[4]);
    }
    return 0;
}
