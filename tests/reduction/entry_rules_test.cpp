// SPDX-License-Identifier: GPL-3.0-or-later
// Which whole texts an entry field could ever hold, from its key filter and
// length: what the command-line tool takes as a field text.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "reduction/entries.h"
#include "reduction/entry_rules.h"
#include "reduction/field_value.h"

namespace {

using tohlu::Entries;
using tohlu::FaultOfText;
using tohlu::RuleOf;
using tohlu::TextFault;

TEST(FaultOfText, KindsOfText)
{
    const auto& ghaDeg = RuleOf(&Entries::txtGHADeg);
    const auto& ghaMin = RuleOf(&Entries::txtGHAMin);
    const auto& hoMin = RuleOf(&Entries::txtHoMin);
    const struct {
        const tohlu::FieldRule& rule;
        std::string_view text;
        TextFault fault;
    } cases[] = {
        {ghaMin, "41.7", TextFault::None},
        {ghaMin, "", TextFault::None},
        {ghaMin, ".", TextFault::None},
        {ghaMin, "4l.7", TextFault::Character},
        {ghaMin, "41,7", TextFault::DecimalComma},
        {ghaMin, "1.2.", TextFault::Character},  // a second point
        {ghaMin, "1e2", TextFault::Character},
        {ghaMin, "0x41", TextFault::Character},
        {ghaMin, "inf", TextFault::Character},
        {ghaMin, "4 1", TextFault::Character},
        {ghaMin, "\u00a041", TextFault::Character},      // no-break space
        {ghaMin, "\u0661\u0662", TextFault::Character},  // Arabic-Indic digits
        {ghaMin, "\uff11\uff12", TextFault::Character},  // fullwidth digits
        {ghaMin, "\ufeff41", TextFault::Character},      // a byte order mark
        {ghaMin, "41\u00b0", TextFault::Character},      // a degree sign
        {ghaMin, "4\U0001F600", TextFault::Character},   // beyond the first plane
        {ghaMin, std::string_view("4\0", 2), TextFault::Character},
        {ghaMin, "4\b", TextFault::Character},  // a backspace deletes, never stands
        {ghaMin, "-5", TextFault::Character},
        {ghaMin, "41.75", TextFault::TooLong},
        {ghaMin, "4\xff", TextFault::NotUtf8},
        {ghaMin, "\xc0\xb0", TextFault::NotUtf8},  // an overlong '0'
        // The bytes that are no UTF-8 are the fault wherever a refused
        // character stands; UTF-8 before a refused one leaves it refused.
        {ghaMin, "\3774x", TextFault::NotUtf8},  // the byte FF, then 4x
        {ghaMin, "\u00b04,", TextFault::DecimalComma},
        {ghaDeg, "350", TextFault::None},
        {ghaDeg, "3500", TextFault::TooLong},
        {ghaDeg, "35.", TextFault::Character},
        {ghaDeg, "18,5", TextFault::Character},  // no decimal at all, comma or point
        {ghaDeg, "+35", TextFault::Character},
        // Ho minutes: a sign typed at the start stays where later keys at the
        // start push it, so signs can stand anywhere, and ' and % too.
        {hoMin, "-12.5", TextFault::None},
        {hoMin, "5-", TextFault::None},
        {hoMin, "+-5", TextFault::None},
        {hoMin, "12'%", TextFault::None},
        {hoMin, "-1.2.", TextFault::Character},
        {hoMin, "-12,5", TextFault::DecimalComma},
        {hoMin, "-12.55", TextFault::TooLong},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FaultOfText(c.rule, c.text), c.fault) << c.rule.field << " \"" << c.text << '"';
}

// Every text a navigator can make in the field with the keys: typing at any
// caret place or over any selection, and deleting any character, within the
// field's length. Each step asks the field's own key filter.
std::set<std::string> TypeableTexts(const tohlu::FieldRule& rule, std::string_view keys)
{
    std::set<std::string> seen = {""};
    std::vector<std::string> todo = {""};
    while (!todo.empty()) {
        const std::string text = todo.back();
        todo.pop_back();
        std::vector<std::string> next;
        for (std::size_t at = 0; at < text.size(); ++at)
            next.push_back(text.substr(0, at) + text.substr(at + 1));
        const bool holdsPoint = text.find('.') != std::string::npos;
        for (std::size_t start = 0; start <= text.size(); ++start) {
            for (std::size_t end = start; end <= text.size(); ++end) {
                const std::size_t length = text.size() - (end - start) + 1;
                if (length > static_cast<std::size_t>(rule.maxLength)) continue;
                for (const char key : keys) {
                    if (!tohlu::KeyFilterAccepts(rule.filter, key, holdsPoint,
                                                 static_cast<int>(start)))
                        continue;
                    next.push_back(text.substr(0, start) + key + text.substr(end));
                }
            }
        }
        for (std::string& t : next)
            if (seen.insert(t).second) todo.push_back(std::move(t));
    }
    return seen;
}

// Every string of these keys up to the field's length.
void AllStrings(std::string_view keys, std::size_t length, std::string& text,
                std::vector<std::string>& into)
{
    into.push_back(text);
    if (text.size() == length) return;
    for (const char key : keys) {
        text += key;
        AllStrings(keys, length, text, into);
        text.pop_back();
    }
}

// The whole-text test answers exactly the question of the keys, for each
// filter, over every short text of the characters that matter to it.
TEST(FaultOfText, TakesExactlyWhatTheKeysCanType)
{
    const std::string_view keys = "05.-+'%,x";
    for (const auto member : {&Entries::txtGHADeg, &Entries::txtGHAMin, &Entries::txtHoMin}) {
        const tohlu::FieldRule& rule = RuleOf(member);
        const std::set<std::string> typeable = TypeableTexts(rule, keys);
        std::vector<std::string> texts;
        std::string scratch;
        AllStrings(keys, static_cast<std::size_t>(rule.maxLength) + 1, scratch, texts);
        std::size_t taken = 0;
        for (const std::string& text : texts) {
            const bool ok = FaultOfText(rule, text) == TextFault::None;
            taken += ok;
            EXPECT_EQ(ok, typeable.count(text) == 1) << rule.field << " \"" << text << '"';
        }
        EXPECT_EQ(taken, typeable.size()) << rule.field;
    }
}

// Reading a field and checking it in one pass gives the check's fault and,
// when there is none, FieldValue's very number: over every short text of
// the characters that matter, for each filter, and texts as long as the
// quick reading takes and one longer.
TEST(FaultOfText, ReadsTheValueOfWhatItTakes)
{
    const std::string_view keys = "05.-+'%,x";
    std::vector<std::string> texts;
    std::string scratch;
    AllStrings(keys, 5, scratch, texts);
    for (const char* const text : {"123456789012345", "1234567890123456", "12345678.9012345",
                                   "0.000000000000001", "9007199254740993", "..", "1.2.3"})
        texts.push_back(text);
    for (const tohlu::FieldRule& rule : tohlu::FieldRuleTable()) {
        tohlu::FieldRule longer = rule;
        longer.maxLength = 20;
        for (const tohlu::FieldRule* r : {&rule, static_cast<const tohlu::FieldRule*>(&longer)})
            for (const std::string& text : texts) {
                double value = -7;
                const TextFault fault = FaultOfText(*r, text, value);
                ASSERT_EQ(fault, FaultOfText(*r, text)) << r->field << " \"" << text << '"';
                if (fault == TextFault::None)
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(value),
                              std::bit_cast<std::uint64_t>(tohlu::FieldValue(text)))
                        << r->field << " \"" << text << '"';
                else
                    ASSERT_EQ(value, -7) << r->field << " \"" << text << '"';
            }
    }
}

// Every text of the entries stands once among the thirteen, each list
// opens on its first item, and the texts come back as they went in.
TEST(EntryTable, HoldsEachEntryOnceAndReadsItsTexts)
{
    std::vector<std::string Entries::*> seen;
    const Entries opened;
    std::array<std::string_view, tohlu::kEntryCount> texts;
    std::vector<std::string> written;
    for (std::size_t k = 0; k < tohlu::kEntryCount; ++k) {
        const tohlu::EntryRule& entry = tohlu::EntryTable()[k];
        EXPECT_EQ(std::count(seen.begin(), seen.end(), entry.text), 0) << entry.column;
        seen.push_back(entry.text);
        ASSERT_NE(entry.field == nullptr, entry.list == nullptr) << entry.column;
        if (entry.list) {
            EXPECT_EQ(opened.*entry.text, tohlu::ListItem(entry.list->first));
        }
        written.push_back(entry.list ? std::string(1, entry.list->second) : std::to_string(k));
    }
    for (std::size_t k = 0; k < tohlu::kEntryCount; ++k) texts[k] = written[k];
    const Entries e = tohlu::EntriesOf(texts);
    for (std::size_t k = 0; k < tohlu::kEntryCount; ++k) {
        const tohlu::EntryRule& entry = tohlu::EntryTable()[k];
        EXPECT_EQ(e.*entry.text, entry.list ? tohlu::ListItem(written[k][0]) : written[k])
            << entry.column;
    }
    EXPECT_EQ(e.cboLo, "E ");
    EXPECT_EQ(e.txtHoMin, "6");
}

}  // namespace
