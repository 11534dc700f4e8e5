// SPDX-License-Identifier: GPL-3.0-or-later
// SlippedWork
//
// Given:
//    sight    the form as written, its right working, and the entries with
//             the DR
//
// Returned:
//    each layer of the sight worked again with the slips of a working
//
// Notes:
// 1) A slip of the time (another hour, another day's page) is the form
//    worked again with the slipped UT or date, through the almanac and the
//    altitude tables both: the Moon's HP and the Sun's column follow.
// 2) d and v are taken back off the worked figures as the almanac applied
//    them: the d correction is the Dec less the page's, whatever its sign.
// 3) The dip added rather than taken off is the Hs raised by twice the
//    dip: the tables are then entered with the slipped Ha, as the student
//    entered them.
#include "slips/slipped_work.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "almanac/calendar.h"
#include "reduction/record.h"
#include "worksheet/display211.h"
#include "worksheet/work_sight.h"

namespace tohlu::slips {

namespace {

constexpr almanac::Tenths kCircle = 216000;  // 360 degrees in tenths of a minute

// Brings an angle in tenths of a minute into 0 to 215999. C++'s % keeps the sign of the dividend,
// so the circle is added before the second %: -600 becomes 215400, and 216000 becomes 0.
almanac::Tenths Wrapped(almanac::Tenths gha)
{
    return (gha % kCircle + kCircle) % kCircle;
}

// Formats as printf does. The buffer holds 255 characters and its terminator; anything longer is
// cut short. Each argument must match its conversion in type.
std::string Printed(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

bool SunOrMoon(altitude::Body body)
{
    return body == altitude::Body::Sun || body == altitude::Body::Moon;
}

bool AprilSeptember(int month)
{
    return month >= 4 && month <= 9;
}

// The names are two characters, the letter and a blank, and must be compared so. Whatever is not
// "N ", "S " or "W " comes back as "W ", which is how "E " is served.
std::string Other(const std::string& name)
{
    return name == "N " ? "S " : name == "S " ? "N " : name == "W " ? "E " : "W ";
}

// A height in metres or feet as a navigator writes it: 3.5, 12.
std::string Height(double value)
{
    // Rounding to hundredths first hides what a conversion between feet and metres leaves behind,
    // and %g then drops trailing zeros: 9.9999 is written 10.
    return Printed("%g", std::round(value * 100) / 100);
}

std::string DateText(const almanac::UtDate& d)
{
    return Printed("%04d-%02d-%02d", d.year, d.month, d.day);
}

}  // namespace

SlippedWork::SlippedWork(const SightWorked& sight, FormWorkings& kept) : sight_(sight), kept_(kept)
{
    // An f or F anywhere in the height of eye as written marks it as feet; without one it is taken
    // as metres. Both the unit slip and its words depend on this.
    feet_ = sight.form.he.find_first_of("fF") != std::string::npos;
}

// Lists the slips this sight leaves room for, judged from its right working. A slip with nothing
// to act on, such as an index error of zero, is left out. Being listed does not promise a result:
// Almanac, Ho and Reduce can each still return none for a choice.
std::vector<Choice> SlippedWork::Choices() const
{
    const sight::WholeSight& w = sight_.worked;
    const altitude::Sight& a = w.altitudeSight;
    const almanac::SightAlmanac& alm = w.almanac;
    std::vector<Choice> choices;
    const auto add = [&choices](Slip slip, int variant = 0) { choices.push_back({slip, variant}); };
    if (a.indexError != 0) add(Slip::IeSign);
    if (a.heightOfEye > 0) add(Slip::HeUnit);
    if (w.altitude.dip.table != 0) add(Slip::DipSign);
    if (SunOrMoon(a.body)) add(Slip::Limb);
    if (a.body == altitude::Body::Sun) add(Slip::MainColumn);
    // The variant is the number of hours off. The slipped hour must stay within 0 to 23, since
    // Timed writes it into the form without carrying to another day: a sight at 05h gets -5 to
    // +12, one at 20h gets -12 to +3.
    for (int hours = -12; hours <= 12; ++hours)
        if (hours != 0 && alm.time.hour + hours >= 0 && alm.time.hour + hours <= 23)
            add(Slip::UtHours, hours);
    add(Slip::Day, -1);
    add(Slip::Day, 1);
    // The variant is the star's index in almanac::Bodies(), which StarSha and Words use to find it
    // again. The sight's own star is passed over by its address in that table.
    if (alm.body && alm.body->kind == almanac::BodyKind::Star) {
        const auto bodies = almanac::Bodies();
        for (std::size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i].kind == almanac::BodyKind::Star && &bodies[i] != alm.body)
                add(Slip::Sha, static_cast<int>(i));
    }
    // The worked Dec differs from the page's just when a d correction was applied; with none there
    // is no sign to mistake and nothing to leave out.
    if (w.dec != alm.page.dec) {
        add(Slip::DSign);
        add(Slip::DLeftOut);
    }
    if (alm.v_correction != 0) {
        add(Slip::VSign);
        add(Slip::VLeftOut);
    }
    if (w.dec != 0) {
        add(Slip::DecName, 0);  // written with the other name
        add(Slip::DecName, 1);  // written right, the other name in the reduction
    }
    // These are added without a test. Reduce returns none where swapping the direction or changing
    // the Zn rule would alter nothing.
    add(Slip::LoName);
    add(Slip::TowardAway);
    for (int rule = 0; rule < 3; ++rule) add(Slip::ZnRule, rule);
    return choices;
}

// Works the whole form again at a date and hour moved by the slip, once for each pair, and keeps
// the result in kept_. A refused working is kept too, so it isn't tried again, and gives null. The
// pointer returned is into kept_ and lasts no longer than the entry there.
const sight::WholeSight* SlippedWork::Timed(int days, int hours)
{
    const auto key = std::make_pair(days, hours);
    auto found = kept_.timed.find(key);
    if (found == kept_.timed.end()) {
        sight::FormTexts form = sight_.form;
        const almanac::SightAlmanac& alm = sight_.worked.almanac;
        // Going through the Julian date carries the day over the ends of months and years: the day
        // before 1 March is 28 or 29 February.
        form.date = DateText(almanac::DateOf(almanac::JulianDate(alm.date) + days));
        form.ut =
            Printed("%02d:%02d:%02d", alm.time.hour + hours, alm.time.minute, alm.time.second);
        found = kept_.timed.emplace(key, sight::WorkWholeSight(form)).first;
    }
    return found->second.refusal ? nullptr : &found->second;
}

// The SHA of another star on the page the working used, which may be that of a slipped day or
// hour. The key therefore holds the days from the sight's own date, the hour and the star. A page
// without an SHA is kept as none.
std::optional<almanac::Tenths> SlippedWork::StarSha(const sight::WholeSight& at, int star)
{
    const almanac::SightAlmanac& alm = at.almanac;
    const auto key =
        std::make_tuple(static_cast<int>(almanac::JulianDate(alm.date) -
                                         almanac::JulianDate(sight_.worked.almanac.date)),
                        alm.time.hour, star);
    auto found = kept_.sha.find(key);
    if (found == kept_.sha.end()) {
        const almanac::PageLine line = almanac::DailyPage(
            almanac::Bodies()[static_cast<std::size_t>(star)], alm.date, alm.time.hour);
        std::optional<almanac::Tenths> sha;
        if (line.status == almanac::Status::Ok && line.has_sha) sha = line.sha;
        found = kept_.sha.emplace(key, sha).first;
    }
    return found->second;
}

// Works the GHA and Dec under the slips; with no slips it gives the right working. None means that
// a slip had nothing to change or that the slipped time was refused. Slips of the altitude or the
// reduction pass through here untouched, for Ho and Reduce to apply.
std::optional<AlmanacWorked> SlippedWork::Almanac(std::span<const Choice> slips)
{
    // The time is settled before the other slips, whatever their place in the list, because d, v
    // and the SHA must come from the page of the slipped time.
    int days = 0, hours = 0;
    for (const Choice& c : slips) {
        if (c.slip == Slip::UtHours) hours = c.variant;
        if (c.slip == Slip::Day) days = c.variant;
    }
    AlmanacWorked worked;
    worked.sight = days || hours ? Timed(days, hours) : &sight_.worked;
    if (!worked.sight) return std::nullopt;
    const sight::WholeSight& base = *worked.sight;
    const almanac::SightAlmanac& alm = base.almanac;
    worked.gha = base.gha;
    worked.dec = base.dec;
    const almanac::Tenths d = base.dec - alm.page.dec;
    // These slips act in the order given. That matters when d and the Dec's name are both slipped,
    // since d keeps the sign it had before the name was reversed.
    for (const Choice& c : slips) {
        switch (c.slip) {
            case Slip::DSign:
            case Slip::DLeftOut:
                if (d == 0) return std::nullopt;
                // With 597 on the page and d of +3, the Dec is 600. Taking off d once gives 597,
                // the correction left out; taking it off twice gives 594, the correction applied
                // backwards.
                worked.dec -= (c.slip == Slip::DSign ? 2 : 1) * d;
                break;
            case Slip::VSign:
            case Slip::VLeftOut:
                if (alm.v_correction == 0) return std::nullopt;
                // Worked as for d, but the GHA can pass through zero: a GHA of 5 with v of 8 left
                // out is -3, wrapped to 215997.
                worked.gha =
                    Wrapped(worked.gha - (c.slip == Slip::VSign ? 2 : 1) * alm.v_correction);
                break;
            case Slip::Sha: {
                const std::optional<almanac::Tenths> sha = StarSha(base, c.variant);
                if (!alm.page.has_sha || !sha || *sha == alm.page.sha) return std::nullopt;
                // A star's GHA is that of Aries plus its SHA, so exchanging one SHA for the other
                // leaves the Aries part as it was.
                worked.gha = Wrapped(worked.gha - alm.page.sha + *sha);
                break;
            }
            case Slip::DecName:
                // Variant 1 leaves the Dec as it is, since it was written right; Reduce reverses
                // the name there instead.
                if (c.variant == 0) {
                    if (worked.dec == 0) return std::nullopt;
                    worked.dec = -worked.dec;
                }
                break;
            default:
                break;
        }
    }
    return worked;
}

// Works Ho again from a copy of the altitude sight, starting from the working Almanac chose, so a
// slipped time carries into it. None means that a slip had nothing to act on or that the
// corrections were refused.
std::optional<almanac::Tenths> SlippedWork::Ho(const AlmanacWorked& almanac,
                                               std::span<const Choice> slips)
{
    altitude::Sight a = almanac.sight->altitudeSight;
    bool slipped = false, dipAdded = false;
    for (const Choice& c : slips) {
        switch (c.slip) {
            case Slip::IeSign:
                if (a.indexError == 0) return std::nullopt;
                a.indexError = -a.indexError;
                slipped = true;
                break;
            case Slip::HeUnit:
                if (a.heightOfEye == 0) return std::nullopt;
                // The height is held in metres. Ten feet is held as 3.048 and, read as metres,
                // becomes 10; ten metres, read as feet, becomes 3.048.
                a.heightOfEye = feet_ ? a.heightOfEye / altitude::kMetresPerFoot
                                      : a.heightOfEye * altitude::kMetresPerFoot;
                slipped = true;
                break;
            case Slip::Limb:
                if (!SunOrMoon(a.body)) return std::nullopt;
                a.limb =
                    a.limb == altitude::Limb::Lower ? altitude::Limb::Upper : altitude::Limb::Lower;
                slipped = true;
                break;
            case Slip::MainColumn:
                if (a.body != altitude::Body::Sun) return std::nullopt;
                // Any month of the other half year would do to choose the other column: a sight in
                // May is worked as January, one in November as July.
                a.month = AprilSeptember(a.month) ? 1 : 7;
                slipped = true;
                break;
            case Slip::DipSign:
                // Only noted here, because the dip depends on the height of eye and another slip
                // in the list may still change that.
                slipped = dipAdded = true;
                break;
            default:
                break;
        }
    }
    if (!slipped) return almanac.sight->ho;
    if (dipAdded) {
        // The first pass finds the dip with the other slips already in place. The dip is a
        // negative correction in minutes and Hs is in degrees, hence the 60. With a dip of -3.1',
        // Hs is raised by 6.2', and the second pass takes off about 3.1', leaving the dip added.
        const altitude::Corrections before = altitude::Correct(a);
        if (before.status == altitude::Status::Refused || before.dip.table == 0)
            return std::nullopt;
        a.hs -= 2 * before.dip.table / 60;
    }
    const altitude::Corrections c = altitude::Correct(a);
    if (c.status == altitude::Status::Refused) return std::nullopt;
    // Degrees to tenths of a minute: 45.5 becomes 27300.
    return static_cast<almanac::Tenths>(std::lround(c.ho.table * 600));
}

// Reduces the sight from the DR with the given GHA, Dec and Ho. Reversed names change the
// reduction itself, so they are part of the key; the T/A and Zn slips change only its result and
// are applied afterwards to a copy, leaving the kept figures right for the next call.
std::optional<WorkedFigures> SlippedWork::Reduce(const AlmanacWorked& almanac, almanac::Tenths ho,
                                                 std::span<const Choice> slips)
{
    bool decOther = false, loOther = false;
    for (const Choice& c : slips) {
        decOther = decOther || (c.slip == Slip::DecName && c.variant == 1);
        loOther = loOther || c.slip == Slip::LoName;
    }
    const auto key = std::make_tuple(almanac.gha, almanac.dec, ho, decOther, loOther);
    auto found = reduced_.find(key);
    if (found == reduced_.end()) {
        std::optional<WorkedFigures> figures;
        Entries e = sight_.entries;
        sight::WholeSight w;
        w.gha = almanac.gha;
        w.dec = almanac.dec;
        w.ho = ho;
        // PutIntoEntries returns something true when it cannot fill the entries. The names are
        // reversed only after it has run, on the filled entries. A Dec of zero has no name to
        // reverse.
        if (!sight::PutIntoEntries(w, e) && !(decOther && w.dec == 0)) {
            if (decOther) e.cboDec = Other(e.cboDec);
            if (loOther) e.cboLo = Other(e.cboLo);
            Record r;
            Initialize(r);
            if (!ReduceSight(r, e, surface_).Stopped()) {
                const char direction = tohlu::Direction(r);
                figures = WorkedFigures{almanac.gha,
                                        almanac.dec,
                                        ho,
                                        r.HcDeg * 60 + r.HcMin,
                                        static_cast<int>(std::lround(r.ZN * 10)) % 3600,
                                        r.Intercept,
                                        direction == 'T'   ? 1
                                        : direction == 'A' ? -1
                                                           : 0,
                                        r.LHA};
            }
        }
        // Failures are kept as none, so the same figures are not reduced again.
        found = reduced_.emplace(key, figures).first;
    }
    if (!found->second) return std::nullopt;
    WorkedFigures figures = *found->second;
    for (const Choice& c : slips) {
        if (c.slip == Slip::TowardAway) {
            if (figures.direction == 0) return std::nullopt;
            figures.direction = -figures.direction;
        }
        if (c.slip == Slip::ZnRule) {
            // For a Zn of 70.0 degrees, held as 700, the three variants give 2900, 1100 and 2500.
            // Some bearings map to themselves, 0 and 1800 under variant 0, 900 and 2700 under
            // variant 1, and then there is no slip to show.
            const int zn = (c.variant == 0   ? 3600 - figures.zn
                            : c.variant == 1 ? 1800 - figures.zn
                                             : figures.zn + 1800);
            const int wrapped = (zn % 3600 + 3600) % 3600;
            if (wrapped == figures.zn) return std::nullopt;
            figures.zn = wrapped;
        }
    }
    return figures;
}

// Says the slip in a clause without capital or full stop, since Finding::Words joins several with
// ", and ". The amounts come from the sight's right working, even when a slipped time goes with
// it; of the figures passed in, only the LHA is read, for the Zn rule.
std::string SlippedWork::Words(const Choice& c, const WorkedFigures& figures) const
{
    const sight::WholeSight& w = sight_.worked;
    const altitude::Sight& a = w.altitudeSight;
    const almanac::SightAlmanac& alm = w.almanac;
    switch (c.slip) {
        case Slip::IeSign:
            return Printed(
                "the index correction (%.1f' %s the arc) was applied with the wrong sign",
                std::fabs(a.indexError), a.indexError > 0 ? "on" : "off");
        case Slip::HeUnit: {
            // Turns the held metres back into the unit the form was written in, so the student
            // reads the number as given.
            const double given = feet_ ? a.heightOfEye / altitude::kMetresPerFoot : a.heightOfEye;
            return "the height of eye, " + Height(given) + (feet_ ? " ft" : " m") +
                   ", was taken as " + Height(given) + (feet_ ? " m" : " ft");
        }
        case Slip::DipSign:
            return Printed("the dip (%.1f') was added, not taken off",
                           std::fabs(w.altitude.dip.table));
        case Slip::Limb: {
            const bool lower = a.limb == altitude::Limb::Lower;
            return std::string("the ") + (lower ? "upper" : "lower") +
                   " limb's correction was taken for a sight of the " +
                   (lower ? "lower" : "upper") + " limb";
        }
        case Slip::MainColumn:
            return AprilSeptember(a.month) ? "the main correction was read from the Oct\u2013Mar "
                                             "column for a sight in Apr\u2013Sep"
                                           : "the main correction was read from the Apr\u2013Sep "
                                             "column for a sight in Oct\u2013Mar";
        case Slip::UtHours: {
            const int hours = std::abs(c.variant);
            return Printed(
                "the almanac was entered at %02dh, %d hour%s %s the sight's %02dh UT (a "
                "zone time or another hour's line taken for UT)",
                alm.time.hour + c.variant, hours, hours == 1 ? "" : "s",
                c.variant > 0 ? "after" : "before", alm.time.hour);
        }
        case Slip::Day:
            return "the almanac's page of " +
                   DateText(almanac::DateOf(almanac::JulianDate(alm.date) + c.variant)) +
                   ", the day " + (c.variant < 0 ? "before" : "after") + " the sight, was used";
        case Slip::Sha:
            return "the SHA of " +
                   std::string(almanac::Bodies()[static_cast<std::size_t>(c.variant)].name) +
                   " was taken for that of " + std::string(alm.body ? alm.body->name : "the star");
        case Slip::DSign:
        case Slip::DLeftOut:
            return Printed("the d correction (%.1f') was %s", std::abs(w.dec - alm.page.dec) / 10.0,
                           c.slip == Slip::DSign ? "applied with the wrong sign" : "left out");
        case Slip::VSign:
        case Slip::VLeftOut:
            return Printed("the v correction (%.1f') was %s", std::abs(alm.v_correction) / 10.0,
                           c.slip == Slip::VSign ? "applied with the wrong sign" : "left out");
        case Slip::DecName: {
            const std::string names = w.dec > 0 ? "(S for N)" : "(N for S)";
            return c.variant == 0 ? "the declination's name was reversed " + names
                                  : "the declination's name was reversed " + names +
                                        " in the reduction, though written right";
        }
        case Slip::LoName:
            return sight_.entries.cboLo == "E "
                       ? "the DR longitude's name was reversed (W for E) in the LHA"
                       : "the DR longitude's name was reversed (E for W) in the LHA";
        case Slip::TowardAway:
            return "toward and away were swapped";
        case Slip::ZnRule:
            // An LHA above 180 puts the body east of the meridian, where Zn equals Z, so the wrong
            // rule is the one for west; otherwise the two change places.
            if (c.variant == 0)
                return figures.lha > 180
                           ? "Zn was taken as 360\u00b0 \u2212 Z for a body east of the meridian, "
                             "where Zn = Z"
                           : "Zn was taken as Z for a body west of the meridian, where Zn = "
                             "360\u00b0 \u2212 Z";
            return c.variant == 1 ? "Zn was formed by the south latitude's rule (180\u00b0 \u00b1 "
                                    "Z), though Z is counted from north"
                                  : "Zn was taken 180\u00b0 off, the reciprocal of the body's "
                                    "bearing";
    }
    return {};
}

}  // namespace tohlu::slips
