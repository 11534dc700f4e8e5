// SPDX-License-Identifier: GPL-3.0-or-later
// ApparentPlace, HourPlace, SetEphemerisPath, FilesRange
//
// Given:
//    body     one of Bodies()
//    jd_utc   Julian date of the instant in UTC (taken as UT1)
//    hour     whole hours of UTC from 2000 January 1, 0h
//
// Returned:
//    ApparentPlace   GHA and Dec of the apparent place, with SD and HP, or
//                    the status and message of a refusal
//    HourPlace       the same at a whole hour, kept for the next asking
//    SemiDiameterAndParallax   the SD and HP alone, from the same place
//    FilesRange      the dates the ephemeris files cover
//
// Notes:
// 1) Swiss Ephemeris with its data files (SEFLG_SWIEPH), never its
//    analytical fallback: a result the library computed otherwise (a file
//    missing, or a date outside the files) is refused. The Moon's place
//    from the analytical theory is up to 0.05' off.
// 2) The apparent place is geocentric, on the true equator and equinox of
//    date (light time, aberration, deflection, precession and nutation), at
//    TT = UTC + TtMinusUt. GHA = GAST - RA; GAST is ApparentSiderealTime
//    at UT with the nutation in longitude and the mean obliquity at TT
//    that Swiss Ephemeris gives the place with.
// 3) From 1985 Venus and Mars are given for their centre of light, as the
//    almanac tabulates them (CentreOfLight); Mars' offset is under 0.03'.
//    The phase angle is swe_pheno's, worked here without the magnitude and
//    the diameter it works too (half the cost of a Venus place).
// 4) SD and HP: the Sun's 15'59.63" and 8.794" at 1 au; the Moon's HP from
//    the Earth's equatorial radius 6378.137 km and its SD with k = 0.2725076;
//    a planet's from its equatorial radius.
// 5) Where Swiss Ephemeris keeps its state in globals (see kStatePerThread)
//    every call is made under one lock; where each thread has its own, the
//    lock covers only this file's own state (the folder, the range, the
//    places kept), and threads work places at once. (Delta T before 1972
//    is the library's, with the tidal acceleration of the Moon's file, or
//    before a thread opens it the library's default: the same, DE431's, for
//    the files this almanac takes.) Its interpolated
//    nutation (swe_set_interpolate_nut) is not used: it would make a place
//    depend on the places asked for before it.
// 6) One place costs Swiss Ephemeris some 10 microseconds (its nutation is
//    worked once an instant: the body's place first, then the nutation of
//    the same instant, which the library keeps). The pages ask only for
//    whole hours, and sights of a class or a voyage share their hours and
//    pages: the places of whole hours are kept (16384 of them, the last
//    asked for in each slot). The exact place of a sight is one place at
//    its instant.
#include "almanac/ephemeris.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>
#include <vector>

#include <swephexp.h>

#include "almanac/arc.h"
#include "almanac/calendar.h"
#include "almanac/delta_t.h"

namespace tohlu::almanac {

namespace {

constexpr double kAuKm = 149597870.7;
constexpr double kEarthRadiusKm = 6378.137;
constexpr double kMoonRadiusRatio = 0.2725076;
constexpr double kSunSdArcsecAt1Au = 959.63;
constexpr double kSunHpArcsecAt1Au = 8.794;
constexpr double kRad = 3.14159265358979323846 / 180.0;
constexpr int kFlags = SEFLG_SWIEPH | SEFLG_EQUATORIAL;

std::mutex ephemeris_lock;
std::string ephemeris_path;
int path_generation = 0;  // counts the paths set, so each thread sees a new one

// The places of whole hours asked for (see note 6).
struct KeptPlace {
    int body = -1;
    long hour = 0;
    Place place;
};
std::vector<KeptPlace> kept_places;
std::optional<EphemerisRange> files_range;
// The stars' catalogue, checked at the first star of a folder.
std::optional<std::optional<std::string>> catalogue_problem;
double computable_first = 0, computable_last = 0;  // Julian dates, UTC

// Venus and Mars are tabulated for their centre of light from 1985.
const double kCentreOfLightFrom = JulianDate({1985, 1, 1});

bool Phased(const Body& body)
{
    return body.kind == BodyKind::Planet &&
           (body.ephemeris_number == SE_VENUS || body.ephemeris_number == SE_MARS);
}

double PlanetRadiusKm(int planet)
{
    switch (planet) {
        case SE_VENUS:
            return 6051.8;
        case SE_MARS:
            return 3396.19;
        case SE_JUPITER:
            return 71492.0;
        case SE_SATURN:
            return 60268.0;
        default:
            return 0.0;
    }
}

// Swiss Ephemeris keeps its state in thread-local storage where its own
// header says so (Debian's Linux build), in one global elsewhere (the
// Windows build): the condition below is sweodef.h's, with _WIN32 beside its
// WIN32, which the library's C sees and strict C++20 does not define. Each
// thread opens the library with the folder before its first place and,
// where the state is the thread's, closes it when the thread ends (the
// library frees none of it itself).
#if !defined(TLSOFF) && !defined(__APPLE__) && !defined(WIN32) && !defined(_WIN32) && \
    !defined(DOS32)
constexpr bool kStatePerThread = true;
#else
constexpr bool kStatePerThread = false;
#endif

struct ThreadEphemeris {
    int generation = -1;  // of the path this thread opened with
    ~ThreadEphemeris()
    {
        if (kStatePerThread && generation >= 0) swe_close();
    }
};
thread_local ThreadEphemeris thread_ephemeris;

void OpenLocked()
{
    if (thread_ephemeris.generation == path_generation) return;
    // A new folder: the old one's files and star catalogue are dropped (a
    // new path alone keeps the catalogue already read).
    if (thread_ephemeris.generation >= 0) swe_close();
    swe_set_ephe_path(ephemeris_path.empty() ? nullptr : ephemeris_path.c_str());
    thread_ephemeris.generation = path_generation;
}

std::string DateText(UtDate d)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

// The range of the planets' and the Moon's files, found by reading at
// J2000 and asking the library which files it opened.
EphemerisRange RangeLocked()
{
    OpenLocked();  // in this thread, before any call of the library
    if (files_range) return *files_range;
    EphemerisRange range;
    range.status = Status::EphemerisError;
    // Each file checked before the library reads it (kept, refused or not,
    // until the next folder: a refused file is not read again a sight).
    if (const auto problem = FilesProblem(ephemeris_path, false)) {
        range.message = *problem;
        files_range = range;
        return range;
    }
    double xx[6];
    char error[AS_MAXCH] = {};
    const int ret = swe_calc(2451545.0, SE_MOON, SEFLG_SWIEPH, xx, error);
    if (ret < 0 || !(ret & SEFLG_SWIEPH)) {
        range.message = "Swiss Ephemeris cannot read its data files (sepl_18.se1, semo_18.se1)";
        if (error[0]) range.message.append(": ").append(OneLine(error));
        files_range = range;
        return range;
    }
    double start_jd = -1e30, end_jd = 1e30;
    for (int file : {0, 1}) {  // the planets' file, the Moon's file
        double start = 0, end = 0;
        int denum = 0;
        const char* name = swe_get_current_file_data(file, &start, &end, &denum);
        if (!name || !name[0] || end <= start) {
            range.message = file == 0 ? "Swiss Ephemeris opened no planets' file (sepl_18.se1)"
                                      : "Swiss Ephemeris opened no Moon's file (semo_18.se1)";
            files_range = range;
            return range;
        }
        start_jd = std::max(start_jd, start);
        end_jd = std::min(end_jd, end);
    }
    range.status = Status::Ok;
    // Half a day inside the files for the light time (a planet's place is
    // where it was up to 1.5 hours before), and the dates whose page can
    // be worked whole: a date's line needs the places from 0h of the day
    // before (a page's middle day) to 0h of the day after next.
    computable_first = start_jd + 0.5;
    computable_last = end_jd - 0.5;
    range.first = DateOf(std::ceil(computable_first - 0.5) + 0.5 + 1.0);
    range.last = DateOf(std::floor(computable_last - 0.5) + 0.5 - 2.0);
    files_range = range;
    return range;
}

std::string OutsideMessage(UtDate date, const EphemerisRange& range)
{
    return DateText(date) + " is outside the ephemeris files, which cover " +
           DateText(range.first) + " to " + DateText(range.last);
}

Place Refused(Status status, std::string message)
{
    Place place;
    place.status = status;
    place.message = std::move(message);
    return place;
}

double Normalized(double deg)
{
    deg = std::fmod(deg, 360.0);
    return deg < 0 ? deg + 360.0 : deg;
}

}  // namespace

void SetEphemerisPath(std::string path)
{
    std::lock_guard lock(ephemeris_lock);
    ephemeris_path = std::move(path);
    ++path_generation;  // each thread opens the new folder before its next place
    files_range.reset();
    catalogue_problem.reset();
    kept_places.clear();  // other files may give other places
}

bool PlacesWorkedAtOnce()
{
    return kStatePerThread;
}

EphemerisRange FilesRange()
{
    std::lock_guard lock(ephemeris_lock);
    return RangeLocked();
}

std::optional<std::string> OutsideFiles(UtDate date)
{
    std::lock_guard lock(ephemeris_lock);
    const EphemerisRange range = RangeLocked();
    if (range.status != Status::Ok) return range.message;
    const double jd = JulianDate(date);
    if (jd < JulianDate(range.first) || jd > JulianDate(range.last))
        return OutsideMessage(date, range);
    return std::nullopt;
}

namespace {

// The phase angle Earth - planet - Sun in degrees, as swe_pheno works it
// (its first figure, to the bit): the geocentric place at the instant, the
// heliocentric one a light time before, the angle between them. Its
// magnitude and the rest are not needed; NaN when the library fails. The
// planet's place at jd_tt must be the last asked for (its distance given).
double PhaseAngle(int planet, double jd_tt, double distance_au, char* error)
{
    double geocentric[6], heliocentric[6];
    if (swe_calc(jd_tt, planet, SEFLG_SWIEPH | SEFLG_XYZ, geocentric, error) < 0) return NAN;
    const double light_time = distance_au * 1.49597870700e+11 / 2.99792458e+8 / 86400.0;
    if (swe_calc(jd_tt - light_time, planet, SEFLG_SWIEPH | SEFLG_HELCTR | SEFLG_XYZ, heliocentric,
                 error) < 0)
        return NAN;
    const double* a = geocentric;
    const double* b = heliocentric;
    double cosine = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    const double na = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double nb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    if (na == 0 || nb == 0) return NAN;
    cosine /= na;
    cosine /= nb;
    return std::acos(std::clamp(cosine, -1.0, 1.0)) * RADTODEG;
}

// The library's work for a place the files cover: in this thread's state of
// the library, or under the lock where the state is shared. With
// parallax_only, the SD and HP alone (see SemiDiameterAndParallax).
Place PlaceFromLibrary(const Body& body, double jd_utc, bool parallax_only);

// A place: the files' range and the stars' catalogue checked under the
// lock (the caller's), the library's work done after it is let go where
// each thread has a state of its own, so that threads work places at once.
Place PlaceOf(std::unique_lock<std::mutex>& lock, const Body& body, double jd_utc,
              bool parallax_only = false)
{
    const EphemerisRange range = RangeLocked();
    if (range.status != Status::Ok) return Refused(range.status, range.message);
    if (jd_utc < computable_first || jd_utc > computable_last) {
        return Refused(Status::OutsideEphemeris,
                       OutsideMessage(DateOf(std::floor(jd_utc - 0.5) + 0.5), range));
    }
    if (body.kind == BodyKind::Star) {
        if (!catalogue_problem) catalogue_problem = FilesProblem(ephemeris_path, true);
        if (*catalogue_problem) return Refused(Status::EphemerisError, **catalogue_problem);
    }
    if (kStatePerThread) lock.unlock();
    return PlaceFromLibrary(body, jd_utc, parallax_only);
}

Place PlaceFromLibrary(const Body& body, double jd_utc, bool parallax_only)
{
    const double jd_tt = jd_utc + TtMinusUt(jd_utc) / 86400.0;
    char error[AS_MAXCH] = {};
    auto failed = [&](const char* what) {
        std::string message = std::string("Swiss Ephemeris cannot give ") + what;
        if (error[0]) message.append(": ").append(OneLine(error));
        return Refused(Status::EphemerisError, message);
    };

    // GAST from the nutation of the instant: asked after the body's place,
    // the library gives the one it computed the place with, not again.
    auto sidereal = [&](double& gast_deg) {
        // A star's SHA asks for it twice an instant, the star's and Aries'.
        static thread_local double last_jd = 0, last_gast = 0;
        if (jd_utc == last_jd && last_jd != 0) return gast_deg = last_gast, true;
        double nutation[6];
        if (swe_calc(jd_tt, SE_ECL_NUT, 0, nutation, error) < 0) return false;
        gast_deg = ApparentSiderealTime(jd_utc, jd_tt, nutation[2], nutation[1]);
        last_jd = jd_utc;
        last_gast = gast_deg;
        return true;
    };
    double gast_deg = 0;

    Place place;
    if (body.kind == BodyKind::Aries) {
        if (!sidereal(gast_deg)) return failed("the nutation");
        place.gha_deg = Normalized(gast_deg);
        return place;
    }

    double xx[6];
    if (body.kind == BodyKind::Star) {
        // The library writes the name it found back into the buffer.
        char name[AS_MAXCH] = {};
        body.catalogue_name.copy(name, std::min(body.catalogue_name.size(), sizeof name - 1));
        const int ret = swe_fixstar2(name, jd_tt, kFlags, xx, error);
        if (ret < 0 || !(ret & SEFLG_SWIEPH)) {
            // The library says only that it cannot find the star, also when
            // it could not read its catalogue.
            Place refused = failed(std::string(body.name).c_str());
            refused.message += " (its catalogue sefstars.txt is read from the ephemeris folder)";
            return refused;
        }
        if (!sidereal(gast_deg)) return failed("the nutation");
        place.gha_deg = Normalized(gast_deg - xx[0]);
        place.dec_deg = xx[1];
        return place;
    }

    const int ret = swe_calc(jd_tt, body.ephemeris_number, kFlags, xx, error);
    if (ret < 0 || !(ret & SEFLG_SWIEPH)) return failed(std::string(body.name).c_str());
    const double distance_km = xx[2] * kAuKm;
    switch (body.kind) {
        case BodyKind::Sun:
            place.sd_arcmin = kSunSdArcsecAt1Au / xx[2] / 60.0;
            place.hp_arcmin = kSunHpArcsecAt1Au / xx[2] / 60.0;
            break;
        case BodyKind::Moon: {
            const double sin_hp = kEarthRadiusKm / distance_km;
            place.hp_arcmin = std::asin(sin_hp) / kRad * 60.0;
            place.sd_arcmin = std::asin(kMoonRadiusRatio * sin_hp) / kRad * 60.0;
            break;
        }
        default:
            place.hp_arcmin = std::asin(kEarthRadiusKm / distance_km) / kRad * 60.0;
            place.sd_arcmin =
                std::asin(PlanetRadiusKm(body.ephemeris_number) / distance_km) / kRad * 60.0;
            break;
    }
    if (parallax_only) return place;

    // Before the phase's heliocentric place, a light time earlier, takes
    // the library's nutation to another instant.
    if (!sidereal(gast_deg)) return failed("the nutation");
    EquatorialPoint point{xx[0], xx[1]};
    if (Phased(body) && jd_utc >= kCentreOfLightFrom) {
        // The Sun first: it shares the Earth of the instant with the
        // planet's place, which the heliocentric place would replace.
        double sun[6];
        if (swe_calc(jd_tt, SE_SUN, kFlags, sun, error) < 0) return failed("the Sun");
        const double phase = PhaseAngle(body.ephemeris_number, jd_tt, xx[2], error);
        if (std::isnan(phase)) return failed("the phase");
        point = CentreOfLight(point, {sun[0], sun[1]}, phase, place.sd_arcmin);
    }
    place.gha_deg = Normalized(gast_deg - point.ra_deg);
    place.dec_deg = point.dec_deg;
    return place;
}

constexpr double kHourZero = 2451544.5;  // 2000 January 1, 0h UTC
constexpr std::size_t kKeptHours = 1 << 14;

int BodyIndex(const Body& body)
{
    return static_cast<int>(&body - Bodies().data());
}

KeptPlace& SlotLocked(int index, long hour)
{
    if (kept_places.empty()) kept_places.resize(kKeptHours);
    return kept_places[(static_cast<std::size_t>(hour) * 67 + static_cast<std::size_t>(index)) %
                       kKeptHours];
}

}  // namespace

long HourOf(double jd_utc)
{
    return std::lround((jd_utc - kHourZero) * 24.0);
}

double JulianDateOfHour(long hour)
{
    return kHourZero + hour / 24.0;
}

Place ApparentPlace(const Body& body, double jd_utc)
{
    std::unique_lock lock(ephemeris_lock);
    return PlaceOf(lock, body, jd_utc);
}

Place SemiDiameterAndParallax(const Body& body, double jd_utc)
{
    std::unique_lock lock(ephemeris_lock);
    return PlaceOf(lock, body, jd_utc, true);
}

Place HourPlace(const Body& body, long hour)
{
    std::unique_lock lock(ephemeris_lock);
    const int index = BodyIndex(body);
    if (const KeptPlace& slot = SlotLocked(index, hour); slot.body == index && slot.hour == hour)
        return slot.place;
    const int generation = path_generation;
    Place place = PlaceOf(lock, body, JulianDateOfHour(hour));
    if (!lock.owns_lock()) lock.lock();
    // Kept only from the folder of now: another may have been set meanwhile.
    if (place.status == Status::Ok && generation == path_generation)
        SlotLocked(index, hour) = {index, hour, place};
    return place;
}

}  // namespace tohlu::almanac
