// SPDX-License-Identifier: GPL-3.0-or-later
// The sight form's and the plot's fields: what each takes, what its change
// rule flags, and when its leave rule holds the focus, at each limit and
// just past it.
#include <gtest/gtest.h>

#include <string>

#include "worksheet/sight_field_rules.h"

namespace tohlu {
namespace {

TEST(SightFieldRules, TheTableNamesEachFieldOnceAndItsPartnersExist)
{
    for (const SightFieldRule& rule : SightFieldTable()) {
        SCOPED_TRACE(rule.field);
        EXPECT_EQ(SightFieldNamed(rule.field), &rule);
        const std::string partner = rule.partner;
        // A list partner (cboHE) is the window's, not a field of the table.
        if (!partner.empty() && partner.rfind("cbo", 0) != 0) {
            EXPECT_NE(SightFieldNamed(partner), nullptr);
        }
        EXPECT_FALSE(std::string(rule.tooltip).empty());
        EXPECT_FALSE(std::string(SightRangeName(rule.range)).empty());
    }
    EXPECT_EQ(SightFieldNamed("txtGHADeg"), nullptr);
}

// Field, text, partner's text, then whether the field takes it, flags it
// out of range, and holds the focus with it.
struct Case {
    const char* field;
    const char* text;
    const char* partner;
    bool accepts, out, holds;
};

const Case kCases[] = {
    // The date, in its shape as far as typed; a day the month has.
    {"txtDate", "2026-12-26", "", true, false, false},
    {"txtDate", "2026-1", "", true, false, false},
    {"txtDate", "2026/12", "", false, false, false},
    {"txtDate", "2026-12-261", "", false, false, false},
    {"txtDate", "2026-13", "", true, true, true},
    {"txtDate", "2026-00", "", true, true, true},
    {"txtDate", "2026-04-31", "", true, true, true},
    {"txtDate", "2027-02-29", "", true, true, true},
    {"txtDate", "2028-02-29", "", true, false, false},
    {"txtDate", "1900-02-29", "", true, true, true},
    {"txtDate", "2000-02-29", "", true, false, false},
    {"txtDate", "2026-12-32", "", true, true, true},
    {"txtDate", "2026-12-3", "", true, false, false},
    {"txtDate", "0000-01-01", "", true, true, true},
    // The time: each part once both its digits are typed; hh:mm too.
    {"txtUT", "23:59:59", "", true, false, false},
    {"txtUT", "14:23", "", true, false, false},
    {"txtUT", "24", "", true, true, true},
    {"txtUT", "14:6", "", true, false, false},
    {"txtUT", "14:60", "", true, true, true},
    {"txtUT", "14:59:60", "", true, true, true},
    {"txtUT", "14.23", "", false, false, false},
    {"txtUT", "1:23", "", false, false, false},
    {"plotUt", "00:00", "", true, false, false},
    {"plotUt", "25:00", "", true, true, true},
    // Hs degrees, whole, to 90; at 90 the minutes must be 0, and the
    // degrees may be left for them.
    {"txtHsDeg", "90", "", true, false, false},
    {"txtHsDeg", "90", "0.0", true, false, false},
    {"txtHsDeg", "90", "0.1", true, true, false},
    {"txtHsDeg", "91", "", true, true, true},
    {"txtHsDeg", "9.", "", false, false, false},
    {"txtHsDeg", "-5", "", false, false, false},
    {"txtHsDeg", "123", "", false, true, true},
    // Hs minutes and the index error: below 60, to the tenth.
    {"txtHsMin", "59.9", "", true, false, false},
    {"txtHsMin", "59.95", "", false, true, true},
    {"txtHsMin", "60", "", true, true, true},
    {"txtHsMin", "5.9.", "", false, false, false},
    {"txtHsMin", ".5", "", true, false, false},
    {"txtHsMin", ".", "", true, false, false},
    {"txtIE", "59.9", "", true, false, false},
    {"txtIE", "60", "", true, true, true},
    {"txtIE", "-2", "", false, false, false},
    // The height of eye, to 100 m or its feet, the unit its partner.
    {"txtHE", "100", "m", true, false, false},
    {"txtHE", "100.1", "m", true, true, true},
    {"txtHE", "300", "m", true, true, true},
    {"txtHE", "300", "ft", true, false, false},
    {"txtHE", "328", "ft", true, false, false},
    {"txtHE", "328", " ft ", true, false, false},
    {"txtHE", "328", "m", true, true, true},
    {"txtHE", "328.1", "ft", true, true, true},
    // The temperature, signed.
    {"txtTemp", "-90", "", true, false, false},
    {"txtTemp", "-90.1", "", true, true, true},
    {"txtTemp", "+60", "", true, false, false},
    {"txtTemp", "60.1", "", true, true, true},
    {"txtTemp", "-", "", true, false, false},
    {"txtTemp", "5-", "", false, false, false},
    {"txtTemp", "+-5", "", false, false, false},
    // The pressure, flagged once no digits to come bring it to 800 to 1100,
    // held below 800 when the focus would leave.
    {"txtPressure", "1", "", true, false, true},
    {"txtPressure", "7", "", true, true, true},
    {"txtPressure", "79", "", true, true, true},
    {"txtPressure", "700", "", true, true, true},
    {"txtPressure", "8", "", true, false, true},
    {"txtPressure", "799.9", "", true, true, true},
    {"txtPressure", "800", "", true, false, false},
    {"txtPressure", "1100", "", true, false, false},
    {"txtPressure", "1101", "", true, true, true},
    {"txtPressure", "12", "", true, true, true},
    {"txtPressure", "11", "", true, false, true},
    {"txtPressure", "1013.2", "", true, false, false},
    {"txtPressure", "1013.25", "", false, false, false},
    {"txtPressure", "101.3", "", true, true, true},
    {"txtPressure", "70000", "", true, true, true},
    {"txtPressure", "", "", true, false, false},
    // The run: a course to 359 degrees, a speed to 60 knots.
    {"plotCourse", "359", "", true, false, false},
    {"plotCourse", "360", "", true, true, true},
    {"plotCourse", "35.", "", false, false, false},
    {"plotSpeed", "60", "", true, false, false},
    {"plotSpeed", "60.1", "", true, true, true},
    {"plotSpeed", "12.5", "", true, false, false},
    // The student's figures, each alone and held while out of range: GHA
    // degrees to 359, minutes below 60, Dec, Ho and Hc degrees to 90.
    {"txtStudentGHADeg", "359", "", true, false, false},
    {"txtStudentGHADeg", "360", "", true, true, true},
    {"txtStudentGHADeg", "-5", "", false, false, false},
    {"txtStudentGHADeg", "3590", "", false, true, true},
    {"txtStudentGHAMin", "59.9", "", true, false, false},
    {"txtStudentGHAMin", "60", "", true, true, true},
    {"txtStudentGHAMin", "-5", "", false, false, false},
    {"txtStudentDecDeg", "90", "", true, false, false},
    {"txtStudentDecDeg", "91", "", true, true, true},
    {"txtStudentDecMin", "59.99", "", false, false, false},
    {"txtStudentDecMin", "60.0", "", true, true, true},
    {"txtStudentHoDeg", "90", "", true, false, false},
    {"txtStudentHoDeg", "95", "", true, true, true},
    {"txtStudentHcDeg", "91", "", true, true, true},
    // Ho and Hc minutes with a minus below the horizon, their size below 60.
    {"txtStudentHoMin", "-59.9", "", true, false, false},
    {"txtStudentHoMin", "-60", "", true, true, true},
    {"txtStudentHoMin", "5-", "", false, false, false},
    {"txtStudentHoMin", "-", "", true, false, false},
    {"txtStudentHcMin", "-59", "", true, false, false},
    {"txtStudentHcMin", "-60", "", true, true, true},
    {"txtStudentHcMin", "60", "", true, true, true},
    {"txtStudentHcMin", "-5.5", "", false, false, false},
    // Zn to 360 with its tenth; the intercept in miles, never flagged.
    {"txtStudentZn", "360", "", true, false, false},
    {"txtStudentZn", "360.1", "", true, true, true},
    {"txtStudentZn", "1.2.", "", false, false, false},
    {"txtStudentIntercept", "5", "", true, false, false},
    {"txtStudentIntercept", "99999", "", true, false, false},
    {"txtStudentIntercept", "-5", "", false, false, false},
};

TEST(SightFieldRules, AcceptsFlagsAndHolds)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.field) + " \"" + c.text + "\" beside \"" + c.partner + "\"");
        const SightFieldRule* rule = SightFieldNamed(c.field);
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(SightFieldAccepts(*rule, c.text), c.accepts);
        EXPECT_EQ(SightFieldOutOfRange(*rule, c.text, c.partner), c.out);
        EXPECT_EQ(SightFieldHolds(*rule, c.text, c.partner), c.holds);
    }
}

// A character beyond ASCII is never taken, whatever its length in bytes.
TEST(SightFieldRules, RefusesWhatIsNotDigitsOrSeparators)
{
    for (const char* text : {"1\u00b75", "12\uff13", "1,5", "1 5", "1e2"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(SightFieldAccepts(*SightFieldNamed("txtHsMin"), text));
        EXPECT_FALSE(SightFieldAccepts(*SightFieldNamed("txtTemp"), text));
    }
}

}  // namespace
}  // namespace tohlu
