// SPDX-License-Identifier: GPL-3.0-or-later
// The entry fields of the sight and plot windows: what each may hold (its key
// filter: digits and the few separators it needs, a date or a time in its
// shape), how long it may grow, the range its change rule flags "Out of
// Range" and the limit its leave rule holds the focus at, as the main
// window's fields do. One table row per field; the main window's field rules
// run them, for every way text comes in.
#pragma once

#include <QString>
#include <vector>

#include "fields/field_rules.h"

class QWidget;

namespace tohlu {

// What a field's range rule looks at.
enum class SightRange {
    Date,         // a month of 01 to 12, a day the month has
    Time,         // hours to 23, minutes and seconds to 59
    Degrees,      // Hs degrees, to 90; the minutes locked at 90
    Minutes,      // Hs minutes, to 59.9
    IndexError,   // to 59.9 minutes
    Height,       // the height of eye, to 100 m (328 ft)
    Temperature,  // -90 to +60 degrees Celsius
    Pressure,     // 800 to 1100 hPa
    Course,       // 000 to 359 degrees true
    Speed,        // to 60 knots
};

struct SightFieldRule {
    const char* field;       // the control: "txtDate"
    const char* name;        // as a screen reader says it: "Date"
    const char* tooltip;     // how to write it and its range
    const char* separators;  // what it takes besides digits: "-", ":", "."
    bool leadingSign;        // a "-" or "+" before the digits
    int maxLength;
    SightRange range;
    // The field or list the range also reads (the degrees' minutes, the
    // unit of the height of eye); empty when none.
    const char* partner = "";
};

// The sight window's eight fields in tab order, then the plot window's three.
const std::vector<SightFieldRule>& SightFieldTable();
const SightFieldRule* SightFieldNamed(const QString& field);

// Whether the field may hold this text: digits and its separators only, one
// point at most, a sign only first, a date or time in its shape as far as it
// is typed (2026-12-26, 14:23:05). The key filter asks it of the text a
// typed character would make.
bool SightFieldAccepts(const SightFieldRule& rule, const QString& text);

// Whether the change rule flags the text (as far as it is typed) out of
// range; partner is the text of the rule's partner. A pressure is flagged
// once no digits to come could bring it into range.
bool SightFieldOutOfRange(const SightFieldRule& rule, const QString& text,
                          const QString& partner = QString());

// Whether the leave rule keeps the focus in the field: out of range, or a
// pressure below 800 hPa.
bool SightFieldHolds(const SightFieldRule& rule, const QString& text,
                     const QString& partner = QString());

// The rules of the named fields of a window (made, and given their names,
// tooltips and lengths) for the main window's field rules to run.
std::vector<EntryFieldRules> SightEntryRules(QWidget& window,
                                             const std::vector<const char*>& fields);

}  // namespace tohlu
