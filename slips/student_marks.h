// SPDX-License-Identifier: GPL-3.0-or-later
// A student's own figures of a sight (the form's GHA, Dec and Ho, and Hc,
// Zn, the intercept and its direction at the worksheet's foot), read as
// navigators write them and marked against the method's figures as the
// form and the worksheet print them: for the tool's class files and the
// sight window alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reduction/record.h"
#include "sight/whole_sight.h"
#include "slips/slips.h"
#include "worksheet/sight_warnings.h"

namespace tohlu::slips {

// Whether the figure is one of the sight's form (GHA, Dec, Ho), marked
// against the almanac and the altitude tables rather than the reduction.
inline bool FormFigure(Figure figure)
{
    return figure == Figure::GHA || figure == Figure::Dec || figure == Figure::Ho;
}

// The column's name in a header ("Hc", "Zn", "Intercept", "Direction").
std::string_view ColumnName(Figure figure);

// A figure as written, and its value in the figure's unit: GHA, Dec and Ho
// in minutes of arc, GHA as 123°45.6' or 123 45.6, Dec with its name (N
// 12°34.5', 12 34.5 S), Ho as Hc; Hc in minutes of
// arc, Zn in degrees, the intercept in miles, the direction +1 for toward and
// -1 for away. Hc as 18°30', 18°30.0', 18 30, 18-30 or decimal degrees 18.5
// (a minus sign before it for a body below the horizon); Zn as 89, 089, 89.1
// or 089.1°; the intercept as 5 or 5.0; the direction as T, A, Toward or Away
// in any case. None when the text cannot be read.
std::optional<double> ReadFigure(Figure figure, std::string_view text);
// Why a text cannot be read as the figure: how to write it.
std::string HowToWrite(Figure figure);

enum class Verdict {
    Agrees,          // the method's figure as the worksheet prints it
    Differs,         // an arithmetic slip, or a table misread
    WithinAccuracy,  // differs, but no more than the method differs from direct computation
    Untrusted,       // differs where the method's own figure cannot be trusted (a warning)
    // An almanac's or altitude figure that differs, but lies between the
    // worked figure and the exact value (or half a tenth past either, the
    // exact value's rounding): a student who computed the place exactly.
    WithinInterpolation,
};
std::string_view VerdictText(Verdict verdict);

struct Mark {
    Verdict verdict;
    // The student's figure, at the worksheet's precision, less the method's:
    // Hc in whole minutes, Zn in tenths of a degree (the shorter way round),
    // the intercept in whole miles; 0 for the direction.
    double difference;
};
// A figure the method's warnings say cannot be trusted (Hc and Zn near the
// zenith, Zn near the pole) is Untrusted where it does not agree: the
// student may be right and the method off.
Mark MarkFigure(Figure figure, double student, const Record& method,
                const std::vector<Warning>& warnings = {});

// A student's GHA, Dec or Ho (minutes of arc, the Dec north positive)
// against the form's worked figure, and the exact value beside it.
Mark MarkFormFigure(Figure figure, double student, const sight::WholeSight& worked);

// The difference as a cell ("1", "-0.4") and as the sheet says it ("1'",
// "-0.4°", "1 mile").
std::string DifferenceCell(Figure figure, double difference);
std::string DifferenceWords(Figure figure, double difference);

// The hand-back's line of a figure that does not agree, after the
// student's text as written: "student Ho 27°29.3' differs by 4.0'", with
// the verdict's words ("(within the method's accuracy)"), and the slip's
// words after a colon where given.
std::string HandBackLine(Figure figure, std::string_view written, const Mark& mark,
                         std::string_view slipWords = {});

}  // namespace tohlu::slips
