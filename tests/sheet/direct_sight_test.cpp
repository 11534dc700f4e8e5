// SPDX-License-Identifier: GPL-3.0-or-later
// The direct spherical trigonometry the accuracy program measures the method
// against, and the sights it draws.
#include <gtest/gtest.h>

#include <cmath>

#include "reduction/entries.h"
#include "tools/sight_sample.h"

namespace {

using tohlu::sample::DirectSight;

TEST(DirectSight, KnownAnswers)
{
    const struct {
        const char* what;
        double latitude, declination, lha, hc, zn;
    } cases[] = {
        {"on the meridian, south of the zenith", 40, 20, 0, 70, 180},
        {"on the meridian, north of the zenith", 20, 40, 0, 70, 0},
        {"on the meridian, southern latitude", -30, 10, 0, 50, 0},
        {"equator and equinox, west", 0, 0, 60, 30, 270},
        {"equator and equinox, east", 0, 0, 300, 30, 90},
        {"on the horizon, due west", 45, 0, 90, 0, 270},
        // sin Hc = 1/4 + 3/4 * 1/2; the southern sight is its mirror image.
        {"latitude and declination 30 north", 30, 30, 60, 38.682187453, 286.102113752},
        {"latitude and declination 30 south", -30, -30, 60, 38.682187453, 253.897886248},
    };
    for (const auto& c : cases) {
        const auto d = DirectSight(c.latitude, c.declination, c.lha);
        EXPECT_NEAR(d.hc, c.hc, 1e-8) << c.what;
        EXPECT_NEAR(std::fmod(d.zn, 360), c.zn, 1e-8) << c.what;
        EXPECT_GE(d.zn, 0) << c.what;
        EXPECT_LT(d.zn, 360) << c.what;
    }
}

// The method's worked example (Hc 18 degrees 30', Zn 089.1) is within its
// rounding of the direct figures.
TEST(DirectSight, WorkedExampleIsCloseToTheMethod)
{
    const auto d = DirectSight(8.25, 3 + 29.8 / 60, 350 + 41.7 / 60 - 62.5);
    EXPECT_NEAR(d.hc * 60, 18 * 60 + 30, 1);
    EXPECT_NEAR(d.zn, 89.1, 0.1);
}

TEST(SightSampler, DrawsSightsAsPromised)
{
    tohlu::sample::SightSampler sampler(7);
    for (int i = 0; i < 2000; ++i) {
        const tohlu::sample::Sight s = sampler.Next();
        double lha = std::fmod(s.gha - s.longitude, 360.0);
        if (lha < 0) lha += 360;
        const auto d = DirectSight(s.latitude, s.declination, lha);
        ASSERT_GE(d.hc, 5);
        ASSERT_LE(d.hc, 85);
        ASSERT_LE(std::fabs(s.ho - d.hc) * 60, 20.05);
        ASSERT_LE(std::fabs(s.latitude), 70);
        const tohlu::Entries& e = s.entries;
        ASSERT_LE(e.txtGHADeg.size(), 3u);
        ASSERT_LE(e.txtGHAMin.size(), 4u);
        ASSERT_LE(e.txtDecMin.size(), 4u);
        ASSERT_LE(e.txtHoMin.size(), 5u);
        ASSERT_LE(e.txtLoDeg.size(), 3u);
        // The texts stand for the exact values.
        ASSERT_DOUBLE_EQ(std::stod(e.txtGHADeg) + std::stod(e.txtGHAMin) / 60, s.gha);
        ASSERT_DOUBLE_EQ(std::stod(e.txtHoDeg) + std::stod(e.txtHoMin) / 60, s.ho);
    }
    // The same seed gives the same sights.
    tohlu::sample::SightSampler a(42), b(42);
    for (int i = 0; i < 10; ++i) ASSERT_EQ(a.Next().entries.txtGHAMin, b.Next().entries.txtGHAMin);
}

}  // namespace
