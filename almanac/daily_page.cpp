// SPDX-License-Identifier: GPL-3.0-or-later
// DailyPage
//
// Given:
//    body   one of Bodies()
//    date   UT date
//    hour   0..23
//
// Returned:
//    the daily page's line for the body at that whole hour (PageLine)
//
// Notes:
// 1) GHA and Dec are the apparent place at the hour rounded to 0.1', but
//    for the Sun, whose GHA is adjusted as the almanac adjusts it: its
//    increments are taken at 15° an hour with no v, so the tabulated GHA
//    is the true one plus half the hour's v (the hour's GHA change less
//    15°). The increment's error over the hour then runs from +v/2 to -v/2
//    instead of from 0 to -v: at most 0.08' rather than 0.16'.
// 2) The Moon's v and d are the changes from this hour to the next (v less
//    14°19.0'), from the unrounded places, rounded. A planet's v and d, and
//    the Sun's d, are printed once at the foot of the column: here the
//    mean hourly change over the middle day of the page (0h to 24h).
// 3) d is printed without a sign; d_sign is the sign of the Dec's change
//    over this hour, the one the navigator reads from the column.
// 4) The Sun's SD is for the middle day of the page, the Moon's for the day
//    of the line, both at 12h; the Moon's HP is for the hour.
// 5) DailyPageLine without star_at_hour leaves a star's exact values at
//    the hour unworked (zero): a sight's work needs only GHA Aries there
//    and the star's place on the page's middle day.
// 6) A star's SHA and Dec are tabulated for the middle day of the page at
//    12h UT (the almanac's pages give one figure for the three days).
//    Measured over the pages of 1990-2040, the 57 stars' SHA moves up to
//    0.036' and their Dec 0.011' from that figure within its page;
//    Polaris's SHA, near the pole, up to 0.92'. SHA = GHA star - GHA Aries.
#include <cmath>
#include <cstdlib>

#include "almanac/almanac.h"
#include "almanac/arc.h"
#include "almanac/calendar.h"
#include "almanac/ephemeris.h"

namespace tohlu::almanac {

namespace {

constexpr double kHour = 1.0 / 24.0;
constexpr double kMoonRateDeg = 14.0 + 19.0 / 60.0;

int SignOf(double x)
{
    return (x > 0) - (x < 0);
}

}  // namespace

PageLine DailyPageLine(const Body& body, UtDate date, int hour, bool star_at_hour)
{
    PageLine line;
    line.date = date;
    line.hour = hour;
    auto refuse = [&line](Status status, std::string message) {
        line.status = status;
        line.message = std::move(message);
        return line;
    };
    if (!ValidDate(date)) {
        char text[96];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d is not a date of the calendar", date.year,
                      date.month, date.day);
        return refuse(Status::BadDate, text);
    }
    if (hour < 0 || hour > 23) return refuse(Status::BadTime, "the hour must be 0 to 23");
    if (const auto outside = OutsideFiles(date)) {
        return refuse(
            FilesRange().status == Status::Ok ? Status::OutsideEphemeris : Status::EphemerisError,
            *outside);
    }

    const double jd = JulianDate(date) + hour * kHour;
    const double middle = JulianDate(MiddleDayOfPage(date));
    // Every place the line needs; the first refusal is the line's.
    Status status = Status::Ok;
    std::string message;
    auto place = [&](const Body& b, double when) {  // at a whole hour
        Place p = HourPlace(b, HourOf(when));
        if (p.status != Status::Ok && status == Status::Ok) {
            status = p.status;
            message = p.message;
        }
        return p;
    };

    // A star's own place at the hour gives only the line's exact values.
    const bool now_needed = body.kind != BodyKind::Star || star_at_hour;
    const Place now = now_needed ? place(body, jd) : Place{};
    if (status != Status::Ok) return refuse(status, message);
    line.exact_gha_deg = now.gha_deg;
    line.exact_dec_deg = now.dec_deg;
    line.gha = HourAngleTenths(now.gha_deg);
    line.dec = ToTenths(now.dec_deg);

    switch (body.kind) {
        case BodyKind::Aries:
            line.dec = 0;
            break;
        case BodyKind::Star: {
            static const Body& aries = *FindBody("Aries").body;
            const Place aries_now = place(aries, jd);
            const Place star = place(body, middle + 0.5);
            const Place aries_then = place(aries, middle + 0.5);
            if (status != Status::Ok) return refuse(status, message);
            line.gha = HourAngleTenths(aries_now.gha_deg);
            line.has_sha = true;
            line.sha = HourAngleTenths(star.gha_deg - aries_then.gha_deg);
            line.dec = ToTenths(star.dec_deg);
            line.tabulated_for = MiddleDayOfPage(date);
            break;
        }
        case BodyKind::Sun: {
            const Place next = place(body, jd + kHour);
            const Place first = place(body, middle);
            const Place last = place(body, middle + 1.0);
            const Place noon = place(body, middle + 0.5);
            if (status != Status::Ok) return refuse(status, message);
            const double v_deg = Wrap180(next.gha_deg - now.gha_deg - 15.0);
            line.gha = HourAngleTenths(now.gha_deg + v_deg / 2.0);
            line.has_d = true;
            line.d = std::abs(ToTenths((last.dec_deg - first.dec_deg) / 24.0));
            line.d_sign = line.d == 0 ? 0 : SignOf(next.dec_deg - now.dec_deg);
            line.has_sd = true;
            line.sd = static_cast<Tenths>(std::lround(noon.sd_arcmin * 10.0));
            break;
        }
        case BodyKind::Moon: {
            const Place next = place(body, jd + kHour);
            const Place noon = place(body, JulianDate(date) + 0.5);
            if (status != Status::Ok) return refuse(status, message);
            line.has_v = true;
            line.v = ToTenths(Wrap180(next.gha_deg - now.gha_deg - kMoonRateDeg));
            line.has_d = true;
            line.d = std::abs(ToTenths(next.dec_deg - now.dec_deg));
            line.d_sign = line.d == 0 ? 0 : SignOf(next.dec_deg - now.dec_deg);
            line.has_hp = true;
            line.hp = static_cast<Tenths>(std::lround(now.hp_arcmin * 10.0));
            line.has_sd = true;
            line.sd = static_cast<Tenths>(std::lround(noon.sd_arcmin * 10.0));
            break;
        }
        case BodyKind::Planet: {
            const Place next = place(body, jd + kHour);
            const Place first = place(body, middle);
            const Place last = place(body, middle + 1.0);
            if (status != Status::Ok) return refuse(status, message);
            // 24 hours at 15° are a whole turn: the day's GHA change past it.
            line.has_v = true;
            line.v = ToTenths(Wrap180(last.gha_deg - first.gha_deg) / 24.0);
            line.has_d = true;
            line.d = std::abs(ToTenths((last.dec_deg - first.dec_deg) / 24.0));
            line.d_sign = line.d == 0 ? 0 : SignOf(next.dec_deg - now.dec_deg);
            break;
        }
    }
    return line;
}

PageLine DailyPage(const Body& body, UtDate date, int hour)
{
    return DailyPageLine(body, date, hour, true);
}

}  // namespace tohlu::almanac
