// SPDX-License-Identifier: GPL-3.0-or-later
// The daily pages against an independent computation (ERFA), rounded as the
// almanac rounds, over thousands of hours from 1990 to 2040: at least 99%
// of the figures the same, none more than 0.1' away.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "almanac/almanac.h"
#include "almanac/calendar.h"
#include "almanac/ephemeris.h"
#include "erfa_reference.h"

#include <erfa.h>
#include <erfam.h>

namespace tohlu::almanac {
namespace {

using test::ErfaAriesGha;
using test::ErfaMoon;
using test::ErfaStar;
using test::ErfaSun;

constexpr double kFirst = 2447892.5;  // 1990-01-01
constexpr double kLast = 2466520.5;   // 2041-01-01

// Rounded as the pages round: tenths of a minute, half away from zero.
int Tenths(double deg)
{
    return static_cast<int>(std::lround(deg * 600.0));
}

int GhaTenths(double deg)
{
    return ((Tenths(deg) % 216000) + 216000) % 216000;
}

// The difference of two GHAs in tenths, the short way round.
int GhaGap(int a, int b)
{
    int gap = ((a - b) % 216000 + 216000) % 216000;
    return gap > 108000 ? gap - 216000 : gap;
}

double WrapArcmin(double deg)
{
    deg = std::fmod(deg, 360.0);
    if (deg > 180) deg -= 360;
    if (deg < -180) deg += 360;
    return deg * 60.0;
}

// How many figures agree, and the worst gap in tenths.
struct Tally {
    const char* what;
    int count = 0;
    int equal = 0;
    int worst = 0;

    void Add(int gap)
    {
        ++count;
        if (gap == 0) ++equal;
        worst = std::max(worst, std::abs(gap));
    }
    double Share() const { return count ? 100.0 * equal / count : 0.0; }
    void Expect() const
    {
        std::printf("%-28s %6d figures, %.2f%% equal, worst %.1f'\n", what, count, Share(),
                    worst / 10.0);
        EXPECT_GT(count, 0) << what;
        EXPECT_GE(Share(), 99.0) << what;
        EXPECT_LE(worst, 1) << what;
    }
};

// Whole hours spread over 1990-2040, the same every run.
std::vector<double> SampleHours(int count, unsigned seed)
{
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<long> hour(0, static_cast<long>((kLast - kFirst) * 24) - 2);
    std::vector<double> hours;
    for (int i = 0; i < count; ++i) hours.push_back(kFirst + hour(random) / 24.0);
    return hours;
}

struct DateHour {
    UtDate date;
    int hour;
};

DateHour Split(double jd)
{
    const double midnight = std::floor(jd - 0.5) + 0.5;
    return {DateOf(midnight), static_cast<int>(std::lround((jd - midnight) * 24))};
}

const Body& Named(const char* name)
{
    return *FindBody(name).body;
}

TEST(AlmanacAgainstErfa, AriesGha)
{
    Tally gha{"GHA Aries"};
    double worst_exact = 0;
    for (double jd : SampleHours(5000, 1)) {
        const DateHour at = Split(jd);
        const PageLine line = DailyPage(Named("Aries"), at.date, at.hour);
        ASSERT_EQ(line.status, Status::Ok) << line.message;
        const double reference = ErfaAriesGha(jd);
        gha.Add(GhaGap(line.gha, GhaTenths(reference)));
        worst_exact = std::max(worst_exact, std::abs(WrapArcmin(line.exact_gha_deg - reference)));
    }
    gha.Expect();
    std::printf("GHA Aries unrounded: worst %.4f'\n", worst_exact);
    EXPECT_LT(worst_exact, 0.0005);
}

// The sidereal time's own formulas, given ERFA's IAU 2000A nutation and
// IAU 2006 obliquity, against ERFA's CIO-based GAST (eraGst06a): the mean
// sidereal time, the equation of the equinoxes and its complementary terms
// are the IAU 2006 ones, from 1800 to 2400, to a few microarcseconds.
TEST(AlmanacAgainstErfa, SiderealTimeFormulas)
{
    double worst = 0;
    for (double jd = JulianDate({1800, 1, 1}); jd < JulianDate({2400, 1, 10}); jd += 29.2603) {
        const double tt = jd + 69.184 / 86400.0;
        double dpsi, deps;
        eraNut06a(tt, 0.0, &dpsi, &deps);
        const double ours =
            ApparentSiderealTime(jd, tt, dpsi / ERFA_DD2R, eraObl06(tt, 0.0) / ERFA_DD2R);
        worst =
            std::max(worst, std::abs(WrapArcmin(ours - eraGst06a(jd, 0.0, tt, 0.0) / ERFA_DD2R)));
    }
    std::printf("GAST formulas beside eraGst06a: worst %.2e'\n", worst);
    EXPECT_LT(worst, 2e-6);  // 0.1 milliarcseconds
}

// GHA Aries on the page over the whole of the files, 1800-01-03 to
// 2400-01-08: sampled hours, every hour about 2050 January 1 (where Swiss
// Ephemeris' own sidereal time changes model) and a day at each end and in
// 2100, 2300 and 2399, against eraGst06a rounded. The nutation is Swiss
// Ephemeris' (IAU 2000B), within a milliarcsecond or so of ERFA's 2000A:
// a figure may round the other way only where the reference lies within
// 0.0002' of a half tenth.
TEST(AlmanacAgainstErfa, AriesGhaFrom1800To2400)
{
    const EphemerisRange range = FilesRange();
    ASSERT_EQ(range.status, Status::Ok) << range.message;
    std::vector<double> hours;
    const double first = JulianDate(range.first), last = JulianDate(range.last) + 23.0 / 24;
    std::mt19937_64 random(34);
    std::uniform_real_distribution<double> anywhere(first, last);
    for (int i = 0; i < 20000; ++i) hours.push_back(std::round(anywhere(random) * 24) / 24);
    for (const UtDate day :
         {range.first, UtDate{2049, 12, 31}, UtDate{2050, 1, 1}, UtDate{2100, 6, 1},
          UtDate{2300, 6, 1}, UtDate{2399, 12, 31}, range.last})
        for (int h = 0; h < 24; ++h) hours.push_back(JulianDate(day) + h / 24.0);
    int count = 0, equal = 0, near_half = 0;
    double worst = 0;
    for (const double jd : hours) {
        if (jd < first || jd > last) continue;
        const DateHour at = Split(jd);
        const PageLine line = DailyPage(Named("Aries"), at.date, at.hour);
        ASSERT_EQ(line.status, Status::Ok) << line.message;
        const double reference = ErfaAriesGha(jd);
        worst = std::max(worst, std::abs(WrapArcmin(line.exact_gha_deg - reference)));
        ++count;
        if (line.gha == GhaTenths(reference)) {
            ++equal;
            continue;
        }
        // Rounded the other way: only so close to the half tenth.
        const double past_half = std::abs(std::remainder(reference * 600.0 - 0.5, 1.0)) / 10.0;
        EXPECT_LT(past_half, 0.0002)
            << at.date.year << "-" << at.date.month << "-" << at.date.day << " " << at.hour << "h";
        ++near_half;
    }
    std::printf(
        "GHA Aries 1800-2400: %d hours, %d equal, %d at a half tenth; unrounded worst "
        "%.5f'\n",
        count, equal, near_half, worst);
    EXPECT_GT(count, 20000);
    EXPECT_LT(worst, 0.0005);
}

// Every GHA runs on through 2050 January 1, 0h: Sirius's hourly change
// across that hour is the change of the hours either side.
TEST(AlmanacAgainstErfa, NoJumpAt2050)
{
    double gha[4];
    const std::pair<UtDate, int> hours[4] = {
        {{2049, 12, 31}, 22}, {{2049, 12, 31}, 23}, {{2050, 1, 1}, 0}, {{2050, 1, 1}, 1}};
    for (int k = 0; k < 4; ++k) {
        const PageLine line = DailyPage(Named("Sirius"), hours[k].first, hours[k].second);
        ASSERT_EQ(line.status, Status::Ok) << line.message;
        gha[k] = line.exact_gha_deg;
    }
    const double before = WrapArcmin(gha[1] - gha[0]), across = WrapArcmin(gha[2] - gha[1]),
                 after = WrapArcmin(gha[3] - gha[2]);
    std::printf("Sirius's hourly GHA change: %.4f' %.4f' %.4f'\n", before, across, after);
    EXPECT_NEAR(across, before, 0.0001);
    EXPECT_NEAR(across, after, 0.0001);
}

TEST(AlmanacAgainstErfa, SunPage)
{
    // The reference adjusted as the pages adjust: the true GHA plus half
    // the hour's excess over 15°.
    Tally gha{"GHA Sun (adjusted)"}, dec{"Dec Sun"}, sd{"SD Sun"}, d{"d Sun"};
    double worst_gha = 0, worst_dec = 0;
    for (double jd : SampleHours(3000, 2)) {
        const DateHour at = Split(jd);
        const PageLine line = DailyPage(Named("Sun"), at.date, at.hour);
        ASSERT_EQ(line.status, Status::Ok) << line.message;
        const test::ErfaPlace now = ErfaSun(jd), next = ErfaSun(jd + 1.0 / 24);
        const double v = WrapArcmin(next.gha_deg - now.gha_deg - 15.0) / 60.0;
        gha.Add(GhaGap(line.gha, GhaTenths(now.gha_deg + v / 2)));
        dec.Add(line.dec - Tenths(now.dec_deg));
        worst_gha = std::max(worst_gha, std::abs(WrapArcmin(line.exact_gha_deg - now.gha_deg)));
        worst_dec = std::max(worst_dec, std::abs(line.exact_dec_deg - now.dec_deg) * 60);

        const double middle = JulianDate(MiddleDayOfPage(at.date));
        const test::ErfaPlace noon = ErfaSun(middle + 0.5);
        sd.Add(line.sd - static_cast<int>(std::lround(959.63 / noon.distance_au / 6.0)));
        const double change = ErfaSun(middle + 1).dec_deg - ErfaSun(middle).dec_deg;
        d.Add(line.d - std::abs(Tenths(change / 24)));
    }
    for (const Tally* t : {&gha, &dec, &sd, &d}) t->Expect();
    std::printf("Sun unrounded: GHA worst %.4f', Dec worst %.4f'\n", worst_gha, worst_dec);
    EXPECT_LT(worst_gha, 0.005);
    EXPECT_LT(worst_dec, 0.005);
}

TEST(AlmanacAgainstErfa, StarsShaAndDec)
{
    // Every star on sampled pages: SHA = GHA star - GHA Aries and Dec, both
    // at the middle day's 12h, and the star's exact GHA at the hour itself.
    Tally sha{"SHA stars"}, dec{"Dec stars"};
    double worst_exact = 0;
    const std::vector<double> hours = SampleHours(120, 3);
    for (const Body& body : Bodies()) {
        if (body.kind != BodyKind::Star) continue;
        const test::CatalogueStar star = test::ReadCatalogueStar(std::string(body.catalogue_name));
        ASSERT_FALSE(star.name.empty()) << body.name;
        for (double jd : hours) {
            const DateHour at = Split(jd);
            const PageLine line = DailyPage(body, at.date, at.hour);
            ASSERT_EQ(line.status, Status::Ok) << line.message;
            const double noon = JulianDate(MiddleDayOfPage(at.date)) + 0.5;
            const test::ErfaPlace then = ErfaStar(star, noon);
            sha.Add(GhaGap(line.sha, GhaTenths(then.gha_deg - ErfaAriesGha(noon))));
            dec.Add(line.dec - Tenths(then.dec_deg));
            const test::ErfaPlace now = ErfaStar(star, jd);
            worst_exact =
                std::max(worst_exact, std::abs(WrapArcmin(line.exact_gha_deg - now.gha_deg)));
            worst_exact = std::max(worst_exact, std::abs(line.exact_dec_deg - now.dec_deg) * 60);
        }
    }
    sha.Expect();
    dec.Expect();
    std::printf("stars unrounded: worst %.4f'\n", worst_exact);
    EXPECT_LT(worst_exact, 0.01);
}

TEST(AlmanacAgainstErfa, MoonWithinTheShortTheory)
{
    // ERFA's own Moon is a short series, good to some seconds of arc: it
    // cannot judge the tenth, but it catches a wrong time scale, frame or
    // light time, each of which moves the Moon by far more.
    double worst_gha = 0, worst_dec = 0, worst_hp = 0;
    for (double jd : SampleHours(3000, 4)) {
        const DateHour at = Split(jd);
        const PageLine line = DailyPage(Named("Moon"), at.date, at.hour);
        ASSERT_EQ(line.status, Status::Ok) << line.message;
        const test::ErfaPlace now = ErfaMoon(jd);
        worst_gha = std::max(worst_gha, std::abs(WrapArcmin(line.exact_gha_deg - now.gha_deg)));
        worst_dec = std::max(worst_dec, std::abs(line.exact_dec_deg - now.dec_deg) * 60);
        const double hp = std::asin(6378.137 / (now.distance_au * 149597870.7)) * 10800 / M_PI;
        worst_hp = std::max(worst_hp, std::abs(line.hp / 10.0 - hp));
    }
    std::printf("Moon beside eraMoon98: GHA worst %.3f', Dec worst %.3f', HP worst %.3f'\n",
                worst_gha, worst_dec, worst_hp);
    EXPECT_LT(worst_gha, 0.5);
    EXPECT_LT(worst_dec, 0.5);
    EXPECT_LE(worst_hp, 0.1);
}

}  // namespace
}  // namespace tohlu::almanac
