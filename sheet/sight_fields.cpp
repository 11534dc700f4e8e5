// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/sight_fields.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "reduction/entry_rules.h"
#include "reduction/field_value.h"

namespace tohlu::sheet {

namespace {

// A limit as the tooltips write it: 719, 59.9, -59.9.
std::string Limit(double limit)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", limit);
    return text;
}

// Characters that show nothing or look like a blank: controls, no-break and
// other spaces, joiners, marks of direction, the byte order mark.
bool Unseen(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || (c >= 0x2000 && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F) || c == 0x3000 ||
           c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFF);
}

// The field's text into the entry: a text no longer than the one there is
// copied over it, with no call into the library (a field is a few bytes).
void Put(std::string& entry, std::string_view text)
{
    if (text.size() > entry.size()) {
        entry.assign(text);
        return;
    }
    std::copy(text.begin(), text.end(), entry.begin());
    entry.resize(text.size());
}

}  // namespace

namespace {

// The text with what cannot be seen, and bytes that are not UTF-8, written
// as escapes; in quotes, with its quotes and backslashes escaped too.
std::string Escaped(std::string_view text, bool quote)
{
    // Most names are plain printable ASCII, shown as they stand.
    if (!quote &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
        return std::string(text);
    std::string shown = quote ? "\"" : "";
    char escape[16];
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const std::size_t bytes = DecodeUtf8(text.substr(i), c);
        if (bytes == 0) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[i]));
            shown += escape;
            ++i;
            continue;
        }
        if (Unseen(c)) {
            std::snprintf(escape, sizeof escape, "\\u{%04X}", static_cast<unsigned>(c));
            shown += escape;
        } else {
            if (quote && (c == '"' || c == '\\')) shown += '\\';
            shown.append(text.substr(i, bytes));
        }
        i += bytes;
    }
    if (quote) shown += '"';
    return shown;
}

}  // namespace

std::string Quoted(std::string_view text)
{
    return Escaped(text, true);
}

std::string Visible(std::string_view text)
{
    return Escaped(text, false);
}

FieldCheck FillEntries(const std::array<std::string_view, kEntryCount>& texts, Entries& e)
{
    const std::vector<FieldRule>& table = FieldRuleTable();
    constexpr std::size_t kFields = 10;
    static const std::array<std::size_t, kFields> partners = [&table] {
        std::array<std::size_t, kFields> at{};
        for (std::size_t i = 0; i < at.size(); ++i)
            at[i] = static_cast<std::size_t>(&PartnerOf(table[i]) - table.data());
        return at;
    }();
    // Where each field and each list stands among the thirteen texts.
    static const auto [fieldAt, listAt] = [&table] {
        std::array<std::size_t, kFields> fields{};
        std::array<std::size_t, 3> lists{};
        for (std::size_t k = 0; k < kEntryCount; ++k) {
            const EntryRule& entry = EntryTable()[k];
            if (entry.field)
                fields[static_cast<std::size_t>(entry.field - table.data())] = k;
            else
                lists[static_cast<std::size_t>(entry.list - ListRuleTable().data())] = k;
        }
        return std::pair(fields, lists);
    }();
    FieldCheck check;
    std::array<double, kFields> values{};
    for (std::size_t i = 0; i < kFields; ++i) {
        const FieldRule& rule = table[i];
        const std::string_view text = texts[fieldAt[i]];
        if (const TextFault fault = FaultOfText(rule, text, values[i]); fault != TextFault::None) {
            check.refusal =
                std::string(rule.name) + ' ' + Quoted(text) + ": " + DescribeFault(rule, fault);
            return check;
        }
        if (HoldsTheFocus(rule, values[i])) {
            const double limit = values[i] > rule.leaveAbove ? rule.leaveAbove : rule.leaveBelow;
            check.refusal =
                std::string(rule.name) + ' ' + std::string(text) + " is beyond " + Limit(limit);
            return check;
        }
        Put(e.*rule.text, text);
    }
    for (std::size_t j = 0; j < listAt.size(); ++j) {
        const ListRule& l = ListRuleTable()[j];
        const std::string_view text = texts[listAt[j]];
        // In either case, as Body and Limb are read.
        char letter = text.size() == 1 ? text[0] : '\0';
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
        if (letter != l.first && letter != l.second) {
            check.refusal = std::string(l.column) + " must be " + l.first + " or " + l.second;
            return check;
        }
        std::string& item = e.*l.item;
        item.assign(1, letter);
        item += ' ';
    }
    // Negative Ho minutes empty the Ho degrees field and lock it: degrees
    // beside them are an altitude the window never reduces.
    static const std::size_t hoMin =
        static_cast<std::size_t>(&RuleOf(&Entries::txtHoMin) - table.data());
    static const std::size_t hoDeg =
        static_cast<std::size_t>(&RuleOf(&Entries::txtHoDeg) - table.data());
    if (values[hoMin] < 0 && values[hoDeg] != 0) {
        check.refusal = "Ho degrees " + e.txtHoDeg + " with negative Ho minutes " + e.txtHoMin +
                        ": the window empties Ho degrees while the minutes are negative";
        return check;
    }
    // Where each field's number is kept for the reduction.
    static const auto valueAt = [&table] {
        std::array<double EntryValues::*, kFields> at{};
        for (std::size_t i = 0; i < at.size(); ++i) at[i] = ValueOf(table[i].text);
        return at;
    }();
    for (std::size_t i = 0; i < values.size(); ++i) {
        check.values.*valueAt[i] = values[i];
        const FieldRule& rule = table[i];
        const FieldRule& partner = table[partners[i]];
        if (!OutOfRange(rule, values[i], values[partners[i]])) continue;
        std::string what = std::string(rule.name) + ' ' + e.*rule.text;
        if (values[i] == rule.limit)
            what += std::string(" with ") + partner.name + ' ' + e.*partner.text;
        check.warnings.push_back("warning: " + what +
                                 " is out of range (the window paints it red); reduced as the "
                                 "window reduces it");
    }
    return check;
}

}  // namespace tohlu::sheet
