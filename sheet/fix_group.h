// SPDX-License-Identifier: GPL-3.0-or-later
// The sights of a batch file that a Fix column groups together, their lines
// of position crossed into a fix (advanced by the group's course and speed
// where it gives them), and a student's fix marked against it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plot/plot.h"

namespace tohlu::sheet {

// The columns of a batch file for fixes, by the names a header gives them.
enum class FixColumn { Fix, UT, Course, Speed, Set, Drift, FixLat, FixLon };
inline constexpr FixColumn kFixColumns[] = {FixColumn::Fix,    FixColumn::UT,    FixColumn::Course,
                                            FixColumn::Speed,  FixColumn::Set,   FixColumn::Drift,
                                            FixColumn::FixLat, FixColumn::FixLon};
std::string_view FixColumnName(FixColumn column);

// Marks of a student's fix: agrees within half a mile of the method's;
// differs within the fix's own accuracy, the farthest a fix from direct
// computation can lie from the method's (or within the cocked hat of three
// lines or more); else differs.
enum class FixVerdict { Agrees, WithinAccuracy, Differs };
std::string_view FixVerdictText(FixVerdict verdict);
inline constexpr double kFixAgreesMiles = 0.5;

// How far a line of position from the method's worksheet may lie from the
// one direct computation gives, at the latitude and Hc it was worked at: the
// method's Hc and Zn at their farthest from direct computation, and Ho read
// to the whole minute.
plot::LineError LineErrorOf(double latitude, double hcDegrees);
// How far a student's fix may lie from this one within its own accuracy:
// the lines' errors carried through the fix's least squares at their worst
// signs, and the student's position written to 0.1'.
double FixAccuracyMiles(const plot::Fix& fix, std::span<const plot::LineError> errors);

// One group: the sights in the order of the file, each with its run until
// the next, and the student's fix.
struct FixGroup {
    std::string name;
    long firstLine = 0;
    std::vector<plot::Sight> sights;
    std::vector<long> lines;                // the file's line of each sight
    std::vector<plot::LineError> errors;    // each line's, LineErrorOf
    std::optional<plot::Position> student;  // FixLat and FixLon, both given
    std::string studentLat, studentLon;     // as written
    long beyond = 0;                        // sights past the most a fix takes, refused

    // The most sights a fix takes: memory stays the same however long the file.
    static constexpr std::size_t kMostSights = plot::kMostLines;

    // Empty again, as a group just made, its room kept for the next fix.
    void Clear()
    {
        name.clear();
        firstLine = 0;
        sights.clear();
        lines.clear();
        errors.clear();
        student.reset();
        studentLat.clear();
        studentLon.clear();
        beyond = 0;
    }
};

struct MarkedFix {
    plot::Fix fix;
    std::optional<double> studentMiles;  // from the student's fix
    FixVerdict verdict = FixVerdict::Differs;
};

MarkedFix CrossLines(const FixGroup& group);

// Reads a course or a bearing in degrees true (0 to 360), a speed or drift in
// knots (0 or more); none when the text cannot be read.
std::optional<double> ReadDegrees(std::string_view text);
std::optional<double> ReadKnots(std::string_view text);

// Reads a date, 2026-12-26, as a count of days; none when it is no date.
std::optional<long> ReadDay(std::string_view text);

// Reads a student's latitude or longitude, degrees (north and east
// positive): the angle as a Dec is written (40°05.0', 40 05.0, 40-05 or
// decimal degrees 40.083) with its name before or after it; none when it
// cannot be read.
std::optional<double> ReadFixLatitude(std::string_view text);
std::optional<double> ReadFixLongitude(std::string_view text);

}  // namespace tohlu::sheet
