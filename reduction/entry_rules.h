// SPDX-License-Identifier: GPL-3.0-or-later
// The thirteen entries of a sight: the ten fields and the three lists, in
// tab order, which is also the order of the command's arguments and of a
// batch file's header. What each of the ten entry fields may hold: its
// length, the key filter that accepts or drops each typed character, the
// range its change rule flags and the limit its leave rule holds the focus
// at. One table row per field, and per list. The window runs these rules on its fields' events; the
// command-line tool asks of a whole text whether the window's field could
// ever hold it, with the same filters and limits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "reduction/entries.h"

namespace tohlu {

enum class KeyFilter {
    Digits,         // whole degrees: digits and backspace
    Decimal,        // unsigned minutes: digits, one point, backspace
    SignedDecimal,  // Ho minutes: as Decimal, with a leading sign, apostrophe and percent
};

enum class ChangeRule {
    Range,      // flag above the limit
    Locking,    // flag above the limit; lock the minutes exactly at it
    HoDegrees,  // flag above 88; lock the Ho minutes exactly at 88
    HoMinutes,  // flag beyond +-59.9; empty and lock the Ho degrees while negative
};

struct FieldRule {
    const char* field;   // the control: "txtGHADeg"
    const char* name;    // as the navigator knows it, and a screen reader says it
    const char* column;  // among the command's arguments and in a header: "GHADeg"
    std::string Entries::*text;
    int maxLength;
    const char* tooltip;
    KeyFilter filter;
    ChangeRule change;
    double limit;         // the change rule's limit
    const char* partner;  // the other field of the pair
    // The leave rule keeps the focus while the value lies outside these.
    double leaveAbove;
    double leaveBelow = -std::numeric_limits<double>::infinity();
};

// The table, in tab order.
const std::vector<FieldRule>& FieldRuleTable();

struct ListRule {
    const char* list;    // the control: "cboDec"
    const char* name;    // as the navigator knows it: "Declination name"
    const char* column;  // among the command's arguments and in a header: "DecName"
    std::string Entries::*item;
    // The letters of its two items ("N " and "S "); the first is chosen
    // when the window opens.
    char first, second;
};

// The three lists, in tab order.
const std::vector<ListRule>& ListRuleTable();

// One of the thirteen entries: a field (its rule) or a list (its rule).
struct EntryRule {
    const char* column;
    std::string Entries::*text;
    const FieldRule* field;  // null for a list
    const ListRule* list;    // null for a field
};

inline constexpr std::size_t kEntryCount = 13;

// The thirteen in tab order: GHADeg GHAMin DecDeg DecMin DecName HoDeg HoMin
// LDeg LMin LName LoDeg LoMin LoName.
const std::array<EntryRule, kEntryCount>& EntryTable();

// The item of a list as it holds it: the letter and a blank, "S ".
std::string ListItem(char letter);

// The entries from the thirteen texts in tab order, each list's as the
// letter of its item ("N"), taken as they stand.
Entries EntriesOf(const std::array<std::string_view, kEntryCount>& texts);

const FieldRule& RuleOf(std::string Entries::*text);
const FieldRule& PartnerOf(const FieldRule& rule);

inline constexpr int16_t kBackspace = '\b';

// Whether the key filter accepts a typed character code. The text is the
// field's before the key; the filters ask only whether it holds a decimal
// point anywhere (a selected one counts too) and where the selection starts
// (the caret when nothing is selected).
bool KeyFilterAccepts(KeyFilter filter, int16_t code, bool textHoldsPoint, int selectionStart);

// Whether the change rule paints the field out of range, its partner field
// holding partnerValue. (Here, to be inlined: every field of every sight of
// a batch is asked.)
inline bool OutOfRange(const FieldRule& rule, double value, double partnerValue)
{
    switch (rule.change) {
        case ChangeRule::Range:
            return value > rule.limit;
        case ChangeRule::Locking:
        case ChangeRule::HoDegrees:
            return value > rule.limit || (value == rule.limit && partnerValue != 0);
        case ChangeRule::HoMinutes:
            return value > rule.limit || value < -rule.limit;
    }
    return false;
}

// Whether the leave rule keeps the focus in the field.
inline bool HoldsTheFocus(const FieldRule& rule, double value)
{
    return value > rule.leaveAbove || value < rule.leaveBelow;
}

// The code point of the well-formed UTF-8 sequence at the start of text, and
// its length in bytes; 0 where none stands there (a stray or cut-off byte, an
// overlong form, a surrogate, beyond U+10FFFF).
std::size_t DecodeUtf8(std::string_view text, char32_t& c);

// Why the field could never hold this UTF-8 text, whatever was typed, in
// whatever order: a character its key filter refuses wherever the caret
// stands (a second point among them), or more characters than it holds.
enum class TextFault { None, NotUtf8, Character, DecimalComma, TooLong };
TextFault FaultOfText(const FieldRule& rule, std::string_view utf8);
// The same and, when there is no fault, the text's number as FieldValue
// reads it (value is left alone otherwise): a text of digits and a point,
// as most fields hold, is read and checked in one pass.
TextFault FaultOfText(const FieldRule& rule, std::string_view utf8, double& value);

// The fault in words, as "the field takes digits and one point".
std::string DescribeFault(const FieldRule& rule, TextFault fault);

}  // namespace tohlu
