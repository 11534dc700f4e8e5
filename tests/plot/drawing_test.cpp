// SPDX-License-Identifier: GPL-3.0-or-later
// The plotting sheet checked by what it contains: the SVG's elements read
// back and measured against the sheet's own printed grid, and the PDF opened
// by poppler's tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "plot/plot.h"
#include "tests/plot/label_box.h"
#include "tests/plot/svg_reader.h"

namespace tohlu::plot {
namespace {

using test::Element;

constexpr double kRad = 3.14159265358979323846 / 180;

std::vector<Element> Having(const std::vector<Element>& all, const std::string& cls, int lop = -2)
{
    std::vector<Element> out;
    for (const Element& e : all) {
        if (e.Class() != cls) continue;
        if (lop != -2) {
            auto it = e.attributes.find("data-lop");
            if (it == e.attributes.end() || std::stoi(it->second) != lop) continue;
        }
        out.push_back(e);
    }
    return out;
}

// Minutes of arc of a grid label: "41°30' N" is 2490, "069°00' W" -4140.
double GridMinutes(const std::string& text)
{
    const std::size_t degree = text.find("°");
    const double degrees = std::stod(text.substr(0, degree));
    const double minutes = std::stod(text.substr(degree + 2));
    const char name = text.back();
    return (name == 'S' || name == 'W' ? -1 : 1) * (degrees * 60 + minutes);
}

// Millimetres a minute of latitude (a mile), as the parallels and their
// labels print it.
double MmPerMile(const std::vector<Element>& all)
{
    std::vector<std::pair<double, double>> parallels;  // y, minutes
    for (const Element& label : Having(all, "grid-label"))
        if (label.text.back() == 'N' || label.text.back() == 'S' ||
            label.attributes.count("text-anchor") == 0)
            parallels.push_back({label.Number("y"), GridMinutes(label.text)});
    EXPECT_GE(parallels.size(), 2u);
    if (parallels.size() < 2) return 1;
    std::sort(parallels.begin(), parallels.end());
    const auto& [y0, m0] = parallels.front();
    const auto& [y1, m1] = parallels.back();
    return (y1 - y0) / (m0 - m1);
}

struct Segment2 {
    double x1, y1, x2, y2;
};
Segment2 SegmentOf(const Element& e)
{
    return {e.Number("x1"), e.Number("y1"), e.Number("x2"), e.Number("y2")};
}
// Signed distance of a point from the line through a segment.
double DistanceFrom(const Segment2& s, double x, double y)
{
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    return ((x - s.x1) * dy - (y - s.y1) * dx) / std::hypot(dx, dy);
}

Sight Sighted(Position dr, double zn, double intercept, char direction, double ut, std::string body)
{
    return {dr, zn, intercept, direction, ut, std::move(body)};
}

const Position kDr{41.5, -69};

TEST(Drawing, EachLineWhereThePlotterDrawsIt)
{
    // Two lines from one DR and a third: on the sheet each line must be at
    // right angles to its Zn, its intercept from the DR at the sheet's
    // printed scale, toward or away, and the fix mark on the lines.
    const std::vector<Sight> sights = {Sighted(kDr, 30, 5, 'T', 14 + 32 / 60.0, "Sun"),
                                       Sighted(kDr, 120, 3, 'A', 14 + 32 / 60.0, "Vega")};
    const Fix fix = FixOf(sights);
    ASSERT_EQ(fix.status, Status::Ok);
    const std::vector<Element> all = test::Elements(Svg(DrawFix(fix, "Fix A & B")));
    const double scale = MmPerMile(all);
    // Named and described for a screen reader.
    bool titled = false, described = false;
    for (const Element& e : all) {
        titled = titled || (e.name == "title" && e.text == "Fix A & B");
        described = described || (e.name == "desc" && e.text == FixSentence(fix));
    }
    EXPECT_TRUE(titled && described);

    std::vector<Element> drDots;
    for (const Element& e : Having(all, "dr"))
        if (e.name == "circle" && e.attributes.at("fill") != "none") drDots.push_back(e);
    ASSERT_EQ(drDots.size(), 1u);  // one DR, drawn once
    const double drX = drDots[0].Number("cx"), drY = drDots[0].Number("cy");

    std::vector<Segment2> lines;
    for (int i = 0; i < 2; ++i) {
        const std::vector<Element> drawn = Having(all, "line", i);
        ASSERT_EQ(drawn.size(), 1u);
        const Segment2 s = SegmentOf(drawn[0]);
        const double zn = sights[i].zn * kRad;
        const double ax = std::sin(zn), ay = -std::cos(zn);  // Zn on the page
        EXPECT_NEAR(
            ((s.x2 - s.x1) * ax + (s.y2 - s.y1) * ay) / std::hypot(s.x2 - s.x1, s.y2 - s.y1), 0,
            1e-3);
        const double along = ((s.x1 - drX) * ax + (s.y1 - drY) * ay);
        const double expected = sights[i].intercept * scale * (sights[i].direction == 'A' ? -1 : 1);
        EXPECT_NEAR(along, expected, 0.05) << i;
        lines.push_back(s);
        EXPECT_EQ(drawn[0].attributes.count("stroke-dasharray"), 0u);
    }
    std::vector<Element> marks;
    for (const Element& e : Having(all, "fix"))
        if (e.name == "circle" && e.attributes.at("fill") == "none") marks.push_back(e);
    ASSERT_EQ(marks.size(), 1u);
    for (const Segment2& s : lines)
        EXPECT_NEAR(DistanceFrom(s, marks[0].Number("cx"), marks[0].Number("cy")), 0, 0.05);

    std::string fixLabels, lineLabels;
    for (const Element& e : Having(all, "fix-label")) fixLabels += e.text + "|";
    for (const Element& e : Having(all, "line-label")) lineLabels += e.text + "|";
    EXPECT_NE(fixLabels.find("FIX 1432|"), std::string::npos) << fixLabels;
    EXPECT_NE(
        fixLabels.find(LatitudeText(fix.position.lat) + " " + LongitudeText(fix.position.lon)),
        std::string::npos)
        << fixLabels;
    EXPECT_NE(lineLabels.find("1432|Sun|"), std::string::npos) << lineLabels;
    EXPECT_NE(lineLabels.find("1432|Vega|"), std::string::npos) << lineLabels;
    EXPECT_NE(lineLabels.find("5 T|"), std::string::npos) << lineLabels;
    EXPECT_NE(lineLabels.find("3 A|"), std::string::npos) << lineLabels;
}

TEST(Drawing, AnAdvancedLineIsDashedAndShowsWhereItWas)
{
    const Position drThen{kDr.lat, kDr.lon + 30 / (60 * std::cos(kDr.lat * kRad))};
    const std::vector<Sight> sights = {Sighted(kDr, 100, 5, 'T', 9, "Sun"),
                                       Sighted(drThen, 190, 3, 'A', 12, "Sun")};
    const Fix fix = FixOf(sights, plot::Run{90, 10});
    ASSERT_EQ(fix.status, Status::Ok);
    const std::vector<Element> all = test::Elements(Svg(DrawFix(fix)));
    const double scale = MmPerMile(all);

    const std::vector<Element> advanced = Having(all, "line", 0);
    ASSERT_EQ(advanced.size(), 1u);
    EXPECT_EQ(advanced[0].attributes.count("stroke-dasharray"), 1u);
    EXPECT_EQ(Having(all, "line", 1)[0].attributes.count("stroke-dasharray"), 0u);

    // Where it was: its intercept mark, from which the run leads onto the
    // advanced line, 30 miles long at the sheet's scale.
    std::vector<Element> before;
    for (const Element& e : Having(all, "before", 0))
        if (e.name == "circle") before.push_back(e);
    ASSERT_EQ(before.size(), 1u);
    std::vector<Element> runs;
    for (const Element& e : Having(all, "run", 0))
        if (e.name == "line") runs.push_back(e);
    ASSERT_EQ(runs.size(), 1u);
    const Segment2 run = SegmentOf(runs[0]);
    EXPECT_NEAR(run.x1, before[0].Number("cx"), 1e-3);
    EXPECT_NEAR(run.y1, before[0].Number("cy"), 1e-3);
    // Within 0.15%: the sheet has one longitude scale, that of its middle.
    EXPECT_NEAR(std::hypot(run.x2 - run.x1, run.y2 - run.y1), 30 * scale, 30 * scale * 1.5e-3);
    EXPECT_NEAR(run.y2, run.y1, 1e-3);  // due east
    EXPECT_NEAR(DistanceFrom(SegmentOf(advanced[0]), run.x2, run.y2), 0, 0.05);

    std::string labels;
    for (const Element& e : Having(all, "line-label")) labels += e.text + "|";
    EXPECT_NE(labels.find("0900–1200|Sun|"), std::string::npos) << labels;
    std::string fixLabels;
    for (const Element& e : Having(all, "fix-label")) fixLabels += e.text + "|";
    EXPECT_NE(fixLabels.find("R FIX 1200|"), std::string::npos) << fixLabels;
}

TEST(Drawing, TheScaleFitsEveryDrLineAndFix)
{
    struct Case {
        const char* name;
        std::vector<Sight> sights;
        std::optional<plot::Run> run;
    };
    const std::vector<Case> cases = {
        {"through the DR", {Sighted(kDr, 10, 0, 0, 1, ""), Sighted(kDr, 100, 0, 0, 1, "")}, {}},
        {"far apart", {Sighted({60, 0}, 90, 0, 0, 1, ""), Sighted({61, 3}, 0, 0, 0, 1, "")}, {}},
        {"across the date line",
         {Sighted({-20, 179.9}, 90, 25, 'T', 1, ""), Sighted({-20, 179.9}, 0, 12, 'A', 1, "")},
         {}},
        {"a long run",
         {Sighted(kDr, 45, 20, 'A', 6, ""), Sighted(kDr, 300, 20, 'T', 14, "")},
         plot::Run{200, 12, 90, 2}},
        {"a wide cocked hat",
         {Sighted({-0.05, 179.95}, 90, 8, 'T', 6, ""), Sighted({-0.05, 179.95}, 200, 5, 'A', 6, ""),
          Sighted({-0.05, 179.95}, 320, 3, 'T', 6, "")},
         {}},
        {"near the equator",
         {Sighted({0.01, 10}, 180, 12, 'T', 1, ""), Sighted({0.01, 10}, 270, 2, 'T', 1, ""),
          Sighted({0.01, 10}, 45, 4, 'A', 1, "")},
         {}},
    };
    for (const Case& c : cases) {
        const Fix fix = FixOf(c.sights, c.run);
        ASSERT_FALSE(Refused(fix.status)) << c.name;
        const std::vector<Element> all = test::Elements(Svg(DrawFix(fix)));
        const std::vector<Element> frame = Having(all, "frame");
        ASSERT_EQ(frame.size(), 1u) << c.name;
        double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
        std::istringstream points(frame[0].attributes.at("points"));
        for (std::string xy; points >> xy;) {
            const double x = std::stod(xy.substr(0, xy.find(','))),
                         y = std::stod(xy.substr(xy.find(',') + 1));
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
        int marks = 0;
        for (const char* part : {"dr", "intercept", "before", "fix"})
            for (const Element& e : Having(all, part)) {
                if (e.name != "circle") continue;
                ++marks;
                EXPECT_GT(e.Number("cx"), left) << c.name << " " << part;
                EXPECT_LT(e.Number("cx"), right) << c.name << " " << part;
                EXPECT_GT(e.Number("cy"), top) << c.name << " " << part;
                EXPECT_LT(e.Number("cy"), bottom) << c.name << " " << part;
            }
        EXPECT_GE(marks, 4) << c.name;
        // Every line drawn, and each two of them cutting on the sheet: the
        // whole cocked hat is there to see.
        std::vector<Segment2> drawn;
        for (std::size_t i = 0; i < c.sights.size(); ++i) {
            const std::vector<Element> line = Having(all, "line", static_cast<int>(i));
            ASSERT_EQ(line.size(), 1u) << c.name << i;
            drawn.push_back(SegmentOf(line[0]));
        }
        for (std::size_t i = 0; i < drawn.size(); ++i)
            for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                const Segment2 &p = drawn[i], &q = drawn[j];
                const double dx = p.x2 - p.x1, dy = p.y2 - p.y1, ex = q.x2 - q.x1, ey = q.y2 - q.y1;
                const double cross = dx * ey - dy * ex;
                const double t = ((q.x1 - p.x1) * ey - (q.y1 - p.y1) * ex) / cross;
                const double u = ((q.x1 - p.x1) * dy - (q.y1 - p.y1) * dx) / cross;
                EXPECT_TRUE(t >= 0 && t <= 1 && u >= 0 && u <= 1) << c.name << " " << i << j;
            }

        // The meridians are spaced for the latitude the longitude scale
        // names: a minute of longitude is cos L of a minute of latitude.
        std::vector<std::pair<double, double>> meridians;  // x, minutes
        std::string caption;
        for (const Element& e : Having(all, "grid-label"))
            if (e.attributes.count("text-anchor"))
                meridians.push_back({e.Number("x"), GridMinutes(e.text)});
        for (const Element& e : Having(all, "scale"))
            if (e.text.rfind("Longitude at ", 0) == 0) caption = e.text.substr(13);
        ASSERT_GE(meridians.size(), 2u) << c.name;
        ASSERT_FALSE(caption.empty());
        std::sort(meridians.begin(), meridians.end());
        double minutes = meridians.back().second - meridians.front().second;
        minutes -= 21600 * std::floor(minutes / 21600);  // across the date line
        const double mmPerLonMinute = (meridians.back().first - meridians.front().first) / minutes;
        EXPECT_NEAR(mmPerLonMinute / MmPerMile(all), std::cos(GridMinutes(caption) / 60 * kRad),
                    2e-3)
            << c.name;
    }
}

TEST(Drawing, ALoneLineAndARefusedFix)
{
    const Lop line = LineOfPosition(Sighted(kDr, 200, 7, 'A', 8.25, "Moon"));
    const std::vector<Element> one = test::Elements(Svg(DrawLine(line, "Moon")));
    EXPECT_EQ(Having(one, "line").size(), 1u);
    EXPECT_TRUE(Having(one, "fix").empty());
    std::string legend;
    for (const Element& e : Having(one, "legend")) legend += e.text + " ";
    EXPECT_NE(legend.find("Line of position, Moon 08:15 UT"), std::string::npos) << legend;

    // At the pole itself the sheet is still drawn, and says why the line
    // cannot be trusted.
    const Sheet pole = DrawLine(LineOfPosition(Sighted({90, 0}, 180, 0, 0, 1, "Sun")));
    legend.clear();
    for (const Element& e : Having(test::Elements(Svg(pole)), "legend")) legend += e.text + " ";
    EXPECT_NE(legend.find("Within a degree of the pole"), std::string::npos) << legend;

    const std::vector<Sight> poor = {Sighted(kDr, 90, 3, 'T', 1, ""),
                                     Sighted(kDr, 95, 3, 'A', 1, "")};
    const std::vector<Element> refused = test::Elements(Svg(DrawFix(FixOf(poor))));
    EXPECT_EQ(Having(refused, "line").size(), 2u);
    EXPECT_TRUE(Having(refused, "fix").empty());
    EXPECT_TRUE(Having(refused, "fix-label").empty());
    legend.clear();
    for (const Element& e : Having(refused, "legend")) legend += e.text + " ";
    EXPECT_NE(legend.find("No fix: the lines of position cut at 5.0°"), std::string::npos)
        << legend;
}

// A temporary folder of the test's own, removed with everything in it.
struct Scratch {
    Scratch()
    {
        std::string name = testing::TempDir() + "tohlu-drawing-XXXXXX";
        if (mkdtemp(name.data()) != nullptr) path = name;
    }
    ~Scratch()
    {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::string File(const std::string& name) const { return path + "/" + name; }
    std::string path;  // empty when it could not be made
};

using plot_test::Box;

// What is wrong with the labels of a sheet's lines and fix: one crossed by
// a line not its own, sitting on another label, or off the plotting area.
std::string LabelFaults(const Sheet& sheet)
{
    std::vector<std::pair<const Label*, Box>> labels, placed;
    for (const Primitive& item : sheet.items)
        if (const auto* l = std::get_if<Label>(&item))
            if (l->part == Part::LineLabel || l->part == Part::FixLabel || l->part == Part::Dr) {
                labels.push_back({l, plot_test::BoxOf(*l, plot::PrintedExtent(*l))});
                // A line's time, body and intercept, and the fix's name and place.
                if (l->part != Part::Dr) placed.push_back(labels.back());
            }
    std::string faults;
    for (const auto& [l, box] : placed) {
        for (double sx : {-1.0, 1.0})
            for (double sy : {-1.0, 1.0}) {
                const double x = box.cx + sx * box.halfU * box.ux + sy * box.halfV * box.vx,
                             y = box.cy + sx * box.halfU * box.uy + sy * box.halfV * box.vy;
                if (x < sheet.areaLeft || x > sheet.areaLeft + sheet.areaSize ||
                    y < sheet.areaTop || y > sheet.areaTop + sheet.areaSize) {
                    faults += l->text + " off the area; ";
                    sx = sy = 2;
                }
            }
        for (const Primitive& item : sheet.items) {
            const auto* s = std::get_if<plot::Segment>(&item);
            if (!s ||
                (s->part != Part::Line && s->part != Part::Before && s->part != Part::RunLine &&
                 s->part != Part::Azimuth) ||
                (l->part == Part::LineLabel && s->lop == l->lop))
                continue;
            // Sampled every tenth of a millimetre, half a millimetre clear
            // and the line's ink besides.
            const double length = std::hypot(s->b.x - s->a.x, s->b.y - s->a.y);
            for (double t = 0; t <= length; t += 0.1)
                if (box.Holds(s->a.x + (s->b.x - s->a.x) * t / length,
                              s->a.y + (s->b.y - s->a.y) * t / length, 0.5 + s->pen.width / 2)) {
                    faults += l->text + " crossed by line " + std::to_string(s->lop) + "; ";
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
            if (on) faults += l->text + " on " + other->text + "; ";
        }
    }
    return faults;
}

TEST(Drawing, LabelsClearOfOtherLinesAndLabels)
{
    struct Case {
        const char* name;
        std::vector<Sight> sights;
        std::optional<plot::Run> run;
    };
    const std::vector<Case> cases = {
        // Both through the DR, cut 20 degrees: their labels side by side.
        {"two lines at a narrow cut",
         {Sighted(kDr, 100, 0, 0, 15, "Sun"), Sighted(kDr, 120, 0, 0, 15, "Moon")},
         {}},
        // The advanced line's time range on the later line's intercept.
        {"a running fix, the advanced line near the fix",
         {Sighted(kDr, 300, 3, 'T', 14.75, "Sun"), Sighted(kDr, 240, 1, 'A', 15, "Sun")},
         plot::Run{90, 8}},
        // Both lines close by the fix on every side but far out: the
        // fix's name and place go further out.
        {"a running fix, its lines crowding the fix",
         {Sighted(kDr, 240, 2, 'T', 14.75, "Sun"), Sighted(kDr, 320, 1, 'A', 15, "Sun")},
         plot::Run{90, 8}},
        // A line through the DR, where the other's 1-mile intercept is
        // written.
        {"a short intercept by the other line",
         {Sighted(kDr, 60, 0, 0, 15, "Sun"), Sighted(kDr, 160, 1, 'A', 15, "Moon")},
         {}},
        // The first line's labels across the third line.
        {"three lines",
         {Sighted(kDr, 20, 8, 'T', 19, "Kochab"), Sighted(kDr, 140, 2, 'A', 19, "Vega"),
          Sighted(kDr, 240, 2, 'T', 19, "Arcturus")},
         {}},
    };
    for (const Case& c : cases) {
        const Fix fix = FixOf(c.sights, c.run);
        ASSERT_FALSE(Refused(fix.status)) << c.name;
        const Sheet sheet = DrawFix(fix);
        EXPECT_EQ(LabelFaults(sheet), "") << c.name;
        // The same sheet, the same bytes.
        EXPECT_EQ(Svg(DrawFix(fix)), Svg(sheet)) << c.name;
    }
}

// Runs a command; its standard output, and its error output in err.
std::string Command(const std::string& command, std::string& err)
{
    const Scratch scratch;
    EXPECT_FALSE(scratch.path.empty()) << "no temporary folder in " << testing::TempDir();
    const std::string out = scratch.File("out.txt");
    const std::string errFile = scratch.File("err.txt");
    const int status = std::system((command + " >" + out + " 2>" + errFile).c_str());
    EXPECT_EQ(status, 0) << command;
    std::ifstream o(out), e(errFile);
    std::stringstream so, se;
    so << o.rdbuf();
    se << e.rdbuf();
    err = se.str();
    return so.str();
}

// A field of pdfinfo's report, its value without the padding.
std::string InfoField(const std::string& info, const std::string& name)
{
    const std::size_t at = info.find("\n" + name + ":");
    if (at == std::string::npos && info.rfind(name + ":", 0) != 0) return {};
    const std::size_t start =
        info.find_first_not_of(' ', (at == std::string::npos ? 0 : at + 1) + name.size() + 1);
    return info.substr(start, info.find('\n', start) - start);
}

TEST(Drawing, ThePdfOpensAndShowsTheLabels)
{
    const std::vector<Sight> sights = {Sighted(kDr, 30, 5, 'T', 14 + 32 / 60.0, "Sun"),
                                       Sighted(kDr, 120, 3, 'A', 14 + 32 / 60.0, "Vega (α Lyr)"),
                                       Sighted(kDr, 250, 2, 'T', 14 + 32 / 60.0, "Kochab")};
    const Fix fix = FixOf(sights);
    const Sheet sheet = DrawFix(fix, "Fix A – watch (2)");
    const Scratch scratch;
    ASSERT_FALSE(scratch.path.empty()) << "no temporary folder in " << testing::TempDir();
    const std::string path = scratch.File("sheet.pdf");
    {
        std::ofstream file(path, std::ios::binary);
        file << Pdf(sheet);
        ASSERT_TRUE(file.good());
    }
    std::string err;
    const std::string info = Command(std::string(TOHLU_PDFINFO) + " " + path, err);
    EXPECT_EQ(err, "");  // no repaired cross-reference table, no syntax error
    EXPECT_EQ(InfoField(info, "Pages"), "1") << info;
    EXPECT_EQ(InfoField(info, "Title"), "Fix A – watch (2)") << info;
    EXPECT_EQ(InfoField(info, "Subject"), FixSentence(fix)) << info;
    EXPECT_EQ(InfoField(info, "Page size"), "595.276 x 841.89 pts (A4)") << info;

    const std::string text = Command(std::string(TOHLU_PDFTOTEXT) + " -raw " + path + " -", err);
    EXPECT_EQ(err, "");
    for (const std::string& shown :
         {std::string("FIX 1432"), LatitudeText(fix.position.lat), std::string("Sun"),
          std::string("Kochab"), std::string("Vega (? Lyr)"), std::string("DR 1432"),
          std::string("Zn 120.0°"), std::string("largest"), std::string("Fix A – watch (2)")})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;

    // The fix's name where the SVG puts it: the PDF's y runs up the page.
    const std::string boxes = Command(std::string(TOHLU_PDFTOTEXT) + " -bbox " + path + " -", err);
    const std::vector<Element> all = test::Elements(Svg(sheet));
    const Element name = Having(all, "fix-label").at(0);
    const std::size_t at = boxes.find(">FIX</word>");
    ASSERT_NE(at, std::string::npos) << boxes;
    const std::string word = boxes.substr(boxes.rfind("<word", at), at - boxes.rfind("<word", at));
    auto attribute = [&word](const std::string& key) {
        const std::size_t k = word.find(key + "=\"") + key.size() + 2;
        return std::stod(word.substr(k, word.find('"', k) - k));
    };
    const double pt = 72 / 25.4;
    const double x = name.Number("x") * pt, baseline = name.Number("y") * pt;
    EXPECT_EQ(name.attributes.count("text-anchor"), 0u);
    EXPECT_NEAR(attribute("xMin"), x, 1);
    EXPECT_LT(attribute("yMin"), baseline);
    EXPECT_NEAR(attribute("yMax"), baseline, 0.3 * name.Number("font-size") * pt);
}

TEST(Drawing, TheSameInADecimalCommaLocale)
{
    const std::vector<Sight> sights = {Sighted(kDr, 30.5, 5, 'T', 14.5, "Sun"),
                                       Sighted(kDr, 120.3, 3, 'A', 14.5, "Vega")};
    const Fix fix = FixOf(sights);
    const std::string svg = Svg(DrawFix(fix)), pdf = Pdf(DrawFix(fix));
    const std::string sentence = FixSentence(fix);
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        if (std::getenv("LOCPATH")) FAIL() << "de_DE.UTF-8 not found under LOCPATH";
        GTEST_SKIP() << "no de_DE.UTF-8 locale; run through ctest, which provides one";
    }
    EXPECT_EQ(Svg(DrawFix(fix)), svg);
    EXPECT_EQ(Pdf(DrawFix(fix)), pdf);
    EXPECT_EQ(FixSentence(fix), sentence);
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace tohlu::plot
