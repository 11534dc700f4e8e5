// SPDX-License-Identifier: GPL-3.0-or-later
// The whole sight: the form's texts read or refused, the almanac's and the
// altitude corrections' figures carried into the window's entries, and the
// worked figures agreeing with the lines of their own sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "sight/whole_sight.h"

namespace tohlu::sight {
namespace {

FormTexts Sun()
{
    FormTexts t;
    t.body = "Sun";
    t.date = "2026-12-26";
    t.ut = "14:23:05";
    t.hs = "27 15.9";
    t.ie = "2.0";
    t.he = "3";
    return t;
}

TEST(WholeSight, RefusesWhatCannotBeRead)
{
    const struct {
        std::string FormTexts::*text;
        const char* value;
        const char* refusal;  // the start of it
    } cases[] = {
        {&FormTexts::body, "Pluto", "Body: \"Pluto\" is not a body of the Nautical Almanac"},
        {&FormTexts::body, "aries", "Body \"aries\": Aries is a point of the sky"},
        {&FormTexts::body, "", "Body is not given"},
        {&FormTexts::date, "26/12/2026", "Date \"26/12/2026\": write it as 2026-12-26"},
        {&FormTexts::date, "2026-02-30", "2026-02-30 is not a date of the calendar"},
        {&FormTexts::date, "1200-01-01", "1200-01-01 is outside the ephemeris files"},
        {&FormTexts::ut, "24:00:00", "UT \"24:00:00\": write it as 14:23:05 or 14:23"},
        {&FormTexts::ut, "9:05", "UT \"9:05\": write it as 14:23:05 or 14:23"},
        {&FormTexts::ut, "14:23:05.5", "UT \"14:23:05.5\": write it as"},
        {&FormTexts::ut, "14:60", "UT \"14:60\": write it as"},
        {&FormTexts::ut, "14:23:", "UT \"14:23:\": write it as"},
        {&FormTexts::hs, "90 0.1", "Hs \"90 0.1\": write it as"},
        {&FormTexts::hs, "-1 0", "Hs \"-1 0\": write it as"},
        {&FormTexts::he, "-2", "HE \"-2\": a height of eye cannot be below zero"},
        {&FormTexts::he, "-0.1 ft", "HE \"-0.1 ft\": a height of eye cannot be below zero"},
        {&FormTexts::he, "3 yd", "HE \"3 yd\": the height of eye in metres"},
        {&FormTexts::ie, "60", "IE \"60\": the index error in minutes"},
        {&FormTexts::limb, "lower", "Limb \"lower\": L (lower) or U (upper)"},
        {&FormTexts::pressure, "0", "Pressure \"0\": the pressure in hPa"},
    };
    for (const auto& c : cases) {
        FormTexts t = Sun();
        t.*c.text = c.value;
        const WholeSight w = WorkWholeSight(t);
        ASSERT_TRUE(w.refusal.has_value()) << c.value;
        EXPECT_EQ(w.refusal->rfind(c.refusal, 0), 0u) << *w.refusal;
    }
}

// What reads well but cannot be a sight: an altitude past the zenith (Hs
// 90° with the Sun's corrections to add), an upper limb of a body that is
// taken by its centre.
TEST(WholeSight, RefusesWhatNoSightCanBe)
{
    const struct {
        const char *body, *hs, *limb;
        const char* refusal;  // the start of it, or none when worked
    } cases[] = {
        {"Sun", "90", "", "Ho 90\u00b013.1' is over 90\u00b0, past the zenith"},
        {"Sun", "89 47", "", "Ho 90\u00b000.1' is over 90\u00b0"},
        {"Sun", "89 46.9", "", nullptr},  // Ho 90°00.0' itself
        {"Sun", "90", "U", nullptr},      // the upper limb takes the SD off
        {"Moon", "40", "u", nullptr},
        {"Sirius", "40", "U",
         "Limb \"U\": the limb is the Sun's and the Moon's; a sight of "
         "Sirius is of its centre"},
        {"Venus", "40", "u", "Limb \"u\": the limb is the Sun's and the Moon's"},
        {"Polaris", "40", "U", "Limb \"U\""},
        {"Jupiter", "40", "L", nullptr},  // the default, which changes nothing
        {"Vega", "40", "l", nullptr},
    };
    for (const auto& c : cases) {
        FormTexts t = Sun();
        t.body = c.body;
        t.hs = c.hs;
        t.limb = c.limb;
        t.ie = "";
        const WholeSight w = WorkWholeSight(t);
        if (!c.refusal) {
            EXPECT_FALSE(w.refusal) << c.body << " " << c.hs << ": " << *w.refusal;
            EXPECT_LE(w.ho, 90 * 600) << c.body << " " << c.hs;
            continue;
        }
        ASSERT_TRUE(w.refusal.has_value()) << c.body << " " << c.hs << " " << c.limb;
        EXPECT_EQ(w.refusal->rfind(c.refusal, 0), 0u) << *w.refusal;
    }
}

// Each way of writing a figure gives the same sight: feet as metres, a
// degree sign or blanks, the limb in either case.
TEST(WholeSight, ReadsEveryWrittenForm)
{
    const WholeSight metres = WorkWholeSight(Sun());
    ASSERT_FALSE(metres.refusal) << *metres.refusal;
    const struct {
        std::string FormTexts::*text;
        const char* value;
    } same[] = {{&FormTexts::hs, "27\u00b015.9'"}, {&FormTexts::hs, "27-15.9"},
                {&FormTexts::he, "3 m"},           {&FormTexts::he, "9.8425197 ft"},
                {&FormTexts::limb, "l"},           {&FormTexts::body, " SUN "},
                {&FormTexts::temp, "10"},          {&FormTexts::pressure, "1010"},
                {&FormTexts::temp, "+10"}};
    for (const auto& c : same) {
        FormTexts t = Sun();
        t.*c.text = c.value;
        const WholeSight w = WorkWholeSight(t);
        ASSERT_FALSE(w.refusal) << c.value << ": " << *w.refusal;
        EXPECT_EQ(w.ho, metres.ho) << c.value;
        EXPECT_EQ(w.gha, metres.gha) << c.value;
    }
    // A time without its seconds is at the seconds 00.
    FormTexts minute = Sun(), seconds = Sun();
    minute.ut = "14:23";
    seconds.ut = "14:23:00";
    const WholeSight m = WorkWholeSight(minute), s0 = WorkWholeSight(seconds);
    ASSERT_FALSE(m.refusal) << *m.refusal;
    EXPECT_EQ(m.gha, s0.gha);
    EXPECT_EQ(m.almanac.time.second, 0);
    EXPECT_NE(m.gha, metres.gha);
    // Nought with a minus is nought: no height below zero, no -0 on the sheet.
    for (const auto& [text, value] : {std::pair{&FormTexts::he, "-0"},
                                      {&FormTexts::ie, "-0"},
                                      {&FormTexts::temp, "-0"},
                                      {&FormTexts::he, "\u22120 ft"}}) {
        FormTexts t = Sun();
        t.*text = value;
        const WholeSight w = WorkWholeSight(t);
        ASSERT_FALSE(w.refusal) << value << ": " << *w.refusal;
        EXPECT_FALSE(std::signbit(w.altitudeSight.heightOfEye)) << value;
        EXPECT_FALSE(std::signbit(w.altitudeSight.indexError)) << value;
        EXPECT_FALSE(std::signbit(w.altitudeSight.temperature)) << value;
    }
    FormTexts upper = Sun();
    upper.limb = "U";
    // The upper limb is a semi-diameter's twice lower: some 32'.
    const WholeSight u = WorkWholeSight(upper);
    ASSERT_FALSE(u.refusal);
    EXPECT_NEAR((metres.ho - u.ho) / 10.0, 32, 1.5);
}

// The worked figures are the sums of the sheet's own table lines, as the
// student adds them: GHA = page + increment (+ v), Dec = page + d, Ho from Hs.
TEST(WholeSight, WorkedFiguresAreTheSumsOfTheirLines)
{
    for (const char* body : {"Sun", "Moon", "Venus", "Jupiter", "Sirius", "Polaris"}) {
        FormTexts t = Sun();
        t.body = body;
        const WholeSight w = WorkWholeSight(t);
        ASSERT_FALSE(w.refusal) << body << ": " << *w.refusal;
        const almanac::SightAlmanac& a = w.almanac;
        const int sha = a.page.has_sha ? a.page.sha : 0;
        EXPECT_EQ(w.gha, (a.page.gha + a.increment + a.v_correction + sha) % 216000) << body;
        // d applied in the name of the page's Dec.
        EXPECT_EQ(w.dec, a.page.dec + (a.page.dec < 0 ? -a.d_correction : a.d_correction)) << body;
        const altitude::Corrections& c = w.altitude;
        double sum = 27 * 60 + 15.9 + c.indexCorrection.table + c.dip.table + c.main.table;
        for (const altitude::Line* l : {&c.additional, &c.temperaturePressure, &c.moonHp})
            if (l->applies) sum += l->table;
        EXPECT_NEAR(w.ho / 10.0, sum, 1e-9) << body;
        // And the worked place lies near the exact one (the almanac's own
        // interpolation and rounding).
        EXPECT_LT(std::fabs(a.gha_difference_arcmin), 0.35) << body;
        EXPECT_LT(std::fabs(a.dec_difference_arcmin), 0.25) << body;
    }
}

// The label of a sheet's line: its text before the table figure.
std::string Label(const std::string& line)
{
    std::string label = line.substr(0, line.find("  "));
    return label;
}

// A star's sheet names its page line by the star, as the daily page lists
// it beside its SHA, so that one line alone is the worked Dec; and a figure
// of nought is written without a minus.
TEST(SightSheet, EachLineNamedOnceAndNoughtWithoutAMinus)
{
    FormTexts star = Sun();
    star.body = "Sirius";
    const WholeSight w = WorkWholeSight(star);
    ASSERT_FALSE(w.refusal) << *w.refusal;
    std::vector<std::string> labels;
    for (const std::string& line : SightSheet(w)) labels.push_back(Label(line));
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "Dec"), 1);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "Dec Sirius"), 1);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "SHA Sirius"), 1);

    for (const char* temp : {"-0", "-0.3", "0"}) {
        FormTexts t = Sun();
        t.ie = "0";
        t.he = "-0";
        t.temp = temp;
        const WholeSight zero = WorkWholeSight(t);
        ASSERT_FALSE(zero.refusal) << *zero.refusal;
        std::string sheet;
        for (const std::string& line : SightSheet(zero)) sheet += line + "\n";
        EXPECT_EQ(sheet.find("-0.0'"), std::string::npos) << sheet;
        EXPECT_EQ(sheet.find("-0.00'"), std::string::npos) << sheet;
        EXPECT_EQ(sheet.find("-0\u00b0"), std::string::npos) << sheet;
        EXPECT_NE(sheet.find("\nIndex correction (IE 0.0')   "), std::string::npos) << sheet;
        EXPECT_NE(sheet.find("\nDip (HE 0.0 m)   "), std::string::npos) << sheet;
        EXPECT_NE(sheet.find("\nTemperature and pressure (0\u00b0C, 1010 hPa)"), std::string::npos)
            << sheet;
    }
}

TEST(WholeSight, IntoTheWindowsEntries)
{
    WholeSight w;
    w.gha = 35 * 600 + 37 * 10 + 5;  // 35°37.5'
    w.dec = -(23 * 600 + 21 * 10);   // S 23°21.0'
    w.ho = 27 * 600 + 25 * 10 + 3;   // 27°25.3'
    Entries e;
    ASSERT_FALSE(PutIntoEntries(w, e));
    EXPECT_EQ(e.txtGHADeg, "35");
    EXPECT_EQ(e.txtGHAMin, "37.5");
    EXPECT_EQ(e.txtDecDeg, "23");
    EXPECT_EQ(e.txtDecMin, "21.0");
    EXPECT_EQ(e.cboDec, "S ");
    EXPECT_EQ(e.txtHoDeg, "27");
    EXPECT_EQ(e.txtHoMin, "25.3");
    // Below the horizon the minutes take the sign and the degrees stay
    // empty, as the window has them; a degree below cannot be entered.
    w.ho = -123;
    ASSERT_FALSE(PutIntoEntries(w, e));
    EXPECT_EQ(e.txtHoDeg, "");
    EXPECT_EQ(e.txtHoMin, "-12.3");
    w.ho = -600;
    EXPECT_TRUE(PutIntoEntries(w, e).has_value());
    EXPECT_EQ(GhaText(359 * 600 + 599), "359\u00b059.9'");
    EXPECT_EQ(DecText(-5), "S 0\u00b000.5'");
    EXPECT_EQ(HoText(-123), "-0\u00b012.3'");
}

// Worked without the exact column, every figure of the tables is the same,
// for every kind of body, at instants spread over the files (Venus and Mars
// about their centre of light's first day too); only Venus and Mars keep
// their exact HP, which their additional correction reads, worked alone to
// the bit the same.
TEST(WholeSight, FiguresTheSameWithoutTheExactColumn)
{
    int compared = 0;
    for (const char* body : {"Sun", "Moon", "Venus", "Mars", "Jupiter", "Saturn", "Sirius",
                             "Polaris", "Rigil Kentaurus"}) {
        for (const char* date :
             {"1800-06-01", "1984-12-31", "1985-01-01", "2026-12-26", "2050-01-01", "2399-12-30"}) {
            for (const char* ut : {"00:00:00", "07:31:59", "23:59:59"}) {
                FormTexts t = Sun();
                t.body = body;
                t.date = date;
                t.ut = ut;
                t.hs = "45 10.0";
                const WholeSight column = WorkWholeSight(t);
                const WholeSight tables = WorkWholeSight(t, almanac::ExactPlace::ForTablesOnly);
                ASSERT_FALSE(column.refusal) << body << " " << date << ": " << *column.refusal;
                ASSERT_FALSE(tables.refusal) << body << " " << date;
                EXPECT_EQ(tables.gha, column.gha) << body << date << ut;
                EXPECT_EQ(tables.dec, column.dec) << body << date << ut;
                EXPECT_EQ(tables.ho, column.ho) << body << date << ut;
                EXPECT_EQ(tables.almanac.d_correction, column.almanac.d_correction);
                EXPECT_EQ(tables.altitude.main.table, column.altitude.main.table);
                EXPECT_EQ(tables.altitude.additional.table, column.altitude.additional.table);
                EXPECT_EQ(tables.warnings, column.warnings);
                const bool phased = std::string(body) == "Venus" || std::string(body) == "Mars";
                EXPECT_EQ(tables.almanac.exact_hp_arcmin,
                          phased ? column.almanac.exact_hp_arcmin : 0.0)
                    << body;
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 9 * 6 * 3);
}

// The sheet signs d as the almanac does: Venus S 14°03.9' going south, d
// 0.6, +0.2' to S 14°04.1'.
TEST(WholeSight, SheetSignsDInTheDecsName)
{
    FormTexts t = Sun();
    t.body = "Venus";
    const WholeSight w = WorkWholeSight(t);
    ASSERT_FALSE(w.refusal) << *w.refusal;
    const std::vector<std::string> sheet = SightSheet(w);
    const auto line = [&sheet](const std::string& start) {
        for (const std::string& l : sheet)
            if (l.rfind(start, 0) == 0) return l;
        return std::string();
    };
    EXPECT_NE(line("Dec 14h   d 0.6").find("S 14\u00b003.9'"), std::string::npos);
    EXPECT_NE(line("d correction").find("+0.2'"), std::string::npos) << line("d correction");
    EXPECT_NE(line("Dec   ").find("S 14\u00b004.1'"), std::string::npos) << line("Dec   ");
}

}  // namespace
}  // namespace tohlu::sight
