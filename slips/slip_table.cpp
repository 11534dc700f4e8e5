// SPDX-License-Identifier: GPL-3.0-or-later
// The table of slips: each one's key in the summary (the fingerprints each
// leaves are in the README, the guide and the man page).
#include "slips/slips.h"

namespace tohlu::slips {

namespace {

constexpr SlipKind kKinds[] = {
    {Slip::IeSign, "IE sign"},
    {Slip::HeUnit, "HE unit"},
    {Slip::DipSign, "dip sign"},
    {Slip::Limb, "limb"},
    {Slip::MainColumn, "main column"},
    {Slip::UtHours, "UT hours"},
    {Slip::Day, "day"},
    {Slip::Sha, "SHA"},
    {Slip::DSign, "d sign"},
    {Slip::DLeftOut, "d left out"},
    {Slip::VSign, "v sign"},
    {Slip::VLeftOut, "v left out"},
    {Slip::DecName, "Dec name"},
    {Slip::LoName, "Lo name"},
    {Slip::TowardAway, "T/A"},
    {Slip::ZnRule, "Zn rule"},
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
