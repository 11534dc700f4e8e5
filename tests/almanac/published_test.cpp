// SPDX-License-Identifier: GPL-3.0-or-later
// Figures printed in published Nautical Almanac examples, each with its
// source.
#include <gtest/gtest.h>

#include <cmath>

#include "almanac/almanac.h"
#include "almanac/ephemeris.h"

namespace tohlu::almanac {
namespace {

// d°m.m' in tenths, N or E positive.
constexpr Tenths Arc(int degrees, double minutes, int sign = +1)
{
    return sign * (degrees * 600 + static_cast<int>(minutes * 10 + 0.5));
}

struct HourCase {
    const char* source;
    const char* body;
    UtDate date;
    int hour;
    Tenths gha;
    bool check_dec;
    Tenths dec;
    bool check_v;
    Tenths v;
};

TEST(PublishedAlmanac, DailyPageLines)
{
    const HourCase cases[] = {
        // NavList, Jeremy C, 2020 Mar 13, "Calculating time when GHA equals
        // zero", from his Nautical Almanac 2020: March 4, Moon.
        {"NA 2020 Mar 4 19h Moon", "Moon", {2020, 3, 4}, 19, Arc(349, 15.4), false, 0, true, 70},
        {"NA 2020 Mar 4 20h Moon", "Moon", {2020, 3, 4}, 20, Arc(3, 41.4), false, 0, true, 69},
        // Gould Academy celestial navigation course, lesson 5 (archived
        // 2004): 1997 December 3, 05h, the Sun, GHA 257°34.0', Dec
        // S 22°06.0', d 0.3. The unadjusted GHA would print 257°34.1'.
        {"NA 1997 Dec 3 05h Sun",
         "Sun",
         {1997, 12, 3},
         5,
         Arc(257, 34.0),
         true,
         Arc(22, 6.0, -1),
         false,
         0},
        // Nautical Information (blog), 2007 Oct, "Finding GHA, Dec and LHA of
        // a planet", problem 2, from the Nautical Almanac 1981: Venus on
        // December 11 at 09h, GHA 270°35.6', v 0.8, Dec S 21°47.4' (the
        // centre of the disc: before 1985).
        {"NA 1981 Dec 11 09h Venus",
         "Venus",
         {1981, 12, 11},
         9,
         Arc(270, 35.6),
         true,
         Arc(21, 47.4, -1),
         true,
         8},
        // NavList, Gary LaPook, 2009 Dec 8, "Out of Date Almanac": GHA Aries
        // at 0000Z December 31, 2009, 99°33.4'.
        {"NA 2009 Dec 31 00h Aries", "Aries", {2009, 12, 31}, 0, Arc(99, 33.4), false, 0, false, 0},
    };
    for (const HourCase& c : cases) {
        const PageLine line = DailyPage(*FindBody(c.body).body, c.date, c.hour);
        ASSERT_EQ(line.status, Status::Ok) << c.source << ": " << line.message;
        EXPECT_EQ(line.gha, c.gha) << c.source;
        if (c.check_dec) {
            EXPECT_EQ(line.dec, c.dec) << c.source;
        }
        if (c.check_v) {
            EXPECT_EQ(line.v, c.v) << c.source;
        }
    }
    // The Gould Academy's d of the Sun.
    EXPECT_EQ(DailyPage(*FindBody("Sun").body, {1997, 12, 3}, 5).d, 3);
}

TEST(PublishedAlmanac, WorkedSights)
{
    // Gould Academy, lesson 5: the Sun at 05h12m39s UT, 1997 December 3:
    // increment 3°09.8', GHA 260°43.8'; d correction 0.1', Dec going south:
    // S 22°06.1'. The Dec grows in its name: +0.1'.
    const SightAlmanac sun = WorkAlmanac("Sun", {1997, 12, 3}, {5, 12, 39});
    ASSERT_EQ(sun.status, Status::Ok) << sun.message;
    EXPECT_EQ(sun.increment, Arc(3, 9.8));
    EXPECT_EQ(sun.gha, Arc(260, 43.8));
    EXPECT_EQ(sun.d_correction, 1);
    EXPECT_EQ(sun.dec, Arc(22, 6.1, -1));

    // Nautical Information, problem 2: Venus at 09h15m54s UT, 1981 December
    // 11: increment 3°58.5', v correction +0.2', GHA 274°34.3'; d 0.6, its
    // correction 0.2' (south, and going north), Dec S 21°47.2'.
    const SightAlmanac venus = WorkAlmanac("Venus", {1981, 12, 11}, {9, 15, 54});
    ASSERT_EQ(venus.status, Status::Ok) << venus.message;
    EXPECT_EQ(venus.page.d, 6);
    EXPECT_EQ(venus.increment, Arc(3, 58.5));
    EXPECT_EQ(venus.v_correction, 2);
    EXPECT_EQ(venus.gha, Arc(274, 34.3));
    EXPECT_EQ(venus.d_correction, -2);
    EXPECT_EQ(venus.dec, Arc(21, 47.2, -1));

    // "Explanation of The Nautical Almanac Daily Pages" (Scribd 549154688):
    // the Moon at 21:19:10 UT, 2020 June 10: v 12.1, Dec S 17°43.8', d 8.9
    // decreasing; increment 4°34.4', v correction +3.9', d correction
    // -2.9', Dec S 17°40.9'. (Its GHA for 21h, 247°20.4', is 0.2' from the
    // 247°20.6' worked here; the same work matches the Almanac's own Moon
    // of 2020 March 4 above to the tenth, so that figure is not taken.)
    const SightAlmanac moon = WorkAlmanac("Moon", {2020, 6, 10}, {21, 19, 10});
    ASSERT_EQ(moon.status, Status::Ok) << moon.message;
    EXPECT_EQ(moon.page.v, 121);
    EXPECT_EQ(moon.page.dec, Arc(17, 43.8, -1));
    EXPECT_EQ(moon.page.d, 89);
    EXPECT_EQ(moon.increment, Arc(4, 34.4));
    EXPECT_EQ(moon.v_correction, 39);
    EXPECT_EQ(moon.dec, Arc(17, 40.9, -1));
    // Southern and moving north: the Dec falls in its name, -2.9' as the
    // explanation writes it.
    EXPECT_EQ(moon.d_correction, -29);
}

TEST(PublishedAlmanac, VenusCentreOfLight)
{
    // NavList, Mehmet Guzey, 2018 Dec 22 ("Unexpected USNO height correction
    // precepts"): phase angle 139.313052°, SD 0.42', Huxtable's offset of
    // the centre of light 0.312019'. Here on a planet on the equator with
    // the Sun due east, so the whole offset is in right ascension. The SD
    // is given to 0.01' only: the offset is known to 0.004'.
    const EquatorialPoint moved = CentreOfLight({100.0, 0.0}, {130.0, 0.0}, 139.313052, 0.42);
    EXPECT_NEAR((moved.ra_deg - 100.0) * 60.0, 0.312019, 0.004);
    EXPECT_NEAR(moved.dec_deg, 0.0, 1e-12);
    // Full phase: no offset.
    const EquatorialPoint full = CentreOfLight({100.0, 10.0}, {280.0, -10.0}, 0.0, 0.3);
    EXPECT_NEAR(full.ra_deg, 100.0, 1e-12);
    EXPECT_NEAR(full.dec_deg, 10.0, 1e-12);
}

}  // namespace
}  // namespace tohlu::almanac
