// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a batch file, read for worksheets and for the summary. Never a
// crash; both runs reduce and refuse the same lines; one message a refused
// line (and one for a line that ends the run); one summary row a sight line;
// and each sight's worksheet is the one it gets alone (under the same
// header), so no sight leans on another; and the summary with the forms of
// the lines ahead worked on threads is the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/batch.h"
#include "sheet/csv.h"
#include "sheet/output.h"

namespace {

using tohlu::sheet::BatchCounts;
using tohlu::sheet::BatchOptions;
using tohlu::sheet::BatchOutput;
using tohlu::sheet::LineReader;
using tohlu::sheet::Output;

[[noreturn]] void Fail(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "fuzz_batch: %s\n%s\n", what, detail.c_str());
    std::abort();
}

struct Run {
    BatchCounts counts;
    std::string out, err;
};

Run RunOn(std::string_view input, BatchOutput output, unsigned threads = 1)
{
    Run run;
    LineReader in(input);
    Output out(run.out), err(run.err);
    BatchOptions options;
    options.output = output;
    options.threads = threads;
    run.counts = tohlu::sheet::RunBatch(in, options, out, err);
    return run;
}

std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t lf = text.find('\n', at);
        lines.push_back(text.substr(at, lf - at));
        if (lf == std::string_view::npos) break;
        at = lf + 1;
    }
    return lines;
}

// Where the first line that starts with start begins in text.
std::size_t LineStarting(const std::string& text, const std::string& start)
{
    if (text.compare(0, start.size(), start) == 0) return 0;
    const std::size_t at = text.find("\n" + start);
    return at == std::string::npos ? at : at + 1;
}

long LineNumber(std::string_view text)
{
    long n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const Run sheets = RunOn(input, BatchOutput::Worksheets);
    const Run summary = RunOn(input, BatchOutput::Summary);
    const BatchCounts& c = sheets.counts;
    if (c.sights != summary.counts.sights || c.refused != summary.counts.refused ||
        c.headerLine != summary.counts.headerLine)
        Fail("the two runs differ");
    // Sights by body, time and Hs have their almanac worked ahead on
    // threads: the summary is the one of a single thread, byte for byte.
    const Run ahead = RunOn(input, BatchOutput::Summary, 3);
    if (ahead.out != summary.out || ahead.err != summary.err ||
        ahead.counts.sights != summary.counts.sights ||
        ahead.counts.refused != summary.counts.refused ||
        ahead.counts.endedEarly != summary.counts.endedEarly)
        Fail("the summary differs worked on threads", ahead.out + "\n--\n" + summary.out);

    long messages = 0;
    for (const std::string_view line : Lines(sheets.err)) {
        // "line N: warning: ..." tells of a sight reduced; a class's totals
        // follow the lines' messages.
        const std::size_t colon = line.find(": ");
        if (line.substr(0, 5) != "line " || colon == std::string_view::npos) continue;
        if (line.substr(colon + 2, 9) != "warning: ") ++messages;
    }
    // A line that ends the run tells why, and is no sight refused.
    if (messages != c.refused + (c.stoppedByFile ? 1 : 0))
        Fail("not one message a refused line", sheets.err);

    const std::vector<std::string_view> rows = Lines(summary.out);
    if (rows.empty() || rows[0].substr(0, 5) != "line,") Fail("no summary header", summary.out);
    // A line that ends the run has no row.
    const long expected = c.sights + c.refused;
    if (static_cast<long>(rows.size()) - 1 != expected)
        Fail("not one row a sight line", summary.out);

    // The lines as the reader splits them, to run each sight alone.
    std::vector<std::string> lines;
    LineReader reader(input);
    std::string_view line;
    for (LineReader::Got got; (got = reader.Next(line)) != LineReader::Got::End;)
        lines.emplace_back(got == LineReader::Got::Line ? line : std::string_view("#"));
    const std::string header = c.headerLine ? lines[c.headerLine - 1] + "\n" : std::string();

    for (std::size_t i = 1; i < rows.size(); ++i) {
        const long number = LineNumber(rows[i]);
        if (number < 1 || number > static_cast<long>(lines.size())) Fail("a row of no line");
        // Alone under its header: the rows after the last header (files
        // joined end to end have one each).
        if (number < c.headerLine) continue;
        // "sight N", or "sight N (name)" where the file names its students,
        // at the start of a line: a name may hold any text.
        const std::string tag = "sight " + std::to_string(number);
        std::size_t at = LineStarting(sheets.out, tag + "\n");
        if (at == std::string::npos) at = LineStarting(sheets.out, tag + " (");
        if (at == std::string::npos) continue;  // refused
        const std::size_t bodyAt = sheets.out.find('\n', at) + 1;
        const std::size_t end = sheets.out.find("\n\nsight ", at);
        const std::string_view block =
            std::string_view(sheets.out)
                .substr(bodyAt, end == std::string::npos ? std::string::npos : end + 2 - bodyAt);
        const Run alone = RunOn(header + lines[number - 1] + "\n", BatchOutput::Worksheets);
        const std::size_t aloneAt = alone.out.find('\n');
        if (alone.counts.sights != 1 || aloneAt == std::string::npos ||
            std::string_view(alone.out).substr(aloneAt + 1) != block)
            Fail("a sight prints otherwise alone", std::string(block) + "\n--\n" + alone.out);
    }
    return 0;
}
