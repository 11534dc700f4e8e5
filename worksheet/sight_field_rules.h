// SPDX-License-Identifier: GPL-3.0-or-later
// The entry fields of the whole sight's form and of the plot: what each may
// hold (digits and the few separators it needs, a date or a time in its
// shape), how long it may grow, the range its change rule flags "Out of
// Range" and the limit its leave rule holds the focus at. One table row per
// field, for the window and the page alike; texts are UTF-8.
#pragma once

#include <string_view>
#include <vector>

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
    // The student's own figures, checked by the slip finder: each field
    // alone, held while out of range.
    StudentGha,        // GHA degrees, to 359
    StudentMinutes,    // minutes below 60; an Ho's or Hc's signed below the horizon
    StudentDegrees,    // Dec, Ho and Hc degrees, to 90
    StudentAzimuth,    // Zn, to 360
    StudentIntercept,  // whole miles, as long as the field holds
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

// The sight form's eight fields in tab order, then the plot's three, then
// the student's ten figures of Tohlu Sight.
const std::vector<SightFieldRule>& SightFieldTable();
const SightFieldRule* SightFieldNamed(std::string_view field);

// Whether the row is one of the student's figures.
bool SightFieldIsStudents(const SightFieldRule& rule);

// A list of the sight form or of the student's figures: the control, its
// name as a screen reader says it, and its items in order.
struct SightListRule {
    const char* list;  // "cboIE"
    const char* name;  // "Index error side"
    std::vector<const char*> items;
    // The items are words the window translates (on the arc); else they are
    // read as written in every language (m, ft; N, S).
    bool translated;
    bool students;  // one of the student's figures
};
// The index error's side (on the arc, off the arc) and the height of eye's
// unit (m, ft) in the form's tab order, then the student's Dec name (N, S)
// and direction (none, Toward, Away).
const std::vector<SightListRule>& SightListTable();
const SightListRule* SightListNamed(std::string_view list);

// The range's name as the page reads it: "date", "indexError".
const char* SightRangeName(SightRange range);

// Whether the field may hold this text: digits and its separators only, one
// point at most, a sign only first, a date or time in its shape as far as it
// is typed (2026-12-26, 14:23:05), no longer than its length. A key filter
// asks it of the text a typed character would make.
bool SightFieldAccepts(const SightFieldRule& rule, std::string_view text);

// Whether the change rule flags the text (as far as it is typed) out of
// range; partner is the text of the rule's partner. A pressure is flagged
// once no digits to come could bring it into range.
bool SightFieldOutOfRange(const SightFieldRule& rule, std::string_view text,
                          std::string_view partner = {});

// Whether the leave rule keeps the focus in the field: out of range, or a
// pressure below 800 hPa; degrees of 90 with minutes may be left for the
// minutes.
bool SightFieldHolds(const SightFieldRule& rule, std::string_view text,
                     std::string_view partner = {});

}  // namespace tohlu
