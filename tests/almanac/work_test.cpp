// SPDX-License-Identifier: GPL-3.0-or-later
// A sight's almanac work: what is refused, how far the worked figures lie
// from the exact place, and the ends of the ephemeris.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "almanac/almanac.h"
#include "almanac/calendar.h"
#include "almanac/delta_t.h"
#include "almanac/ephemeris.h"

#include <swephexp.h>

namespace tohlu::almanac {
namespace {

TEST(WorkAlmanac, RefusedWithTheReason)
{
    const struct {
        const char* what;
        const char* body;
        UtDate date;
        UtTime time;
        Status status;
        const char* says;
    } cases[] = {
        {"unknown body", "Vulcan", {2026, 12, 26}, {14, 23, 5}, Status::UnknownBody, "Vulcan"},
        {"29 February of a common year",
         "Sun",
         {2026, 2, 29},
         {12, 0, 0},
         Status::BadDate,
         "2026-02-29"},
        {"month 13", "Sun", {2026, 13, 1}, {12, 0, 0}, Status::BadDate, "2026-13-01"},
        {"31 April", "Moon", {2026, 4, 31}, {12, 0, 0}, Status::BadDate, "2026-04-31"},
        {"24:00:00", "Sun", {2026, 12, 26}, {24, 0, 0}, Status::BadTime, "24:00:00"},
        {"minute 60", "Sun", {2026, 12, 26}, {23, 60, 0}, Status::BadTime, "23:60:00"},
        {"a leap second", "Sun", {2016, 12, 31}, {23, 59, 60}, Status::BadTime, "23:59:60"},
        {"negative hour", "Sun", {2026, 12, 26}, {-1, 0, 0}, Status::BadTime, "0 to 23"},
        {"before the files",
         "Sun",
         {1799, 12, 31},
         {12, 0, 0},
         Status::OutsideEphemeris,
         "1799-12-31"},
        {"after the files",
         "Vega",
         {2450, 1, 1},
         {0, 0, 0},
         Status::OutsideEphemeris,
         "2450-01-01"},
    };
    for (const auto& c : cases) {
        const SightAlmanac sight = WorkAlmanac(c.body, c.date, c.time);
        EXPECT_EQ(sight.status, c.status) << c.what;
        EXPECT_NE(sight.message.find(c.says), std::string::npos) << c.what << ": " << sight.message;
    }
}

// d's correction signed as the almanac signs it, + when the Dec grows in its
// own name: north and south, growing and falling, across the equator, for
// the Sun, the Moon and a planet. The worked Dec is the page's with the
// correction applied in its name.
TEST(WorkAlmanac, DCorrectionSignedInTheDecsName)
{
    const struct {
        const char* body;
        UtDate date;
        UtTime time;
        Tenths page_dec, d_correction, dec;
    } cases[] = {
        // S 14°03.9' going south, d 0.6: +0.2', S 14°04.1'.
        {"Venus", {2026, 12, 26}, {14, 23, 5}, -(14 * 600 + 39), 2, -(14 * 600 + 41)},
        // The Sun at the March equinox, going north: S 0°01.7' - 0.2'; and
        // S 0°00.8' - 0.8' at the equator.
        {"Sun", {2026, 3, 20}, {13, 10, 0}, -17, -2, -15},
        {"Sun", {2026, 3, 20}, {14, 50, 0}, -8, -8, 0},
        // N and going north in June; N and going south in August.
        {"Sun", {2026, 6, 1}, {10, 30, 0}, 22 * 600 + 50, 2, 22 * 600 + 52},
        {"Sun", {2026, 8, 20}, {10, 30, 0}, 12 * 600 + 221, -4, 12 * 600 + 217},
        // The Moon N 18°33.6' going south, d 13.3: -10.1'.
        {"Moon", {2026, 12, 26}, {14, 45, 0}, 18 * 600 + 336, -101, 18 * 600 + 235},
    };
    for (const auto& c : cases) {
        const SightAlmanac a = WorkAlmanac(c.body, c.date, c.time);
        ASSERT_EQ(a.status, Status::Ok) << a.message;
        const int name = a.page.dec < 0 ? -1 : 1;
        // The sign: + when the Dec's change over the hour is of its name.
        EXPECT_EQ(a.d_correction, name * a.page.d_sign * Correction(a.page.d, c.time.minute))
            << c.body << " " << c.time.hour << ":" << c.time.minute;
        EXPECT_EQ(a.dec, a.page.dec + name * a.d_correction) << c.body;
        EXPECT_EQ(a.page.dec, c.page_dec) << c.body;
        EXPECT_EQ(a.d_correction, c.d_correction) << c.body;
        EXPECT_EQ(a.dec, c.dec) << c.body;
    }
    // Every body of the Sun, the Moon and the planets over a year: a
    // correction of a Dec growing in its name is never negative, one of a
    // falling Dec never positive.
    for (const char* body : {"Sun", "Moon", "Venus", "Mars", "Jupiter", "Saturn"}) {
        for (int day = 1; day <= 365; day += 3) {
            const UtDate date = DateOf(JulianDate({2027, 1, 1}) + day);
            const SightAlmanac a = WorkAlmanac(body, date, {day % 24, 59, 0});
            ASSERT_EQ(a.status, Status::Ok) << a.message;
            const bool growing = (a.page.dec < 0 ? -1 : 1) * a.page.d_sign > 0;
            EXPECT_TRUE(growing ? a.d_correction >= 0 : a.d_correction <= 0) << body << day;
            EXPECT_EQ(std::abs(a.d_correction), Correction(a.page.d, 59)) << body << day;
        }
    }
}

TEST(WorkAlmanac, EveryBodyToTheEndsOfTheFiles)
{
    const EphemerisRange range = FilesRange();
    ASSERT_EQ(range.status, Status::Ok) << range.message;
    // Debian's swe-basic-data: 1800 to 2400, a day or two inside.
    EXPECT_EQ(range.first.year, 1800);
    EXPECT_EQ(range.last.year, 2400);
    for (const char* body : {"Sun", "Moon"}) {
        EXPECT_EQ(WorkAlmanac(body, DateOf(JulianDate(range.first) - 1), {23, 59, 59}).status,
                  Status::OutsideEphemeris);
    }
    const double before = JulianDate(range.first) - 1, after = JulianDate(range.last) + 1;
    for (const Body& body : Bodies()) {
        for (const auto& [date, time] :
             {std::pair{range.first, UtTime{0, 0, 0}}, std::pair{range.last, UtTime{23, 59, 59}}}) {
            const SightAlmanac sight = WorkAlmanac(body, date, time);
            EXPECT_EQ(sight.status, Status::Ok) << body.name << ": " << sight.message;
        }
        EXPECT_EQ(WorkAlmanac(body, DateOf(before), {23, 59, 59}).status, Status::OutsideEphemeris)
            << body.name;
        EXPECT_EQ(WorkAlmanac(body, DateOf(after), {0, 0, 1}).status, Status::OutsideEphemeris)
            << body.name;
    }
}

// Instants spread over 1990-2040 (or the years from another date), to the
// second, the same every run.
std::vector<std::pair<UtDate, UtTime>> SampleInstants(int count, unsigned seed,
                                                      UtDate from = {1990, 1, 1}, long years = 51)
{
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<long> second(0, years * 365 * 86400);
    std::vector<std::pair<UtDate, UtTime>> instants;
    for (int i = 0; i < count; ++i) {
        const long s = second(random);
        const UtDate date = DateOf(JulianDate(from) + s / 86400);
        const int in_day = static_cast<int>(s % 86400);
        instants.push_back({date, {in_day / 3600, in_day / 60 % 60, in_day % 60}});
    }
    return instants;
}

// The worked GHA and Dec beside the exact place: the almanac's own error of
// rounding and interpolation. Each bound is the sum of its parts: the page's
// rounding (0.05'), the increment's (0.05'), the corrections' (0.05' each,
// and v and d themselves rounded to 0.05'), and what the rule leaves over
// the hour: for the Sun half its v (up to 0.16'), for Aries the rate's
// 0.004', for a star its SHA (0.05') of the page's middle day (up to 0.036'
// away; Polaris's, near the pole, up to 0.92'), for the Moon and the
// planets the change of v and d within the hour or, for a planet, over the
// three days of the page.
TEST(WorkAlmanac, WithinTheAlmanacsOwnInterpolation)
{
    const struct {
        const char* body;
        double gha_bound, dec_bound;
    } bodies[] = {
        {"Sun", 0.27, 0.15},    {"Aries", 0.11, 0.0},   {"Sirius", 0.2, 0.07},
        {"Polaris", 1.1, 0.07}, {"Moon", 0.3, 0.25},    {"Venus", 0.35, 0.25},
        {"Mars", 0.3, 0.2},     {"Jupiter", 0.3, 0.15}, {"Saturn", 0.3, 0.15},
    };
    const auto instants = SampleInstants(1500, 7);
    for (const auto& b : bodies) {
        double worst_gha = 0, worst_dec = 0;
        for (const auto& [date, time] : instants) {
            const SightAlmanac sight = WorkAlmanac(b.body, date, time);
            ASSERT_EQ(sight.status, Status::Ok) << sight.message;
            ASSERT_GE(sight.gha, 0);
            ASSERT_LT(sight.gha, 216000);
            worst_gha = std::max(worst_gha, std::abs(sight.gha_difference_arcmin));
            worst_dec = std::max(worst_dec, std::abs(sight.dec_difference_arcmin));
        }
        std::printf("%-8s worked less exact: GHA worst %.3f', Dec worst %.3f'\n", b.body, worst_gha,
                    worst_dec);
        EXPECT_LE(worst_gha, b.gha_bound) << b.body;
        EXPECT_LE(worst_dec, b.dec_bound + 1e-9) << b.body;
    }
}

// Threads work their places at once, each in a state of the library of its
// own: the figures are the ones worked in turn, to the bit, whatever order
// each thread asks in, the places of whole hours dropped before (so that
// the threads work them, not read them kept). Every other instant is before
// 1972, where Delta T is the library's, taken with the tidal acceleration of
// the Moon's file: a thread's first place comes before it opens the file.
TEST(WorkAlmanac, TheSameFromManyThreads)
{
    auto instants = SampleInstants(200, 11);
    const auto early = SampleInstants(200, 12, {1800, 2, 1}, 170);
    for (std::size_t i = 0; i < instants.size(); i += 2) instants[i] = early[i];
    const char* names[] = {"Moon", "Venus", "Canopus", "Sun", "Mars", "Polaris"};
    std::vector<std::pair<const char*, std::pair<UtDate, UtTime>>> sights;
    for (const auto& instant : instants)
        for (const char* name : names) sights.emplace_back(name, instant);
    std::vector<SightAlmanac> alone;
    for (const auto& [name, instant] : sights)
        alone.push_back(WorkAlmanac(name, instant.first, instant.second));

    SetEphemerisPath("");  // the same files, the kept places dropped
    constexpr std::size_t kThreads = 4;
    std::vector<std::vector<SightAlmanac>> together(kThreads,
                                                    std::vector<SightAlmanac>(sights.size()));
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each from its own place in the list, the odd ones backwards.
            for (std::size_t k = 0; k < sights.size(); ++k) {
                const std::size_t from = (k + t * sights.size() / kThreads) % sights.size();
                const std::size_t i = t % 2 ? sights.size() - 1 - from : from;
                const auto& [name, instant] = sights[i];
                together[t][i] = WorkAlmanac(name, instant.first, instant.second);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const auto& run : together) {
        for (std::size_t i = 0; i < run.size(); ++i) {
            const SightAlmanac &a = run[i], &b = alone[i];
            EXPECT_EQ(a.status, b.status) << i;
            EXPECT_EQ(a.gha, b.gha) << i;
            EXPECT_EQ(a.dec, b.dec) << i;
            EXPECT_EQ(a.page.v, b.page.v) << i;
            EXPECT_EQ(a.page.d, b.page.d) << i;
            EXPECT_EQ(a.page.sd, b.page.sd) << i;
            EXPECT_EQ(a.page.hp, b.page.hp) << i;
            EXPECT_EQ(a.page.sha, b.page.sha) << i;
            // Bit for bit, not within a rounding.
            for (const auto field :
                 {&SightAlmanac::exact_gha_deg, &SightAlmanac::exact_dec_deg,
                  &SightAlmanac::exact_sd_arcmin, &SightAlmanac::exact_hp_arcmin}) {
                EXPECT_EQ(std::memcmp(&(a.*field), &(b.*field), sizeof(double)), 0) << i;
            }
        }
    }
}

// Venus from 1985 is given for its centre of light: moved from the centre
// of its disc toward the Sun by 4 SD (1 - cos i) / 3 pi. At the inferior
// conjunction of 2020 June 3 (a thin crescent, SD 0.48') that is some 0.4';
// before 1985 the pages give the centre of the disc.
TEST(WorkAlmanac, VenusForItsCentreOfLight)
{
    const Body& venus = *FindBody("Venus").body;
    const Body& sun = *FindBody("Sun").body;
    const struct {
        UtDate date;
        bool centre_of_light;
    } cases[] = {{{2020, 6, 1}, true}, {{2020, 6, 10}, true}, {{1984, 11, 5}, false}};
    FilesRange();  // opens the files for the direct calls below
    for (const auto& c : cases) {
        const double jd = JulianDate(c.date);
        const Place light = ApparentPlace(venus, jd);
        const Place to_sun = ApparentPlace(sun, jd);
        ASSERT_EQ(light.status, Status::Ok) << light.message;

        // The disc's centre and phase straight from Swiss Ephemeris.
        const double tt = jd + TtMinusUt(jd) / 86400.0;
        double disc[6], pheno[20], nut[6];
        char error[AS_MAXCH];
        ASSERT_GE(swe_calc(tt, SE_VENUS, SEFLG_SWIEPH | SEFLG_EQUATORIAL, disc, error), 0);
        ASSERT_GE(swe_pheno(tt, SE_VENUS, SEFLG_SWIEPH, pheno, error), 0);
        ASSERT_GE(swe_calc(tt, SE_ECL_NUT, 0, nut, error), 0);
        const double gast = swe_sidtime0(jd, nut[0], nut[2]) * 15.0;
        const double rad = M_PI / 180;
        auto separation = [&](double gha1, double dec1, double gha2, double dec2) {
            return std::acos(std::sin(dec1 * rad) * std::sin(dec2 * rad) +
                             std::cos(dec1 * rad) * std::cos(dec2 * rad) *
                                 std::cos((gha1 - gha2) * rad)) /
                   rad * 60.0;
        };
        const double disc_gha = gast - disc[0];
        const double moved = separation(light.gha_deg, light.dec_deg, disc_gha, disc[1]);
        if (!c.centre_of_light) {
            EXPECT_LT(moved, 1e-6);
            continue;
        }
        const double offset = 4 * light.sd_arcmin * (1 - std::cos(pheno[0] * rad)) / (3 * M_PI);
        std::printf("Venus %04d-%02d-%02d: phase angle %.1f°, SD %.3f', moved %.3f'\n", c.date.year,
                    c.date.month, c.date.day, pheno[0], light.sd_arcmin, moved);
        EXPECT_NEAR(moved, offset, 0.001);
        // Toward the Sun: nearer it by the whole offset.
        const double before = separation(disc_gha, disc[1], to_sun.gha_deg, to_sun.dec_deg);
        const double after =
            separation(light.gha_deg, light.dec_deg, to_sun.gha_deg, to_sun.dec_deg);
        EXPECT_NEAR(before - after, offset, 0.001);
    }
}

// The phase angle of Venus's and Mars's centre of light is swe_pheno's to
// the bit: the places are those CentreOfLight gives from swe_pheno's.
TEST(WorkAlmanac, PhaseAngleIsSwissEphemerisOwn)
{
    FilesRange();  // opens the files for the direct calls below
    int compared = 0;
    for (const auto& [date, time] : SampleInstants(150, 17)) {
        const double jd = JulianDate(date) + (3600.0 * time.hour + 60.0 * time.minute) / 86400.0;
        if (jd < JulianDate({1985, 1, 1})) continue;
        for (const char* name : {"Venus", "Mars"}) {
            const Body& body = *FindBody(name).body;
            const Place light = ApparentPlace(body, jd);
            ASSERT_EQ(light.status, Status::Ok) << light.message;
            const double tt = jd + TtMinusUt(jd) / 86400.0;
            double disc[6], sun[6], pheno[20];
            char error[AS_MAXCH];
            ASSERT_GE(
                swe_calc(tt, body.ephemeris_number, SEFLG_SWIEPH | SEFLG_EQUATORIAL, disc, error),
                0);
            ASSERT_GE(swe_calc(tt, SE_SUN, SEFLG_SWIEPH | SEFLG_EQUATORIAL, sun, error), 0);
            ASSERT_GE(swe_pheno(tt, body.ephemeris_number, SEFLG_SWIEPH, pheno, error), 0);
            const EquatorialPoint expected =
                CentreOfLight({disc[0], disc[1]}, {sun[0], sun[1]}, pheno[0], light.sd_arcmin);
            EXPECT_EQ(light.dec_deg, expected.dec_deg) << name << " " << jd;
            ++compared;
        }
    }
    EXPECT_GT(compared, 100);
}

// The exact column is the apparent place at the instant itself, for every
// body, to the ends of the files and about the day Venus and Mars take on
// their centre of light.
TEST(WorkAlmanac, ExactPlaceAtTheInstant)
{
    std::vector<std::pair<UtDate, UtTime>> instants = SampleInstants(100, 13);
    const EphemerisRange range = FilesRange();
    instants.push_back({range.first, {0, 18, 0}});
    instants.push_back({range.last, {23, 54, 0}});
    instants.push_back({{1984, 12, 31}, {23, 30, 0}});
    instants.push_back({{1985, 1, 1}, {0, 30, 0}});
    for (const Body& body : Bodies()) {
        if (body.kind == BodyKind::Aries) continue;
        for (const auto& [date, time] : instants) {
            const SightAlmanac sight = WorkAlmanac(body, date, time);
            ASSERT_EQ(sight.status, Status::Ok) << sight.message;
            const Place direct = ApparentPlace(
                body, JulianDate(date) +
                          (3600.0 * time.hour + 60.0 * time.minute + time.second) / 86400.0);
            EXPECT_EQ(sight.exact_gha_deg, direct.gha_deg) << body.name;
            EXPECT_EQ(sight.exact_dec_deg, direct.dec_deg) << body.name;
            EXPECT_EQ(sight.exact_sd_arcmin, direct.sd_arcmin) << body.name;
            EXPECT_EQ(sight.exact_hp_arcmin, direct.hp_arcmin) << body.name;
        }
    }
}

TEST(WorkAlmanac, TheFilesFolderHoldsInEveryThread)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(testing::TempDir()) / "ephemeris-without-stars";
    fs::create_directories(folder);
    for (const char* file : {"sepl_18.se1", "semo_18.se1"}) {
        fs::copy_file(fs::path("/usr/share/libswe/ephe") / file, folder / file,
                      fs::copy_options::overwrite_existing);
    }
    const auto sight = [](const char* body) {
        return [body] { return WorkAlmanac(body, {2020, 1, 1}, {10, 30, 0}); };
    };
    ASSERT_EQ(sight("Vega")().status, Status::Ok);

    SetEphemerisPath(folder.string());
    EXPECT_EQ(sight("Sun")().status, Status::Ok);
    EXPECT_EQ(std::async(std::launch::async, sight("Sun")).get().status, Status::Ok);
    for (const SightAlmanac& star :
         {sight("Vega")(), std::async(std::launch::async, sight("Vega")).get()}) {
        EXPECT_EQ(star.status, Status::EphemerisError);
        EXPECT_NE(star.message.find("sefstars.txt"), std::string::npos) << star.message;
    }

    SetEphemerisPath(testing::TempDir() + "no-ephemeris-here");
    const SightAlmanac none = std::async(std::launch::async, sight("Sun")).get();
    EXPECT_EQ(none.status, Status::EphemerisError);
    EXPECT_NE(none.message.find("sepl_18.se1"), std::string::npos) << none.message;

    SetEphemerisPath("");
    EXPECT_EQ(std::async(std::launch::async, sight("Vega")).get().status, Status::Ok);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace tohlu::almanac

namespace tohlu::almanac {
namespace {

// A damaged or unknown data file is refused with a message that names it,
// whatever its length: missing, truncated, bytes changed in a file of the
// right length (the planets', the Moon's, the stars' catalogue). The
// message is one line of our own, never Swiss Ephemeris' fallback.
TEST(WorkAlmanac, DamagedFilesRefusedByName)
{
    namespace fs = std::filesystem;
    const fs::path original = "/usr/share/libswe/ephe";
    enum Spoil { Missing, Truncated, OneByte };
    const struct {
        const char* what;
        const char* file;  // the file spoiled
        Spoil how;
        const char* body;
        const char* says;
    } cases[] = {
        {"no Moon's file", "semo_18.se1", Missing, "Sun",
         "semo_18.se1 (the Moon's file) is not in"},
        {"no planets' file", "sepl_18.se1", Missing, "Moon",
         "sepl_18.se1 (the planets' file) is not"},
        {"a truncated Moon's file", "semo_18.se1", Truncated, "Moon",
         "semo_18.se1 (the Moon's file) is damaged"},
        {"a truncated planets' file", "sepl_18.se1", Truncated, "Sun",
         "sepl_18.se1 (the planets' file) is damaged"},
        {"a byte changed in the Moon's", "semo_18.se1", OneByte, "Moon",
         "semo_18.se1 (the Moon's file) is damaged"},
        {"a byte changed in the planets'", "sepl_18.se1", OneByte, "Mars",
         "sepl_18.se1 (the planets' file) is damaged"},
        {"a digit changed in the catalogue", "sefstars.txt", OneByte, "Sirius",
         "sefstars.txt (the stars' catalogue) is damaged"},
    };
    unsetenv("SE_EPHE_PATH");  // it would be taken before the folder
    for (const auto& c : cases) {
        const fs::path folder = fs::path(testing::TempDir()) / "damaged-ephemeris";
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const char* file : {"sepl_18.se1", "semo_18.se1", "sefstars.txt"}) {
            if (c.how == Missing && std::string(file) == c.file) continue;
            fs::copy_file(original / file, folder / file);
        }
        if (c.how != Missing) {
            std::ifstream in(folder / c.file, std::ios::binary);
            std::string bytes{std::istreambuf_iterator<char>(in), {}};
            in.close();
            if (c.how == Truncated) bytes.resize(bytes.size() / 2);
            // In the middle of the data: a digit, or one bit of a coefficient.
            if (c.how == OneByte) bytes[bytes.size() / 2 + 1] ^= 0x01;
            std::ofstream(folder / c.file, std::ios::binary | std::ios::trunc) << bytes;
        }
        SetEphemerisPath(folder.string());
        const SightAlmanac sight = WorkAlmanac(c.body, {2026, 12, 26}, {14, 23, 5});
        EXPECT_EQ(sight.status, Status::EphemerisError) << c.what;
        EXPECT_NE(sight.message.find(c.says), std::string::npos) << c.what << ": " << sight.message;
        EXPECT_EQ(sight.message.find('\n'), std::string::npos) << c.what;
        EXPECT_EQ(sight.message.find("Moshier"), std::string::npos) << c.what;
        EXPECT_EQ(sight.message.find("-4713"), std::string::npos) << c.what;
        fs::remove_all(folder);
    }
    // The files themselves, copied whole, are taken.
    const fs::path folder = fs::path(testing::TempDir()) / "whole-ephemeris";
    fs::create_directories(folder);
    for (const char* file : {"sepl_18.se1", "semo_18.se1", "sefstars.txt"})
        fs::copy_file(original / file, folder / file, fs::copy_options::overwrite_existing);
    SetEphemerisPath(folder.string());
    for (const char* body : {"Moon", "Mars", "Sirius"})
        EXPECT_EQ(WorkAlmanac(body, {2026, 12, 26}, {14, 23, 5}).status, Status::Ok) << body;
    SetEphemerisPath("");
    fs::remove_all(folder);
}

// Swiss Ephemeris keeps a folder of at most 242 bytes and drops a longer
// one for its default without a word: a folder one byte longer than that
// is refused by its own name, where one of 242 bytes is used.
TEST(WorkAlmanac, AFolderTooLongForTheLibraryIsRefusedByName)
{
    namespace fs = std::filesystem;
    const fs::path original = "/usr/share/libswe/ephe";
    unsetenv("SE_EPHE_PATH");
    const std::string base = (fs::path(testing::TempDir()) / "long-ephemeris").string();
    ASSERT_LT(base.size() + 2, 242u);
    for (const std::size_t length : {242u, 243u}) {
        const fs::path folder = base + "/" + std::string(length - base.size() - 1, 'e');
        ASSERT_EQ(folder.string().size(), length);
        fs::create_directories(folder);
        for (const char* file : {"sepl_18.se1", "semo_18.se1", "sefstars.txt"})
            fs::copy_file(original / file, folder / file, fs::copy_options::overwrite_existing);
        SetEphemerisPath(folder.string());
        for (const char* body : {"Moon", "Sirius"}) {
            const SightAlmanac sight = WorkAlmanac(body, {2026, 12, 26}, {14, 23, 5});
            if (length == 242) {
                EXPECT_EQ(sight.status, Status::Ok) << body << ": " << sight.message;
            } else {
                EXPECT_EQ(sight.status, Status::EphemerisError) << body;
                EXPECT_NE(sight.message.find("(" + folder.string() + ") is 243 bytes long"),
                          std::string::npos)
                    << sight.message;
            }
        }
        fs::remove_all(base);
    }
    // Named by the environment, which the library takes first.
    const std::string named(250, 'x');
    setenv("SE_EPHE_PATH", named.c_str(), 1);
    SetEphemerisPath("");
    const SightAlmanac sight = WorkAlmanac("Sun", {2026, 12, 26}, {14, 23, 5});
    EXPECT_NE(sight.message.find("SE_EPHE_PATH names (" + named + ") is 250 bytes long"),
              std::string::npos)
        << sight.message;
    unsetenv("SE_EPHE_PATH");
    SetEphemerisPath("");
}

// Files checked by their loader (the page's worker checks each part it
// fetches) are looked for and measured, not read whole: a missing or
// truncated file is still refused by name, a byte changed is the loader's
// to find; unset again, the same file is refused.
TEST(WorkAlmanac, FilesCheckedByTheirLoaderAreMeasuredNotRead)
{
    namespace fs = std::filesystem;
    const fs::path original = "/usr/share/libswe/ephe";
    const fs::path folder = fs::path(testing::TempDir()) / "loader-ephemeris";
    unsetenv("SE_EPHE_PATH");
    const auto spoil = [&](std::size_t keep, bool flip) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const char* file : {"sepl_18.se1", "semo_18.se1", "sefstars.txt"})
            fs::copy_file(original / file, folder / file);
        std::ifstream in(folder / "semo_18.se1", std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), {}};
        in.close();
        bytes.resize(std::min(keep, bytes.size()));
        if (flip) bytes[bytes.size() / 2 + 1] ^= 0x01;
        std::ofstream(folder / "semo_18.se1", std::ios::binary | std::ios::trunc) << bytes;
    };
    const auto sun = [&](bool checked) {
        SetFilesCheckedByLoader(checked);
        SetEphemerisPath(folder.string());  // the files looked at again
        return WorkAlmanac("Sun", {2026, 12, 26}, {14, 23, 5});
    };
    spoil(100000, false);
    SightAlmanac truncated = sun(true);
    EXPECT_EQ(truncated.status, Status::EphemerisError);
    EXPECT_NE(truncated.message.find("semo_18.se1 (the Moon's file) is damaged"), std::string::npos)
        << truncated.message;
    EXPECT_NE(truncated.message.find("its length"), std::string::npos) << truncated.message;

    spoil(SIZE_MAX, true);
    EXPECT_EQ(sun(true).status, Status::Ok);
    const SightAlmanac read_whole = sun(false);
    EXPECT_EQ(read_whole.status, Status::EphemerisError);
    EXPECT_NE(read_whole.message.find("its checksum"), std::string::npos) << read_whole.message;

    fs::remove(folder / "semo_18.se1");
    const SightAlmanac missing = sun(true);
    EXPECT_NE(missing.message.find("semo_18.se1 (the Moon's file) is not in"), std::string::npos)
        << missing.message;
    SetFilesCheckedByLoader(false);
    SetEphemerisPath("");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace tohlu::almanac
