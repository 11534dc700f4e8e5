// SPDX-License-Identifier: GPL-3.0-or-later
// The plotting sheet drawn as a navigator draws on a universal plotting
// sheet: parallels, meridians spaced for the mid latitude, a compass rose,
// the longitude and miles scales; for each sight the DR, the azimuth line,
// the intercept and the line of position with its time above and its body
// below; an advanced line dashed, with where it was and the run; the fix
// circled and its position written beside it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "plot/helvetica.h"
#include "plot/number_text.h"
#include "plot/plot.h"
#include "plot/sailing.h"

namespace tohlu::plot {

namespace {

constexpr std::uint32_t kInk = 0x000000;
constexpr std::uint32_t kGrid = 0x5f7a94;  // the printed sheet's, lighter than the pencil
constexpr std::uint32_t kBeforeInk = 0x808080;
constexpr std::uint32_t kFixInk = 0xb00000;

// A4 portrait: the title, the square plotting area, the scales, the legend.
constexpr double kPageWidth = 210, kPageHeight = 297;
constexpr double kMargin = 15, kAreaTop = 28, kAreaSize = 180;
constexpr double kTitleBaseline = 20;

// The least grid spacing, mm; the figures fill this share of the area's
// half; the least half extent, miles (a lone line through its DR).
constexpr double kLeastSpacing = 14, kFill = 0.7, kLeastHalfExtent = 2.5;
// Intervals of the grid in minutes of arc: each divides 180 degrees, so the
// meridians keep their places across the date line.
constexpr double kArcSteps[] = {1, 2, 5, 10, 15, 20, 30, 60, 120, 300, 600, 1200};
constexpr double kMileSteps[] = {0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};

constexpr double kPoleCos = 0.0174524;  // cos 89°
constexpr double kLineHalfLength = 0.42 * kAreaSize;
constexpr double kLabelAlong = 20, kLabelGap = 1.2;
constexpr double kClearance = 0.8;   // mm between a label and a line not its own
constexpr double kLabelClear = 0.5;  // mm between two labels or a label and a mark
constexpr double kLabelSize = 2.8, kGridLabelSize = 2.4, kLegendSize = 2.8;

Point Along(Point p, double bearingDeg, double mm)
{
    const double b = bearingDeg * detail::kRadian;
    return {p.x + mm * std::sin(b), p.y - mm * std::cos(b)};
}

// Grid labels to the whole minute: "41°30' N", "045°30' W".
std::string GridText(double value, int degreeDigits, char positive, char negative)
{
    const long minutes = std::lround(std::fabs(value) * 60);
    std::string s = detail::Fixed(static_cast<double>(minutes / 60), 0, degreeDigits) + "°" +
                    detail::Fixed(static_cast<double>(minutes % 60), 0, 2) + "'";
    if (minutes != 0 && minutes != 180 * 60) {
        s += ' ';
        s += value < 0 ? negative : positive;
    }
    return s;
}

std::string FourDigitTime(double ut)
{
    std::string t = TimeText(ut);
    t.erase(2, 1);
    return t;
}

class Drawer {
public:
    Drawer(Sheet& sheet, const LabelMeasure& measure) : s_(sheet), measure_(measure) {}

    // A label as it will be drawn, for placing it.
    LabelExtent Measured(const Label& l) const { return measure_(l); }

    void Add(Segment seg) { s_.items.emplace_back(std::move(seg)); }
    void Add(Polyline line) { s_.items.emplace_back(std::move(line)); }
    void Add(Circle c) { s_.items.emplace_back(std::move(c)); }
    void Add(Label l) { s_.items.emplace_back(std::move(l)); }
    const std::vector<Primitive>& Items() const { return s_.items; }

    // The part of a-b inside the plotting area (Liang and Barsky).
    void Clipped(Point a, Point b, Pen pen, Part part, int lop)
    {
        const double left = s_.areaLeft, top = s_.areaTop, right = left + s_.areaSize,
                     bottom = top + s_.areaSize;
        const double dx = b.x - a.x, dy = b.y - a.y;
        double t0 = 0, t1 = 1;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {a.x - left, right - a.x, a.y - top, bottom - a.y};
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0) {
                if (q[i] < 0) return;
                continue;
            }
            const double t = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            if (t0 > t1) return;
        }
        Add(Segment{
            {a.x + t0 * dx, a.y + t0 * dy}, {a.x + t1 * dx, a.y + t1 * dy}, pen, part, lop});
    }

    bool Inside(Point p) const
    {
        return p.x >= s_.areaLeft && p.x <= s_.areaLeft + s_.areaSize && p.y >= s_.areaTop &&
               p.y <= s_.areaTop + s_.areaSize;
    }

    // Lines of text no wider than width, from y down; returns the y after.
    double Wrapped(std::string_view text, double x, double y, double width, double size,
                   double lineStep, Part part)
    {
        std::string line;
        std::size_t at = 0;
        while (at <= text.size()) {
            std::size_t end = text.find(' ', at);
            if (end == std::string_view::npos) end = text.size();
            const std::string word(text.substr(at, end - at));
            const std::string tried = line.empty() ? word : line + " " + word;
            if (!line.empty() && detail::TextWidth(detail::WinAnsi(tried), false) * size > width) {
                Add(Label{{x, y}, line, size, Anchor::Start, 0, false, kInk, part, -1});
                y += lineStep;
                line = word;
            } else {
                line = tried;
            }
            at = end + 1;
        }
        if (!line.empty()) {
            Add(Label{{x, y}, line, size, Anchor::Start, 0, false, kInk, part, -1});
            y += lineStep;
        }
        return y;
    }

private:
    Sheet& s_;
    const LabelMeasure& measure_;
};

// The smallest step that is at least least mm apart at mmPerStep a unit.
template <std::size_t N>
double StepOf(const double (&steps)[N], double mmPerUnit, double least)
{
    for (double step : steps)
        if (step * mmPerUnit >= least) return step;
    return steps[N - 1];
}

void PlaceSheet(Sheet& sheet, const std::vector<Lop>& lines, const Fix* fix)
{
    std::vector<Position> places;
    for (const Lop& line : lines) {
        if (line.status == Status::BadFigures) continue;
        places.push_back(line.sight.dr);
        places.push_back(line.point);
        if (line.advanced) places.push_back(line.drawnAt);
    }
    if (fix && !Refused(fix->status)) places.push_back(fix->position);
    if (places.empty()) return;
    const Position reference = places.front();
    // The corners of a cocked hat: where each two lines that cut well cut.
    if (fix && !Refused(fix->status))
        for (std::size_t i = 0; i < lines.size(); ++i)
            for (std::size_t j = i + 1; j < lines.size(); ++j) {
                const double a = (lines[i].sight.zn + 90) * detail::kRadian,
                             b = (lines[j].sight.zn + 90) * detail::kRadian;
                const double cross = std::sin(a) * std::cos(b) - std::cos(a) * std::sin(b);
                if (std::fabs(cross) < std::sin(kLeastCut * detail::kRadian)) continue;
                const detail::Offset p = detail::OffsetBetween(reference, lines[i].point),
                                     q = detail::OffsetBetween(reference, lines[j].point);
                const double t =
                    ((q.east - p.east) * std::cos(b) - (q.north - p.north) * std::sin(b)) / cross;
                places.push_back(detail::Displaced(reference, p.north + t * std::cos(a),
                                                   p.east + t * std::sin(a)));
            }
    double minN = 0, maxN = 0, minE = 0, maxE = 0;
    for (Position p : places) {
        const detail::Offset o = detail::OffsetBetween(reference, p);
        minN = std::min(minN, o.north);
        maxN = std::max(maxN, o.north);
        minE = std::min(minE, o.east);
        maxE = std::max(maxE, o.east);
    }
    sheet.centre = detail::Displaced(reference, (minN + maxN) / 2, (minE + maxE) / 2);
    const double half = std::max({(maxN - minN) / 2, (maxE - minE) / 2, kLeastHalfExtent});
    sheet.mmPerMile = kFill * sheet.areaSize / 2 / half;
}

void DrawGrid(Drawer& d, const Sheet& sheet)
{
    const double left = sheet.areaLeft, top = sheet.areaTop, size = sheet.areaSize;
    const Pen gridPen{0.15, Dash::Solid, kGrid};
    const double halfMiles = size / 2 / sheet.mmPerMile;
    const double cosMid = std::cos(sheet.centre.lat * detail::kRadian);

    const double latStep = StepOf(kArcSteps, sheet.mmPerMile, kLeastSpacing);
    const double latLow = sheet.centre.lat * 60 - halfMiles,
                 latHigh = sheet.centre.lat * 60 + halfMiles;
    for (double k = std::ceil(latLow / latStep); k * latStep <= latHigh; ++k) {
        const double lat = k * latStep / 60;
        if (std::fabs(lat) > 90) continue;
        const double y = sheet.At({lat, sheet.centre.lon}).y;
        d.Add(Segment{{left, y}, {left + size, y}, gridPen, Part::Parallel});
        d.Add(Label{{left + 1.2, y - 0.8},
                    GridText(lat, 2, 'N', 'S'),
                    kGridLabelSize,
                    Anchor::Start,
                    0,
                    false,
                    kGrid,
                    Part::GridLabel});
    }

    // Within a degree of the pole the meridians would crowd past counting:
    // none are drawn (a line there is refused in any case).
    const double lonStep = StepOf(kArcSteps, sheet.mmPerMile * cosMid, kLeastSpacing);
    const double lonHalf = cosMid > kPoleCos ? halfMiles / cosMid : 0;
    const double lonLow = sheet.centre.lon * 60 - lonHalf,
                 lonHigh = sheet.centre.lon * 60 + lonHalf;
    for (double k = std::ceil(lonLow / lonStep); lonHalf > 0 && k * lonStep <= lonHigh; ++k) {
        const double lon = detail::WrappedLongitude(k * lonStep / 60);
        const double x = sheet.At({sheet.centre.lat, lon}).x;
        d.Add(Segment{{x, top}, {x, top + size}, gridPen, Part::Meridian});
        d.Add(Label{{x, top + size - 1.5},
                    GridText(lon, 3, 'E', 'W'),
                    kGridLabelSize,
                    Anchor::Middle,
                    0,
                    false,
                    kGrid,
                    Part::GridLabel});
    }

    // The compass rose at the centre, true directions.
    const Point c{left + size / 2, top + size / 2};
    const double radius = 0.36 * size;
    d.Add(Circle{c, radius, false, gridPen, Part::Rose});
    for (int deg = 0; deg < 360; deg += 5) {
        const double tick = deg % 30 == 0 ? 4 : deg % 10 == 0 ? 2.5 : 1.2;
        d.Add(Segment{Along(c, deg, radius - tick), Along(c, deg, radius), gridPen, Part::Rose});
        if (deg % 30 == 0) {
            Point at = Along(c, deg, radius + 3.2);
            at.y += kGridLabelSize * 0.35;
            d.Add(Label{at, detail::Fixed(deg, 0, 3), kGridLabelSize, Anchor::Middle, 0, false,
                        kGrid, Part::Rose});
        }
    }

    // Below the area: a grid step of longitude at the mid latitude, and a
    // run of miles (minutes of latitude), each with its divisions.
    const Pen scalePen{0.25, Dash::Solid, kInk};
    const double y = top + size + 9;
    auto scale = [&](double x, double length, int divisions, const std::string& first,
                     const std::string& last, const std::string& caption) {
        d.Add(Segment{{x, y}, {x + length, y}, scalePen, Part::Scale});
        for (int i = 0; i <= divisions; ++i) {
            const double tx = x + length * i / divisions;
            const double tick = i == 0 || i == divisions ? 2.5 : 1.2;
            d.Add(Segment{{tx, y - tick}, {tx, y}, scalePen, Part::Scale});
        }
        d.Add(Label{
            {x, y + 3.2}, first, kGridLabelSize, Anchor::Middle, 0, false, kInk, Part::Scale});
        d.Add(Label{{x + length, y + 3.2},
                    last,
                    kGridLabelSize,
                    Anchor::Middle,
                    0,
                    false,
                    kInk,
                    Part::Scale});
        d.Add(
            Label{{x, y - 4}, caption, kGridLabelSize, Anchor::Start, 0, false, kInk, Part::Scale});
    };
    const double lonLength = lonStep * cosMid * sheet.mmPerMile;
    const int lonDivisions = lonStep <= 10 ? static_cast<int>(lonStep) : lonStep <= 60 ? 6 : 4;
    const std::string lonLast =
        lonStep < 60 ? detail::Fixed(lonStep, 0) + "'" : detail::Fixed(lonStep / 60, 0) + "°";
    scale(left, lonLength, std::max(lonDivisions, 1), "0", lonLast,
          "Longitude at " + GridText(sheet.centre.lat, 2, 'N', 'S'));
    const double miles = StepOf(kMileSteps, sheet.mmPerMile, 25);
    const int mileDivisions = miles <= 1 ? 5 : miles <= 10 ? static_cast<int>(miles) : 5;
    std::string milesText = miles < 1 ? detail::Fixed(miles, 1) : detail::Fixed(miles, 0);
    scale(left + size / 2, miles * sheet.mmPerMile, mileDivisions, "0",
          milesText + (miles == 1 ? " mile" : " miles"), "Miles, minutes of latitude");
}

// The DR: a half circle over a dot, its name and times beside it.
void DrawDr(Drawer& d, Point p, const std::vector<double>& times)
{
    const Pen pen{0.3, Dash::Solid, kInk};
    d.Add(Circle{p, 0.45, true, pen, Part::Dr});
    Polyline half{{}, false, false, pen, Part::Dr};
    for (int i = 0; i <= 12; ++i) {
        const double a = detail::kRadian * (180.0 - 15.0 * i);
        half.points.push_back({p.x + 1.8 * std::cos(a), p.y - 1.8 * std::sin(a)});
    }
    d.Add(std::move(half));
    std::string name = "DR";
    for (std::size_t i = 0; i < times.size(); ++i)
        name += (i == 0 ? " " : ", ") + FourDigitTime(times[i]);
    d.Add(Label{
        {p.x + 2.4, p.y + 3.2}, name, kLabelSize * 0.9, Anchor::Start, 0, false, kInk, Part::Dr});
}

// An arrowhead at tip pointing along bearing.
void Arrow(Drawer& d, Point tip, double bearing, Pen pen, Part part, int lop)
{
    const Point back = Along(tip, bearing + 180, 2.2);
    const Point left = Along(back, bearing - 90, 0.8), right = Along(back, bearing + 90, 0.8);
    d.Add(Polyline{{tip, left, right}, true, true, pen, part, lop});
}

// Whether the segment a-b passes through the box (Liang and Barsky).
bool CrossesBox(Point a, Point b, double left, double top, double right, double bottom)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - left, right - a.x, a.y - top, bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// A label's box on the page: its middle, the units along its baseline and
// up from it, and its half extents.
struct Box {
    Point c, u, v;
    double halfU, halfV;
};

Box BoxOf(const Label& l, const LabelExtent& drawn)
{
    const double width = drawn.width, em = drawn.size;
    const double a = l.angle * detail::kRadian;
    const Point u{std::cos(a), -std::sin(a)}, v{u.y, -u.x};
    const double start = l.anchor == Anchor::Start    ? 0
                         : l.anchor == Anchor::Middle ? -width / 2
                                                      : -width;
    // The em from a quarter below the baseline to three quarters above.
    const double along = start + width / 2, up = 0.25 * em;
    return {{l.at.x + u.x * along + v.x * up, l.at.y + u.y * along + v.y * up},
            u,
            v,
            width / 2,
            em / 2};
}

Box BoxOf(const Drawer& d, const Label& l)
{
    return BoxOf(l, d.Measured(l));
}

// Whether the segment a-b comes within margin of the box.
bool Near(const Box& box, Point a, Point b, double margin)
{
    auto local = [&box](Point p) {
        const double dx = p.x - box.c.x, dy = p.y - box.c.y;
        return Point{dx * box.u.x + dy * box.u.y, dx * box.v.x + dy * box.v.y};
    };
    const double u = box.halfU + margin, v = box.halfV + margin;
    return CrossesBox(local(a), local(b), -u, -v, u, v);
}

// Whether two boxes come within gap of each other (separating axes).
bool Overlap(const Box& a, const Box& b, double gap)
{
    for (const Point axis : {a.u, a.v, b.u, b.v}) {
        auto reach = [&axis](const Box& k) {
            return k.halfU * std::fabs(k.u.x * axis.x + k.u.y * axis.y) +
                   k.halfV * std::fabs(k.v.x * axis.x + k.v.y * axis.y);
        };
        const double apart = std::fabs((b.c.x - a.c.x) * axis.x + (b.c.y - a.c.y) * axis.y);
        if (apart > reach(a) + reach(b) + gap) return false;
    }
    return true;
}

// A line's labels as first drawn, for placing once every line and label is
// on the sheet: its time and body along it, or its intercept's figure.
struct LineLabels {
    int lop;
    std::size_t above, below;  // their items; below is none without a body
    std::vector<Point> moves;  // the moves tried, nearest first: the first none
    bool ownLine = false;      // kept off its own line of position too
};

// The move from where a label is to its box's middle at.
Point MoveTo(const Drawer& d, const Label& l, Point at)
{
    const Box b = BoxOf(d, l);
    return {at.x - b.c.x, at.y - b.c.y};
}

void DrawLine(Drawer& d, const Sheet& sheet, const std::vector<Lop>& lines, int index,
              const Fix* fix, std::vector<LineLabels>& figures, std::vector<LineLabels>& alongs)
{
    const Lop& line = lines[static_cast<std::size_t>(index)];
    if (line.status == Status::BadFigures) return;
    const Sight& s = line.sight;
    const Pen thin{0.2, Dash::Solid, line.advanced ? kBeforeInk : kInk};
    const Point dr = sheet.At(s.dr);
    const Point first = sheet.At(line.advanced ? line.drawnAt : line.point);

    // The azimuth line through the DR, past both it and the intercept point,
    // its arrow toward the body.
    const double along = s.direction == 'A' ? -s.intercept : s.intercept;
    const double extra = 8;
    const double from = std::min(0.0, along * sheet.mmPerMile) - extra,
                 to = std::max(0.0, along * sheet.mmPerMile) + extra;
    const Part azimuthPart = line.advanced ? Part::Before : Part::Azimuth;
    d.Clipped(Along(dr, s.zn, from), Along(dr, s.zn, to), thin, azimuthPart, index);
    if (d.Inside(Along(dr, s.zn, to)))
        Arrow(d, Along(dr, s.zn, to), s.zn, thin, azimuthPart, index);
    d.Add(Circle{first, 0.6, false, thin, line.advanced ? Part::Before : Part::Intercept, index});
    if (s.intercept > 0) {
        Point mid = Along(dr, s.zn, along * sheet.mmPerMile / 2);
        mid = Along(mid, s.zn + 90, 1.5);
        std::string figure = detail::Fixed(s.intercept, 0) + " " + s.direction;
        const Label drawn{mid,   figure,     kLabelSize * 0.8, Anchor::Start, 0,
                          false, thin.color, Part::LineLabel,  index};
        // Else beside the azimuth line further along it, on either side, or
        // past its ends.
        LineLabels placed{index, d.Items().size(), std::string::npos, {{0, 0}}, true};
        const double span = along * sheet.mmPerMile, ahead = span < 0 ? -1 : 1;
        const Box box = BoxOf(d, drawn);
        const double spots[] = {0.5 * span,
                                0.3 * span,
                                0.7 * span,
                                0.15 * span,
                                0.85 * span,
                                -ahead * extra / 2,
                                span + ahead * extra / 2};
        for (const double side : {90.0, -90.0}) {
            const Point n{std::sin((s.zn + side) * detail::kRadian),
                          -std::cos((s.zn + side) * detail::kRadian)};
            // Its near side 1.5 mm from the azimuth line.
            const double out = 1.5 + box.halfU * std::fabs(n.x) + box.halfV * std::fabs(n.y);
            for (const double t : spots) {
                const Point c = Along(dr, s.zn, t);
                placed.moves.push_back(MoveTo(d, drawn, {c.x + n.x * out, c.y + n.y * out}));
            }
        }
        figures.push_back(std::move(placed));
        d.Add(drawn);
    }

    const Point now = sheet.At(line.point);
    if (line.advanced) {
        // Where it was, and the run it was moved along.
        d.Clipped(Along(first, s.zn - 90, kLineHalfLength / 2),
                  Along(first, s.zn + 90, kLineHalfLength / 2), thin, Part::Before, index);
        const Pen run{0.25, Dash::Dotted, kInk};
        d.Clipped(first, now, run, Part::RunLine, index);
        const double runBearing = std::atan2(now.x - first.x, first.y - now.y) / detail::kRadian;
        if (std::hypot(now.x - first.x, now.y - first.y) > 3 && d.Inside(now))
            Arrow(d, now, runBearing, run, Part::RunLine, index);
    }
    // Long enough to pass the fix and to cut every other line that it cuts
    // on the sheet, closing the cocked hat, however far along they lie.
    double halfLength = kLineHalfLength;
    const Point ahead = Along(now, s.zn + 90, 1);
    const Point unit{ahead.x - now.x, ahead.y - now.y};
    if (fix && !Refused(fix->status)) {
        const Point f = sheet.At(fix->position);
        const double past = (f.x - now.x) * unit.x + (f.y - now.y) * unit.y;
        halfLength = std::max(halfLength, std::fabs(past) + kLabelAlong + 10);
    }
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const Lop& other = lines[j];
        if (j == static_cast<std::size_t>(index) || other.status == Status::BadFigures) continue;
        const Point o = sheet.At(other.point);
        const Point oAhead = Along(o, other.sight.zn + 90, 1);
        const Point v{oAhead.x - o.x, oAhead.y - o.y};
        const double cross = unit.x * v.y - unit.y * v.x;
        if (std::fabs(cross) < std::sin(kLeastCut * detail::kRadian)) continue;
        const double t = ((o.x - now.x) * v.y - (o.y - now.y) * v.x) / cross;
        halfLength = std::max(halfLength, std::min(std::fabs(t) + 10, 2 * sheet.areaSize));
    }
    const Pen heavy{0.5, line.advanced ? Dash::Dashed : Dash::Solid, kInk};
    d.Clipped(Along(now, s.zn - 90, halfLength), Along(now, s.zn + 90, halfLength), heavy,
              Part::Line, index);

    // The labels along the line, read left to right: the time above, the
    // body below. Set off from the fix so they do not sit on it.
    double direction = s.zn + 90;  // a bearing on the page
    Point ux{std::sin(direction * detail::kRadian), -std::cos(direction * detail::kRadian)};
    if (ux.x < 0 || (ux.x == 0 && ux.y > 0)) {
        direction += 180;
        ux = {-ux.x, -ux.y};
    }
    const double angle = std::atan2(-ux.y, ux.x) / detail::kRadian;
    const Point up{ux.y, -ux.x};
    double offset = kLabelAlong;
    if (fix && !Refused(fix->status)) {
        const Point f = sheet.At(fix->position);
        // Along the line, the labels go to the side away from the fix.
        if ((f.x - now.x) * ux.x + (f.y - now.y) * ux.y > 0) offset = -kLabelAlong;
    }
    Point base{now.x + ux.x * offset, now.y + ux.y * offset};
    if (!d.Inside(base)) {
        offset = -offset;
        base = {now.x + ux.x * offset, now.y + ux.y * offset};
    }
    std::string above;
    if (s.ut && line.advanced && line.toUt)
        above = FourDigitTime(*s.ut) + "–" + FourDigitTime(*line.toUt);
    else if (s.ut)
        above = FourDigitTime(*s.ut);
    else
        above = "LOP " + detail::Fixed(index + 1, 0);
    LineLabels placed{index, d.Items().size(), std::string::npos, {{0, 0}}};
    Label time{{}, above, kLabelSize, Anchor::Middle, angle, false, kInk, Part::LineLabel, index};
    // Their gap to the line is kept from the letters as drawn: a larger em
    // reaches further below the baseline.
    const double gap = kLabelGap + 0.25 * (d.Measured(time).size - kLabelSize);
    time.at = {base.x + up.x * gap, base.y + up.y * gap};
    d.Add(std::move(time));
    if (!s.body.empty()) {
        Label body{{},    s.body, kLabelSize,      Anchor::Middle, angle,
                   false, kInk,   Part::LineLabel, index};
        const double down = kLabelGap + d.Measured(body).size * 0.75;
        body.at = {base.x - up.x * down, base.y - up.y * down};
        placed.below = d.Items().size();
        d.Add(std::move(body));
    }
    // Else along the line on the other side, then further out either way,
    // while they stay on the line drawn.
    double halfWidth = 0;
    for (std::size_t i = placed.above; i < d.Items().size(); ++i)
        halfWidth = std::max(halfWidth, BoxOf(d, std::get<Label>(d.Items()[i])).halfU);
    const double side = offset < 0 ? -1 : 1;
    std::vector<double> offsets = {-offset};
    for (const double far : {12, 28, 36, 44, 52, 62, 72}) {
        offsets.push_back(side * far);
        offsets.push_back(-side * far);
    }
    // Labels drawn larger than printed find less room: the places between
    // those too, after them.
    if (d.Measured(std::get<Label>(d.Items()[placed.above])).size > kLabelSize)
        for (const double far : {4, 8, 16, 20, 24, 32, 40, 48, 56, 67, 77, 82}) {
            offsets.push_back(side * far);
            offsets.push_back(-side * far);
        }
    for (const double o : offsets)
        if (std::fabs(o) + halfWidth <= halfLength)
            placed.moves.push_back({ux.x * (o - offset), ux.y * (o - offset)});
    alongs.push_back(std::move(placed));
}

// Whether a label is one of the lines' times and bodies, placed after the
// fix's labels.
bool AlongALine(const std::vector<LineLabels>& all, std::size_t item)
{
    return std::any_of(all.begin(), all.end(),
                       [item](const LineLabels& l) { return item == l.above || item == l.below; });
}

void DrawFixMark(Drawer& d, const Sheet& sheet, const Fix& fix,
                 const std::vector<LineLabels>& lineLabels)
{
    if (Refused(fix.status)) return;
    const Point p = sheet.At(fix.position);
    const Pen pen{0.4, Dash::Solid, kFixInk};
    d.Add(Circle{p, 2.2, false, pen, Part::Fix});
    d.Add(Circle{p, 0.45, true, pen, Part::Fix});
    std::string name = fix.running ? "R FIX" : "FIX";
    if (fix.ut) name.append(" ").append(FourDigitTime(*fix.ut));
    const std::string place =
        LatitudeText(fix.position.lat) + " " + LongitudeText(fix.position.lon);
    // Beside the mark where no line drawn crosses the two labels and they
    // sit on no DR, intercept or its figure: right, left, above, below,
    // then further out; as near as the first on the right where no place
    // is clear. The lines' times and bodies make way for them after.
    const Label nameLabel{{}, name, kLabelSize, Anchor::Start, 0, true, kFixInk, Part::FixLabel};
    const Label placeLabel{{}, place, kLabelSize, Anchor::Start, 0, false, kFixInk, Part::FixLabel};
    const LabelExtent nameDrawn = d.Measured(nameLabel);
    const double width = std::max(nameDrawn.width, d.Measured(placeLabel).width);
    // The two lines' step and the letters as drawn; a larger em steps
    // further and stands further off above and below the mark.
    const double em = nameDrawn.size, grown = em - kLabelSize;
    const double lineStep = 3.6 * (em / kLabelSize), ascent = em * 0.75, descent = em * 0.25;
    const double aboveDy = -7.0 - (lineStep - 3.6) - 0.25 * grown, belowDy = 4.8 + 0.75 * grown;
    struct Spot {
        double dx, dy;  // from the mark to the labels' near side and the first baseline
        bool left;
    };
    std::vector<Spot> spots;
    for (const double far : {1.0, 2.0, 3.5, 5.0, 7.0})
        // Above and below, the labels clear the mark's ring.
        for (const Spot& s :
             {Spot{3.4, -3.2, false}, Spot{-3.4, -3.2, true}, Spot{1.5, aboveDy, false},
              Spot{-1.5, aboveDy, true}, Spot{1.5, belowDy, false}, Spot{-1.5, belowDy, true}})
            spots.push_back({s.dx * far, s.dy * far, s.left});
    // Labels drawn larger than printed go out further, and between.
    if (grown > 0)
        for (const double far : {1.5, 2.5, 3.0, 4.0, 4.5, 6.0, 8.5, 10.0, 12.0, 14.0})
            for (const Spot& s :
                 {Spot{3.4, -3.2, false}, Spot{-3.4, -3.2, true}, Spot{1.5, aboveDy, false},
                  Spot{-1.5, aboveDy, true}, Spot{1.5, belowDy, false}, Spot{-1.5, belowDy, true}})
                spots.push_back({s.dx * far, s.dy * far, s.left});
    auto clear = [&](const Spot& s) {
        const double x0 = s.left ? p.x + s.dx - width : p.x + s.dx, x1 = x0 + width;
        const double y0 = p.y + s.dy - ascent, y1 = p.y + s.dy + lineStep + descent;
        if (x0 < sheet.areaLeft || x1 > sheet.areaLeft + sheet.areaSize || y0 < sheet.areaTop ||
            y1 > sheet.areaTop + sheet.areaSize)
            return false;
        const Box box{{(x0 + x1) / 2, (y0 + y1) / 2}, {1, 0}, {0, 1}, (x1 - x0) / 2, (y1 - y0) / 2};
        for (std::size_t i = 0; i < d.Items().size(); ++i) {
            const Primitive& item = d.Items()[i];
            // Nor on a DR or its name, an intercept's mark or its figure.
            if (const auto* c = std::get_if<Circle>(&item);
                c &&
                (c->part == Part::Dr || c->part == Part::Intercept || c->part == Part::Before) &&
                Overlap(box, {c->centre, {1, 0}, {0, 1}, c->radius, c->radius}, kLabelClear))
                return false;
            if (const auto* l = std::get_if<Label>(&item);
                l && (l->part == Part::Dr || l->part == Part::LineLabel) &&
                !AlongALine(lineLabels, i) && Overlap(box, BoxOf(d, *l), kLabelClear))
                return false;
            const auto* seg = std::get_if<Segment>(&item);
            if (!seg || (seg->part != Part::Line && seg->part != Part::Before &&
                         seg->part != Part::RunLine && seg->part != Part::Azimuth))
                continue;
            // A margin round the labels, for the line's ink and the eye.
            const double m = kClearance + seg->pen.width / 2;
            if (CrossesBox(seg->a, seg->b, x0 - m, y0 - m, x1 + m, y1 + m)) return false;
        }
        return true;
    };
    const auto found = std::find_if(spots.begin(), spots.end(), clear);
    Spot at = found != spots.end() ? *found : spots[0];
    // The first place has no room on the right of the area: on the left.
    if (found == spots.end() && p.x + 3.4 + width > sheet.areaLeft + sheet.areaSize) at = spots[1];
    const double x = p.x + at.dx, y = p.y + at.dy;
    const Anchor anchor = at.left ? Anchor::End : Anchor::Start;
    d.Add(Label{{x, y}, name, kLabelSize, anchor, 0, true, kFixInk, Part::FixLabel});
    d.Add(Label{{x, y + lineStep}, place, kLabelSize, anchor, 0, false, kFixInk, Part::FixLabel});
}

// Moves each line's labels, nearest the place first drawn, to where no other
// line's ink crosses them and no label, DR or fix mark lies under them;
// where every place has something, the one with least. In order: a later
// label keeps clear of the earlier ones.
void PlaceLineLabels(Sheet& sheet, const Drawer& d, const std::vector<LineLabels>& all)
{
    // Which of them each item is, if any.
    std::vector<std::size_t> owner(sheet.items.size(), all.size());
    for (std::size_t k = 0; k < all.size(); ++k) {
        owner[all[k].above] = k;
        if (all[k].below != std::string::npos) owner[all[k].below] = k;
    }
    // The labels' boxes, measured once and kept as they move.
    std::vector<Box> boxOf(sheet.items.size());
    for (std::size_t i = 0; i < sheet.items.size(); ++i)
        if (const auto* l = std::get_if<Label>(&sheet.items[i])) boxOf[i] = BoxOf(d, *l);
    for (std::size_t n = 0; n < all.size(); ++n) {
        const LineLabels& p = all[n];
        // The labels of this line and of the lines after it are not yet
        // where they stay.
        auto moving = [&owner, &all, n](std::size_t item) {
            return owner[item] >= n && owner[item] < all.size();
        };
        auto boxesAt = [&](Point move) {
            std::vector<Box> boxes;
            for (const std::size_t i : {p.above, p.below}) {
                if (i == std::string::npos) continue;
                Box b = boxOf[i];
                b.c = {b.c.x + move.x, b.c.y + move.y};
                boxes.push_back(b);
            }
            return boxes;
        };
        // Counted no further than limit: a place as bad as the best so far
        // is not taken.
        auto faults = [&](Point move, int limit) {
            const std::vector<Box> boxes = boxesAt(move);
            int count = 0;
            for (const Box& b : boxes) {
                for (const double su : {-1.0, 1.0})
                    for (const double sv : {-1.0, 1.0}) {
                        const double x = b.c.x + su * b.halfU * b.u.x + sv * b.halfV * b.v.x,
                                     y = b.c.y + su * b.halfU * b.u.y + sv * b.halfV * b.v.y;
                        if (x < sheet.areaLeft || x > sheet.areaLeft + sheet.areaSize ||
                            y < sheet.areaTop || y > sheet.areaTop + sheet.areaSize)
                            ++count;
                    }
            }
            for (std::size_t i = 0; i < sheet.items.size() && count < limit; ++i) {
                const Primitive& item = sheet.items[i];
                if (const auto* seg = std::get_if<Segment>(&item)) {
                    if ((seg->lop == p.lop && !(p.ownLine && seg->part == Part::Line)) ||
                        (seg->part != Part::Line && seg->part != Part::Before &&
                         seg->part != Part::RunLine && seg->part != Part::Azimuth))
                        continue;
                    const double m = kClearance + seg->pen.width / 2;
                    for (const Box& b : boxes) count += Near(b, seg->a, seg->b, m);
                } else if (const auto* line = std::get_if<Polyline>(&item)) {
                    // The arrowheads of other lines and the DR's mark.
                    if ((line->lop == p.lop && line->part != Part::Dr) ||
                        (line->part != Part::Dr && line->part != Part::Azimuth &&
                         line->part != Part::Before && line->part != Part::RunLine))
                        continue;
                    const double m = kClearance + line->pen.width / 2;
                    for (std::size_t k = 0; k + 1 < line->points.size() + (line->closed ? 1 : 0);
                         ++k)
                        for (const Box& b : boxes)
                            count += Near(b, line->points[k],
                                          line->points[(k + 1) % line->points.size()], m);
                } else if (const auto* c = std::get_if<Circle>(&item)) {
                    if (c->part != Part::Fix && c->part != Part::Dr &&
                        ((c->part != Part::Intercept && c->part != Part::Before) ||
                         (c->lop == p.lop && !p.ownLine)))
                        continue;
                    const Box mark{c->centre, {1, 0}, {0, 1}, c->radius, c->radius};
                    for (const Box& b : boxes) count += Overlap(b, mark, kLabelClear);
                } else if (const auto* l = std::get_if<Label>(&item)) {
                    if ((l->part != Part::LineLabel && l->part != Part::FixLabel &&
                         l->part != Part::Dr) ||
                        moving(i))
                        continue;
                    for (const Box& b : boxes) count += Overlap(b, boxOf[i], kLabelClear);
                }
            }
            return count;
        };
        std::size_t best = 0;
        int least = faults(p.moves[0], std::numeric_limits<int>::max());
        for (std::size_t k = 1; k < p.moves.size() && least > 0; ++k)
            if (const int f = faults(p.moves[k], least); f < least) {
                least = f;
                best = k;
            }
        if (best == 0) continue;  // as drawn, to the bit
        for (const std::size_t i : {p.above, p.below}) {
            if (i == std::string::npos) continue;
            auto& label = std::get<Label>(sheet.items[i]);
            label.at = {label.at.x + p.moves[best].x, label.at.y + p.moves[best].y};
            boxOf[i] = BoxOf(d, label);
        }
    }
}

// One row of the legend for a line: its number, body and time, DR, Zn and
// intercept, and its run.
std::string LegendRow(const Lop& line, int index)
{
    const Sight& s = line.sight;
    std::string row = detail::Fixed(index + 1, 0) + ".";
    if (!s.body.empty()) row += " " + s.body;
    if (s.ut) row.append(" ").append(TimeText(*s.ut)).append(" UT");
    if (line.status == Status::BadFigures) return row + ": " + StatusText(line.status);
    row += "   DR " + LatitudeText(s.dr.lat) + " " + LongitudeText(s.dr.lon) + "   Zn " +
           detail::Fixed(s.zn, 1, 3) + "°   " + detail::Fixed(s.intercept, 0);
    if (s.direction) row += std::string(" ") + s.direction;
    if (line.advanced)
        row += (line.runHours < 0 ? "   retired " : "   advanced ") +
               detail::Fixed(line.runMiles, 1) + " miles " +
               detail::Fixed(detail::WrappedBearing(std::round(line.runBearing)), 0, 3) + "°";
    return row;
}

Sheet Draw(const std::vector<Lop>& lines, const Fix* fix, std::string_view title,
           const std::string& summary, const LabelMeasure& measure)
{
    Sheet sheet;
    sheet.width = kPageWidth;
    sheet.height = kPageHeight;
    sheet.areaLeft = kMargin;
    sheet.areaTop = kAreaTop;
    sheet.areaSize = kAreaSize;
    sheet.title = title.empty() ? "Plotting sheet" : std::string(title);
    sheet.description = summary;
    PlaceSheet(sheet, lines, fix);
    Drawer d(sheet, measure);

    d.Add(Label{
        {kMargin, kTitleBaseline}, sheet.title, 5, Anchor::Start, 0, true, kInk, Part::Title});
    DrawGrid(d, sheet);
    // The intercepts' figures, then the labels along the lines, placed
    // after the fix's.
    std::vector<LineLabels> figures, lineLabels;
    for (std::size_t i = 0; i < lines.size(); ++i)
        DrawLine(d, sheet, lines, static_cast<int>(i), fix, figures, lineLabels);
    // Each DR once, however many sights were worked from it: a fix's sights
    // often share one.
    std::vector<std::pair<Position, std::vector<double>>> drs;
    for (const Lop& line : lines) {
        if (line.status == Status::BadFigures) continue;
        const Position p = line.sight.dr;
        auto same = std::find_if(drs.begin(), drs.end(), [p](const auto& known) {
            const detail::Offset o = detail::OffsetBetween(known.first, p);
            return std::hypot(o.north, o.east) < 0.01;
        });
        if (same == drs.end()) same = drs.insert(drs.end(), {p, {}});
        if (line.sight.ut && std::find(same->second.begin(), same->second.end(), *line.sight.ut) ==
                                 same->second.end())
            same->second.push_back(*line.sight.ut);
    }
    for (const auto& [p, times] : drs) DrawDr(d, sheet.At(p), times);
    if (fix) DrawFixMark(d, sheet, *fix, lineLabels);
    figures.insert(figures.end(), lineLabels.begin(), lineLabels.end());
    PlaceLineLabels(sheet, d, figures);
    const double l = sheet.areaLeft, t = sheet.areaTop, z = sheet.areaSize;
    d.Add(Polyline{{{l, t}, {l + z, t}, {l + z, t + z}, {l, t + z}},
                   true,
                   false,
                   {0.35, Dash::Solid, kInk},
                   Part::Frame});

    double y = t + z + 24;
    const double step = kLegendSize * 1.45;
    y = d.Wrapped(summary, kMargin, y, z, kLegendSize, step, Part::Legend) + step * 0.4;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (y > kPageHeight - 10) {
            d.Add(Label{
                {kMargin, y},
                "and " + detail::Fixed(static_cast<double>(lines.size() - i), 0) + " lines more",
                kLegendSize,
                Anchor::Start,
                0,
                false,
                kInk,
                Part::Legend});
            break;
        }
        y = d.Wrapped(LegendRow(lines[i], static_cast<int>(i)), kMargin, y, z, kLegendSize, step,
                      Part::Legend);
    }
    return sheet;
}

}  // namespace

Point Sheet::At(Position p) const
{
    const double cosMid = std::cos(centre.lat * detail::kRadian);
    const double north = (p.lat - centre.lat) * 60;
    const double east = detail::WrappedLongitude(p.lon - centre.lon) * 60 * cosMid;
    return {areaLeft + areaSize / 2 + east * mmPerMile, areaTop + areaSize / 2 - north * mmPerMile};
}

LabelExtent PrintedExtent(const Label& label)
{
    return {detail::TextWidth(detail::WinAnsi(label.text), label.bold) * label.size, label.size};
}

Sheet DrawLine(const Lop& line, std::string_view title)
{
    return DrawLine(line, title, PrintedExtent);
}

Sheet DrawFix(const Fix& fix, std::string_view title)
{
    return DrawFix(fix, title, PrintedExtent);
}

Sheet DrawLine(const Lop& line, std::string_view title, const LabelMeasure& measure)
{
    return Draw({line}, nullptr, title, LopSentence(line), measure);
}

Sheet DrawFix(const Fix& fix, std::string_view title, const LabelMeasure& measure)
{
    return Draw(fix.lops, &fix, title, FixSentence(fix), measure);
}

}  // namespace tohlu::plot
