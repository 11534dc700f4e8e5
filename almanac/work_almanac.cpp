// SPDX-License-Identifier: GPL-3.0-or-later
// WorkAlmanac
//
// Given:
//    body (or its name), date, time   the body and the UT of the sight
//
// Returned:
//    the sight's almanac lines and the exact place beside them (SightAlmanac)
//
// Notes:
// 1) As the navigator works it: the daily page's GHA and Dec for the whole
//    hour; the increment for the minutes and seconds at the body's standard
//    rate; the v correction (Moon and planets) and the d correction (Sun,
//    Moon, planets) of the minute, signed as v and, for d, + when the Dec
//    grows in its own name and - when it falls, as the almanac teaches; for a
//    star, GHA Aries and its increment plus the star's SHA. The sums are
//    taken in tenths, as on paper, the GHA to 0..360°.
// 2) The exact place is the apparent place at the instant itself, the
//    Sun's unadjusted, Venus's centre of light as on the pages: the
//    difference is the work's own error (the rounding and the linear
//    interpolation), not the ephemeris'.
// 3) A leap second (second 60) is refused: the almanac's UT has none.
// 4) ExactPlace::ForTablesOnly leaves the exact place unworked where no
//    table figure takes it: all but Venus's and Mars's SD and HP, whose HP
//    at the instant the additional correction's table is read with (their
//    GHA and Dec, with the centre of light, are not worked).
#include <cstdio>

#include "almanac/almanac.h"
#include "almanac/arc.h"
#include "almanac/calendar.h"
#include "almanac/ephemeris.h"

namespace tohlu::almanac {

SightAlmanac WorkAlmanac(const Body& body, UtDate date, UtTime time, ExactPlace exact_place)
{
    SightAlmanac sight;
    sight.body = &body;
    sight.date = date;
    sight.time = time;
    auto refuse = [&sight](Status status, std::string message) {
        sight.status = status;
        sight.message = std::move(message);
        return sight;
    };
    if (time.minute < 0 || time.minute > 59 || time.second < 0 || time.second > 59) {
        char text[96];
        std::snprintf(text, sizeof text,
                      "%02d:%02d:%02d is not a time of day (minutes and seconds 0 to 59)",
                      time.hour, time.minute, time.second);
        return refuse(Status::BadTime, text);
    }
    if (time.hour < 0 || time.hour > 23) {
        char text[96];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d is not a time of day (hours 0 to 23)",
                      time.hour, time.minute, time.second);
        return refuse(Status::BadTime, text);
    }

    sight.page = DailyPageLine(body, date, time.hour, false);
    if (sight.page.status != Status::Ok) return refuse(sight.page.status, sight.page.message);
    const PageLine& page = sight.page;

    sight.increment = Increment(body.kind, time.minute, time.second);
    if (page.has_v) sight.v_correction = Correction(page.v, time.minute);
    // d is signed as the almanac signs it: + when the Dec grows in the name
    // of the page's figure (N for 0°00.0'), - when it falls toward the
    // equator (and past it, where the name changes).
    const int name = page.dec < 0 ? -1 : 1;
    if (page.has_d) sight.d_correction = name * page.d_sign * Correction(page.d, time.minute);
    sight.gha =
        WrapTenths(page.gha + sight.increment + sight.v_correction + (page.has_sha ? page.sha : 0));
    sight.dec = page.dec + name * sight.d_correction;

    const bool phased =
        body.kind == BodyKind::Planet && (body.name == "Venus" || body.name == "Mars");
    if (exact_place == ExactPlace::ForTablesOnly && !phased) return sight;
    const double jd =
        JulianDate(date) + (3600.0 * time.hour + 60.0 * time.minute + time.second) / 86400.0;
    if (exact_place == ExactPlace::ForTablesOnly) {
        // The HP alone, without the GHA and Dec it would be beside.
        const Place parallax = SemiDiameterAndParallax(body, jd);
        if (parallax.status != Status::Ok) return refuse(parallax.status, parallax.message);
        sight.exact_sd_arcmin = parallax.sd_arcmin;
        sight.exact_hp_arcmin = parallax.hp_arcmin;
        return sight;
    }
    const Place exact = ApparentPlace(body, jd);
    if (exact.status != Status::Ok) return refuse(exact.status, exact.message);
    sight.exact_gha_deg = exact.gha_deg;
    sight.exact_dec_deg = exact.dec_deg;
    sight.exact_sd_arcmin = exact.sd_arcmin;
    sight.exact_hp_arcmin = exact.hp_arcmin;
    sight.gha_difference_arcmin = Wrap180(sight.gha / 600.0 - exact.gha_deg) * 60.0;
    sight.dec_difference_arcmin = (sight.dec / 600.0 - exact.dec_deg) * 60.0;
    return sight;
}

SightAlmanac WorkAlmanac(std::string_view body_name, UtDate date, UtTime time)
{
    const BodyLookup found = FindBody(body_name);
    if (!found.body) {
        SightAlmanac sight;
        sight.date = date;
        sight.time = time;
        sight.status = Status::UnknownBody;
        sight.message = found.error;
        return sight;
    }
    return WorkAlmanac(*found.body, date, time);
}

}  // namespace tohlu::almanac
