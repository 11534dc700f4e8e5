// SPDX-License-Identifier: GPL-3.0-or-later
// The thirteen texts of a sight, taken as the window's fields hold them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "sheet/sight_fields.h"

namespace {

using Texts = std::array<std::string_view, tohlu::kEntryCount>;

const Texts kExample1 = {"350", "41.7", "3", "29.8", "N",  "18", "25.3",
                         "8",   "15",   "N", "62",   "30", "W"};

TEST(FillEntries, TakesTheFirstWorkedSight)
{
    tohlu::Entries e;
    const tohlu::sheet::FieldCheck check = tohlu::sheet::FillEntries(kExample1, e);
    EXPECT_EQ(check.refusal, std::nullopt);
    EXPECT_TRUE(check.warnings.empty());
    EXPECT_EQ(e.txtGHAMin, "41.7");
    EXPECT_EQ(e.cboL, "N ");
}

// What the window paints red but reduces, what it never holds together, and
// the limits its leave rules hold the focus at.
TEST(FillEntries, RangesAsTheWindowKeepsThem)
{
    const struct {
        std::size_t field;
        std::string_view text;
        std::size_t otherField;  // a second text changed, or kEntryCount
        std::string_view otherText;
        std::optional<std::string> refusal;
        std::string warning;  // the one warning, or empty
    } cases[] = {
        {0, "719", 13, "", std::nullopt, ""},
        {0, "720", 13, "", "GHA degrees 720 is beyond 719", ""},
        {1, "59.9", 13, "", std::nullopt, ""},
        {1, "60", 13, "", "GHA minutes 60 is beyond 59.9", ""},
        {6, "-59.9", 5, "", std::nullopt, ""},
        {6, "-60", 5, "", "Ho minutes -60 is beyond -59.9", ""},
        {5, "88", 6, "", std::nullopt, ""},
        {5, "89", 6, "", std::nullopt,
         "warning: Ho degrees 89 is out of range (the window paints it red); reduced as the "
         "window reduces it"},
        {5, "88", 13, "", std::nullopt,
         "warning: Ho degrees 88 with Ho minutes 25.3 is out of range (the window paints it red); "
         "reduced as the window reduces it"},
        {5, "91", 13, "", "Ho degrees 91 is beyond 90", ""},
        {2, "90", 3, "", std::nullopt, ""},
        {2, "90", 13, "", std::nullopt,
         "warning: Declination degrees 90 with Declination minutes 29.8 is out of range (the "
         "window paints it red); reduced as the window reduces it"},
        {10, "180", 11, "0", std::nullopt, ""},
        {10, "181", 11, "", "DR longitude degrees 181 is beyond 180", ""},
        // Negative minutes empty and lock the degrees: they never stand beside them.
        {6, "-5", 13, "",
         "Ho degrees 18 with negative Ho minutes -5: the window empties Ho "
         "degrees while the minutes are negative",
         ""},
        {6, "-5", 5, "0", std::nullopt, ""},
        {6, "-", 13, "", std::nullopt, ""},  // a lone sign reads as 0, not negative
    };
    for (const auto& c : cases) {
        Texts texts = kExample1;
        texts[c.field] = c.text;
        if (c.otherField < texts.size()) texts[c.otherField] = c.otherText;
        tohlu::Entries e;
        const tohlu::sheet::FieldCheck check = tohlu::sheet::FillEntries(texts, e);
        EXPECT_EQ(check.refusal, c.refusal) << c.text;
        if (c.warning.empty())
            EXPECT_TRUE(check.warnings.empty()) << c.text << ": " << check.warnings[0];
        else
            EXPECT_EQ(check.warnings, std::vector<std::string>{c.warning}) << c.text;
    }
}

TEST(Quoted, ShowsWhatCannotBeSeen)
{
    const struct {
        std::string_view text;
        std::string quoted;
    } cases[] = {
        {"4l.7", "\"4l.7\""},
        {"\ufeff75", "\"\\u{FEFF}75\""},
        {"\u00a041", "\"\\u{00A0}41\""},
        {std::string_view("4\0", 2), "\"4\\u{0000}\""},
        {"4\xff", "\"4\\xFF\""},
        {"\u0661\u0662", "\"\u0661\u0662\""},
        {"a\"b\\", "\"a\\\"b\\\\\""},
    };
    for (const auto& c : cases) EXPECT_EQ(tohlu::sheet::Quoted(c.text), c.quoted) << c.text;
}

}  // namespace
