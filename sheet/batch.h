// SPDX-License-Identifier: GPL-3.0-or-later
// Many sights from one CSV stream, each reduced on its own as the window
// reduces it, printed as it is read.
#pragma once

#include "sheet/csv.h"
#include "sheet/output.h"

#include <string>

namespace tohlu::sheet {

enum class BatchOutput {
    Worksheets,  // "sight N", the worksheet or the message, a blank line
    Summary,     // CSV: line, Hc, Zn, intercept, direction, message
};

struct BatchOptions {
    BatchOutput output = BatchOutput::Worksheets;
    bool withRecord = false;  // the record after each worksheet or message
    // The class's totals as CSV rows after the summary, rather than on err.
    bool totals = false;
    // Where to write an SVG plotting sheet of each fix and each lone
    // sight; none when empty.
    std::string plotFolder;
    // Threads that work the almanac of sights given by body, time and Hs,
    // the lines read ahead while the one before is reduced; the output is
    // the same with any number. 1: each line in turn.
    unsigned threads = 1;
};

struct BatchCounts {
    long sights = 0;   // lines reduced, a worksheet or a message
    long refused = 0;  // lines that are not a sight, each reported on err
    // The run ended before the end of the stream: a header or a file that
    // cannot be read as sights, a failed read or write.
    bool endedEarly = false;
    // The file cannot be read as sights from a line on (a header naming
    // too few fields, UTF-16 text, a first line that is not a sight), said
    // on err.
    bool stoppedByFile = false;
    int readError = 0;    // the errno of a failed read
    int plotError = 0;    // the errno of the first plot that could not be written
    long headerLine = 0;  // the line of the last header that ordered the fields, 0 for none
};

// One sight a line: the thirteen fields in the order of EntryTable, or in
// the order an optional header line names them. A header may name a
// student's own figures (Hc, Zn, Intercept, Direction) and name (Name or
// Student), which are marked against the method's; other columns are passed
// over. Blank lines, lines of empty fields and
// lines starting with '#' are skipped; a line that is not a sight is
// reported on err as "line N: why" (and in the summary as a row with the
// reason), and the rest go on. A header or a file that cannot be read as
// sights ends the run before any sight, as does a failed write.
BatchCounts RunBatch(LineReader& in, const BatchOptions& options, Output& out, Output& err);

}  // namespace tohlu::sheet
