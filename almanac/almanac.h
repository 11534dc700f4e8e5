// SPDX-License-Identifier: GPL-3.0-or-later
// The Nautical Almanac's figures for a sight: the daily page's line for the
// whole hour, the Increments and Corrections pages for the minutes and
// seconds, and the worked GHA and Dec, with the exact apparent place beside
// them. Computed from Swiss Ephemeris and its data files.
//
// Angles as the almanac prints them are whole tenths of a minute of arc
// (Tenths): a GHA of 123°45.6' is 74256, a Dec of S 12°34.5' is -7545.
// Exact values are doubles in degrees or minutes of arc, as named.
//
// UT is taken as the almanac takes it: UT1 = UTC, DUT1 ignored. TT is
// UTC + 32.184 s + the leap seconds (see almanac/delta_t.h).
//
// The functions may be called from any thread: the ephemeris is used under
// one lock. The places of the whole hours asked for are kept, so sights
// that share their hours (a class's, a voyage's) cost little after the first.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tohlu::almanac {

// Whole tenths of a minute of arc.
using Tenths = int;

enum class BodyKind { Sun, Moon, Planet, Aries, Star };

// One body of the almanac's pages.
struct Body {
    std::string_view name;  // as the almanac spells it: "Rigil Kentaurus"
    BodyKind kind;
    int ephemeris_number;             // Swiss Ephemeris' body number; -1 for Aries and the stars
    std::string_view catalogue_name;  // the stars' name in sefstars.txt; empty for the others
};

// Sun, Moon, Venus, Mars, Jupiter, Saturn, Aries, then the 57 selected stars
// in the almanac's (alphabetical) order, then Polaris.
std::span<const Body> Bodies();

struct BodyLookup {
    const Body* body = nullptr;  // null when the name is refused
    std::string error;           // why, when refused
};

// The body of that name, in any case and with the spaces around it ignored
// ("sirius", " RIGIL KENTAURUS"); an unknown name is refused with a message
// that names it.
BodyLookup FindBody(std::string_view name);

enum class Status {
    Ok,
    UnknownBody,       // a name that is not one of the almanac's bodies
    BadDate,           // no such date (2026-02-30, month 13)
    BadTime,           // hour outside 0..23, minute or second outside 0..59
    OutsideEphemeris,  // a date outside the ephemeris files' range
    EphemerisError,    // the data files missing or unreadable, or a body not found
};

struct UtDate {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
};

struct UtTime {
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59 (a leap second's 60 is refused)
};

// What the daily pages give for a body on a date at a whole hour.
//
// For a star the almanac prints no GHA: `gha` is then GHA Aries for the
// hour, and `sha` and `dec` the star's, tabulated for the middle day of the
// three-day page (`tabulated_for`, at 12h UT). Polaris, which the almanac
// lists only among its monthly stars, is given the same way: its SHA there
// lies up to 0.9' from its place within the page. For Aries `dec` is zero.
struct PageLine {
    Status status = Status::Ok;
    std::string message;  // why, when status is not Ok

    UtDate date;
    int hour = 0;

    Tenths gha = 0;  // 0 <= gha < 216000 (360°)
    Tenths dec = 0;  // north positive

    // v: the excess of the hour's GHA change over the increments' standard
    // rate. The Moon's for this hour; a planet's as printed at the foot of
    // its column (the middle day's mean); zero for the Sun (its GHA is
    // adjusted instead), Aries and the stars. Signed: Venus's may be negative.
    bool has_v = false;
    Tenths v = 0;

    // d: the change of Dec in the hour, printed without a sign. The Moon's
    // for this hour; the Sun's and a planet's as printed at the foot of the
    // column (the middle day's mean). d_sign is the sign the correction
    // takes, +1 when the Dec goes north over the hour, -1 south, 0 without d.
    bool has_d = false;
    Tenths d = 0;
    int d_sign = 0;

    bool has_hp = false;  // the Moon's horizontal parallax for the hour
    Tenths hp = 0;

    // Semi-diameter as printed at the foot of the column: the Sun's for the
    // middle day of the page, the Moon's for the day (both at 12h UT).
    bool has_sd = false;
    Tenths sd = 0;

    bool has_sha = false;  // stars
    Tenths sha = 0;
    UtDate tabulated_for;  // stars: the day their SHA and Dec are given for

    // The exact apparent values at the hour, unrounded and unadjusted (the
    // Sun's true GHA, Venus's centre of light as tabulated).
    double exact_gha_deg = 0;
    double exact_dec_deg = 0;
};

PageLine DailyPage(const Body& body, UtDate date, int hour);

// The whole of a sight's almanac work for an instant, line by line as the
// navigator writes it, and the exact place beside it.
struct SightAlmanac {
    Status status = Status::Ok;
    std::string message;

    const Body* body = nullptr;
    UtDate date;
    UtTime time;

    // The daily page's line for the whole hour; a star's without its exact
    // values at the hour (zero), which the work does not use.
    PageLine page;

    // The Increments and Corrections pages for the minutes and seconds: the
    // increment of the body's GHA (a star's: of GHA Aries) at the standard
    // rate, then the v and d corrections of the minute. v's correction is
    // signed as v; d's as the almanac signs it: + when the Dec grows in the
    // name of the page's Dec (N for 0°00.0'), - when it falls (Venus S 14°03.9'
    // going north by d 0.6: -0.2').
    Tenths increment = 0;
    Tenths v_correction = 0;
    Tenths d_correction = 0;

    // The worked figures: GHA = page GHA + increment + v correction (+ SHA
    // for a star), taken to 0..360°; Dec = page Dec with the d correction
    // applied in its name, north positive (S 14°03.9' - 0.2' is S 14°03.7').
    Tenths gha = 0;
    Tenths dec = 0;

    // The exact apparent values at the instant, and the worked figures
    // less them, in minutes of arc (the GHA's taken the short way round).
    // All zero when worked with ExactPlace::ForTablesOnly.
    double exact_gha_deg = 0;
    double exact_dec_deg = 0;
    double gha_difference_arcmin = 0;
    double dec_difference_arcmin = 0;

    // The exact semi-diameter (Sun, Moon, planets) and horizontal parallax
    // (Moon, planets) at the instant, in minutes of arc; zero for the others
    // and, with ExactPlace::ForTablesOnly, but for Venus and Mars, whose HP
    // the additional correction's table takes.
    double exact_sd_arcmin = 0;
    double exact_hp_arcmin = 0;
};

// Whether the exact place at the instant is worked: for the exact column
// (Column, the default), or only where a table's figure needs it
// (ForTablesOnly: Venus's and Mars's HP), for work that shows no exact value.
// One place of the four to six a sight takes.
enum class ExactPlace { Column, ForTablesOnly };

SightAlmanac WorkAlmanac(const Body& body, UtDate date, UtTime time,
                         ExactPlace exact = ExactPlace::Column);

// The same, finding the body by name first (FindBody): an unknown name gives
// UnknownBody with FindBody's message.
SightAlmanac WorkAlmanac(std::string_view body_name, UtDate date, UtTime time);

// The Increments pages: the GHA increment for minutes and seconds of time
// at the standard rate of that kind of body (Sun and planets 15°/h, Aries
// 15°02.46'/h, Moon 14°19.0'/h), rounded as printed. A star takes Aries'.
Tenths Increment(BodyKind kind, int minute, int second);

// The v or d correction of the tables for a minute: the correction for the
// middle of the minute, rounded to 0.1', of the sign of v_or_d (Venus's
// negative v gives a negative correction; d's sign is the caller's).
Tenths Correction(Tenths v_or_d, int minute);

// Where Swiss Ephemeris looks for its data files (sepl_18.se1, semo_18.se1,
// sefstars.txt), when not where Debian puts them: on Windows the folder
// ephe beside the programs, which the front end must name. Empty: the
// library's own default, /usr/share/libswe/ephe on Debian. The environment's
// SE_EPHE_PATH, when set, is taken before either (Swiss Ephemeris' rule).
// Every thread takes the new folder before its next place.
void SetEphemerisPath(std::string path);

// For a front end whose loader checks each part of the data files as it
// hands it to the library (the web page's worker): the files are then not
// read whole to be checked, only looked for and their lengths taken (see
// ephemeris_files.cpp). Set before the first place; the tool and the
// window leave it unset.
void SetFilesCheckedByLoader(bool checked);

// Whether places are worked on several threads at once: Swiss Ephemeris
// keeps a state for each thread (else every thread waits its turn).
bool PlacesWorkedAtOnce();

// The first and last UT dates whose pages the ephemeris files cover, read
// from them (a day or two inside the files' own ends: a page needs the
// places of the days around it).
struct EphemerisRange {
    Status status = Status::Ok;
    std::string message;
    UtDate first;
    UtDate last;
};
EphemerisRange FilesRange();

}  // namespace tohlu::almanac
