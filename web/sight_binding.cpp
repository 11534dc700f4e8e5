// SPDX-License-Identifier: GPL-3.0-or-later
// The whole sight as the page's worker calls it: the form's texts in, the
// sight sheet, the sentence a screen reader hears and the main window's
// entries out, as JSON, and the hand-back of a student's figures marked
// against the sight last worked. The almanac reads Swiss Ephemeris' data files from
// the module's folder /ephe, which the worker fills from the page's origin.
// A returned string stays valid until the next call of the same function.
#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "almanac/almanac.h"
#include "almanac/ephemeris.h"
#include "json_text.h"
#include "reduction/entry_rules.h"
#include "sight/whole_sight.h"
#include "slips/hand_back.h"

namespace {

using tohlu::web::AppendJsonString;
namespace almanac = tohlu::almanac;
namespace sight = tohlu::sight;

void OpenFolder()
{
    static const bool opened = (almanac::SetEphemerisPath("/ephe"), true);
    (void)opened;
}

const char* KindName(almanac::BodyKind kind)
{
    switch (kind) {
        case almanac::BodyKind::Sun:
            return "sun";
        case almanac::BodyKind::Moon:
            return "moon";
        case almanac::BodyKind::Planet:
            return "planet";
        case almanac::BodyKind::Aries:
            return "aries";
        case almanac::BodyKind::Star:
            return "star";
    }
    return "";
}

// The entries of the main window that a worked sight gives, as the sight
// window puts them there; the DR stays the navigator's.
bool FromTheSight(std::string tohlu::Entries::*text)
{
    using E = tohlu::Entries;
    for (auto member : {&E::txtGHADeg, &E::txtGHAMin, &E::txtDecDeg, &E::txtDecMin, &E::cboDec,
                        &E::txtHoDeg, &E::txtHoMin})
        if (member == text) return true;
    return false;
}

// The sight last worked, for its student's figures to be marked against.
struct Worked {
    sight::FormTexts form;
    std::optional<sight::WholeSight> sight;
};

Worked& LastWorked()
{
    static Worked worked;
    return worked;
}

// The next of the texts laid one after another, each ended by a NUL.
std::string_view Take(const char*& texts)
{
    const std::string_view text = texts;
    texts += text.size() + 1;
    return text;
}

std::string DateText(almanac::UtDate d)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

}  // namespace

extern "C" {

// The bodies of the form's list, in the almanac's order, each with its kind
// (the limb is the Sun's and the Moon's).
EMSCRIPTEN_KEEPALIVE const char* tohlu_sight_bodies()
{
    static const std::string json = [] {
        std::string out = "[";
        for (const almanac::Body& body : almanac::Bodies()) {
            if (body.kind == almanac::BodyKind::Aries) continue;
            if (out.size() > 1) out += ',';
            out += "{\"name\":";
            AppendJsonString(out, body.name);
            out += ",\"kind\":\"";
            out += KindName(body.kind);
            out += "\"}";
        }
        return out + "]";
    }();
    return json.c_str();
}

// The page's worker checks each part of the ephemeris files it fetches (see
// sight_worker.js): the almanac does not read them whole. Called once,
// before the first sight.
EMSCRIPTEN_KEEPALIVE void tohlu_sight_loader_checks()
{
    almanac::SetFilesCheckedByLoader(true);
}

// The core's checksum of size bytes, as 16 hex digits and a NUL into hex:
// called by the worker while the library reads, so it allocates nothing.
EMSCRIPTEN_KEEPALIVE void tohlu_sight_checksum(const char* bytes, int size, char* hex)
{
    const auto sum = static_cast<unsigned long long>(
        almanac::FileChecksum(std::string_view(bytes, static_cast<std::size_t>(size))));
    std::snprintf(hex, 17, "%016llx", sum);
}

// The refusal of a file whose part the worker found damaged.
EMSCRIPTEN_KEEPALIVE const char* tohlu_sight_damaged(const char* name, int part)
{
    static std::string text;
    char differs[16];
    std::snprintf(differs, sizeof differs, "part %04d", part);
    text = almanac::DamagedFile(std::string("/ephe/") + name, differs);
    return text.c_str();
}

// Why the whole files in /ephe cannot be used, each read and checked (the
// build's run, before it cuts them); empty when they can.
EMSCRIPTEN_KEEPALIVE const char* tohlu_sight_files_problem()
{
    OpenFolder();
    static std::string text;
    text.clear();
    for (const bool catalogue : {false, true})
        if (const auto problem = almanac::FilesProblem("/ephe", catalogue); problem && text.empty())
            text = *problem;
    return text.c_str();
}

// The first and last dates the ephemeris files' pages cover.
EMSCRIPTEN_KEEPALIVE const char* tohlu_sight_range()
{
    OpenFolder();
    static std::string json;
    const almanac::EphemerisRange range = almanac::FilesRange();
    json = "{";
    if (range.status != almanac::Status::Ok) {
        json += "\"message\":";
        AppendJsonString(json, range.message);
    } else {
        json +=
            "\"first\":\"" + DateText(range.first) + "\",\"last\":\"" + DateText(range.last) + "\"";
    }
    json += "}";
    return json.c_str();
}

// Works the sight of the form's nine texts, in the form's column order
// (Body, Date, UT, Hs, IE, HE, Limb, Temp, Pressure), laid one after another
// each ended by a NUL.
EMSCRIPTEN_KEEPALIVE const char* tohlu_sight_work(const char* texts)
{
    OpenFolder();
    sight::FormTexts form;
    for (const sight::FormColumn& column : sight::FormColumns())
        form.*column.text = std::string(Take(texts));
    const sight::WholeSight w = sight::WorkWholeSight(form);
    Worked& last = LastWorked();
    last.form = form;
    last.sight.reset();
    static std::string json;
    json = "{";
    if (w.refusal) {
        json += "\"refusal\":";
        AppendJsonString(json, *w.refusal);
        json += "}";
        return json.c_str();
    }
    std::string sheet;
    for (const std::string& line : sight::SightSheet(w)) sheet += line + "\n";
    json += "\"sheet\":";
    AppendJsonString(json, sheet);
    json += ",\"body\":";
    AppendJsonString(json, w.almanac.body->name);
    json += ",\"gha\":";
    AppendJsonString(json, sight::GhaText(w.gha));
    json += ",\"dec\":";
    AppendJsonString(json, sight::DecText(w.dec));
    json += ",\"ho\":";
    AppendJsonString(json, sight::HoText(w.ho));
    json += ",\"warnings\":[";
    for (std::size_t i = 0; i < w.warnings.size(); ++i) {
        if (i) json += ',';
        AppendJsonString(json, w.warnings[i]);
    }
    json += "]";
    // What Use in Tohlu types into the main window's fields.
    tohlu::Entries e;
    if (const auto why = sight::PutIntoEntries(w, e)) {
        json += ",\"entriesRefusal\":";
        AppendJsonString(json, *why);
    } else {
        json += ",\"entries\":{";
        bool first = true;
        for (std::size_t i = 0; i < tohlu::kEntryCount; ++i) {
            const tohlu::EntryRule& rule = tohlu::EntryTable()[i];
            if (!FromTheSight(rule.text)) continue;
            if (!first) json += ',';
            first = false;
            AppendJsonString(json, rule.field ? rule.field->field : rule.list->list);
            json += ':';
            AppendJsonString(json, e.*rule.text);
        }
        json += "}";
    }
    json += "}";
    last.sight = w;
    return json.c_str();
}

// The hand-back of the student's figures against the sight last worked, as
// a JSON array of its lines: the main form's thirteen entries (the DR the
// sight is reduced from), in the main form's tab order, each list's as its
// item ("N "), then the student's ten field texts in the table's order,
// laid one after another each ended by a NUL; the lists' choices by their
// places among the items. Empty when no sight was worked.
EMSCRIPTEN_KEEPALIVE const char* tohlu_sight_hand_back(const char* texts, int decName,
                                                       int direction)
{
    static std::string json;
    json = "[";
    const Worked& last = LastWorked();
    if (!last.sight) return (json += "]").c_str();
    std::array<std::string_view, tohlu::kEntryCount> entries;
    for (std::string_view& entry : entries) entry = Take(texts);
    tohlu::slips::StudentTexts student;
    for (std::string& field : student.fields) field = std::string(Take(texts));
    student.decName = decName;
    student.direction = direction;
    const std::vector<std::string> lines =
        tohlu::slips::HandBack(student, last.form, *last.sight, tohlu::EntriesOf(entries));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) json += ',';
        AppendJsonString(json, lines[i]);
    }
    json += "]";
    return json.c_str();
}

}  // extern "C"
