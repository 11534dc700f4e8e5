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
// 1) A working gives the student's figures when each figure given is the
//    working's at the form's precision (Notes of Off). The layers are
//    worked in the form's order and a working is dropped at the first
//    figure it does not give: most are dropped at the almanac's GHA and
//    Dec, before any reduction.
// 2) A slip is tried only where the student gave the figure it shows on
//    first, and two together only where they show first on different
//    figures: two slips of Ho alone make one error of it, which some pair
//    of them might give by chance.
// 3) Of the workings left, the nearest is named (a direction under half a
//    mile costs a unit), a single slip before a pair as near (the pair's
//    second slip then showed nothing); another working of other slips as
//    near leaves the figures unexplained.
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
// student's, at the form's precision; none where it is not the same. A
// student who made the slip and nothing else writes the working's figures
// to the tenth and the minute: the form's rules leave no choice. Only the
// direction of an intercept under half a mile goes with the rounding of Ho
// and Hc, and costs a unit.
std::optional<int> Off(Figure figure, double student, const WorkedFigures& w)
{
    double off = 0;
    switch (figure) {
        case Figure::GHA:
            off = std::remainder(Rounded(student * 10) - w.gha, 216000);
            break;
        case Figure::Dec:
            off = Rounded(student * 10) - w.dec;
            break;
        case Figure::Ho:
            off = Rounded(student * 10) - w.ho;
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
            if (w.direction == 0 || student == w.direction) return 0;
            if (w.intercept < 1) return 1;
            return std::nullopt;
    }
    if (off != 0) return std::nullopt;
    return 0;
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

bool ReductionGiven(const StudentFigures& student)
{
    return std::any_of(std::begin(kReductionFigures), std::end(kReductionFigures),
                       [&student](Figure f) { return student[static_cast<std::size_t>(f)]; });
}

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
    // The form's figures alone need no reduction (nor a DR to reduce from).
    if (!ReductionGiven(student)) return Scored{*almanacScore + *hoScore, partial};
    const std::optional<WorkedFigures> figures = work.Reduce(*almanac, *ho, slips);
    if (!figures) return std::nullopt;
    const std::optional<int> reductionScore = Score(kReductionFigures, student, *figures);
    if (!reductionScore) return std::nullopt;
    return Scored{*almanacScore + *hoScore + *reductionScore, *figures};
}

// The figure a slip shows on first.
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

// Whether another hour could give the student's GHA: each hour moves a GHA
// by its body's rate (the Sun's and the planets' 15°, Aries' 15°02.5', the
// Moon's 14°19' and its v, some 14°29'), so an hour far from the student's
// need not be worked through the almanac at all.
bool NearEnough(const Choice& c, const StudentFigures& student, const WorkedFigures& right,
                almanac::BodyKind kind)
{
    const std::optional<double>& gha = student[static_cast<std::size_t>(Figure::GHA)];
    if (c.slip != Slip::UtHours || !gha) return true;
    const double tenthsAnHour = kind == almanac::BodyKind::Moon   ? 8690
                                : kind == almanac::BodyKind::Star ? 9025
                                                                  : 9000;
    constexpr double kMostOff = 3 * 600;  // the v of twelve hours, and more
    const double off = std::remainder(*gha * 10 - right.gha - c.variant * tenthsAnHour, 216000);
    return std::fabs(off) <= kMostOff;
}

// Whether the slip shows on a figure the student gave, of the layer it
// shows on first: it is told by its own fingerprint there, not by what it
// does to Hc and the intercept at their whole minutes and miles, which many
// another error does as well. (Another hour of a star's sight changes its
// GHA and not its Dec: without the GHA it is not tried.)
bool Shown(SlippedWork& work, const Choice& c, const StudentFigures& student,
           const WorkedFigures& right)
{
    const auto given = [&student](Figure f) {
        return student[static_cast<std::size_t>(f)].has_value();
    };
    const Choice slips[] = {c};
    const std::optional<AlmanacWorked> almanac = work.Almanac(slips);
    if (!almanac) return false;
    switch (FirstShows(c)) {
        case Shows::Gha:
        case Shows::Dec:
        case Shows::GhaAndDec:
            return (given(Figure::GHA) && almanac->gha != right.gha) ||
                   (given(Figure::Dec) && almanac->dec != right.dec);
        case Shows::Ho: {
            const std::optional<almanac::Tenths> ho = work.Ho(*almanac, slips);
            return given(Figure::Ho) && ho && *ho != right.ho;
        }
        case Shows::Reduction: {
            if (!given(Figure::Hc) && !given(Figure::Zn)) return false;
            const std::optional<WorkedFigures> figures = work.Reduce(*almanac, right.ho, slips);
            return figures && ((given(Figure::Hc) && figures->hc != right.hc) ||
                               (given(Figure::Zn) && figures->zn != right.zn));
        }
        // Every figure right but the direction, or Zn: Ho and Hc must be
        // seen right, or a slip of either that crosses the line (an index
        // correction's sign that puts Ho as far on the other side of Hc)
        // would pass for it.
        case Shows::Direction:
            return given(Figure::Direction) && given(Figure::Ho) && given(Figure::Hc);
        case Shows::Zn:
            return given(Figure::Zn) && given(Figure::Hc);
    }
    return false;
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

FormWorkings& SlipMemo::For(const sight::FormTexts& form)
{
    std::string key;
    for (const sight::FormColumn& c : sight::FormColumns()) {
        key += form.*c.text;
        key += '\n';  // no text of a form holds it
    }
    for (auto& [k, kept] : kept_)
        if (k == key) return kept;
    if (kept_.size() < kMost) return kept_.emplace_back(std::move(key), FormWorkings{}).second;
    auto& slot = kept_[next_];
    next_ = (next_ + 1) % kMost;
    slot = {std::move(key), FormWorkings{}};
    return slot.second;
}

Finding FindSlip(const SightWorked& sight, const StudentFigures& student)
{
    SlipMemo memo;
    return FindSlip(sight, student, memo);
}

Finding FindSlip(const SightWorked& sight, const StudentFigures& student, SlipMemo& memo)
{
    SlippedWork work(sight, memo.For(sight.form));
    // Figures the right working gives show no slip.
    if (Work(work, {}, student)) return {};
    const std::optional<AlmanacWorked> almanac = work.Almanac({});
    if (!almanac) return {};
    std::optional<WorkedFigures> right =
        WorkedFigures{almanac->gha, almanac->dec, almanac->sight->ho};
    if (ReductionGiven(student)) right = work.Reduce(*almanac, almanac->sight->ho, {});
    if (!right) return {};

    std::vector<Choice> choices = work.Choices();
    std::erase_if(choices, [&](const Choice& c) {
        const almanac::Body* body = sight.worked.almanac.body;
        return !NearEnough(c, student, *right, body ? body->kind : almanac::BodyKind::Sun) ||
               !Shown(work, c, student, *right);
    });
    std::vector<Candidate> found;
    const auto tryWorking = [&](std::vector<Choice> slips) {
        if (const std::optional<Scored> scored = Work(work, slips, student))
            found.push_back({std::move(slips), *scored});
    };
    // Pairs of slips that show on figures of their own.
    for (std::size_t i = 0; i < choices.size(); ++i) {
        tryWorking({choices[i]});
        for (std::size_t j = i + 1; j < choices.size(); ++j)
            if (FirstShows(choices[i]) != FirstShows(choices[j]))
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
