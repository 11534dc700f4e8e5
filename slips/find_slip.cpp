// SPDX-License-Identifier: GPL-3.0-or-later
// FindSlip
//
// Given:
//    sight      the form as written, its right working and the entries
//    student    the figures the student gave
//
// Returned:
//    the slip, or the two, whose working gives the student's figures; none
//    where no working does, or more than one does as well
//
// Notes:
// 1) Each working is scored by how far its figures lie from the student's,
//    in units of each figure's last place on the form; beyond the form's
//    rounding rules it out. The layers are worked in the form's order and a working
//    is dropped at the first figure it cannot give: most are dropped at
//    the almanac's GHA and Dec, before any reduction.
// 2) Of the workings left, the nearest is named, a single slip before a
//    pair as near (the pair's second slip then showed nothing); another
//    working of other slips as near leaves the figures unexplained.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "slips/slipped_work.h"

namespace tohlu::slips {

namespace {

double Rounded(double value)
{
    return std::floor(value + 0.5);
}

// How many units of its last place the working's figure lies from the
// student's; none beyond the form's rounding. GHA, Dec and Ho follow from
// the slip by the form's own rules, to the tenth; Hc, Zn and the intercept
// may take a unit of the student's own rounding of the tables besides.
std::optional<int> Off(Figure figure, double student, const WorkedFigures& w)
{
    double off = 0;
    double most = 1;
    switch (figure) {
        case Figure::GHA:
            off = std::remainder(Rounded(student * 10) - w.gha, 216000);
            most = 0;
            break;
        case Figure::Dec:
            off = Rounded(student * 10) - w.dec;
            most = 0;
            break;
        case Figure::Ho:
            off = Rounded(student * 10) - w.ho;
            most = 0;
            break;
        case Figure::Hc:
            off = Rounded(student) - w.hc;
            break;
        case Figure::Zn:
            off = std::remainder(Rounded(student * 10) - w.zn, 3600);
            break;
        case Figure::Intercept:
            off = Rounded(student) - w.intercept;
            break;
        case Figure::Direction:
            // Under a mile the direction goes with the rounding of Ho and Hc.
            if (w.direction == 0 || student == w.direction) return 0;
            if (w.intercept < 1) return 1;
            return std::nullopt;
    }
    off = std::fabs(off);
    if (off > most) return std::nullopt;
    return static_cast<int>(off);
}

// The sum of the figures' units off, over the figures of the span; none
// when one is ruled out.
std::optional<int> Score(std::span<const Figure> figures, const StudentFigures& student,
                         const WorkedFigures& w)
{
    int score = 0;
    for (const Figure f : figures) {
        const std::optional<double>& given = student[static_cast<std::size_t>(f)];
        if (!given) continue;
        const std::optional<int> off = Off(f, *given, w);
        if (!off) return std::nullopt;
        score += *off;
    }
    return score;
}

constexpr Figure kAlmanacFigures[] = {Figure::GHA, Figure::Dec};
constexpr Figure kHoFigure[] = {Figure::Ho};
constexpr Figure kReductionFigures[] = {Figure::Hc, Figure::Zn, Figure::Intercept,
                                        Figure::Direction};

struct Scored {
    int score;
    WorkedFigures figures;
};

// The working with the slips, scored against the student's figures.
std::optional<Scored> Work(SlippedWork& work, std::span<const Choice> slips,
                           const StudentFigures& student)
{
    const std::optional<AlmanacWorked> almanac = work.Almanac(slips);
    if (!almanac) return std::nullopt;
    WorkedFigures partial;
    partial.gha = almanac->gha;
    partial.dec = almanac->dec;
    const std::optional<int> almanacScore = Score(kAlmanacFigures, student, partial);
    if (!almanacScore) return std::nullopt;
    const std::optional<almanac::Tenths> ho = work.Ho(*almanac, slips);
    if (!ho) return std::nullopt;
    partial.ho = *ho;
    const std::optional<int> hoScore = Score(kHoFigure, student, partial);
    if (!hoScore) return std::nullopt;
    const std::optional<WorkedFigures> figures = work.Reduce(*almanac, *ho, slips);
    if (!figures) return std::nullopt;
    const std::optional<int> reductionScore = Score(kReductionFigures, student, *figures);
    if (!reductionScore) return std::nullopt;
    return Scored{*almanacScore + *hoScore + *reductionScore, *figures};
}

// The figure a slip shows on first: a pair is named only where each of its
// slips leaves its own fingerprint. Two slips of the same figure (the index
// correction's sign and the dip's) make one error of it, which any pair of
// its slips might match by chance.
enum class Shows { Gha, Dec, GhaAndDec, Ho, Reduction, Direction, Zn };

Shows FirstShows(const Choice& c)
{
    switch (c.slip) {
        case Slip::IeSign:
        case Slip::HeUnit:
        case Slip::DipSign:
        case Slip::Limb:
        case Slip::MainColumn:
            return Shows::Ho;
        case Slip::UtHours:
        case Slip::Day:
            return Shows::GhaAndDec;
        case Slip::Sha:
        case Slip::VSign:
        case Slip::VLeftOut:
            return Shows::Gha;
        case Slip::DSign:
        case Slip::DLeftOut:
            return Shows::Dec;
        case Slip::DecName:
            return c.variant == 0 ? Shows::Dec : Shows::Reduction;
        case Slip::LoName:
            return Shows::Reduction;
        case Slip::TowardAway:
            return Shows::Direction;
        case Slip::ZnRule:
            return Shows::Zn;
    }
    return Shows::Reduction;
}

// Whether the two slips make a pair worth working: slips that show on
// figures of their own. Another star or hour is tried beside a second slip
// only where a GHA or Dec was given to drop the workings it cannot give.
bool Pairable(const Choice& a, const Choice& b, bool almanacGiven)
{
    if (FirstShows(a) == FirstShows(b)) return false;
    const auto many = [](const Choice& c) {
        return c.slip == Slip::UtHours || c.slip == Slip::Sha;
    };
    return almanacGiven || (!many(a) && !many(b));
}

struct Candidate {
    std::vector<Choice> slips;
    Scored scored;
};

bool SameSlips(const Candidate& a, const Candidate& b)
{
    if (a.slips.size() != b.slips.size()) return false;
    for (std::size_t i = 0; i < a.slips.size(); ++i)
        if (a.slips[i].slip != b.slips[i].slip) return false;
    return true;
}

}  // namespace

Finding FindSlip(const SightWorked& sight, const StudentFigures& student)
{
    SlippedWork work(sight);
    // Figures the right working gives within the form's rounding show no slip.
    if (Work(work, {}, student)) return {};

    const std::vector<Choice> choices = work.Choices();
    const bool almanacGiven = student[static_cast<std::size_t>(Figure::GHA)].has_value() ||
                              student[static_cast<std::size_t>(Figure::Dec)].has_value();
    std::vector<Candidate> found;
    const auto tryWorking = [&](std::vector<Choice> slips) {
        if (const std::optional<Scored> scored = Work(work, slips, student))
            found.push_back({std::move(slips), *scored});
    };
    for (std::size_t i = 0; i < choices.size(); ++i) {
        tryWorking({choices[i]});
        for (std::size_t j = i + 1; j < choices.size(); ++j)
            if (Pairable(choices[i], choices[j], almanacGiven))
                tryWorking({choices[i], choices[j]});
    }
    if (found.empty()) return {};
    const auto nearer = [](const Candidate& a, const Candidate& b) {
        if (a.scored.score != b.scored.score) return a.scored.score < b.scored.score;
        return a.slips.size() < b.slips.size();
    };
    std::stable_sort(found.begin(), found.end(), nearer);
    const Candidate& best = found.front();
    for (std::size_t i = 1; i < found.size() && !nearer(best, found[i]); ++i)
        if (!SameSlips(best, found[i])) return {};

    Finding finding;
    for (const Choice& c : best.slips)
        finding.slips.push_back({c.slip, c.variant, work.Words(c, best.scored.figures)});
    return finding;
}

}  // namespace tohlu::slips
