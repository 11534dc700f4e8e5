// SPDX-License-Identifier: GPL-3.0-or-later
// A sight worked again with slipped inputs, layer by layer as the form has
// them: the almanac (the hour, the page, the star, d and v), the altitude
// corrections (Hs to Ho), the reduction (the names of Dec and Lo) and the
// figures at its foot (the direction, Zn from Z).
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "slips/slips.h"
#include "surface/text_surface.h"

namespace tohlu::slips {

// One slip of a working: which, and its variant (the hours' offset, the
// day's, the star's index among the bodies, the rule).
struct Choice {
    Slip slip;
    int variant = 0;
};

// The almanac's figures of a working, and the sight its Ho is corrected from.
struct AlmanacWorked {
    almanac::Tenths gha = 0, dec = 0;
    const sight::WholeSight* sight = nullptr;
};

// The figures of a working as the form writes them: GHA, Dec and Ho in
// tenths of a minute, Hc in minutes, Zn in tenths of a degree, the
// intercept in miles, the direction +1, -1 or 0 (Ho equal to Hc); and the
// LHA the reduction took, in degrees.
struct WorkedFigures {
    almanac::Tenths gha = 0, dec = 0, ho = 0;
    double hc = 0;
    int zn = 0;
    double intercept = 0;
    int direction = 0;
    double lha = 0;
};

class SlippedWork {
public:
    // The form's workings at other hours and days are kept in (and taken
    // from) those given.
    SlippedWork(const SightWorked& sight, FormWorkings& kept);

    // Every slip this sight can show, one choice each: none where the slip
    // would change nothing (the v of a body without one, the limb of a star).
    std::vector<Choice> Choices() const;

    // Each layer with the working's slips (all of them given; each layer
    // takes its own). None where a slip changes nothing in its layer or the
    // slipped sight cannot be worked.
    std::optional<AlmanacWorked> Almanac(std::span<const Choice> slips);
    std::optional<almanac::Tenths> Ho(const AlmanacWorked& almanac, std::span<const Choice> slips);
    std::optional<WorkedFigures> Reduce(const AlmanacWorked& almanac, almanac::Tenths ho,
                                        std::span<const Choice> slips);

    // What the slip did, in words, for the working that gave the figures.
    std::string Words(const Choice& choice, const WorkedFigures& figures) const;

private:
    const sight::WholeSight* Timed(int days, int hours);
    std::optional<almanac::Tenths> StarSha(const sight::WholeSight& at, int star);

    const SightWorked& sight_;
    bool feet_ = false;  // the height of eye given in feet
    FormWorkings& kept_;
    std::map<std::tuple<almanac::Tenths, almanac::Tenths, almanac::Tenths, bool, bool>,
             std::optional<WorkedFigures>>
        reduced_;
    TextSurface surface_;
};

}  // namespace tohlu::slips
