// SPDX-License-Identifier: GPL-3.0-or-later
// Whole sights from the sextant and the clock, each at its own instant, the
// bodies mixed: what tohlu-sheet --batch --summary spends a sight, beside a
// floor that does the least any program giving the same cells must.
//
//   whole_sight_bench --write N       a CSV of N such sights (1990 to 2040,
//                                     the DR near the body's true line)
//   whole_sight_bench --floor FILE    the floor, a whole program on that file
//
// The floor reads each line with from_chars, takes the body's apparent
// place in one swe_calc_ut (a star's in one swe_fixstar2_ut) and GAST in one
// swe_sidtime, corrects Hs by formulas (dip, Bennett's refraction, the Sun's
// and the Moon's semi-diameter and parallax, a planet's parallax), works Hc,
// Zn and the intercept by direct trigonometry and writes the row with
// to_chars into one buffer. No tables, no rounding, no daily page: what the
// almanac's pages cost beyond it is what this benchmark shows
// (bench/whole_sight.sh counts both with callgrind).
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include <swephexp.h>

#include "almanac/almanac.h"
#include "almanac/calendar.h"
#include "almanac/ephemeris.h"

namespace {

constexpr double kRad = 3.14159265358979323846 / 180;

// Bodies of every kind, as the almanac and PyEphem both name them.
struct BenchBody {
    const char* name;
    int planet;        // Swiss Ephemeris' number, -1 for a star
    const char* star;  // sefstars.txt's name
};
constexpr BenchBody kBodies[] = {
    {"Sun", SE_SUN, nullptr},         {"Moon", SE_MOON, nullptr},
    {"Venus", SE_VENUS, nullptr},     {"Mars", SE_MARS, nullptr},
    {"Jupiter", SE_JUPITER, nullptr}, {"Saturn", SE_SATURN, nullptr},
    {"Sirius", -1, "Sirius"},         {"Vega", -1, "Vega"},
    {"Polaris", -1, "Polaris"},       {"Rigil Kentaurus", -1, "Rigil Kentaurus"},
    {"Arcturus", -1, "Arcturus"},     {"Capella", -1, "Capella"},
};

// --write: each sight's DR within some miles of the true position, the
// body 10 to 70 degrees high there, Hs its altitude less a rough correction.
int Write(long count)
{
    std::mt19937_64 random(20270104);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<long> minute(0, 51L * 365 * 24 * 60 - 1);
    std::string out = "Body,Date,UT,Hs,IE,HE,Limb,LDeg,LMin,LName,LoDeg,LoMin,LoName\n";
    const double first = tohlu::almanac::JulianDate({1990, 1, 1});
    for (long i = 0; i < count;) {
        const BenchBody& b = kBodies[random() % std::size(kBodies)];
        const long m = minute(random);
        const int second = static_cast<int>(random() % 60);
        const double day = std::floor(first + m / 1440.0 - 0.5) + 0.5;
        const tohlu::almanac::UtDate date = tohlu::almanac::DateOf(day);
        const int hour = static_cast<int>(m % 1440 / 60), min = static_cast<int>(m % 60);
        const double jd = day + (hour * 3600.0 + min * 60.0 + second) / 86400.0;
        const tohlu::almanac::Place p =
            tohlu::almanac::ApparentPlace(*tohlu::almanac::FindBody(b.name).body, jd);
        if (p.status != tohlu::almanac::Status::Ok) return std::fputs(p.message.c_str(), stderr), 1;
        // The true position: the body's zenith distance z and azimuth az
        // from it, i.e. z from its geographical position.
        const double z = (20 + 60 * unit(random)) * kRad, az = 360 * unit(random) * kRad;
        const double gpLat = p.dec_deg * kRad, gpLon = -p.gha_deg * kRad;
        const double lat =
            std::asin(std::sin(gpLat) * std::cos(z) + std::cos(gpLat) * std::sin(z) * std::cos(az));
        double lon = gpLon + std::atan2(std::sin(az) * std::sin(z) * std::cos(gpLat),
                                        std::cos(z) - std::sin(gpLat) * std::sin(lat));
        lon = std::remainder(lon / kRad, 360.0);
        const double h = 90 - z / kRad;
        // Roughly what the corrections add, so that Ho is near Hc.
        double correction = -1.0 / std::tan((h + 7.31 / (h + 4.4)) * kRad);
        if (b.planet == SE_SUN) correction += 16;
        if (b.planet == SE_MOON) correction += p.hp_arcmin * std::cos(h * kRad) + p.sd_arcmin;
        const double hs = h - correction / 60 + 3.0 / 60;    // dip for 3 m
        if (hs < 6 || std::fabs(lat) > 65 * kRad) continue;  // no warnings: the usual road
        const long hsTenths = std::lround(hs * 600);
        // The DR a few miles off the true position.
        const long latMin = std::lround(std::fabs(lat / kRad) * 60 + 10 * (unit(random) - 0.5));
        const long lonMin = std::lround(std::fabs(lon) * 60 + 10 * (unit(random) - 0.5));
        char line[200];
        std::snprintf(
            line, sizeof line,
            "%s,%04d-%02d-%02d,%02d:%02d:%02d,%ld %ld.%ld,1.0,3,%s,%ld,%ld,%c,%ld,%ld,%c\n", b.name,
            date.year, date.month, date.day, hour, min, second, hsTenths / 600, hsTenths % 600 / 10,
            hsTenths % 10, b.planet == SE_SUN || b.planet == SE_MOON ? "L" : "", latMin / 60,
            latMin % 60, lat < 0 ? 'S' : 'N', lonMin / 60, lonMin % 60, lon < 0 ? 'W' : 'E');
        out += line;
        ++i;
        if (out.size() > (1 << 16)) std::fputs(out.c_str(), stdout), out.clear();
    }
    std::fputs(out.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 2;
}

// --floor: the same cells by the direct road.
struct Fields {
    std::string_view f[13];
};

double Number(std::string_view text)
{
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

int Int(std::string_view text)
{
    int v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

char* Put(char* out, double value, int decimals)
{
    return std::to_chars(out, out + 32, value, std::chars_format::fixed, decimals).ptr;
}

// One summary row: line, Hc (degrees), Zn, intercept (miles), direction.
char* Sight(const Fields& x, long lineNumber, char* out)
{
    const std::string_view name = x.f[0];
    const BenchBody* body = nullptr;
    for (const BenchBody& b : kBodies)
        if (name == b.name) body = &b;
    if (!body) return out;
    const std::string_view date = x.f[1], ut = x.f[2];
    const double jd = swe_julday(
        Int(date.substr(0, 4)), Int(date.substr(5, 2)), Int(date.substr(8, 2)),
        Int(ut.substr(0, 2)) + Int(ut.substr(3, 2)) / 60.0 + Int(ut.substr(6, 2)) / 3600.0,
        SE_GREG_CAL);
    double xx[6];
    char error[AS_MAXCH];
    constexpr int flags = SEFLG_SWIEPH | SEFLG_EQUATORIAL;
    if (body->planet >= 0) {
        if (swe_calc_ut(jd, body->planet, flags, xx, error) < 0) return out;
    } else {
        char star[64];
        std::snprintf(star, sizeof star, "%s", body->star);
        if (swe_fixstar2_ut(star, jd, flags, xx, error) < 0) return out;
    }
    const double gha = swe_sidtime(jd) * 15 - xx[0], dec = xx[1];

    const std::string_view hs = x.f[3];
    const std::size_t space = hs.find(' ');
    const double hsDeg = Number(hs.substr(0, space)) + Number(hs.substr(space + 1)) / 60;
    const double ha = hsDeg - Number(x.f[4]) / 60 - 1.76 * std::sqrt(Number(x.f[5])) / 60;
    double ho = ha - 1.0 / std::tan((ha + 7.31 / (ha + 4.4)) * kRad) / 60;
    const double km = xx[2] * 149597870.7;
    if (body->planet == SE_SUN) {
        ho += (959.63 / xx[2] + 8.794 / xx[2] * std::cos(ho * kRad)) / 3600;
    } else if (body->planet == SE_MOON) {
        const double sinHp = 6378.137 / km;
        ho += std::asin(0.2725 * sinHp) / kRad;
        ho += std::asin(sinHp * std::cos(ho * kRad)) / kRad;
    } else if (body->planet >= 0) {
        ho += std::asin(6378.137 / km * std::cos(ho * kRad)) / kRad;
    }

    const double lat = (Number(x.f[7]) + Number(x.f[8]) / 60) * (x.f[9] == "S" ? -1 : 1);
    const double lon = (Number(x.f[10]) + Number(x.f[11]) / 60) * (x.f[12] == "W" ? -1 : 1);
    const double lha = (gha + lon) * kRad, l = lat * kRad, d = dec * kRad;
    const double sinHc = std::sin(l) * std::sin(d) + std::cos(l) * std::cos(d) * std::cos(lha);
    const double hc = std::asin(sinHc) / kRad;
    double zn = std::atan2(-std::cos(d) * std::sin(lha),
                           std::cos(l) * std::sin(d) - std::sin(l) * std::cos(d) * std::cos(lha)) /
                kRad;
    if (zn < 0) zn += 360;
    const double intercept = (ho - hc) * 60;
    out = std::to_chars(out, out + 24, lineNumber).ptr;
    *out++ = ',';
    out = Put(out, hc, 4);
    *out++ = ',';
    out = Put(out, zn, 1);
    *out++ = ',';
    out = Put(out, std::fabs(intercept), 0);
    *out++ = ',';
    *out++ = intercept >= 0 ? 'T' : 'A';
    *out++ = '\n';
    return out;
}

int Floor(const char* file)
{
    std::FILE* in = std::fopen(file, "rb");
    if (!in) return std::perror(file), 2;
    std::string csv;
    char block[1 << 16];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) csv.append(block, n);
    std::fclose(in);
    swe_set_ephe_path(nullptr);
    std::string_view rest = std::string_view(csv).substr(csv.find('\n') + 1);
    std::string out = "line,Hc,Zn,intercept,direction\n";
    std::size_t used = out.size();
    out.resize(1 << 20);
    for (long line = 2; !rest.empty(); ++line) {
        const std::size_t end = rest.find('\n');
        std::string_view text = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        Fields fields;
        for (std::string_view& field : fields.f) {
            const std::size_t comma = text.find(',');
            field = text.substr(0, comma);
            text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
        }
        used = static_cast<std::size_t>(Sight(fields, line, out.data() + used) - out.data());
        if (used > out.size() - 256 || rest.empty()) {
            if (std::fwrite(out.data(), 1, used, stdout) != used) return 2;
            used = 0;
        }
    }
    swe_close();
    return std::fflush(stdout) == 0 ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) return Write(std::atol(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--floor") == 0) return Floor(argv[2]);
    std::fputs("usage: whole_sight_bench --write N | --floor FILE\n", stderr);
    return 2;
}
