// SPDX-License-Identifier: GPL-3.0-or-later
// The slips students make on the sight's form, and the finder that names
// the one a student's figures show: the sight is worked again under each
// known slip, alone and in pairs, and each working's figures are set
// beside every figure the student gave.
//
// A slip is named only when its working gives the student's figures
// within the rounding of the form and no other working gives them as
// well; otherwise none is. A wrong diagnosis is worse than none.
#pragma once

#include <array>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "reduction/entries.h"
#include "sight/whole_sight.h"

namespace tohlu::slips {

// The figures of a sight a student writes: the almanac's worked GHA and
// Dec and the corrected Ho, then the reduction's.
enum class Figure { GHA, Dec, Ho, Hc, Zn, Intercept, Direction };
inline constexpr Figure kFigures[] = {Figure::GHA, Figure::Dec,       Figure::Ho,       Figure::Hc,
                                      Figure::Zn,  Figure::Intercept, Figure::Direction};

// A student's figures, indexed by Figure, none where not given: GHA, Dec
// (north positive), Ho and Hc in minutes of arc, Zn in degrees, the
// intercept in miles, the direction +1 toward and -1 away.
using StudentFigures = std::array<std::optional<double>, std::size(kFigures)>;

// The known slips, in the order of their table.
enum class Slip {
    IeSign,      // the index correction applied with the wrong sign
    HeUnit,      // the height of eye in feet taken as metres, or in metres as feet
    DipSign,     // the dip added rather than taken off
    Limb,        // the other limb's correction, of the Sun or the Moon
    MainColumn,  // the Sun's main correction from the other season's column
    UtHours,     // the almanac entered whole hours off the UT, on the same page
    Day,         // the almanac's page of the day before or after
    Sha,         // another star's SHA
    DSign,       // the d correction with the wrong sign
    DLeftOut,    // the d correction left out
    VSign,       // the v correction with the wrong sign
    VLeftOut,    // the v correction left out
    DecName,     // the declination's name reversed
    LoName,      // the DR longitude's name reversed in the LHA
    TowardAway,  // toward and away swapped
    ZnRule,      // Zn formed from Z by the wrong quadrant rule
};

struct SlipKind {
    Slip slip;
    std::string_view key;  // the summary's word for it: "IE sign"
};
// Every slip, in the table's order.
std::span<const SlipKind> SlipKinds();
std::string_view SlipKey(Slip slip);

// One slip as this sight made it: which (the hour's offset, the star) and
// what it did, in words.
struct SlipMade {
    Slip slip;
    int variant = 0;
    std::string words;  // "the index correction (2.0' on the arc) was applied with the wrong sign"
};

struct Finding {
    // The slip, or two made together, in the table's order; empty when none
    // explains the figures (or they agree within the form's rounding).
    std::vector<SlipMade> slips;

    // "IE sign", "IE sign; T/A", or empty.
    std::string Key() const;
    // The slips' words, joined: "... with the wrong sign, and toward and
    // away were swapped"; empty for none.
    std::string Words() const;
};

// The sight as the form has it and as it was rightly worked, with the DR
// and the worked figures in the entries as the reduction takes them.
struct SightWorked {
    const sight::FormTexts& form;
    const sight::WholeSight& worked;
    const Entries& entries;
};

// What the workings of a form under its slips share, whoever the student:
// the form worked at other hours and on other days, the other stars' SHAs.
struct FormWorkings {
    std::map<std::pair<int, int>, sight::WholeSight> timed;       // by days and hours off
    std::map<std::tuple<int, int, int>, std::optional<int>> sha;  // by day, hour and star
};

// The forms worked lately under their slips, by their texts: a class's
// students work the same sights, and each sight's other hours and days are
// worked once for all of them. Holds a few dozen, so memory stays the same
// however long the file.
class SlipMemo {
public:
    FormWorkings& For(const sight::FormTexts& form);

private:
    static constexpr std::size_t kMost = 32;
    std::vector<std::pair<std::string, FormWorkings>> kept_;
    std::size_t next_ = 0;  // the one to replace when full
};

// The slip that explains the student's figures, or none.
//
// Each figure the student gave must be the slipped working's at the form's
// precision: GHA, Dec and Ho to the tenth, Hc to the minute, Zn to the
// tenth of a degree, the intercept to the mile, and the direction (but
// where the intercept is under half a mile). Of the workings that give
// them, the nearest is named, a single slip before a pair; none is named
// where another working of other slips gives them as well, or where the
// right working itself does. A slip is tried only where the student gave
// the figure it shows on first (the Ho of an index correction's sign, the
// Dec of a d correction's), and two together only where they show first
// on different figures.
Finding FindSlip(const SightWorked& sight, const StudentFigures& student);
Finding FindSlip(const SightWorked& sight, const StudentFigures& student, SlipMemo& memo);

}  // namespace tohlu::slips
