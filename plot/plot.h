// SPDX-License-Identifier: GPL-3.0-or-later
// The plotting sheet's geometry and its drawing: the line of position of a
// reduced sight, the fix and running fix of several, their texts, and the
// sheet as drawing primitives with its SVG and PDF writers. Standard library
// only: the window paints the same primitives with its own painter.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tohlu::plot {

// ---------------------------------------------------------------- figures

// A place on the earth in degrees: latitude north positive, longitude EAST
// positive (the record's Lo is west positive: use DrOfRecord).
struct Position {
    double lat = 0;
    double lon = 0;
};

// The DR of the record's signed L (north +) and Lo (west +).
inline Position DrOfRecord(double L, double Lo)
{
    return {L, -Lo};
}

// What a result came to. Ok and the warnings carry a position; a refused
// fix has none (its latitude and longitude are NaN), though its lines are
// still there to be drawn.
enum class Status {
    Ok,
    NotAdvanced,   // warning: sights at different times and no run given,
                   // taken as simultaneous
    NoSpeed,       // warning: a course given without a speed, the ship's run taken as none
    LongRun,       // warning: the sights span more than a day
    NotALine,      // warning: a line from an intercept its worksheet calls too long
    TooFewLines,   // refused: a fix needs two lines
    Parallel,      // refused: the lines are parallel (cut under 1 degree)
    PoorCut,       // refused: the lines cut at under 15 degrees
    MixedTimes,    // refused: some sights have a time and some have none
    NoTimes,       // refused: a run is given but the sights have no time
    NearPole,      // refused: within a degree of a pole, past a plotting sheet
    BadFigures,    // refused: a figure not finite or outside its range
    Unsettled,     // refused: solved again from the fix, it moves on each time
                   // (lines hundreds of miles apart near a pole)
    NoCourse,      // refused: a speed given without a course, or a drift without a set
    TooManyLines,  // refused: more lines than a fix takes
};
bool Refused(Status s);

// The smallest angle of cut a fix is given for, degrees.
inline constexpr double kLeastCut = 15;
// The most lines a fix takes: the tool's memory stays the same however long
// its file.
inline constexpr std::size_t kMostLines = 64;

// The run between sights: the ship's course and speed through the water and,
// where known, the current's set and drift.
struct Run {
    double course = 0;  // degrees true
    double speed = 0;   // knots
    double set = 0;     // degrees true, the direction the current flows to
    double drift = 0;   // knots
};

// The run made good from a sight until the next, as given with it: a figure
// not given is the last one given before it, or else the first given after
// (so that one course and speed given anywhere hold for the whole run).
struct GivenRun {
    std::optional<double> course, speed, set, drift;
};

// A reduced sight as the worksheet prints it.
struct Sight {
    Position dr;               // the DR the sight was worked from
    double zn = 0;             // true azimuth, degrees (the worksheet's 0.1)
    double intercept = 0;      // miles, whole as printed, never negative
    char direction = 0;        // 'T' toward, 'A' away, 0 when Ho equals Hc
    std::optional<double> ut;  // hours UT; a running fix needs it
    std::string body;          // "Sun", "Vega"...; empty when not known
    // The date as a count of days (any epoch: only the days between sights
    // count). Without one a sight is later than the one before it, the next
    // day when its UT is earlier (before the first dated sight, earlier than
    // the one after it).
    std::optional<long> day = std::nullopt;
    GivenRun run = {};      // from this sight until the next
    bool notALine = false;  // its worksheet warns the intercept is too long for a line
    // A sight whose reduction stopped: no line, but its time and run count
    // (the run may change there).
    bool timeOnly = false;
};

// A line of position as plotted: from the DR along Zn (toward) or its
// reciprocal (away) by the intercept to the intercept point, the line at
// right angles there (its direction Zn - 90 and Zn + 90).
struct Lop {
    Status status = Status::Ok;  // Ok, NearPole or BadFigures
    Sight sight;                 // what it was drawn from
    Position point;              // the intercept point, where the line is now
    double direction = 0;        // the line's, Zn - 90 or Zn + 90, whichever is under 180
    // An advanced (or retired) line: moved by the run to the fix's time.
    bool advanced = false;
    Position drawnAt;            // the intercept point before it was advanced
    double runHours = 0;         // the time it was moved over (negative: retired)
    double runMiles = 0;         // how far, over the ground
    double runBearing = 0;       // which way, degrees true
    std::optional<double> toUt;  // the time it was advanced to
};

// The line of a sight: its intercept point by mid-latitude sailing from the DR.
Lop LineOfPosition(const Sight& s);

// The line moved by the run over the given hours (negative: back in time), by
// plane sailing over the ground track (the ship's run and the current's).
// Its direction on the sheet stays as it was.
Lop Advanced(const Lop& line, const Run& run, double hours);

// The result of two or more lines.
struct Fix {
    Status status = Status::TooFewLines;
    Position position;     // to 0.1' when written; NaN when refused
    Position dr;           // the DR of the last sight, which the fix is measured from
    double distance = 0;   // miles from the DR (0.1 written)
    double bearing = 0;    // true from the DR (whole degree written, 3 digits)
    int lines = 0;         // the number of lines of position
    bool running = false;  // one line or more advanced
    // The trust figure: for two lines the angle of cut, degrees (0 to 90).
    // For three or more, cut is the cut of two lines as well spread as
    // theirs, and largest the largest distance of a line from the fix: the
    // size of the cocked hat.
    double cut = 0;
    double largest = 0;        // miles
    std::optional<double> ut;  // the fix's time: that of the last sight
    std::vector<Lop> lops;     // every line as plotted, advanced ones advanced, in
                               // the order of the sights that give one
    int iterations = 0;        // local planes solved on, the last centred on the fix
    double spanHours = 0;      // from the first sight to the last
    // Every warning of a fix given, in the order of Status; status is the
    // first of them.
    std::vector<Status> warnings;
};

// The fix of the sights by least squares on the local plane of a plotting
// sheet (north in minutes of latitude, east as departure), centred again on
// the fix and solved again until it stays. The sights are given in the order
// they were taken (with dates, in any order). Each earlier line is advanced
// to the last sight's time leg by leg, by each sight's run until the next;
// run is taken for the figures no sight gives.
Fix FixOf(std::span<const Sight> sights, const std::optional<Run>& run = {});

// How far a line of position may lie from the one direct computation gives:
// along its azimuth, miles, and the turn of the azimuth, degrees.
struct LineError {
    double miles = 0;
    double degrees = 0;
};

// The farthest the fix can move when each of its lines moves by up to its
// error (one a line, in the order of fix.lops), through the fix's own least
// squares; 0 for a refused fix.
double FixMovedMiles(const Fix& fix, std::span<const LineError> errors);

// ---------------------------------------------------------------- texts

std::string LatitudeText(double lat);   // "12°34.5' N", "05°00.0' S"
std::string LongitudeText(double lon);  // "045°06.7' W", "179°59.9' E"
std::string TimeText(double ut);        // "14:32", to the minute
// Reads "14:32" or "14:32:10" (hours UT), two digits each, as the sight's
// UT is read (ReadWrittenTime); nothing when it is no time.
std::optional<double> ParseTime(std::string_view text);
// A student's position as written: "12°34.5' N", "12°34.5'N", "12 34.5 N",
// "045°06.7' W"; degrees, minutes under 60, the name N or S (E or W), in
// either case. Nothing when it is not a latitude (longitude).
std::optional<double> ParseLatitude(std::string_view text);
std::optional<double> ParseLongitude(std::string_view text);
std::string MilesText(double miles);  // "4.2", to 0.1
std::string BearingText(double deg);  // "071", whole degrees, 359.6 is "000"
// The same texts appended to out, as a fix's row in a batch is written.
void AppendLatitudeText(std::string& out, double lat);
void AppendLongitudeText(std::string& out, double lon);
void AppendMilesText(std::string& out, double miles);
void AppendBearingText(std::string& out, double deg);

// The distance between two places, miles, by mid-latitude sailing as the
// sheet measures it (the marking of a student's fix).
double MilesBetween(Position a, Position b);

// What a screen reader hears, and what the tool's messages say:
// "Fix 12°34.5' N 045°06.7' W, 4.2 miles 071° from DR, three lines, largest
// 0.8 miles"; "Running fix ..., two lines, cut 78°"; a warning after it and
// the refusal on its own ("No fix: the lines cut at 8.0°, under 15°").
std::string FixSentence(const Fix& fix);
// "Line of position, Sun 14:32 UT: from DR 12°34.5' N 045°06.7' W, Zn 089.1°,
// intercept 5 miles toward; the line runs 179.1° to 359.1° through
// 12°34.6' N 045°01.5' W" and for an advanced line how it was moved.
std::string LopSentence(const Lop& line);
// Why a result was refused or what its warning means, one sentence; empty
// for Ok.
std::string StatusText(Status s);
// Why a fix was refused, or each of its warnings, a sentence each; empty
// for Ok.
std::string FixMessage(const Fix& fix);
// The trust figure alone: "cut 78°" or "largest 0.8 miles".
std::string TrustText(const Fix& fix);
void AppendTrustText(std::string& out, const Fix& fix);

// ---------------------------------------------------------------- drawing

// Sheet coordinates: millimetres from the page's top left, y downward.
struct Point {
    double x = 0;
    double y = 0;
};

enum class Dash { Solid, Dashed, Dotted };

// What a primitive shows, for the painter's choices and the tests' search.
enum class Part {
    Frame,
    Parallel,  // a line of latitude
    Meridian,
    GridLabel,
    Scale,  // the longitude and miles scale and its marks
    Rose,   // the compass rose
    Dr,
    Azimuth,    // the azimuth line from the DR
    Intercept,  // the intercept point's mark
    Line,       // a line of position where it is now
    Before,     // an advanced line where it was, and its DR and azimuth
    RunLine,    // the run it was advanced along
    LineLabel,
    Fix,
    FixLabel,
    Title,
    Legend,
};

struct Pen {
    double width = 0.25;  // mm
    Dash dash = Dash::Solid;
    std::uint32_t color = 0x000000;  // 0xRRGGBB
};

struct Segment {
    Point a, b;
    Pen pen;
    Part part = Part::Frame;
    int lop = -1;  // the index of its line of position, -1 for none
};

struct Polyline {
    std::vector<Point> points;
    bool closed = false;
    bool filled = false;  // with the pen's colour
    Pen pen;
    Part part = Part::Frame;
    int lop = -1;
};

struct Circle {
    Point centre;
    double radius = 1;  // mm
    bool filled = false;
    Pen pen;
    Part part = Part::Frame;
    int lop = -1;
};

enum class Anchor { Start, Middle, End };

struct Label {
    Point at;          // on the baseline, at the anchor
    std::string text;  // UTF-8
    double size = 3;   // the font's em, mm
    Anchor anchor = Anchor::Start;
    double angle = 0;  // degrees anticlockwise on the page
    bool bold = false;
    std::uint32_t color = 0x000000;
    Part part = Part::Title;
    int lop = -1;
};

using Primitive = std::variant<Segment, Polyline, Circle, Label>;

// A drawn plotting sheet, painted in the order of its primitives.
struct Sheet {
    double width = 210;  // page, mm (A4)
    double height = 297;
    double areaLeft = 0, areaTop = 0, areaSize = 0;  // the plotting area, a square
    Position centre;                                 // at the area's centre
    double mmPerMile = 1;                            // the scale: a mile is a minute of latitude
    std::vector<Primitive> items;
    std::string title;
    // What a screen reader hears of the sheet: the fix's sentence, or the
    // line's; the SVG's desc and the PDF's subject.
    std::string description;

    // Where a position falls: the sheet's longitude scale is that of its
    // centre's latitude.
    Point At(Position p) const;
};

// The sheet of one line, and of a fix with all its lines (a refused fix
// shows its lines and why). The title heads the page ("Fix A", a file's
// name); the scale is chosen so the DRs, every line and the fix fit.
Sheet DrawLine(const Lop& line, std::string_view title = {});
Sheet DrawFix(const Fix& fix, std::string_view title = {});

// A label as it comes out where it is drawn: its advance along the baseline
// and its em, mm of the page.
struct LabelExtent {
    double width = 0;
    double size = 0;
};
using LabelMeasure = std::function<LabelExtent(const Label&)>;
// The same sheets with the lines' and the fix's labels placed clear for
// labels drawn as measure measures them (a screen that draws them larger
// than the page). Each label keeps its size on the page; only where it
// stands changes. Measured as printed, they are the sheets above.
Sheet DrawLine(const Lop& line, std::string_view title, const LabelMeasure& measure);
Sheet DrawFix(const Fix& fix, std::string_view title, const LabelMeasure& measure);
// The label's extent as printed: Helvetica's widths at its size.
LabelExtent PrintedExtent(const Label& label);

// The sheet as an SVG document (millimetres as user units, each primitive's
// part as its class), and as a one-page PDF (vector paths, Helvetica).
std::string Svg(const Sheet& sheet);
std::string Pdf(const Sheet& sheet);

}  // namespace tohlu::plot
