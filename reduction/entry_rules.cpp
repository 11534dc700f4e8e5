// SPDX-License-Identifier: GPL-3.0-or-later
#include "reduction/entry_rules.h"

#include <algorithm>

#include "reduction/field_value.h"

namespace tohlu {

namespace {

constexpr double kMinutes = 59.9;

const char* const kMinutesTip = "Range 0 to 59.9";

bool IsDigit(int16_t code)
{
    return code >= '0' && code <= '9';
}

}  // namespace

const std::vector<FieldRule>& FieldRuleTable()
{
    using MaxLength::DecDeg, MaxLength::DecMin, MaxLength::GHADeg, MaxLength::GHAMin;
    using MaxLength::HoDeg, MaxLength::HoMin, MaxLength::LDeg, MaxLength::LMin;
    using MaxLength::LoDeg, MaxLength::LoMin;
    using E = Entries;
    // Field, its name, column and text, maximum length, tooltip, key filter, change
    // rule and its limit, the partner field, and the leave limit (above, and
    // below where signed).
    static const std::vector<FieldRule> table = {
        {"txtGHADeg", "GHA degrees", "GHADeg", &E::txtGHADeg, GHADeg, "Range 0 to 719",
         KeyFilter::Digits, ChangeRule::Range, 719, "txtGHAMin", 719},
        {"txtGHAMin", "GHA minutes", "GHAMin", &E::txtGHAMin, GHAMin, kMinutesTip,
         KeyFilter::Decimal, ChangeRule::Range, kMinutes, "txtGHADeg", kMinutes},
        {"txtDecDeg", "Declination degrees", "DecDeg", &E::txtDecDeg, DecDeg, "Range 0 to 90",
         KeyFilter::Digits, ChangeRule::Locking, 90, "txtDecMin", 90},
        {"txtDecMin", "Declination minutes", "DecMin", &E::txtDecMin, DecMin, kMinutesTip,
         KeyFilter::Decimal, ChangeRule::Range, kMinutes, "txtDecDeg", kMinutes},
        {"txtHoDeg", "Ho degrees", "HoDeg", &E::txtHoDeg, HoDeg,
         "Range 0 to 88 for LoC, 0 to 75 for NASR, 0 to 85 for 229, 0 to 90 for others",
         KeyFilter::Digits, ChangeRule::HoDegrees, 88, "txtHoMin", 90},
        {"txtHoMin", "Ho minutes", "HoMin", &E::txtHoMin, HoMin, "Range -59.9 to 59.9",
         KeyFilter::SignedDecimal, ChangeRule::HoMinutes, kMinutes, "txtHoDeg", kMinutes,
         -kMinutes},
        {"txtLDeg", "DR latitude degrees", "LDeg", &E::txtLDeg, LDeg, "Range 0 to 90",
         KeyFilter::Digits, ChangeRule::Locking, 90, "txtLMin", 90},
        {"txtLMin", "DR latitude minutes", "LMin", &E::txtLMin, LMin, kMinutesTip,
         KeyFilter::Decimal, ChangeRule::Range, kMinutes, "txtLDeg", kMinutes},
        {"txtLoDeg", "DR longitude degrees", "LoDeg", &E::txtLoDeg, LoDeg, "Range 0 to 180",
         KeyFilter::Digits, ChangeRule::Locking, 180, "txtLoMin", 180},
        {"txtLoMin", "DR longitude minutes", "LoMin", &E::txtLoMin, LoMin, kMinutesTip,
         KeyFilter::Decimal, ChangeRule::Range, kMinutes, "txtLoDeg", kMinutes},
    };
    return table;
}

const std::vector<ListRule>& ListRuleTable()
{
    static const std::vector<ListRule> table = {
        {"cboDec", "Declination name", "DecName", &Entries::cboDec, 'N', 'S'},
        {"cboL", "DR latitude name", "LName", &Entries::cboL, 'N', 'S'},
        {"cboLo", "DR longitude name", "LoName", &Entries::cboLo, 'W', 'E'},
    };
    return table;
}

const std::array<EntryRule, kEntryCount>& EntryTable()
{
    // Made once: the two tables are looked up only then.
    static const std::array<EntryRule, kEntryCount> table = [] {
        const std::vector<FieldRule>& f = FieldRuleTable();
        const std::vector<ListRule>& l = ListRuleTable();
        const auto field = [](const FieldRule& r) {
            return EntryRule{r.column, r.text, &r, nullptr};
        };
        const auto list = [](const ListRule& r) {
            return EntryRule{r.column, r.item, nullptr, &r};
        };
        // Each list follows the minutes of the angle it names.
        return std::array<EntryRule, kEntryCount>{
            field(f[0]), field(f[1]), field(f[2]), field(f[3]), list(l[0]),
            field(f[4]), field(f[5]), field(f[6]), field(f[7]), list(l[1]),
            field(f[8]), field(f[9]), list(l[2])};
    }();
    return table;
}

std::string ListItem(char letter)
{
    return {letter, ' '};
}

Entries EntriesOf(const std::array<std::string_view, kEntryCount>& texts)
{
    Entries e;
    for (std::size_t k = 0; k < kEntryCount; ++k) {
        const EntryRule& entry = EntryTable()[k];
        if (entry.list)
            e.*entry.text = ListItem(texts[k].empty() ? ' ' : texts[k][0]);
        else
            e.*entry.text = std::string(texts[k]);
    }
    return e;
}

const FieldRule& RuleOf(std::string Entries::*text)
{
    const std::vector<FieldRule>& table = FieldRuleTable();
    return *std::find_if(table.begin(), table.end(),
                         [text](const FieldRule& r) { return r.text == text; });
}

const FieldRule& PartnerOf(const FieldRule& rule)
{
    const std::vector<FieldRule>& table = FieldRuleTable();
    return *std::find_if(table.begin(), table.end(), [&rule](const FieldRule& r) {
        return std::string_view(r.field) == rule.partner;
    });
}

bool KeyFilterAccepts(KeyFilter filter, int16_t code, bool textHoldsPoint, int selectionStart)
{
    switch (filter) {
        case KeyFilter::Digits:
            return IsDigit(code) || code == kBackspace;
        case KeyFilter::Decimal:
            if (IsDigit(code)) return true;
            // The whole text before the key: a selected point counts too.
            if (code == '.') return !textHoldsPoint;
            return code == kBackspace;
        case KeyFilter::SignedDecimal:
            if (code == kBackspace || code == '\'' || code == '%') return true;
            if (IsDigit(code)) return true;
            // The start of the selection alone: the text is not looked at.
            if (code == '-' || code == '+') return selectionStart == 0;
            if (code == '.') return !textHoldsPoint;
            return false;
    }
    return false;
}

std::size_t DecodeUtf8(std::string_view text, char32_t& c)
{
    const auto b = static_cast<unsigned char>(text[0]);
    std::size_t bytes = 0;
    char32_t least = 0;
    if (b < 0x80) {
        c = b;
        return 1;
    }
    if (b >= 0xC2 && b <= 0xDF) {
        bytes = 2, least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        bytes = 3, least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        bytes = 4, least = 0x10000;
    } else {
        return 0;
    }
    if (bytes > text.size()) return 0;
    c = b & (0xFF >> (bytes + 1));
    for (std::size_t k = 1; k < bytes; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80) return 0;
        c = (c << 6) | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return bytes;
}

namespace {

// FaultOfText of any text, decoded when it is not plain ASCII.
TextFault FaultOfAnyText(const FieldRule& rule, std::string_view utf8)
{
    std::size_t characters = 0;
    char32_t c = 0;
    // Plain ASCII, as every text the filters take is, needs no decoding.
    const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                   [](char b) { return static_cast<unsigned char>(b) < 0x80; });
    for (std::size_t i = 0; i < utf8.size() && !ascii; ++characters) {
        const std::size_t bytes = DecodeUtf8(utf8.substr(i), c);
        if (bytes == 0) return TextFault::NotUtf8;
        i += bytes;
    }
    // Typed from its last character to its first, each at the start of the
    // field: a sign is then always where the filter takes one, and each
    // point meets the text after it. Every other test of the filters is the
    // same wherever the caret stands, so no other order types more.
    if (ascii) characters = utf8.size();
    bool holdsPoint = false;
    for (std::size_t end = utf8.size(); end > 0;) {
        std::size_t start = end - 1;
        if (ascii) {
            c = static_cast<unsigned char>(utf8[start]);
        } else {
            while (start > 0 && (static_cast<unsigned char>(utf8[start]) & 0xC0) == 0x80) --start;
            DecodeUtf8(utf8.substr(start, end - start), c);
        }
        end = start;
        // Every filter takes a digit wherever it stands.
        if (c >= '0' && c <= '9') continue;
        // What a key delivers beyond the first plane meets the filter as its
        // first half; a backspace deletes rather than types.
        const auto code = static_cast<int16_t>(c > 0xFFFF ? 0xD800 : c);
        if (code == kBackspace || !KeyFilterAccepts(rule.filter, code, holdsPoint, 0))
            return c == ',' && rule.filter != KeyFilter::Digits ? TextFault::DecimalComma
                                                                : TextFault::Character;
        holdsPoint = holdsPoint || c == '.';
    }
    // Every character the filters take is one character of the field.
    if (characters > static_cast<std::size_t>(rule.maxLength)) return TextFault::TooLong;
    return TextFault::None;
}

bool Ascii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char b) { return static_cast<unsigned char>(b) < 0x80; });
}

}  // namespace

TextFault FaultOfText(const FieldRule& rule, std::string_view utf8)
{
    // Plain ASCII, as every text the filters take is, typed as above in one
    // pass: a byte beyond ASCII, or a fault with one before it (the bytes
    // that are no UTF-8 are the fault then), is left to the whole reading.
    bool holdsPoint = false;
    for (std::size_t end = utf8.size(); end > 0; --end) {
        const auto c = static_cast<unsigned char>(utf8[end - 1]);
        if (c >= 0x80) return FaultOfAnyText(rule, utf8);
        if (c >= '0' && c <= '9') continue;
        const auto code = static_cast<int16_t>(c);
        if (code == kBackspace || !KeyFilterAccepts(rule.filter, code, holdsPoint, 0)) {
            if (!Ascii(utf8.substr(0, end - 1))) return FaultOfAnyText(rule, utf8);
            return c == ',' && rule.filter != KeyFilter::Digits ? TextFault::DecimalComma
                                                                : TextFault::Character;
        }
        holdsPoint = holdsPoint || c == '.';
    }
    if (utf8.size() > static_cast<std::size_t>(rule.maxLength)) return TextFault::TooLong;
    return TextFault::None;
}

TextFault FaultOfText(const FieldRule& rule, std::string_view utf8, double& value)
{
    // Digits with at most one point, no longer than the field holds nor than
    // fifteen characters: every filter takes a digit wherever it stands, and
    // the point where it takes one at all.
    if (utf8.size() <= static_cast<std::size_t>(rule.maxLength) && utf8.size() <= 15) {
        unsigned long long digits = 0;
        std::size_t i = 0, point = utf8.size();
        for (; i < utf8.size(); ++i) {
            const auto d = static_cast<unsigned>(utf8[i] - '0');
            if (d < 10)
                digits = digits * 10 + d;
            else if (utf8[i] == '.' && point == utf8.size())
                point = i;
            else
                break;
        }
        if (i == utf8.size() &&
            (point == utf8.size() || KeyFilterAccepts(rule.filter, '.', false, 0))) {
            value = ShortDecimalValue(digits, point == utf8.size() ? 0 : utf8.size() - point - 1);
            return TextFault::None;
        }
    }
    const TextFault fault = FaultOfText(rule, utf8);
    if (fault == TextFault::None) value = FieldValue(utf8);
    return fault;
}

std::string DescribeFault(const FieldRule& rule, TextFault fault)
{
    switch (fault) {
        case TextFault::None:
            return {};
        case TextFault::NotUtf8:
            return "the text is not valid UTF-8";
        case TextFault::Character:
            switch (rule.filter) {
                case KeyFilter::Digits:
                    return "the field takes digits only";
                case KeyFilter::Decimal:
                    return "the field takes digits and one point";
                case KeyFilter::SignedDecimal:
                    return "the field takes digits, one point, + or -, ' and %";
            }
            break;
        case TextFault::DecimalComma:
            return "the decimal point is \".\"";
        case TextFault::TooLong:
            return "the field holds at most " + std::to_string(rule.maxLength) + " characters";
    }
    return {};
}

}  // namespace tohlu
