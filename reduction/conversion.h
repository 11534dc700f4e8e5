// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reduction/entries.h"
#include "reduction/record.h"

namespace tohlu {

// The numbers of the ten fields, each as FieldValue reads its text.
struct EntryValues {
    double GHADeg = 0, GHAMin = 0;
    double DecDeg = 0, DecMin = 0;
    double HoDeg = 0, HoMin = 0;
    double LDeg = 0, LMin = 0;
    double LoDeg = 0, LoMin = 0;
};
EntryValues ReadEntryValues(const Entries& e);
// Where the number of a field's text is kept: &Entries::txtHoMin gives
// &EntryValues::HoMin.
double EntryValues::*ValueOf(std::string Entries::*text);

// Writes the inputs of the record from the entries: GHA, the signed
// declination, the observed altitude with its degrees-and-minutes pair, the
// signed latitude to the whole minute and the signed longitude. Makes no
// range test of its own.
void DecimalDegrees(Record& r, const Entries& e);
// The same from the fields' numbers already read from the entries (a batch
// reads each once, to check it before the reduction).
void DecimalDegrees(Record& r, const Entries& e, const EntryValues& v);

}  // namespace tohlu
