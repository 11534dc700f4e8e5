// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/fix_group.h"

#include <charconv>
#include <cmath>
#include <tuple>

#include "almanac/calendar.h"
#include "worksheet/method_accuracy.h"
#include "worksheet/written_angle.h"

namespace tohlu::sheet {

std::string_view FixColumnName(FixColumn column)
{
    switch (column) {
        case FixColumn::Fix:
            return "Fix";
        case FixColumn::UT:
            return "UT";
        case FixColumn::Course:
            return "Course";
        case FixColumn::Speed:
            return "Speed";
        case FixColumn::Set:
            return "Set";
        case FixColumn::Drift:
            return "Drift";
        case FixColumn::FixLat:
            return "FixLat";
        case FixColumn::FixLon:
            return "FixLon";
    }
    return {};
}

std::string_view FixVerdictText(FixVerdict verdict)
{
    switch (verdict) {
        case FixVerdict::Agrees:
            return "agrees";
        case FixVerdict::WithinAccuracy:
            return "differs (within the fix's own accuracy)";
        case FixVerdict::Differs:
            return "differs";
    }
    return {};
}

namespace {

// Ho is read to the whole minute for the intercept, and is itself the
// true altitude only to its tenth.
constexpr double kHoRoundingMinutes = 0.5 + 0.05;
// A position written to 0.1' of latitude and of longitude.
const double kWrittenMiles = std::hypot(0.05, 0.05);

}  // namespace

plot::LineError LineErrorOf(double latitude, double hcDegrees)
{
    double hc = accuracy::kHcMinutesMax, zn = accuracy::kZnDegreesMax;
    // Past the realistic sights' domain the bands' own largest differences
    // (a band is looked for only there: every sight of a fix is marked).
    const auto widen = [&hc, &zn](const accuracy::Band& band) {
        hc = std::fmax(hc, band.hcMinutesMax);
        zn = std::fmax(zn, band.znDegreesMax);
    };
    const double magnitude = std::fabs(latitude);
    if (magnitude > accuracy::kTrustedLatitude)
        widen(accuracy::BandOf(accuracy::kLatitudeBands, magnitude));
    if (hcDegrees > accuracy::kTrustedAltitude)
        widen(accuracy::BandOf(accuracy::kAltitudeBands, hcDegrees));
    // A minute of arc is a mile.
    return {hc + kHoRoundingMinutes, zn};
}

double FixAccuracyMiles(const plot::Fix& fix, std::span<const plot::LineError> errors)
{
    const double moved = plot::FixMovedMiles(fix, errors) + kWrittenMiles;
    return fix.lines >= 3 ? std::fmax(fix.largest, moved) : moved;
}

MarkedFix CrossLines(const FixGroup& group)
{
    MarkedFix marked;
    marked.fix = plot::FixOf(group.sights);
    if (group.beyond > 0) {
        // The fix of some of its lines is not the fix asked for.
        marked.fix.status = plot::Status::TooManyLines;
        marked.fix.position = {NAN, NAN};
        marked.fix.lines += static_cast<int>(group.beyond);
        marked.fix.warnings.clear();
    }
    if (plot::Refused(marked.fix.status) || !group.student) return marked;
    const double miles = plot::MilesBetween(*group.student, marked.fix.position);
    marked.studentMiles = miles;
    marked.verdict = miles <= kFixAgreesMiles ? FixVerdict::Agrees
                     : miles <= FixAccuracyMiles(marked.fix, group.errors)
                         ? FixVerdict::WithinAccuracy
                         : FixVerdict::Differs;
    return marked;
}

std::optional<double> ReadDegrees(std::string_view text)
{
    std::string_view s = text;
    const std::optional<double> value = TakeNumber(s);
    TakeAny(s, {kDegreeSign, kOrdinalSign});
    if (!value || !s.empty() || *value > 360) return std::nullopt;
    return *value == 360 ? 0 : *value;
}

std::optional<double> ReadKnots(std::string_view text)
{
    std::string_view s = text;
    const std::optional<double> value = TakeNumber(s);
    if (!value || !s.empty()) return std::nullopt;
    return *value;
}

std::optional<long> ReadDay(std::string_view text)
{
    // Exactly 2026-12-26, as the form writes a date.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int parts[3] = {};
    for (const auto& [part, at, digits] : {std::tuple{0, 0, 4}, {1, 5, 2}, {2, 8, 2}}) {
        const char* first = text.data() + at;
        for (int i = 0; i < digits; ++i)
            if (first[i] < '0' || first[i] > '9') return std::nullopt;
        std::from_chars(first, first + digits, parts[part]);
    }
    const almanac::UtDate date{parts[0], parts[1], parts[2]};
    if (!almanac::ValidDate(date)) return std::nullopt;
    // The Julian date of 0h is a whole day's .5.
    return std::lround(almanac::JulianDate(date) + 0.5);
}

namespace {

// Trimmed of the blanks a spreadsheet's cell may keep about it.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<double> ReadFixLatitude(std::string_view text)
{
    const std::optional<double> minutes = ReadWrittenNamedAngle(Trimmed(text), 90, 'N', 'S');
    if (!minutes) return std::nullopt;
    return *minutes / 60;
}

std::optional<double> ReadFixLongitude(std::string_view text)
{
    const std::optional<double> minutes = ReadWrittenNamedAngle(Trimmed(text), 180, 'E', 'W');
    if (!minutes) return std::nullopt;
    return *minutes / 60;
}

}  // namespace tohlu::sheet
