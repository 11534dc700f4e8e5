// SPDX-License-Identifier: GPL-3.0-or-later
// The plotting sheet as the page's worker calls it: the sights of the fix
// (or the worksheet's one sight) in, the core's sheet as SVG, its sentences,
// and on asking its PDF out. A returned string stays valid until the next
// call of the same function.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json_text.h"
#include "plot/plot.h"

namespace {

using tohlu::web::AppendJsonString;
namespace plot = tohlu::plot;

plot::Sheet last_sheet;
std::string last_pdf;

// One sight in six figures: the record's L (north +) and Lo (west +), Zn,
// the intercept, the direction's character code (0 for none) and the UT in
// hours (NaN for none).
plot::Sight SightOf(const double* f, std::string_view body)
{
    plot::Sight s;
    s.dr = plot::DrOfRecord(f[0], f[1]);
    s.zn = f[2];
    s.intercept = f[3];
    s.direction = static_cast<char>(f[4]);
    if (!std::isnan(f[5])) s.ut = f[5];
    s.body = std::string(body);
    return s;
}

}  // namespace

extern "C" {

// The hours of a UT as the plot reads it ("14:32", "14:32:10") and the
// same written back to the minute, as JSON; {} when it is no time.
EMSCRIPTEN_KEEPALIVE const char* tohlu_plot_time(const char* text)
{
    static std::string json;
    const std::optional<double> ut = plot::ParseTime(text);
    if (!ut) return "{}";
    char hours[32];
    std::snprintf(hours, sizeof hours, "%.17g", *ut);
    json = std::string("{\"ut\":") + hours + ",\"text\":";
    AppendJsonString(json, plot::TimeText(*ut));
    json += "}";
    return json.c_str();
}

// Draws the fix of `count` sights (six figures each, after the run's three:
// given, course, speed), or, with none, the line of the worksheet's sight
// (its six figures after the fix's; a first figure NaN for none). Bodies:
// the worksheet sight's then each fix sight's, each ended by a NUL. The
// fix's sheet is titled title. Answers the SVG, the description, and the
// sentences of the fix, its lines and the worksheet's sight.
EMSCRIPTEN_KEEPALIVE const char* tohlu_plot(const double* figures, int count, const char* bodies,
                                            const char* title)
{
    std::vector<std::string_view> names;
    for (int i = 0; i <= count; ++i) {
        names.emplace_back(bodies);
        bodies += names.back().size() + 1;
    }
    std::optional<plot::Run> run;
    if (figures[0] != 0) run = plot::Run{figures[1], figures[2], 0, 0};
    const double* current = figures + 3;
    std::optional<plot::Sight> sight;
    if (!std::isnan(current[0])) sight = SightOf(current, names[0]);
    std::vector<plot::Sight> sights;
    for (int i = 0; i < count; ++i)
        sights.push_back(SightOf(figures + 9 + 6 * i, names[static_cast<std::size_t>(i) + 1]));

    static std::string json;
    json = "{";
    if (!sights.empty()) {
        const plot::Fix fix = plot::FixOf(sights, run);
        last_sheet = plot::DrawFix(fix, title);
        json += "\"fix\":";
        AppendJsonString(json, plot::FixSentence(fix));
        json += ",\"refused\":";
        json += plot::Refused(fix.status) ? "true" : "false";
        json += ",\"lines\":[";
        for (std::size_t i = 0; i < fix.lops.size(); ++i) {
            if (i) json += ',';
            AppendJsonString(json, plot::LopSentence(fix.lops[i]));
        }
        json += "],";
    } else if (sight) {
        last_sheet = plot::DrawLine(plot::LineOfPosition(*sight), "Line of position");
    } else {
        last_sheet = plot::Sheet{};
    }
    if (sight) {
        json += "\"sight\":";
        AppendJsonString(json, plot::LopSentence(plot::LineOfPosition(*sight)));
        json += ",";
    }
    last_pdf.clear();
    json += "\"svg\":";
    AppendJsonString(json, plot::Svg(last_sheet));
    json += ",\"description\":";
    AppendJsonString(json, last_sheet.description);
    json += "}";
    return json.c_str();
}

// The last drawn sheet as a one-page PDF, by the core's own writer.
EMSCRIPTEN_KEEPALIVE const char* tohlu_plot_pdf()
{
    if (last_pdf.empty()) last_pdf = plot::Pdf(last_sheet);
    return last_pdf.data();
}

EMSCRIPTEN_KEEPALIVE int tohlu_plot_pdf_size()
{
    if (last_pdf.empty()) last_pdf = plot::Pdf(last_sheet);
    return static_cast<int>(last_pdf.size());
}

}  // extern "C"
