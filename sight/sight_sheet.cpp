// SPDX-License-Identifier: GPL-3.0-or-later
// SightSheet
//
// Given:
//    sight   a worked sight (WorkWholeSight), not refused
//
// Returned:
//    the lines of its almanac and altitude work, in fixed pitch
//
// Notes:
// 1) Each line as the navigator writes it on the form: the label, the
//    figure read from the almanac's pages and tables (tenths of a minute),
//    and on the lines that give a worked figure the exact value and the
//    worked less the exact, so a student checks each line in turn.
// 2) Columns: the label from 1, the table figure ending in column 54, the
//    exact value ending in 68, the difference ending in 80.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sight/whole_sight.h"

namespace tohlu::sight {

namespace {

constexpr std::size_t kLabel = 42, kTable = 12, kExact = 14, kDifference = 12;

// Width in columns: every byte but a UTF-8 continuation byte.
std::size_t Columns(const std::string& s)
{
    std::size_t n = 0;
    for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

std::string Right(const std::string& s, std::size_t width)
{
    const std::size_t n = Columns(s);
    return (n < width ? std::string(width - n, ' ') : std::string()) + s;
}

std::string Left(const std::string& s, std::size_t width)
{
    const std::size_t n = Columns(s);
    return s + (n < width ? std::string(width - n, ' ') : std::string());
}

// A figure that rounds to nought is written without a minus: -0.00' for an
// index error of 0, -0°C for -0.3°C say nothing the navigator wrote.
std::string Printed(const char* format, double a)
{
    char text[48];
    std::snprintf(text, sizeof text, format, a);
    const std::string s = text;
    if (s.find_first_of("123456789") == std::string::npos && std::signbit(a)) {
        std::snprintf(text, sizeof text, format, 0.0);
        return text;
    }
    return s;
}

// Signed minutes of a correction: "+14.5'", "-3.0'".
std::string Minutes(double minutes, int decimals = 1)
{
    return Printed(decimals == 1 ? "%+.1f'" : "%+.2f'", minutes);
}

// An exact angle in degrees to a hundredth of a minute: 39°17.69'.
std::string ExactAngle(double degrees, bool signedName = false, bool northSouth = false)
{
    const double magnitude = std::fabs(degrees);
    long hundredths = std::lround(magnitude * 6000);
    char text[48];
    std::snprintf(text, sizeof text, "%ld\u00b0%05.2f'", hundredths / 6000,
                  static_cast<double>(hundredths % 6000) / 100);
    std::string s = text;
    const bool negative = degrees < 0 && hundredths != 0;
    if (northSouth) return (negative ? "S " : "N ") + s;
    if (signedName && negative) return "-" + s;
    return s;
}

struct Sheet {
    std::vector<std::string> lines;
    void Line(const std::string& label, const std::string& table, const std::string& exact = {},
              const std::string& difference = {})
    {
        std::string line = Left(label, kLabel) + Right(table, kTable);
        if (!exact.empty()) line += Right(exact, kExact) + Right(difference, kDifference);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
    }
};

std::string TwoDigits(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

std::string Tenth(almanac::Tenths t)
{
    return Printed("%.1f", t / 10.0);
}

std::string LimbName(const altitude::Sight& a)
{
    if (a.body != altitude::Body::Sun && a.body != altitude::Body::Moon) return {};
    return a.limb == altitude::Limb::Upper ? ", upper limb" : ", lower limb";
}

}  // namespace

std::vector<std::string> SightSheet(const WholeSight& w)
{
    Sheet s;
    const almanac::SightAlmanac& al = w.almanac;
    const almanac::PageLine& page = al.page;
    const altitude::Sight& a = w.altitudeSight;
    const altitude::Corrections& c = w.altitude;
    const bool star = al.body->kind == almanac::BodyKind::Star;
    const std::string hour = TwoDigits(page.hour) + "h";
    // The page's line of the body: the hour's, or the star's by its name as
    // the daily page lists it, apart from the worked Dec below.
    const std::string pageLine = star ? std::string(al.body->name) : hour;

    s.lines.push_back("SIGHT  " + std::string(al.body->name) + LimbName(a) + "  " +
                      std::to_string(al.date.year) + "-" + TwoDigits(al.date.month) + "-" +
                      TwoDigits(al.date.day) + "  " + TwoDigits(al.time.hour) + ":" +
                      TwoDigits(al.time.minute) + ":" + TwoDigits(al.time.second) + " UT");
    s.lines.push_back("");
    s.Line("ALMANAC", "table", "exact", "difference");
    s.Line((star ? "GHA Aries " : "GHA ") + hour, GhaText(page.gha));
    s.Line("Increment " + TwoDigits(al.time.minute) + "m " + TwoDigits(al.time.second) + "s",
           std::string("+").append(GhaText(al.increment)));
    if (page.has_v)
        s.Line("v " + Printed("%+.1f", page.v / 10.0) + " correction",
               Minutes(al.v_correction / 10.0));
    if (star)
        s.Line("SHA " + std::string(al.body->name), std::string("+").append(GhaText(page.sha)));
    s.Line("GHA", GhaText(w.gha), ExactAngle(al.exact_gha_deg),
           Minutes(al.gha_difference_arcmin, 2));
    s.Line("Dec " + pageLine + (page.has_d ? "   d " + Tenth(page.d) : ""), DecText(page.dec));
    if (page.has_d) s.Line("d correction", Minutes(al.d_correction / 10.0));
    s.Line("Dec", DecText(w.dec), ExactAngle(al.exact_dec_deg, false, true),
           Minutes(al.dec_difference_arcmin, 2));
    if (page.has_hp) s.Line("HP", Tenth(page.hp) + "'", Printed("%.2f'", al.exact_hp_arcmin));
    if (page.has_sd) s.Line("SD", Tenth(page.sd) + "'", Printed("%.2f'", al.exact_sd_arcmin));

    s.lines.push_back("");
    s.Line("ALTITUDE", "table", "exact");
    s.Line("Hs", HoText(static_cast<almanac::Tenths>(std::lround(a.hs * 600))));
    const std::string arc = std::lround(a.indexError * 10) == 0 ? ""
                            : a.indexError < 0                  ? " off the arc"
                                                                : " on the arc";
    s.Line("Index correction (IE " + Printed("%.1f'", std::fabs(a.indexError)) + arc + ")",
           Minutes(c.indexCorrection.table), Minutes(c.indexCorrection.exact, 2));
    s.Line("Dip (HE " + Printed("%.1f m)", a.heightOfEye), Minutes(c.dip.table),
           Minutes(c.dip.exact, 2));
    s.Line("Ha", HoText(static_cast<almanac::Tenths>(std::lround(c.ha.table * 600))),
           ExactAngle(c.ha.exact, true));
    std::string main = "Main correction";
    if (c.season == altitude::SunSeason::OctoberMarch) main += " (Oct-Mar)";
    if (c.season == altitude::SunSeason::AprilSeptember) main += " (Apr-Sept)";
    s.Line(main, Minutes(c.main.table), Minutes(c.main.exact, 2));
    if (c.additional.applies)
        s.Line("Additional correction", Minutes(c.additional.table),
               Minutes(c.additional.exact, 2));
    if (c.moonHp.applies)
        s.Line("HP correction (HP " + Tenth(page.hp) + "')", Minutes(c.moonHp.table),
               Minutes(c.moonHp.exact, 2));
    if (c.temperaturePressure.applies)
        s.Line("Temperature and pressure (" + Printed("%.0f", a.temperature) + "\u00b0C, " +
                   Printed("%.0f hPa)", a.pressure),
               Minutes(c.temperaturePressure.table), Minutes(c.temperaturePressure.exact, 2));
    s.Line("Ho", HoText(w.ho), ExactAngle(c.ho.exact, true),
           Minutes((w.ho / 10.0) - c.ho.exact * 60, 2));
    return s.lines;
}

}  // namespace tohlu::sight
