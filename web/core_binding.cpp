// SPDX-License-Identifier: GPL-3.0-or-later
// The core as the page calls it: plain C functions exported from the
// WebAssembly module. The page reads its fields' rules from the core's own
// table (as JSON), asks the core each rule's decision, and has the core
// reduce a sight and print its worksheet. Strings cross as UTF-8, each ended
// by a NUL; a returned string stays valid until the next call of the same
// function.
#include <emscripten/emscripten.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "json_text.h"
#include "reduction/entry_rules.h"
#include "reduction/field_value.h"
#include "reduction/record.h"
#include "surface/text_surface.h"
#include "worksheet/display211.h"
#include "worksheet/sight_field_rules.h"
#include "worksheet/sight_warnings.h"
#include "worksheet/work_sight.h"

namespace {

using tohlu::web::AppendJsonString;

// A limit as JSON: an infinite one (no lower leave limit) is null.
void AppendJsonNumber(std::string& out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    out += buffer;
}

const char* FilterName(tohlu::KeyFilter filter)
{
    switch (filter) {
        case tohlu::KeyFilter::Digits:
            return "digits";
        case tohlu::KeyFilter::Decimal:
            return "decimal";
        case tohlu::KeyFilter::SignedDecimal:
            return "signedDecimal";
    }
    return "";
}

const char* ChangeName(tohlu::ChangeRule change)
{
    switch (change) {
        case tohlu::ChangeRule::Range:
            return "range";
        case tohlu::ChangeRule::Locking:
            return "locking";
        case tohlu::ChangeRule::HoDegrees:
            return "hoDegrees";
        case tohlu::ChangeRule::HoMinutes:
            return "hoMinutes";
    }
    return "";
}

std::string RulesJson()
{
    const auto& fields = tohlu::FieldRuleTable();
    std::string out = "{\"fields\":[";
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const tohlu::FieldRule& r = fields[k];
        if (k) out += ',';
        out += "{\"id\":";
        AppendJsonString(out, r.field);
        out += ",\"index\":" + std::to_string(k) + ",\"name\":";
        AppendJsonString(out, r.name);
        out += ",\"column\":";
        AppendJsonString(out, r.column);
        out += ",\"maxLength\":" + std::to_string(r.maxLength) + ",\"tooltip\":";
        AppendJsonString(out, r.tooltip);
        out += ",\"filter\":";
        AppendJsonString(out, FilterName(r.filter));
        out += ",\"change\":";
        AppendJsonString(out, ChangeName(r.change));
        out += ",\"limit\":";
        AppendJsonNumber(out, r.limit);
        out += ",\"partner\":";
        AppendJsonString(out, r.partner);
        out += ",\"leaveAbove\":";
        AppendJsonNumber(out, r.leaveAbove);
        out += ",\"leaveBelow\":";
        AppendJsonNumber(out, r.leaveBelow);
        out += '}';
    }
    out += "],\"lists\":[";
    const auto& lists = tohlu::ListRuleTable();
    for (std::size_t k = 0; k < lists.size(); ++k) {
        const tohlu::ListRule& r = lists[k];
        if (k) out += ',';
        out += "{\"id\":";
        AppendJsonString(out, r.list);
        out += ",\"name\":";
        AppendJsonString(out, r.name);
        out += ",\"column\":";
        AppendJsonString(out, r.column);
        out += ",\"items\":[";
        AppendJsonString(out, tohlu::ListItem(r.first));
        out += ',';
        AppendJsonString(out, tohlu::ListItem(r.second));
        out += "]}";
    }
    // The thirteen entries in tab order, by the control each is.
    out += "],\"entries\":[";
    for (std::size_t k = 0; k < tohlu::kEntryCount; ++k) {
        const tohlu::EntryRule& e = tohlu::EntryTable()[k];
        if (k) out += ',';
        AppendJsonString(out, e.field ? e.field->field : e.list->list);
    }
    out += "]}";
    return out;
}

// The sight form's, the plot's and the student's fields, as the sight
// window's table has them, each with its place in the table as its index;
// then the sight form's lists and the student's with their items.
std::string SightRulesJson()
{
    const auto& fields = tohlu::SightFieldTable();
    std::string out = "{\"fields\":[";
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const tohlu::SightFieldRule& r = fields[k];
        if (k) out += ',';
        out += "{\"id\":";
        AppendJsonString(out, r.field);
        out += ",\"index\":" + std::to_string(k) + ",\"name\":";
        AppendJsonString(out, r.name);
        out += ",\"tooltip\":";
        AppendJsonString(out, r.tooltip);
        out += ",\"separators\":";
        AppendJsonString(out, r.separators);
        out += ",\"leadingSign\":";
        out += r.leadingSign ? "true" : "false";
        out += ",\"maxLength\":" + std::to_string(r.maxLength) + ",\"range\":";
        AppendJsonString(out, tohlu::SightRangeName(r.range));
        out += ",\"partner\":";
        AppendJsonString(out, r.partner);
        out += ",\"students\":";
        out += tohlu::SightFieldIsStudents(r) ? "true" : "false";
        out += '}';
    }
    out += "],\"lists\":[";
    const auto& lists = tohlu::SightListTable();
    for (std::size_t k = 0; k < lists.size(); ++k) {
        if (k) out += ',';
        out += "{\"id\":";
        AppendJsonString(out, lists[k].list);
        out += ",\"name\":";
        AppendJsonString(out, lists[k].name);
        out += ",\"items\":[";
        for (std::size_t i = 0; i < lists[k].items.size(); ++i) {
            if (i) out += ',';
            AppendJsonString(out, lists[k].items[i]);
        }
        out += "],\"students\":";
        out += lists[k].students ? "true" : "false";
        out += '}';
    }
    out += "]}";
    return out;
}

const tohlu::SightFieldRule* SightRule(int field)
{
    const auto& table = tohlu::SightFieldTable();
    if (field < 0 || static_cast<std::size_t>(field) >= table.size()) return nullptr;
    return &table[static_cast<std::size_t>(field)];
}

// The field's text and its partner's, laid one after the other, each ended
// by a NUL.
std::string_view Second(const char* texts)
{
    return texts + std::string_view(texts).size() + 1;
}

const tohlu::FieldRule* Rule(int field)
{
    const auto& table = tohlu::FieldRuleTable();
    if (field < 0 || static_cast<std::size_t>(field) >= table.size()) return nullptr;
    return &table[static_cast<std::size_t>(field)];
}

// The page's one sight: its record is kept from press to press, as the
// window keeps its own.
struct Press {
    tohlu::Record record;
    tohlu::TextSurface surface;
    tohlu::SightResult result;
    std::string sheet;
    std::string sentence;
    std::string warnings;
    Press() { tohlu::Initialize(record); }
};

Press& ThePress()
{
    static Press press;
    return press;
}

// The result in one sentence, as the window tells a screen reader.
std::string SpokenResult(const tohlu::Record& r)
{
    const char direction = tohlu::Direction(r);
    return "Intercept " + tohlu::InterceptText(r) + " miles" +
           (direction == 'T'   ? " T (toward)"
            : direction == 'A' ? " A (away)"
                               : "") +
           ", Zn " + tohlu::ZnText(r) + " degrees";
}

}  // namespace

extern "C" {

// The table of the ten fields, the three lists and the tab order, as JSON.
EMSCRIPTEN_KEEPALIVE const char* tohlu_rules_json()
{
    static const std::string json = RulesJson();
    return json.c_str();
}

// Whether the field's key filter accepts a typed character code (a UTF-16
// code unit): 1 or 0; -1 for no such field.
EMSCRIPTEN_KEEPALIVE int tohlu_key_accepts(int field, int code, int textHoldsPoint,
                                           int selectionStart)
{
    const tohlu::FieldRule* rule = Rule(field);
    if (!rule) return -1;
    return tohlu::KeyFilterAccepts(rule->filter, static_cast<int16_t>(code), textHoldsPoint != 0,
                                   selectionStart)
               ? 1
               : 0;
}

// The number a field's text reads as.
EMSCRIPTEN_KEEPALIVE double tohlu_field_value(const char* text)
{
    return tohlu::FieldValue(text);
}

// Whether the change rule flags the value, the partner holding its own.
EMSCRIPTEN_KEEPALIVE int tohlu_out_of_range(int field, double value, double partnerValue)
{
    const tohlu::FieldRule* rule = Rule(field);
    if (!rule) return -1;
    return tohlu::OutOfRange(*rule, value, partnerValue) ? 1 : 0;
}

// Whether the leave rule keeps the focus in the field.
EMSCRIPTEN_KEEPALIVE int tohlu_holds_the_focus(int field, double value)
{
    const tohlu::FieldRule* rule = Rule(field);
    if (!rule) return -1;
    return tohlu::HoldsTheFocus(*rule, value) ? 1 : 0;
}

// The table of the sight form's, the plot's and the student's fields, and
// the student's lists, as JSON.
EMSCRIPTEN_KEEPALIVE const char* tohlu_sight_rules_json()
{
    static const std::string json = SightRulesJson();
    return json.c_str();
}

// Whether the sight field may hold the text a typed character would make:
// 1 or 0; -1 for no such field.
EMSCRIPTEN_KEEPALIVE int tohlu_sight_accepts(int field, const char* text)
{
    const tohlu::SightFieldRule* rule = SightRule(field);
    if (!rule) return -1;
    return tohlu::SightFieldAccepts(*rule, text) ? 1 : 0;
}

// Whether the sight field's change rule flags its text, beside its
// partner's (the two texts laid one after the other).
EMSCRIPTEN_KEEPALIVE int tohlu_sight_out_of_range(int field, const char* texts)
{
    const tohlu::SightFieldRule* rule = SightRule(field);
    if (!rule) return -1;
    return tohlu::SightFieldOutOfRange(*rule, texts, Second(texts)) ? 1 : 0;
}

// Whether the sight field's leave rule keeps the focus, as above.
EMSCRIPTEN_KEEPALIVE int tohlu_sight_holds(int field, const char* texts)
{
    const tohlu::SightFieldRule* rule = SightRule(field);
    if (!rule) return -1;
    return tohlu::SightFieldHolds(*rule, texts, Second(texts)) ? 1 : 0;
}

// Reduces the sight of the thirteen texts in tab order, laid one after
// another each ended by a NUL, each list's as its item ("N "). Returns 1
// when the reduction stopped (tohlu_message says why), 0 when the worksheet
// was printed (tohlu_sheet, tohlu_sentence).
EMSCRIPTEN_KEEPALIVE int tohlu_press(const char* texts)
{
    std::array<std::string_view, tohlu::kEntryCount> views;
    for (std::string_view& view : views) {
        view = texts;
        texts += view.size() + 1;
    }
    Press& press = ThePress();
    press.result = tohlu::WorkSight(press.record, tohlu::EntriesOf(views), press.surface);
    press.sheet.clear();
    press.sentence.clear();
    press.warnings.clear();
    if (press.result.Stopped()) return 1;
    press.surface.AppendText(press.sheet);
    press.warnings = tohlu::WarningMessage(press.result.warnings);
    press.sentence = SpokenResult(press.record);
    return 0;
}

EMSCRIPTEN_KEEPALIVE const char* tohlu_sheet()
{
    return ThePress().sheet.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tohlu_message()
{
    const Press& press = ThePress();
    return press.result.message ? press.result.message->c_str() : "";
}

// The result in one sentence, without the warnings (the page says them
// after it, as the window's sentence does).
EMSCRIPTEN_KEEPALIVE const char* tohlu_sentence()
{
    return ThePress().sentence.c_str();
}

// The warnings of the printed worksheet, as the window's message box after
// it gives them; empty when the method's figures hold.
EMSCRIPTEN_KEEPALIVE const char* tohlu_warnings()
{
    return ThePress().warnings.c_str();
}

// The printed sight as the plotting sheet takes it: the DR's signed L
// (north +) and Lo (west +), Zn, the intercept and its direction, as JSON
// numbers that read back to the same doubles; null when no worksheet is
// printed.
EMSCRIPTEN_KEEPALIVE const char* tohlu_plot_sight()
{
    static std::string json;
    const Press& press = ThePress();
    if (press.sheet.empty()) return "null";
    const tohlu::Record& r = press.record;
    json = "{\"L\":";
    AppendJsonNumber(json, r.L);
    json += ",\"Lo\":";
    AppendJsonNumber(json, r.Lo);
    json += ",\"zn\":";
    AppendJsonNumber(json, r.ZN);
    json += ",\"intercept\":";
    AppendJsonNumber(json, r.Intercept);
    const char direction = tohlu::Direction(r);
    json += ",\"direction\":\"";
    if (direction) json += direction;
    json += "\"}";
    return json.c_str();
}

// The worksheet erased, as the clear commands erase it.
EMSCRIPTEN_KEEPALIVE void tohlu_clear()
{
    Press& press = ThePress();
    press.surface.Clear();
    press.sheet.clear();
    press.sentence.clear();
}

}  // extern "C"
