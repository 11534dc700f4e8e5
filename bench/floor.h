// SPDX-License-Identifier: GPL-3.0-or-later
// The floor under the benchmarks: the figures of a sight by direct
// spherical trigonometry (no tables, no rounding to the minute), written
// with std::to_chars into one buffer in the worksheet's fifteen lines (the
// table values whole, as the worksheet gives them), or as one summary row
// (Hc, Zn and the intercept alone: no table value is worked for it). It is what any program
// printing the same sheet must at least spend: reading the texts, the trigonometry and writing the
// characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "reduction/entries.h"

namespace tohlu::floor {

// The most a sheet or a summary row takes.
inline constexpr std::size_t kMostSheet = 2048;

// The thirteen field texts of a sight, as a CSV line gives them (the names
// as one letter) or as the entries hold them.
struct Texts {
    std::string_view ghaDeg, ghaMin, decDeg, decMin, decName, hoDeg, hoMin, lDeg, lMin, lName,
        loDeg, loMin, loName;
};
Texts TextsOf(const Entries& e);

// The sheet of the sight at out; returns the end.
char* Sheet(const Texts& t, char* out);
// "Hc,Zn,intercept,direction,," (the message and warning cells empty) at
// out; returns the end.
char* SummaryCells(const Texts& t, char* out);

// Lines of a CSV of sights (the thirteen fields a line, no header), the
// first of them line firstLine of the file, as "sight N", the sheet and a
// blank line each, or as summary rows, appended to out. Returns the number
// of sights.
long Batch(std::string_view lines, long firstLine, bool summary, std::string& out);

// Lines of a CSV of fixes, each a group's name and a sight's thirteen
// fields, as summary rows, each group followed by its fix's row: three
// reductions and a 2 x 2 least squares a fix of three lines. Returns the
// number of sights; a group is ended by the last line given.
long FixBatch(std::string_view lines, long firstLine, std::string& out);

}  // namespace tohlu::floor
