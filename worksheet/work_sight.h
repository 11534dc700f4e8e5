// SPDX-License-Identifier: GPL-3.0-or-later
// The road of one sight as the reduce command of the window takes it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reduction/conversion.h"
#include "reduction/entries.h"
#include "reduction/record.h"
#include "surface/print_surface.h"
#include "worksheet/display211.h"
#include "worksheet/sight_warnings.h"

namespace tohlu {

// The results at the foot of a reduced sight's worksheet: the record's
// numbers, kept as they are and written as the worksheet prints them only
// when asked (a printed worksheet needs no second copy).
class SightFigures {
public:
    SightFigures() = default;
    explicit SightFigures(const Record& r);

    std::string Hc() const;         // "18°30'"
    std::string Zn() const;         // "089.1"
    std::string Intercept() const;  // whole miles, "5"
    std::string Direction() const;  // "T", "A", or empty when Ho equals Hc

    // The four as a summary row's cells, a comma between them
    // ("18°30',089.1,5,A"), written at out, which has room for kMostCells
    // bytes; returns the length written.
    std::size_t CellsTo(char* out) const;
    static constexpr std::size_t kMostCells = 3 * kMostFootText + 4;

private:
    double hcDeg_ = 0, hcMin_ = 0, zn_ = 0, intercept_ = 0, ho_ = 0, hc_ = 0;
};

// How the road of a sight ended: stopped by the method with its message, or
// reduced with the figures of its worksheet.
struct SightResult {
    std::optional<std::string> message;  // of a stopped reduction; none when reduced
    SightFigures figures;                // of a reduced sight; zero when stopped
    std::vector<Warning> warnings;       // of a reduced sight whose figures mislead

    bool Stopped() const { return message.has_value(); }
};

// Reads the entries into the record, reduces the sight and, unless the
// reduction stopped, prints the worksheet on the surface. A stopped
// reduction's message is the caller's to show. The record is used as it
// stands: a sight that must not depend on the one before starts from a
// record made by Initialize.
SightResult WorkSight(Record& r, const Entries& e, PrintSurface& surface);

// The same road without the printing: the record as WorkSight leaves it but
// for NumLen, and the surface cleared.
SightResult ReduceSight(Record& r, const Entries& e, PrintSurface& surface);

// Both from the fields' numbers already read from the entries
// (ReadEntryValues), as a batch reads them to check each line's fields.
SightResult WorkSight(Record& r, const Entries& e, const EntryValues& values,
                      PrintSurface& surface);
SightResult ReduceSight(Record& r, const Entries& e, const EntryValues& values,
                        PrintSurface& surface);

}  // namespace tohlu
