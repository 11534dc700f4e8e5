// SPDX-License-Identifier: GPL-3.0-or-later
#include "sight/whole_sight.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <system_error>

#include "worksheet/written_angle.h"

namespace tohlu::sight {

namespace {

constexpr FormColumn kColumns[] = {
    {"Body", &FormTexts::body, true, "the almanac's name: Sun, Moon, Venus, Sirius"},
    {"Date", &FormTexts::date, true, "write it as 2026-12-26"},
    {"UT", &FormTexts::ut, true, "write it as 14:23:05 or 14:23, from 00:00:00 to 23:59:59"},
    {"Hs", &FormTexts::hs, true, "write it as 27\u00b015.9', 27 15.9 or 27.265, up to 90\u00b0"},
    {"IE", &FormTexts::ie, false, "the index error in minutes, + on the arc, - off it: 2.0, -1.5"},
    {"HE", &FormTexts::he, true, "the height of eye in metres (3.5) or feet (12 ft)"},
    {"Limb", &FormTexts::limb, false, "L (lower) or U (upper), of the Sun or the Moon"},
    {"Temp", &FormTexts::temp, false, "the temperature in \u00b0C: 10, -5.5"},
    {"Pressure", &FormTexts::pressure, false, "the pressure in hPa: 1010"},
};

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string Refusal(const FormColumn& c, const std::string& text)
{
    return std::string(c.name) + " " + Quoted(text) + ": " + c.how;
}

const FormColumn& Column(std::string FormTexts::*text)
{
    for (const FormColumn& c : kColumns)
        if (c.text == text) return c;
    return kColumns[0];
}

// A whole number of exactly n digits from the front of s.
std::optional<int> Digits(std::string_view& s, std::size_t n)
{
    if (s.size() < n) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        value = value * 10 + (s[i] - '0');
    }
    s.remove_prefix(n);
    return value;
}

std::optional<almanac::UtDate> ReadDate(std::string_view s)
{
    const auto year = Digits(s, 4);
    if (!year || !TakeAny(s, {"-"})) return std::nullopt;
    const auto month = Digits(s, 2);
    if (!month || !TakeAny(s, {"-"})) return std::nullopt;
    const auto day = Digits(s, 2);
    if (!day || !s.empty()) return std::nullopt;
    return almanac::UtDate{*year, *month, *day};
}

std::optional<almanac::UtTime> ReadTime(std::string_view s)
{
    const std::optional<WrittenTime> t = ReadWrittenTime(s);
    if (!t) return std::nullopt;
    return almanac::UtTime{t->hour, t->minute, t->second};
}

// A number with an optional sign and one point: 2.0, -1.5, +3.
std::optional<double> ReadSigned(std::string_view s)
{
    const bool negative = TakeAny(s, {"-", "\u2212"});
    if (!negative) TakeAny(s, {"+"});
    const std::optional<double> value = TakeNumber(s);
    if (!value || !s.empty()) return std::nullopt;
    // -0 is nought, as written without the sign.
    return negative && *value != 0 ? -*value : *value;
}

// Metres, or feet with "ft".
std::optional<double> ReadHeight(std::string_view s)
{
    const std::optional<double> value = TakeNumber(s);
    if (!value) return std::nullopt;
    while (TakeAny(s, {" "})) {
    }
    if (TakeAny(s, {"ft", "FT", "Ft", "feet"}))
        return s.empty() ? std::optional(*value * 0.3048) : std::nullopt;
    TakeAny(s, {"m", "M"});
    if (!s.empty()) return std::nullopt;
    return *value;
}

altitude::Body AltitudeBody(const almanac::Body& body)
{
    switch (body.kind) {
        case almanac::BodyKind::Sun:
            return altitude::Body::Sun;
        case almanac::BodyKind::Moon:
            return altitude::Body::Moon;
        case almanac::BodyKind::Planet:
            return body.name == "Venus"     ? altitude::Body::Venus
                   : body.name == "Mars"    ? altitude::Body::Mars
                   : body.name == "Jupiter" ? altitude::Body::Jupiter
                                            : altitude::Body::Saturn;
        case almanac::BodyKind::Aries:
        case almanac::BodyKind::Star:
            break;
    }
    return altitude::Body::Star;
}

almanac::Tenths ToTenths(double minutes)
{
    return static_cast<almanac::Tenths>(std::lround(minutes * 10));
}

// Degrees and minutes of a magnitude in tenths: 39°17.7'.
std::string Angle(almanac::Tenths tenths)
{
    std::string text = std::to_string(tenths / 600);
    const int minutes = tenths % 600 / 10;
    text += "\u00b0";
    text += static_cast<char>('0' + minutes / 10);
    text += static_cast<char>('0' + minutes % 10);
    text += '.';
    text += static_cast<char>('0' + tenths % 10);
    text += '\'';
    return text;
}

}  // namespace

std::span<const FormColumn> FormColumns()
{
    return kColumns;
}

std::string GhaText(almanac::Tenths gha)
{
    return Angle(gha);
}

std::string DecText(almanac::Tenths dec)
{
    return (dec < 0 ? "S " : "N ") + Angle(std::abs(dec));
}

std::string HoText(almanac::Tenths ho)
{
    return std::string(ho < 0 ? "-" : "").append(Angle(std::abs(ho)));
}

WholeSight WorkWholeSight(const FormTexts& t, almanac::ExactPlace exact)
{
    WholeSight w;
    const auto refuse = [&w](std::string why) {
        w.refusal = std::move(why);
        return w;
    };
    for (const FormColumn& c : kColumns)
        if (c.required && (t.*c.text).empty()) return refuse(std::string(c.name) + " is not given");

    const almanac::BodyLookup found = almanac::FindBody(t.body);
    if (!found.body) return refuse("Body: " + found.error);
    const almanac::Body& body = *found.body;
    if (body.kind == almanac::BodyKind::Aries)
        return refuse("Body \"" + t.body +
                      "\": Aries is a point of the sky, not a body to take "
                      "a sight of: name the star");
    const auto date = ReadDate(t.date);
    if (!date) return refuse(Refusal(Column(&FormTexts::date), t.date));
    const auto time = ReadTime(t.ut);
    if (!time) return refuse(Refusal(Column(&FormTexts::ut), t.ut));

    altitude::Sight& a = w.altitudeSight;
    a.body = AltitudeBody(body);
    const std::optional<double> hs = ReadWrittenAngle(t.hs, 90, false);
    if (!hs) return refuse(Refusal(Column(&FormTexts::hs), t.hs));
    a.hs = *hs / 60;
    if (!t.ie.empty()) {
        const std::optional<double> ie = ReadSigned(t.ie);
        if (!ie || std::fabs(*ie) >= 60) return refuse(Refusal(Column(&FormTexts::ie), t.ie));
        a.indexError = *ie;
    }
    // A minus before the height: below zero, but -0 is nought.
    std::string_view height = t.he;
    const bool minus = TakeAny(height, {"-", "\u2212"});
    const std::optional<double> he = ReadHeight(height);
    if (minus && (!he || *he != 0))
        return refuse("HE " + Quoted(t.he) + ": a height of eye cannot be below zero");
    if (!he) return refuse(Refusal(Column(&FormTexts::he), t.he));
    a.heightOfEye = *he;
    if (t.limb == "U" || t.limb == "u")
        a.limb = altitude::Limb::Upper;
    else if (!t.limb.empty() && t.limb != "L" && t.limb != "l")
        return refuse(Refusal(Column(&FormTexts::limb), t.limb));
    // A star's or a planet's altitude is of its centre (of light): an upper
    // limb of one would be worked as the centre, a semi-diameter off what
    // the navigator took. The lower limb, the default, changes nothing.
    if (a.limb == altitude::Limb::Upper && a.body != altitude::Body::Sun &&
        a.body != altitude::Body::Moon)
        return refuse("Limb " + Quoted(t.limb) +
                      ": the limb is the Sun's and the Moon's; a sight of " +
                      std::string(body.name) + " is of its centre: leave Limb empty");
    if (!t.temp.empty()) {
        const std::optional<double> temp = ReadSigned(t.temp);
        if (!temp) return refuse(Refusal(Column(&FormTexts::temp), t.temp));
        a.temperature = *temp;
    }
    if (!t.pressure.empty()) {
        const std::optional<double> pressure = ReadSigned(t.pressure);
        if (!pressure || *pressure <= 0)
            return refuse(Refusal(Column(&FormTexts::pressure), t.pressure));
        a.pressure = *pressure;
    }

    w.almanac = almanac::WorkAlmanac(body, *date, *time, exact);
    if (w.almanac.status != almanac::Status::Ok) return refuse(w.almanac.message);
    a.month = date->month;
    // The Moon's HP as the student reads it from the hour's line; a planet's
    // from the ephemeris, as the additional correction's table is made.
    if (w.almanac.page.has_hp) a.moonHp = w.almanac.page.hp / 10.0;
    a.planetHp = w.almanac.exact_hp_arcmin;
    // The exact column's: the Sun's and the Moon's SD and HP at the instant.
    if (body.kind == almanac::BodyKind::Sun || body.kind == almanac::BodyKind::Moon) {
        a.exactSd = w.almanac.exact_sd_arcmin;
        a.exactHp = w.almanac.exact_hp_arcmin;
    }
    w.altitude = altitude::Correct(a);
    if (w.altitude.status == altitude::Status::Refused) return refuse(w.altitude.message);
    if (w.altitude.status == altitude::Status::Unreliable) w.warnings.push_back(w.altitude.message);

    w.gha = w.almanac.gha;
    w.dec = w.almanac.dec;
    w.ho = ToTenths(w.altitude.ho.table * 60);
    // No altitude passes the zenith: a sextant read near 90° with the
    // corrections to add has mistaken the reading, the index error or the
    // limb, and its intercept would be thousands of miles.
    if (w.ho > 90 * 600)
        return refuse("Ho " + HoText(w.ho) + " is over 90\u00b0, past the zenith: check Hs and IE");
    return w;
}

namespace {

// The minutes of a magnitude in tenths as a field holds them: 17.7, 5.0.
std::string MinutesText(int tenths)
{
    std::string text = std::to_string(tenths % 600 / 10);
    text += '.';
    text += static_cast<char>('0' + tenths % 10);
    return text;
}

}  // namespace

std::optional<std::string> PutIntoEntries(const WholeSight& w, Entries& e)
{
    e.txtGHADeg = std::to_string(w.gha / 600);
    e.txtGHAMin = MinutesText(w.gha);
    const int dec = std::abs(w.dec);
    e.txtDecDeg = std::to_string(dec / 600);
    e.txtDecMin = MinutesText(dec);
    e.cboDec = w.dec < 0 ? "S " : "N ";
    if (w.ho <= -600)
        return "Ho " + HoText(w.ho) +
               " is a degree or more below the horizon: no sight of it "
               "can be reduced";
    const int ho = std::abs(w.ho);
    e.txtHoDeg = w.ho < 0 ? std::string() : std::to_string(ho / 600);
    e.txtHoMin = w.ho < 0 ? "-" : "";
    e.txtHoMin += MinutesText(ho);
    return std::nullopt;
}

}  // namespace tohlu::sight
