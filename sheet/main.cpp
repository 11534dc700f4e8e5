// SPDX-License-Identifier: GPL-3.0-or-later
// tohlu-sheet: the reduce command of the window, on the command line.
//
//   tohlu-sheet [--record] [--] GHADeg GHAMin DecDeg DecMin DecName HoDeg HoMin
//               LDeg LMin LName LoDeg LoMin LoName
//   tohlu-sheet --batch FILE [--record | --summary]
//
// The ten field texts as typed (an empty argument is an empty field; each
// one a text the window's field could hold) and the three list choices as
// one letter each, in either case: N or S, N or S, W or E. With --batch, one
// sight a line of a CSV file (- for standard input).
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "almanac/almanac.h"
#include "plot/plot.h"
#include "reduction/entries.h"
#include "reduction/record.h"
#include "sheet/batch.h"
#include "sheet/csv.h"
#include "sheet/output.h"
#include "sheet/report.h"
#include "sheet/sight_fields.h"
#include "sheet/system.h"
#include "sheet/whole_sight_fields.h"
#include "sight/whole_sight.h"
#include "surface/text_surface.h"
#include "worksheet/display211.h"
#include "worksheet/work_sight.h"

namespace {

using tohlu::sheet::Output;

constexpr const char* kUsage =
    "usage: tohlu-sheet [--record] [--] GHADeg GHAMin DecDeg DecMin DecName(N|S) HoDeg HoMin "
    "LDeg LMin LName(N|S) LoDeg LoMin LoName(W|E)\n"
    "       tohlu-sheet --sight [--record] Body=NAME Date=YYYY-MM-DD UT=HH:MM[:SS] Hs=ANGLE\n"
    "                   [IE=MINUTES] HE=HEIGHT [Limb=L|U] [Temp=C] [Pressure=HPA]\n"
    "                   LDeg= LMin= LName= LoDeg= LoMin= LoName= [--plot FOLDER]\n"
    "       tohlu-sheet --batch FILE [--record | --summary [--totals]] [--plot FOLDER]\n"
    "       tohlu-sheet -h | --help | -V | --version\n";

constexpr const char* kHelp =
    "\n"
    "Reduces a sight by the Tohlu method and prints its worksheet, as the window's\n"
    "Tohlu command does. Give the ten field texts as typed (an empty argument is\n"
    "an empty field) and the three names as one letter each, in either case. A\n"
    "text the window's field could not hold (a character its keys refuse, too\n"
    "long, or beyond the limit the field holds the focus at) is refused, never\n"
    "read as another number.\n"
    "\n"
    "  --record        also print every working value of the reduction\n"
    "  --batch FILE    one sight a line of a CSV file (- reads standard input): the\n"
    "  --batch=FILE    thirteen fields in the order above, or in the order of a\n"
    "                  header line naming them (other columns are passed over);\n"
    "                  blank lines and lines starting with # are skipped. Prints\n"
    "                  \"sight N\" (N the line number), the worksheet or message, and\n"
    "                  a blank line for each sight.\n"
    "  --summary       with --batch: CSV of line, Hc, Zn, intercept, direction,\n"
    "                  message and warning, one row a sight line (a refused one\n"
    "                  with its reason)\n"
    "  --totals        with --summary: the class's totals as CSV rows at the end\n"
    "  --plot FOLDER   with --batch: a plotting sheet of each fix and each sight\n"
    "                  not in a fix; with --sight: of the sight's line; as SVG\n"
    "                  and PDF, written into FOLDER (made if it is missing)\n"
    "  -h, --help      print this help\n"
    "  -V, --version   print the version\n"
    "  --sight         the whole sight from the sextant and the clock: the body,\n"
    "                  the UT date and time, Hs, the index error (minutes, + on\n"
    "                  the arc), the height of eye (metres, or feet with ft), the\n"
    "                  limb, temperature and pressure, and the DR, each as\n"
    "                  NAME=VALUE; prints the almanac's and the altitude\n"
    "                  corrections' lines, then the worksheet of the GHA, Dec and\n"
    "                  Ho they give\n"
    "  --              end of the options\n"
    "\n"
    "A header may also name a student's own figures, Hc, Zn, Intercept and\n"
    "Direction, and a Name or Student column: each figure given is marked against\n"
    "the method's (agrees, differs, or differs within the method's accuracy) in\n"
    "the summary and under the worksheet, and the class's totals follow on\n"
    "standard error.\n"
    "\n"
    "A refused sight or batch line is reported on standard error (\"line N: why\"\n"
    "in a batch, where the other lines go on), and so is a warning where the\n"
    "method's figures cannot be trusted (near the pole or the zenith, below the\n"
    "horizon, an intercept over 60 miles). Exit status: 0, 1 when a sight or a\n"
    "batch line was refused or the file cannot be read as sights, 2 on a usage\n"
    "error or when the input cannot be read or the output (or a message) cannot\n"
    "be written, a reader that has gone among them.\n";

struct Streams {
    Output out{STDOUT_FILENO};
    Output err{STDERR_FILENO};
    bool inputClosed = false, outputClosed = false, errorClosed = false;
};

void Say(Streams& s, const std::string& what)
{
    s.out.Flush();
    s.err.Write("tohlu-sheet: " + what + "\n");
}

int Usage(Streams& s, const std::string& why = {})
{
    if (!why.empty()) Say(s, why);
    s.err.Write(kUsage);
    return 2;
}

// What was written is whole, or the status says it is not.
int Finish(Streams& s, int status)
{
    if (s.outputClosed) {
        Say(s, "cannot write the output: standard output is closed");
        return 2;
    }
    if (!s.out.Close()) {
        Say(s, tohlu::sheet::WriteFailure(s.out.Error()));
        return 2;
    }
    // A message that could not be said (standard error closed, or full) is
    // a failure all the same: the caller must not take the run for whole.
    return s.err.Failed() || (s.errorClosed && s.err.Wrote()) ? 2 : status;
}

struct Options {
    bool help = false, version = false, record = false, summary = false, totals = false;
    bool sight = false;
    const char* batch = nullptr;
    const char* plot = nullptr;
    std::vector<std::string_view> operands;
};

bool Letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Options are words of letters after "-" or "--"; a field text never holds a
// letter, so "-5", "-" and "--5" stay field texts.
std::string ReadOptions(int argc, char** argv, Options& o)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-' ||
            !(Letter(arg[1]) || (arg[1] == '-' && arg.size() > 2 && Letter(arg[2])))) {
            if (!optionsEnded && arg == "--")
                optionsEnded = true;
            else
                o.operands.push_back(arg);
            continue;
        }
        bool* flag = arg == "--help" || arg == "-h"      ? &o.help
                     : arg == "--version" || arg == "-V" ? &o.version
                     : arg == "--record"                 ? &o.record
                     : arg == "--summary"                ? &o.summary
                     : arg == "--totals"                 ? &o.totals
                     : arg == "--sight"                  ? &o.sight
                                                         : nullptr;
        if (flag) {
            if (*flag) return std::string(arg) + " given twice";
            *flag = true;
        } else if (arg == "--plot" || arg.substr(0, 7) == "--plot=") {
            if (o.plot) return "--plot given twice";
            if (arg == "--plot") {
                if (i + 1 == argc) return "--plot needs a FOLDER";
                o.plot = argv[++i];
            } else {
                o.plot = argv[i] + 7;
            }
            if (!*o.plot) return "--plot needs a FOLDER";
        } else if (arg == "--batch" || arg.substr(0, 8) == "--batch=") {
            if (o.batch) return "--batch given twice";
            if (arg == "--batch") {
                if (i + 1 == argc) return "--batch needs a FILE";
                o.batch = argv[++i];
            } else {
                o.batch = argv[i] + 8;
            }
            if (!*o.batch) return "--batch needs a FILE";
        } else {
            return "unknown option " + std::string(arg);
        }
    }
    return {};
}

// The folder --plot names, made where it is missing; empty, or why it
// cannot be written into.
std::string PlotFolder(const char* given, std::string& folder)
{
    folder = tohlu::sheet::WithoutTrailingSeparators(given);
    const std::string why = tohlu::sheet::MakeFolders(folder);
    return why.empty() ? why : why + ": no folder to write the plots into";
}

int OneSight(Streams& s, const Options& o)
{
    if (o.plot) return Usage(s, "--plot goes with --batch or --sight");
    if (o.summary) return Usage(s, "--summary goes with --batch");
    if (o.totals) return Usage(s, "--totals goes with --batch and --summary");
    const std::size_t count = tohlu::kEntryCount;
    if (o.operands.empty()) return Usage(s);
    if (o.operands.size() != count)
        return Usage(s, "expected " + std::to_string(count) + " field texts, got " +
                            std::to_string(o.operands.size()));
    std::array<std::string_view, tohlu::kEntryCount> texts;
    std::copy(o.operands.begin(), o.operands.end(), texts.begin());
    tohlu::Entries e;
    const tohlu::sheet::FieldCheck check = tohlu::sheet::FillEntries(texts, e);
    if (check.refusal) {
        Say(s, *check.refusal);
        return Finish(s, 1);
    }
    for (const std::string& warning : check.warnings) Say(s, warning);

    tohlu::Record r;
    tohlu::Initialize(r);
    tohlu::TextSurface surface;
    std::string text;
    // A stopped reduction is an answer, not a failure of the tool: exit 0.
    // So is a worksheet with a warning: the sheet is the method's, and the
    // warning says where it cannot be trusted.
    const tohlu::SightResult result = tohlu::WorkSight(r, e, surface);
    if (result.Stopped())
        text = "message: " + *result.message + "\n";
    else
        text = surface.Text();
    if (o.record) tohlu::sheet::AppendRecord(r, text);
    s.out.Write(text);
    for (const tohlu::Warning& warning : result.warnings) Say(s, "warning: " + warning.text);
    return Finish(s, 0);
}

// The sight's line of position on a plotting sheet, as SVG and PDF, named by
// the body and the time ("line-Sun-2026-12-26-142305"), as a batch plots a
// sight outside a fix. Empty, or why it could not be written.
std::string PlotSight(const std::string& folder, const tohlu::sight::WholeSight& w,
                      const tohlu::Record& r)
{
    const tohlu::almanac::SightAlmanac& a = w.almanac;
    tohlu::plot::Sight sight;
    sight.dr = tohlu::plot::DrOfRecord(r.L, r.Lo);
    sight.zn = r.ZN;
    sight.intercept = r.Intercept;
    sight.direction = tohlu::Direction(r);
    sight.ut = a.time.hour + a.time.minute / 60.0 + a.time.second / 3600.0;
    sight.body = a.body->name;
    char when[40];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", a.date.year, a.date.month,
                  a.date.day, a.time.hour, a.time.minute, a.time.second);
    std::string name = "line-";
    for (const char c : sight.body + "-" + when)
        if (c != ':') name += c == ' ' || c == '\'' ? '-' : c;
    const tohlu::plot::Sheet sheet =
        tohlu::plot::DrawLine(tohlu::plot::LineOfPosition(sight), sight.body + " " + when + " UT");
    for (const bool pdf : {false, true}) {
        const std::string path = folder + "/" + name + (pdf ? ".pdf" : ".svg");
        if (const int error = tohlu::sheet::WriteWholeFile(
                path, pdf ? tohlu::plot::Pdf(sheet) : tohlu::plot::Svg(sheet)))
            return "cannot write the plot " + path + ": " + std::strerror(error);
    }
    return {};
}

// The whole sight: NAME=VALUE operands for the form's columns and the DR's
// six entries.
int WholeSight(Streams& s, const Options& o)
{
    if (o.summary || o.totals) return Usage(s, "--summary and --totals go with --batch");
    tohlu::sight::FormTexts form;
    std::vector<bool> formGiven(tohlu::sight::FormColumns().size());
    std::array<std::string, tohlu::kEntryCount> dr;
    std::array<bool, tohlu::kEntryCount> drGiven{};
    for (const std::string_view operand : o.operands) {
        const std::size_t equals = operand.find('=');
        if (equals == std::string_view::npos)
            return Usage(s, "--sight takes NAME=VALUE, not " + std::string(operand));
        const std::string_view name = operand.substr(0, equals);
        const std::string value(operand.substr(equals + 1));
        // A name given twice is refused, as an option is: which one the
        // navigator meant cannot be told.
        if (const auto column = tohlu::sheet::FormColumnNamed(name)) {
            const tohlu::sight::FormColumn& c = tohlu::sight::FormColumns()[*column];
            if (formGiven[*column]) return Usage(s, std::string(c.name) + " given twice");
            formGiven[*column] = true;
            form.*c.text = value;
            continue;
        }
        bool known = false;
        for (std::size_t i = 0; i < tohlu::kEntryCount; ++i) {
            if (tohlu::sheet::FromTheForm(i) ||
                !tohlu::sheet::SameInAnyCase(name, tohlu::EntryTable()[i].column))
                continue;
            if (drGiven[i])
                return Usage(s, std::string(tohlu::EntryTable()[i].column) + " given twice");
            dr[i] = value;
            drGiven[i] = known = true;
        }
        if (!known) return Usage(s, "--sight knows no " + std::string(name));
    }
    for (std::size_t i = 0; i < tohlu::kEntryCount; ++i)
        if (!tohlu::sheet::FromTheForm(i) && !drGiven[i])
            return Usage(s, std::string("--sight needs ") + tohlu::EntryTable()[i].column);
    std::array<std::string_view, tohlu::kEntryCount> texts;
    for (std::size_t i = 0; i < tohlu::kEntryCount; ++i) texts[i] = dr[i];

    tohlu::Entries e;
    const tohlu::sheet::WholeSightCheck worked = tohlu::sheet::WorkForm(form, texts, e);
    if (worked.check.refusal) {
        Say(s, *worked.check.refusal);
        return Finish(s, 1);
    }
    std::string folder;
    if (o.plot)
        if (const std::string why = PlotFolder(o.plot, folder); !why.empty()) {
            Say(s, why);
            return Finish(s, 2);
        }
    std::string text;
    for (const std::string& line : tohlu::sight::SightSheet(worked.sight)) text += line + "\n";
    text += "\n";
    tohlu::Record r;
    tohlu::Initialize(r);
    tohlu::TextSurface surface;
    const tohlu::SightResult result = tohlu::WorkSight(r, e, surface);
    text += result.Stopped() ? "message: " + *result.message + "\n" : surface.Text();
    if (o.record) tohlu::sheet::AppendRecord(r, text);
    s.out.Write(text);
    for (const std::string& warning : worked.sight.warnings) Say(s, "warning: " + warning);
    for (const std::string& warning : worked.check.warnings) Say(s, warning);
    for (const tohlu::Warning& warning : result.warnings) Say(s, "warning: " + warning.text);
    if (o.plot) {
        if (result.Stopped()) {
            Say(s, "no plotting sheet: the method gives no line of position");
            return Finish(s, 0);
        }
        if (const std::string why = PlotSight(folder, worked.sight, r); !why.empty()) {
            Say(s, why);
            Finish(s, 2);
            return 2;
        }
    }
    return Finish(s, 0);
}

int Batch(Streams& s, const Options& o)
{
    if (!o.operands.empty()) return Usage(s, "--batch takes no field texts");
    if (o.summary && o.record) return Usage(s, "--summary and --record do not go together");
    if (o.totals && !o.summary) return Usage(s, "--totals goes with --summary");
    const bool standardInput = std::strcmp(o.batch, "-") == 0;
    const std::string name = standardInput ? "standard input" : o.batch;
    if (standardInput && s.inputClosed) {
        Say(s, "standard input is closed");
        return 2;
    }
    const int in = standardInput ? STDIN_FILENO : tohlu::sheet::OpenForReading(o.batch);
    if (in < 0 && errno == EISDIR) {
        Say(s, name + " is a folder, not a file of sights");
        return 2;
    }
    if (in < 0) {
        Say(s, name + ": " + std::strerror(errno));
        return 2;
    }
    if (tohlu::sheet::IsFolder(in)) {
        Say(s, name + " is a folder, not a file of sights");
        if (!standardInput) close(in);
        return 2;
    }
    tohlu::sheet::BatchOptions options;
    options.output =
        o.summary ? tohlu::sheet::BatchOutput::Summary : tohlu::sheet::BatchOutput::Worksheets;
    options.withRecord = o.record;
    options.totals = o.totals;
    if (tohlu::almanac::PlacesWorkedAtOnce()) options.threads = tohlu::sheet::Processors();
    if (o.plot) {
        if (const std::string why = PlotFolder(o.plot, options.plotFolder); !why.empty()) {
            Say(s, why);
            if (!standardInput) close(in);
            return 2;
        }
    }
    tohlu::sheet::LineReader reader(in);
    const tohlu::sheet::BatchCounts counts = tohlu::sheet::RunBatch(reader, options, s.out, s.err);
    if (!standardInput) close(in);
    if (counts.plotError) {
        Finish(s, 2);
        return 2;
    }
    if (counts.readError) {
        Say(s, name + ": read error: " + std::strerror(counts.readError));
        Finish(s, 2);
        return 2;
    }
    return Finish(s, counts.refused > 0 || counts.stoppedByFile ? 1 : 0);
}

}  // namespace

int main(int argc, char** argv)
{
    using tohlu::sheet::HoldOpen;
    const bool inputClosed = HoldOpen(STDIN_FILENO);
    const bool outputClosed = HoldOpen(STDOUT_FILENO);
    const bool errorClosed = HoldOpen(STDERR_FILENO);
    tohlu::sheet::ReadStandardInputAsBytes();
    tohlu::sheet::ReportBrokenPipesAsWriteFailures();
    if (const std::string ephemeris = tohlu::sheet::EphemerisFolder(); !ephemeris.empty())
        tohlu::almanac::SetEphemerisPath(ephemeris);
    Streams s;
    s.err.SetUnbuffered();
    s.inputClosed = inputClosed;
    s.outputClosed = outputClosed;
    s.errorClosed = errorClosed;

    // The arguments as UTF-8 on every system, held for the whole run.
    std::vector<std::string> arguments = tohlu::sheet::Arguments(argc, argv);
    std::vector<char*> args;
    for (std::string& argument : arguments) args.push_back(argument.data());
    Options o;
    if (const std::string why = ReadOptions(static_cast<int>(args.size()), args.data(), o);
        !why.empty())
        return Usage(s, why);
    if (o.help) {
        s.out.Write(kUsage);
        s.out.Write(kHelp);
        return Finish(s, 0);
    }
    if (o.version) {
        s.out.Write("tohlu-sheet " TOHLU_VERSION "\n");
        return Finish(s, 0);
    }
    if (outputClosed) return Finish(s, 2);
    if (o.sight && o.batch) return Usage(s, "--sight and --batch do not go together");
    return o.batch ? Batch(s, o) : o.sight ? WholeSight(s, o) : OneSight(s, o);
}
