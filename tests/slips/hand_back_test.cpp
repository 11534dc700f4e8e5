// SPDX-License-Identifier: GPL-3.0-or-later
// The hand-back of one student's figures as the sight window's group and
// the page's hold them: the texts read as the fields write them (a point
// last, minutes alone below the horizon), the lists' choices by their
// places, and the slip named on the first line that does not agree.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "reduction/entries.h"
#include "sight/whole_sight.h"
#include "slips/hand_back.h"

namespace {

using namespace tohlu;

enum { GhaDeg, GhaMin, DecDeg, DecMin, HoDeg, HoMin, HcDeg, HcMin, Zn, Miles };

struct Case {
    const char* name;
    std::vector<std::pair<int, const char*>> fields;
    int decName = 0, direction = 0;
    std::vector<std::string> lines;
};

TEST(HandBack, MarksTheFieldsTextsAndNamesTheSlip)
{
    // A Sun sight worked to GHA 35°37.5', Dec S 23°21.0', Ho 27°25.3', and
    // from the DR 8°15'N 62°30'W to Hc 48°54', Zn 140.8, 1289 miles away.
    sight::FormTexts form;
    form.body = "Sun";
    form.date = "2026-12-26";
    form.ut = "14:23:05";
    form.hs = "27 15.9";
    form.ie = "2.0";
    form.he = "3";
    form.limb = "L";
    const sight::WholeSight worked = sight::WorkWholeSight(form);
    ASSERT_FALSE(worked.refusal) << *worked.refusal;
    Entries dr;
    dr.txtLDeg = "8";
    dr.txtLMin = "15";
    dr.txtLoDeg = "62";
    dr.txtLoMin = "30";

    const Case cases[] = {
        {"the index correction's sign",
         {{HoDeg, "27"}, {HoMin, "29.3"}},
         0,
         0,
         {"student Ho 27\u00b029.3' differs by 4.0': the index correction (2.0' on the arc) was "
          "applied with the wrong sign"}},
        {"all agree, the Dec south",
         {{GhaDeg, "35"},
          {GhaMin, "37.5"},
          {DecDeg, "23"},
          {DecMin, "21"},
          {HoDeg, "27"},
          {HoMin, "25.3"},
          {HcDeg, "48"},
          {HcMin, "54"},
          {Zn, "140.8"},
          {Miles, "1289"}},
         1,
         2,
         {}},
        // North for south: the declination's name reversed.
        {"the Dec's name",
         {{DecDeg, "23"}, {DecMin, "21.0"}},
         0,
         0,
         {"student Dec N 23\u00b021.0' differs by 2802.0': the declination's name was "
          "reversed (N for S)"}},
        // A point last is the whole minutes, as the field holds it: 0.3'
        // short, the other season's column of the Sun's main correction.
        {"a point last",
         {{HoDeg, "27"}, {HoMin, "25."}},
         0,
         0,
         {"student Ho 27\u00b025.0' differs by -0.3': the main correction was read from the "
          "Apr\u2013Sep column for a sight in Oct\u2013Mar"}},
        // Minutes alone, with their sign, are below the horizon.
        {"below the horizon", {{HcMin, "-12"}}, 0, 0, {"student Hc -0\u00b012' differs by -2946'"}},
        {"toward for away",
         {{HoDeg, "27"}, {HoMin, "25.3"}, {HcDeg, "48"}, {HcMin, "54"}, {Miles, "1289"}},
         0,
         1,
         {"student direction T differs: toward and away were swapped"}},
        {"nothing given", {}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        slips::StudentTexts texts;
        for (const auto& [field, text] : c.fields) texts.fields[field] = text;
        texts.decName = c.decName;
        texts.direction = c.direction;
        EXPECT_EQ(slips::HandBack(texts, form, worked, dr), c.lines) << c.name;
    }
}

}  // namespace
