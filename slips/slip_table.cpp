// SPDX-License-Identifier: GPL-3.0-or-later
// The table of slips: each one's key in the summary and the fingerprint it
// leaves on a student's figures.
#include "slips/slips.h"

namespace tohlu::slips {

namespace {

constexpr SlipKind kKinds[] = {
    {Slip::IeSign, "IE sign", "Ho off by twice the index error; Hc right, the intercept off"},
    {Slip::HeUnit, "HE unit",
     "Ho off by the dip's difference between the height in feet and in metres"},
    {Slip::DipSign, "dip sign", "Ho too great by twice the dip"},
    {Slip::Limb, "limb",
     "the Sun's Ho off by its diameter, some 32'; the Moon's by its diameter less the upper "
     "limb's 30'"},
    {Slip::MainColumn, "main column",
     "the Sun's Ho off by the two seasons' difference, 0.2' to 0.5'"},
    {Slip::UtHours, "UT hours",
     "GHA off by about 15\u00b0 an hour, the Dec by d an hour; a Moon's Ho by its HP's change"},
    {Slip::Day, "day",
     "GHA off by the body's daily change (the Sun's some minutes, a star's 3.9')"},
    {Slip::Sha, "SHA", "a star's GHA off by the two stars' SHA difference; its Dec right"},
    {Slip::DSign, "d sign", "Dec off by twice the d correction"},
    {Slip::DLeftOut, "d left out", "Dec the hour's, off by the d correction"},
    {Slip::VSign, "v sign", "GHA off by twice the v correction"},
    {Slip::VLeftOut, "v left out", "GHA off by the v correction"},
    {Slip::DecName, "Dec name",
     "Dec written or reduced with the other name: Hc and Zn of a body on the other side of the "
     "equator"},
    {Slip::LoName, "Lo name",
     "GHA, Dec and Ho right; Hc and Zn of an LHA off by twice the longitude"},
    {Slip::TowardAway, "T/A", "every figure right but the direction"},
    {Slip::ZnRule, "Zn rule",
     "every figure right but Zn: 360\u00b0 \u2212 Zn, 180\u00b0 \u2212 Zn or Zn \u00b1 180\u00b0"},
};

}  // namespace

std::span<const SlipKind> SlipKinds()
{
    return kKinds;
}

std::string_view SlipKey(Slip slip)
{
    for (const SlipKind& k : kKinds)
        if (k.slip == slip) return k.key;
    return {};
}

std::string Finding::Key() const
{
    std::string key;
    for (const SlipMade& s : slips) key += (key.empty() ? "" : "; ") + std::string(SlipKey(s.slip));
    return key;
}

std::string Finding::Words() const
{
    std::string words;
    for (const SlipMade& s : slips) words += (words.empty() ? "" : ", and ") + s.words;
    return words;
}

}  // namespace tohlu::slips
