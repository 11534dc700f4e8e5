// SPDX-License-Identifier: GPL-3.0-or-later
#include <charconv>
#include <cmath>

#include "plot/number_text.h"
#include "plot/plot.h"
#include "plot/sailing.h"
#include "worksheet/written_angle.h"

namespace tohlu::plot {

namespace {

// Degrees and minutes to 0.1': the rounding is done once, on tenths of a
// minute, so 12°59.96' is written 13°00.0' and never 12°60.0'.
void AppendDegreesMinutes(std::string& out, double magnitude, int degreeDigits, char name)
{
    const long tenths = std::lround(magnitude * 600);
    const long degrees = tenths / 600, minuteTenths = tenths % 600;
    // Written straight into one buffer: the batch writes one a fix.
    char text[24];
    char* at = text;
    char digits[8];
    const auto r = std::to_chars(digits, digits + sizeof digits, degrees);
    for (long n = r.ptr - digits; n < degreeDigits; ++n) *at++ = '0';
    for (const char* p = digits; p < r.ptr; ++p) *at++ = *p;
    for (char ch : std::string_view("°")) *at++ = ch;
    *at++ = static_cast<char>('0' + minuteTenths / 100);
    *at++ = static_cast<char>('0' + minuteTenths / 10 % 10);
    *at++ = '.';
    *at++ = static_cast<char>('0' + minuteTenths % 10);
    *at++ = '\'';
    *at++ = ' ';
    *at++ = name;
    out.append(text, at);
}

}  // namespace

void AppendLatitudeText(std::string& out, double lat)
{
    if (!std::isfinite(lat) || std::fabs(lat) > 90) return;
    const bool south = lat < 0 && std::lround(-lat * 600) != 0;
    AppendDegreesMinutes(out, std::fabs(lat), 2, south ? 'S' : 'N');
}

void AppendLongitudeText(std::string& out, double lon)
{
    if (!std::isfinite(lon)) return;
    const double w = detail::WrappedLongitude(lon);
    const bool west = w < 0 && std::lround(-w * 600) != 0;
    AppendDegreesMinutes(out, std::fabs(w), 3, west ? 'W' : 'E');
}

std::string LatitudeText(double lat)
{
    std::string text;
    AppendLatitudeText(text, lat);
    return text;
}

std::string LongitudeText(double lon)
{
    std::string text;
    AppendLongitudeText(text, lon);
    return text;
}

std::string TimeText(double ut)
{
    if (!std::isfinite(ut)) return {};
    long minutes = std::lround(ut * 60) % 1440;
    if (minutes < 0) minutes += 1440;
    return detail::Fixed(static_cast<double>(minutes / 60), 0, 2) + ":" +
           detail::Fixed(static_cast<double>(minutes % 60), 0, 2);
}

std::optional<double> ParseTime(std::string_view text)
{
    // The form's rule for a time, so a fix's sights read as the sight's own.
    const std::optional<WrittenTime> t = ReadWrittenTime(text);
    if (!t) return {};
    return t->hour + t->minute / 60.0 + t->second / 3600.0;
}

namespace {

// Degrees, a separator (° or blanks), minutes with perhaps a decimal part
// and a ', blanks, and one of the two names.
std::optional<double> ParseAngle(std::string_view text, double most, char positive, char negative)
{
    std::size_t at = 0;
    auto blanks = [&] {
        while (at < text.size() && text[at] == ' ') ++at;
    };
    auto digits = [&] {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        return at - start;
    };
    blanks();
    const std::size_t degreesStart = at;
    const std::size_t degreeDigits = digits();
    if (degreeDigits == 0 || degreeDigits > 3) return {};
    int degrees = 0;
    std::from_chars(text.data() + degreesStart, text.data() + at, degrees);
    const std::string_view degreeSign = "°";
    if (text.substr(at, degreeSign.size()) == degreeSign)
        at += degreeSign.size();
    else if (at >= text.size() || text[at] != ' ')
        return {};
    blanks();
    const std::size_t minutesStart = at;
    if (digits() == 0) return {};
    if (at < text.size() && text[at] == '.') {
        ++at;
        if (digits() == 0) return {};
    }
    double minutes = 0;
    std::from_chars(text.data() + minutesStart, text.data() + at, minutes,
                    std::chars_format::fixed);
    if (at < text.size() && text[at] == '\'') ++at;
    blanks();
    if (at >= text.size()) return {};
    const char name = static_cast<char>(text[at++] & ~0x20);  // upper case
    blanks();
    if (at != text.size() || (name != positive && name != negative)) return {};
    const double value = degrees + minutes / 60;
    if (!(minutes < 60) || value > most) return {};
    return name == negative ? -value : value;
}

}  // namespace

std::optional<double> ParseLatitude(std::string_view text)
{
    return ParseAngle(text, 90, 'N', 'S');
}

std::optional<double> ParseLongitude(std::string_view text)
{
    return ParseAngle(text, 180, 'E', 'W');
}

void AppendMilesText(std::string& out, double miles)
{
    detail::AppendFixed(out, miles, 1);
}

void AppendBearingText(std::string& out, double deg)
{
    const double whole = detail::WrappedBearing(std::round(deg));
    // A finite bearing is a whole degree from 0 to 359 by now: its three
    // digits. Anything else as Fixed writes it.
    if (!(whole >= 0 && whole < 360)) return detail::AppendFixed(out, whole, 0, 3);
    const auto n = static_cast<int>(whole);
    const char digits[] = {static_cast<char>('0' + n / 100), static_cast<char>('0' + n / 10 % 10),
                           static_cast<char>('0' + n % 10)};
    out.append(digits, sizeof digits);
}

std::string MilesText(double miles)
{
    std::string text;
    AppendMilesText(text, miles);
    return text;
}

std::string BearingText(double deg)
{
    std::string text;
    AppendBearingText(text, deg);
    return text;
}

double MilesBetween(Position a, Position b)
{
    const detail::Offset o = detail::OffsetBetween(a, b);
    return std::hypot(o.north, o.east);
}

}  // namespace tohlu::plot
