// SPDX-License-Identifier: GPL-3.0-or-later
// The length of a field text as the window's entry field counts it.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "sheet/sight_fields.h"

namespace {

using tohlu::sheet::WindowLength;

TEST(WindowLength, CountsUtf16CodeUnits)
{
    const struct {
        std::string_view text;
        std::optional<int> length;
    } cases[] = {
        {"", 0},
        {"41.7", 4},
        {"9\u00b0", 2},           // two bytes of UTF-8, one character
        {"\u20ac5", 2},           // three bytes, one character
        {"1\U0001F600", 3},       // beyond the BMP: a surrogate pair
        {"\U0010FFFF", 2},        // the last code point
        {"4\xff", std::nullopt},  // not a UTF-8 byte
        {"\xc2", std::nullopt},   // cut short
        {"\xc2"
         "5",
         std::nullopt},                     // lead byte without its continuation
        {"\x80", std::nullopt},             // continuation without a lead
        {"\xc0\xb0", std::nullopt},         // overlong '0'
        {"\xe0\x80\xb0", std::nullopt},     // overlong, three bytes
        {"\xed\xa0\x80", std::nullopt},     // a surrogate written as UTF-8
        {"\xf4\x90\x80\x80", std::nullopt}  // beyond U+10FFFF
    };
    for (const auto& c : cases) EXPECT_EQ(WindowLength(c.text), c.length) << c.text;
}

TEST(FillEntries, ChecksTheLongestTextAFieldHolds)
{
    std::array<std::string_view, tohlu::sheet::kFieldCount> texts = {
        "350", "41.7", "3", "29.8", "N", "18", "25.3", "8", "15", "N", "62", "30", "W"};
    tohlu::Entries e;
    EXPECT_EQ(tohlu::sheet::FillEntries(texts, e), std::nullopt);
    EXPECT_EQ(e.txtGHAMin, "41.7");
    EXPECT_EQ(e.cboL, "N ");
    texts[6] = "25.\U0001F600";  // five code units: as much as HoMin holds
    EXPECT_EQ(tohlu::sheet::FillEntries(texts, e), std::nullopt);
    texts[6] = "25.3\U0001F600";
    EXPECT_EQ(tohlu::sheet::FillEntries(texts, e), "HoMin holds at most 5 characters");
}

}  // namespace
