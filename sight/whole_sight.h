// SPDX-License-Identifier: GPL-3.0-or-later
// The whole of a sight from the sextant and the clock, as the navigator's
// form has it: the almanac's lines for the body at the UT, the altitude
// corrections from Hs to Ho, and the GHA, Dec and Ho they give for the
// reduction, written as the main window's fields hold them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "almanac/almanac.h"
#include "altitude/altitude.h"
#include "reduction/entries.h"

namespace tohlu::sight {

// The head of the form as written: the texts of its columns.
struct FormTexts {
    std::string body, date, ut, hs, ie, he, limb, temp, pressure;
};

// The columns, in the form's order, by the names a batch file's header and
// the tool's operands give them ("Body", "Date", "UT", ...).
struct FormColumn {
    const char* name;
    std::string FormTexts::*text;
    bool required;    // Body, Date, UT, Hs and HE; the others have a default
    const char* how;  // how to write it, for a text that cannot be read
};
std::span<const FormColumn> FormColumns();

struct WholeSight {
    // Why the sight cannot be worked: a text that cannot be read (naming its
    // column), a date the ephemeris does not cover, an altitude the tables
    // do not hold. None when it was worked.
    std::optional<std::string> refusal;
    // Worked, but the tables say the figures are less reliable (a low
    // altitude, an atmosphere outside the graph).
    std::vector<std::string> warnings;

    almanac::SightAlmanac almanac;
    altitude::Sight altitudeSight;
    altitude::Corrections altitude;

    // The worked figures, as the student takes them on: GHA and Dec in
    // tenths of a minute (Dec north positive), Ho in tenths of a minute.
    almanac::Tenths gha = 0, dec = 0, ho = 0;
};

// With almanac::ExactPlace::ForTablesOnly the exact values (the almanac's
// and the altitude's exact column) are not worked, but for Venus and Mars:
// for work that shows no exact value (a summary that marks no form figure).
// The figures are the same; SightSheet needs the exact column.
WholeSight WorkWholeSight(const FormTexts& texts,
                          almanac::ExactPlace exact = almanac::ExactPlace::Column);

// The GHA, Dec and Ho of a worked sight put into the main window's fields
// and declination list, as the navigator types them: 39 and 17.7, 23 and
// 21.8 with "S ", 27 and 25.4. An Ho below the horizon goes into the
// minutes with its sign and empty degrees, as the window takes it; one of a
// degree or more below cannot be entered (none when so).
std::optional<std::string> PutIntoEntries(const WholeSight& sight, Entries& e);

// The figures as the form writes them: "123°45.6'", "N 12°34.5'",
// "18°25.3'" ("-0°12.3'" below the horizon).
std::string GhaText(almanac::Tenths gha);
std::string DecText(almanac::Tenths dec);
std::string HoText(almanac::Tenths ho);

// The sheet of the almanac and altitude lines, in fixed pitch: each line's
// table figure, and the exact value and the difference beside the worked
// ones.
std::vector<std::string> SightSheet(const WholeSight& sight);

}  // namespace tohlu::sight
