// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/sight_field_rules.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>

namespace tohlu {

namespace {

// Divides the metre limit to give the limit in feet: 100 / 0.3048 is about 328.08, so 328 feet is
// in range and 328.1 is not.
constexpr double kMetresToAFoot = 0.3048;
constexpr double kHighestEye = 100;  // metres: the dip is worked no higher
// The last minute value in range, since the test is "greater than": a typed 59.9 reads as this
// same double and passes.
constexpr double kMinutes = 59.9;
// In hectopascals, both ends in range.
constexpr double kLeastPressure = 800, kMostPressure = 1100;

// Field, its name, tooltip, separators, leading sign, length, range, partner.
const std::vector<SightFieldRule> kTable = {
    {"txtDate", "Date", "Write it as 2026-12-26", "-", false, 10, SightRange::Date},
    {"txtUT", "UT", "Write it as 14:23:05 or 14:23, from 00:00:00 to 23:59:59", ":", false, 8,
     SightRange::Time},
    {"txtHsDeg", "Hs degrees", "Range 0 to 90", "", false, 2, SightRange::Degrees, "txtHsMin"},
    {"txtHsMin", "Hs minutes", "Range 0 to 59.9", ".", false, 4, SightRange::Minutes, "txtHsDeg"},
    {"txtIE", "Index error", "Range 0 to 59.9, on or off the arc", ".", false, 4,
     SightRange::IndexError},
    {"txtHE", "Height of eye", "Range 0 to 100 m (328 ft)", ".", false, 5, SightRange::Height,
     "cboHE"},
    {"txtTemp", "Temperature", "Range -90 to +60 \u00b0C; empty is 10 \u00b0C", ".", true, 5,
     SightRange::Temperature},
    {"txtPressure", "Pressure", "Range 800 to 1100 hPa; empty is 1010 hPa", ".", false, 6,
     SightRange::Pressure},
    {"plotUt", "Plot UT", "Write it as 14:32 or 14:32:10, from 00:00 to 23:59:59", ":", false, 8,
     SightRange::Time},
    {"plotCourse", "Course", "Range 000 to 359 degrees true, for a running fix", "", false, 3,
     SightRange::Course},
    {"plotSpeed", "Speed", "Range 0 to 60 knots, for a running fix", ".", false, 4,
     SightRange::Speed},
    {"txtStudentGHADeg", "Student's GHA degrees", "Range 0 to 359", "", false, 3,
     SightRange::StudentGha},
    {"txtStudentGHAMin", "Student's GHA minutes", "Range 0 to 59.9", ".", false, 4,
     SightRange::StudentMinutes},
    {"txtStudentDecDeg", "Student's Dec degrees", "Range 0 to 90", "", false, 2,
     SightRange::StudentDegrees},
    {"txtStudentDecMin", "Student's Dec minutes", "Range 0 to 59.9", ".", false, 4,
     SightRange::StudentMinutes},
    {"txtStudentHoDeg", "Student's Ho degrees", "Range 0 to 90", "", false, 2,
     SightRange::StudentDegrees},
    {"txtStudentHoMin", "Student's Ho minutes",
     "Range 0 to 59.9; below the horizon with a minus sign and no degrees", ".", true, 5,
     SightRange::StudentMinutes},
    {"txtStudentHcDeg", "Student's Hc degrees", "Range 0 to 90", "", false, 2,
     SightRange::StudentDegrees},
    {"txtStudentHcMin", "Student's Hc minutes",
     "Range 0 to 59; below the horizon with a minus sign and no degrees", ".", true, 3,
     SightRange::StudentMinutes},
    {"txtStudentZn", "Student's Zn degrees", "Range 0 to 360", ".", false, 5,
     SightRange::StudentAzimuth},
    {"txtStudentIntercept", "Student's intercept, miles", "Whole miles, as 5", ".", false, 5,
     SightRange::StudentIntercept},
};

// Compares bytes, so the user's locale plays no part and no byte of a longer UTF-8 character
// counts as a digit.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The result is a view into the caller's text, which must outlive it; text of blanks alone comes
// back empty.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The shape of a date and of a time: a digit at each place but the
// separators'.
bool InShape(std::string_view text, std::string_view shape)
{
    // A text shorter than the shape passes, so that a date can be typed a character at a time:
    // "2026-1" fits, while "2026-1-" fails because its seventh place wants a digit.
    if (text.size() > shape.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (shape[i] == '0' ? !IsDigit(text[i]) : text[i] != shape[i]) return false;
    return true;
}

// The number a field holds, the whole text read in the C locale whatever
// the user's: a sign, digits with one point, blanks around; none while it
// holds no digit.
std::optional<double> Number(std::string_view text)
{
    text = Trimmed(text);
    const bool negative = !text.empty() && text.front() == '-';
    // The sign is taken off by hand because from_chars refuses a leading plus.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // The number must reach the end of the text: the fixed format stops at the "e" of "1e3", which
    // therefore gives none, as do a lone sign and a lone point.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return negative ? -value : value;
}

// Whether digits still to come (and a point) could bring a pressure typed as
// far as this into range: "1" may become 1013, "7" never comes to 800.
bool PressureMayComeInRange(std::string_view text, int maxLength)
{
    // Without a point, find gives npos and substr then takes the whole text.
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::optional<double> n = Number(whole);
    if (!n) return true;
    // With a point the whole hectopascals are written.
    if (point != std::string_view::npos) return *n >= kLeastPressure && *n <= kMostPressure;
    // Adding k digits to n gives the whole numbers from n * 10^k to (n + 1) * 10^k - 1, and some k
    // within the field's length must make that span meet 800 to 1100. For "1" and three digits it
    // is 1000 to 1999, which does; for "7" two digits give 700 to 799 and three start at 7000, so
    // none does.
    for (std::size_t more = 0; whole.size() + more <= std::size_t(maxLength); ++more) {
        const double scale = std::pow(10.0, double(more));
        if (*n * scale <= kMostPressure && (*n + 1) * scale - 1 >= kLeastPressure) return true;
    }
    return false;
}

// The i-th part of a date or time split at its separator.
std::string_view Part(std::string_view text, char separator, std::size_t i)
{
    // Each turn drops one part with its separator, so part 1 of "14:23:05" starts from "23:05" and
    // ends at the next separator. A part not yet typed is empty, which WholePart then reads as
    // none.
    for (; i > 0; --i) {
        const std::size_t at = text.find(separator);
        if (at == std::string_view::npos) return {};
        text.remove_prefix(at + 1);
    }
    return text.substr(0, text.find(separator));
}

// A part of a date or time once all its digits are typed.
std::optional<int> WholePart(std::string_view text, char separator, std::size_t i,
                             std::size_t digits = 2)
{
    // The exact length keeps an unfinished part from being judged: the "1" of "2026-1" may still
    // become 12, so it gives none. The few digits asked for cannot overflow an int.
    const std::string_view part = Part(text, separator, i);
    if (part.size() != digits) return std::nullopt;
    int value = 0;
    for (const char c : part) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The days of a month of the Gregorian calendar; none in a year 0, which it
// does not have.
int DaysInMonth(int year, int month)
{
    // With no days in the month, every day of year 0 is too many for DateOutOfRange. The month
    // must be 1 to 12 before the call, as it indexes the table below.
    if (year == 0) return 0;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // So 2024 and 2000 are leap years and 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool DateOutOfRange(std::string_view text)
{
    // Each part is judged as soon as it is complete, and the day against its month only once all
    // three are: 2026-02-30 fails on 30 > 28. The month's own test has to come first, since
    // DaysInMonth relies on it, and a day of 00 is caught only by the test of 1 to 31.
    const std::optional<int> month = WholePart(text, '-', 1), day = WholePart(text, '-', 2);
    if (month && (*month < 1 || *month > 12)) return true;
    if (!day) return false;
    if (*day < 1 || *day > 31) return true;
    const std::optional<int> year = WholePart(text, '-', 0, 4);
    if (!month || !year) return false;
    return *day > DaysInMonth(*year, *month);
}

bool TimeOutOfRange(std::string_view text)
{
    // Missing parts are not judged, so "14:23" is in range without seconds, while "24" is out of
    // range before its minutes are typed. The parts hold digits only, so no lower bound is needed.
    const std::optional<int> hour = WholePart(text, ':', 0), minute = WholePart(text, ':', 1),
                             second = WholePart(text, ':', 2);
    return (hour && *hour > 23) || (minute && *minute > 59) || (second && *second > 59);
}

}  // namespace

const std::vector<SightFieldRule>& SightFieldTable()
{
    return kTable;
}

// The name must match exactly; an unknown one gives null. The pointer leads into the table itself
// and the caller does not own it.
const SightFieldRule* SightFieldNamed(std::string_view field)
{
    for (const SightFieldRule& rule : kTable)
        if (field == rule.field) return &rule;
    return nullptr;
}

const std::vector<SightListRule>& SightListTable()
{
    // Made on the first call and kept until the program ends, so pointers from SightListNamed stay
    // good. The order of the cboHE items matters: SightFieldOutOfRange takes the second as feet.
    static const std::vector<SightListRule> table = {
        {"cboIE", "Index error side", {"on the arc", "off the arc"}, true, false},
        {"cboHE", "Height of eye unit", {"m", "ft"}, false, false},
        {"cboStudentDecName", "Student's Dec name", {"N", "S"}, false, true},
        {"cboStudentDirection", "Student's direction", {"", "Toward", "Away"}, false, true},
    };
    return table;
}

const SightListRule* SightListNamed(std::string_view list)
{
    for (const SightListRule& rule : SightListTable())
        if (list == rule.list) return &rule;
    return nullptr;
}

// Decided by the range, not the field's name. A new range for a student's figure has to be added
// here, or the default counts it as not the student's.
bool SightFieldIsStudents(const SightFieldRule& rule)
{
    switch (rule.range) {
        case SightRange::StudentGha:
        case SightRange::StudentMinutes:
        case SightRange::StudentDegrees:
        case SightRange::StudentAzimuth:
        case SightRange::StudentIntercept:
            return true;
        default:
            return false;
    }
}

const char* SightRangeName(SightRange range)
{
    // There is no default, so a compiler that checks switches over enums can point out a range
    // without a name. The empty text after it answers a value outside the enum.
    switch (range) {
        case SightRange::Date:
            return "date";
        case SightRange::Time:
            return "time";
        case SightRange::Degrees:
            return "degrees";
        case SightRange::Minutes:
            return "minutes";
        case SightRange::IndexError:
            return "indexError";
        case SightRange::Height:
            return "height";
        case SightRange::Temperature:
            return "temperature";
        case SightRange::Pressure:
            return "pressure";
        case SightRange::Course:
            return "course";
        case SightRange::Speed:
            return "speed";
        case SightRange::StudentGha:
            return "studentGha";
        case SightRange::StudentMinutes:
            return "studentMinutes";
        case SightRange::StudentDegrees:
            return "studentDegrees";
        case SightRange::StudentAzimuth:
            return "studentAzimuth";
        case SightRange::StudentIntercept:
            return "studentIntercept";
    }
    return "";
}

// Judges the characters and their places, not the value, so it suits text still being typed: an
// empty field passes, and so does a lone "-" where a sign is allowed. SightFieldOutOfRange judges
// the number.
bool SightFieldAccepts(const SightFieldRule& rule, std::string_view text)
{
    // Every character a field takes is one byte of UTF-8: a longer one is
    // refused below, whatever the length counts it as.
    if (text.size() > std::size_t(rule.maxLength)) return false;
    if (rule.range == SightRange::Date) return InShape(text, "0000-00-00");
    if (rule.range == SightRange::Time) return InShape(text, "00:00:00");
    const std::string_view separators = rule.separators;
    int points = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) continue;
        // A sign counts only as the first character: "-5" passes in the temperature field and "5-"
        // does not.
        if (rule.leadingSign && i == 0 && (c == '-' || c == '+')) continue;
        if (separators.find(c) == std::string_view::npos) return false;
        // Number reads one point at most, so a second is refused here.
        if (c == '.' && ++points > 1) return false;
    }
    return true;
}

// The partner is the text of the field or list named in the rule: the minutes for degrees, the
// unit for the height of eye. Other ranges do not read it.
bool SightFieldOutOfRange(const SightFieldRule& rule, std::string_view text,
                          std::string_view partner)
{
    if (rule.range == SightRange::Date) return DateOutOfRange(text);
    if (rule.range == SightRange::Time) return TimeOutOfRange(text);
    const std::optional<double> value = Number(text);
    // An empty or barely begun field is not out of range.
    if (!value) return false;
    switch (rule.range) {
        case SightRange::Degrees:
            // 90 degrees stands only with zero minutes: a partner of "0.1" puts it out of range,
            // and an empty or unreadable one counts as 0.
            return *value > 90 || (*value == 90 && Number(partner).value_or(0) != 0);
        case SightRange::Minutes:
        case SightRange::IndexError:
            return *value > kMinutes;
        case SightRange::Height: {
            // The unit's list holds metres, then feet.
            const SightListRule* unit = SightListNamed(rule.partner);
            // Any unit text but the second item, or no such list, leaves the limit in metres.
            const bool feet = unit && Trimmed(partner) == unit->items[1];
            return *value > (feet ? kHighestEye / kMetresToAFoot : kHighestEye);
        }
        case SightRange::Temperature:
            return *value < -90 || *value > 60;
        case SightRange::Pressure:
            // The first test catches what is already too high, such as 1100.5, whose whole part
            // alone is in range. The second catches a low value only when further typing cannot
            // mend it: "1" passes, "7" does not.
            return *value > kMostPressure || !PressureMayComeInRange(text, rule.maxLength);
        case SightRange::Course:
            return *value > 359;
        case SightRange::Speed:
            return *value > 60;
        // The student's figures are read by their size, a minus below the
        // horizon being no part of the range.
        case SightRange::StudentGha:
            return std::fabs(*value) > 359;
        case SightRange::StudentMinutes:
            // Stops short of 60 itself rather than at 59.9, so a signed "59.95", which fits the
            // five characters of the Ho minutes, is in range.
            return std::fabs(*value) >= 60;
        case SightRange::StudentDegrees:
            return std::fabs(*value) > 90;
        case SightRange::StudentAzimuth:
            return std::fabs(*value) > 360;
        // The intercept has no limit; dates and times have returned above and are listed only to
        // complete the switch.
        case SightRange::StudentIntercept:
        case SightRange::Date:
        case SightRange::Time:
            break;
    }
    return false;
}

// Differs from SightFieldOutOfRange in two ranges: it is looser for degrees, where 90 with 30
// minutes is out of range but gives false here, and stricter for pressure.
bool SightFieldHolds(const SightFieldRule& rule, std::string_view text, std::string_view partner)
{
    // At 90 degrees with minutes the degrees are flagged, and may be left
    // for the minutes, as in the main window.
    if (rule.range == SightRange::Degrees) return Number(text).value_or(0) > 90;
    if (SightFieldOutOfRange(rule, text, partner)) return true;
    // A pressure that could still grow into range counts as too low here: "1" is not out of range,
    // yet 1 < 800 gives true. An empty field takes 800 as its value and so gives false.
    return rule.range == SightRange::Pressure &&
           Number(text).value_or(kLeastPressure) < kLeastPressure;
}

}  // namespace tohlu
