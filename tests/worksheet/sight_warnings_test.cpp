// SPDX-License-Identifier: GPL-3.0-or-later
// The warnings of a reduced sight, at each limit and a minute past it.
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "reduction/record.h"
#include "worksheet/method_accuracy.h"
#include "worksheet/sight_warnings.h"

namespace tohlu {
namespace {

// A record as the reduction leaves it: L, Hc and its pair, the intercept.
Record Reduced(double latitude, int hcMinutes, double intercept)
{
    Record r;
    r.L = latitude;
    r.Hc = hcMinutes / 60.0;
    r.HcDeg = static_cast<int16_t>(hcMinutes >= 0 ? hcMinutes / 60 : -((-hcMinutes + 59) / 60));
    r.HcMin = hcMinutes - r.HcDeg * 60;
    r.Intercept = intercept;
    return r;
}

std::vector<WarningKind> Kinds(const Record& r)
{
    std::vector<WarningKind> kinds;
    for (const Warning& w : SightWarnings(r)) kinds.push_back(w.kind);
    return kinds;
}

TEST(SightWarnings, AtEachLimitAndAMinutePast)
{
    using K = WarningKind;
    const struct {
        const char* what;
        Record r;
        std::vector<K> kinds;
    } cases[] = {
        {"inside every limit", Reduced(70, 85 * 60, 60), {}},
        {"south as north", Reduced(-70, 30 * 60, 5), {}},
        {"a minute nearer the pole", Reduced(70 + 1 / 60.0, 30 * 60, 5), {K::NearThePole}},
        {"south pole", Reduced(-89.99, 30 * 60, 5), {K::NearThePole}},
        {"a minute nearer the zenith", Reduced(20, 85 * 60 + 1, 5), {K::NearTheZenith}},
        {"on the horizon", Reduced(20, 0, 5), {}},
        {"a minute below", Reduced(20, -1, 5), {K::BelowTheHorizon}},
        {"61 miles", Reduced(20, 30 * 60, 61), {K::LongIntercept}},
        {"all at once",
         Reduced(89.5, -74 * 60 - 2, 4438),
         {K::NearThePole, K::BelowTheHorizon, K::LongIntercept}},
    };
    for (const auto& c : cases) EXPECT_EQ(Kinds(c.r), c.kinds) << c.what;
}

// Each warning gives the figures of the band the sight is in, and the one
// below the horizon the altitude as the worksheet writes it.
TEST(SightWarnings, SayTheFiguresOfTheirBand)
{
    const auto text = [](const Record& r) { return SightWarnings(r).at(0).text; };
    EXPECT_NE(text(Reduced(75, 30 * 60, 5)).find("within 0.6\u00b0 of direct"), std::string::npos);
    EXPECT_NE(text(Reduced(89.9, 30 * 60, 5)).find("within 21.3\u00b0 of direct"),
              std::string::npos);
    EXPECT_NE(text(Reduced(20, 89 * 60 + 30, 5))
                  .find("within 5.5' and 24.7\u00b0 of direct computation in 99% of sights, "
                        "against 1.1' and 0.3\u00b0 below 85\u00b0); check them"),
              std::string::npos);
    EXPECT_NE(text(Reduced(80, 30 * 60, 5)).find("against 0.3\u00b0 below 70\u00b0); check Zn"),
              std::string::npos);
    EXPECT_EQ(text(Reduced(20, -12, 5)).rfind("Hc -0\u00b012' is below the horizon", 0), 0u);
}

// A band holds its start and not its end; a value past the last band's end
// (or none at all) is given the last, the least accurate.
TEST(AccuracyBands, HoldTheirStartAndGiveTheLastPastTheEnd)
{
    using accuracy::kAltitudeBands, accuracy::kLatitudeBands;
    const struct {
        std::span<const accuracy::Band> bands;
        double value;
        const accuracy::Band* band;
    } cases[] = {
        {kLatitudeBands, 70.5, &kLatitudeBands[0]}, {kLatitudeBands, 79.99, &kLatitudeBands[0]},
        {kLatitudeBands, 80, &kLatitudeBands[1]},   {kLatitudeBands, 89.5, &kLatitudeBands[5]},
        {kLatitudeBands, 90, &kLatitudeBands[5]},   {kLatitudeBands, 91, &kLatitudeBands[5]},
        {kLatitudeBands, NAN, &kLatitudeBands[5]},  {kAltitudeBands, 85.2, &kAltitudeBands[0]},
        {kAltitudeBands, 88, &kAltitudeBands[3]},   {kAltitudeBands, 89.99, &kAltitudeBands[4]},
    };
    for (const auto& c : cases) EXPECT_EQ(&accuracy::BandOf(c.bands, c.value), c.band) << c.value;
}

TEST(SightWarnings, UntrustedFigures)
{
    const auto pole = SightWarnings(Reduced(80, 30 * 60, 5));
    EXPECT_TRUE(ZnUntrusted(pole));
    EXPECT_FALSE(HcUntrusted(pole));
    const auto zenith = SightWarnings(Reduced(20, 87 * 60, 5));
    EXPECT_TRUE(ZnUntrusted(zenith));
    EXPECT_TRUE(HcUntrusted(zenith));
    const auto slip = SightWarnings(Reduced(20, -60, 300));
    EXPECT_FALSE(ZnUntrusted(slip));
    EXPECT_FALSE(HcUntrusted(slip));
}

}  // namespace
}  // namespace tohlu
