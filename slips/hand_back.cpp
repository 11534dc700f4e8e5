// SPDX-License-Identifier: GPL-3.0-or-later
#include "slips/hand_back.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "reduction/record.h"
#include "slips/slips.h"
#include "slips/student_marks.h"
#include "surface/text_surface.h"
#include "worksheet/sight_warnings.h"
#include "worksheet/work_sight.h"

namespace tohlu::slips {

namespace {

// The places of the fields in StudentTexts.
enum Field { GhaDeg, GhaMin, DecDeg, DecMin, HoDeg, HoMin, HcDeg, HcMin, Zn, Miles };

// A field's number: digits with one point at most, a sign before them;
// none for an empty field or one that holds no digit ("." or "-").
std::optional<double> Number(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return negative ? -value : value;
}

// Degrees and minutes in minutes of arc, none when both are empty: an Ho
// or Hc below the horizon is its minutes with their sign.
std::optional<double> Minutes(const std::string& degrees, const std::string& minutes)
{
    if (degrees.empty() && minutes.empty()) return std::nullopt;
    return Number(degrees).value_or(0) * 60 + Number(minutes).value_or(0);
}

}  // namespace

std::vector<std::string> HandBack(const StudentTexts& student, const sight::FormTexts& form,
                                  const sight::WholeSight& worked, Entries dr)
{
    const auto& t = student.fields;
    StudentFigures given;
    std::array<std::string, std::size(kFigures)> written;
    const auto give = [&](Figure f, std::optional<double> value, std::string text) {
        given[static_cast<std::size_t>(f)] = value;
        written[static_cast<std::size_t>(f)] = std::move(text);
    };
    const auto tenths = [](double minutes) { return static_cast<int>(std::lround(minutes * 10)); };
    if (const auto gha = Minutes(t[GhaDeg], t[GhaMin]))
        give(Figure::GHA, gha, sight::GhaText(tenths(*gha)));
    if (auto dec = Minutes(t[DecDeg], t[DecMin])) {
        if (student.decName == 1) *dec = -*dec;
        give(Figure::Dec, dec, sight::DecText(tenths(*dec)));
    }
    if (const auto ho = Minutes(t[HoDeg], t[HoMin]))
        give(Figure::Ho, ho, sight::HoText(tenths(*ho)));
    if (const auto hc = Minutes(t[HcDeg], t[HcMin])) {
        char text[32];
        const double whole = std::floor(std::fabs(*hc) + 0.5);
        std::snprintf(text, sizeof text, "%s%.0f\u00b0%02.0f'", *hc < 0 ? "-" : "",
                      std::floor(whole / 60), std::fmod(whole, 60));
        give(Figure::Hc, hc, text);
    }
    if (const auto zn = Number(t[Zn])) give(Figure::Zn, zn, t[Zn]);
    if (const auto miles = Number(t[Miles])) give(Figure::Intercept, miles, t[Miles]);
    if (student.direction == 1 || student.direction == 2)
        give(Figure::Direction, student.direction == 1 ? 1 : -1,
             student.direction == 1 ? "T" : "A");

    // The reduction from the DR, as Use in Tohlu would work it.
    Record r;
    Initialize(r);
    TextSurface surface;
    const bool reduced =
        !sight::PutIntoEntries(worked, dr) && !ReduceSight(r, dr, surface).Stopped();
    std::vector<Warning> warnings;
    if (reduced) warnings = SightWarnings(r);
    std::array<std::optional<Mark>, std::size(kFigures)> marks;
    bool differs = false;
    for (const Figure f : kFigures) {
        const auto i = static_cast<std::size_t>(f);
        if (!given[i] || (!reduced && !FormFigure(f))) continue;
        marks[i] = FormFigure(f) ? MarkFormFigure(f, *given[i], worked)
                                 : MarkFigure(f, *given[i], r, warnings);
        differs = differs || marks[i]->verdict == Verdict::Differs;
    }
    // Without a DR to reduce from, the slip is looked for in the form's
    // figures alone.
    if (!reduced)
        for (const Figure f : kFigures)
            if (!FormFigure(f)) given[static_cast<std::size_t>(f)].reset();
    Finding finding;
    if (differs) finding = FindSlip({form, worked, dr}, given);

    std::vector<std::string> lines;
    std::string words = finding.Words();
    for (const Figure f : kFigures) {
        const auto i = static_cast<std::size_t>(f);
        if (!marks[i] || marks[i]->verdict == Verdict::Agrees) continue;
        lines.push_back(HandBackLine(f, written[i], *marks[i], words));
        words.clear();  // the slip said once, on the first line it shows on
    }
    return lines;
}

}  // namespace tohlu::slips
