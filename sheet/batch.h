// SPDX-License-Identifier: GPL-3.0-or-later
// Many sights from one CSV stream, each reduced on its own as the window
// reduces it, printed as it is read.
#pragma once

#include <cstdio>

namespace tohlu::sheet {

enum class BatchOutput {
    Worksheets,  // "sight N", the worksheet or the message, a blank line
    Summary,     // CSV: line, Hc, Zn, intercept, direction, message
};

struct BatchOptions {
    BatchOutput output = BatchOutput::Worksheets;
    bool withRecord = false;  // the record after each worksheet or message
};

struct BatchCounts {
    long sights = 0;   // lines reduced, a worksheet or a message
    long refused = 0;  // lines that are not a sight, each reported on err
};

// One sight a line: the thirteen fields in the order of kFieldNames, or in
// the order an optional header line names them. Blank lines, lines of empty
// fields and lines starting with '#' are skipped; a line that is not a sight
// is reported on err as "line N: why" and the rest go on.
BatchCounts RunBatch(std::FILE* in, const BatchOptions& options, std::FILE* out, std::FILE* err);

}  // namespace tohlu::sheet
