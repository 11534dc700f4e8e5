// SPDX-License-Identifier: GPL-3.0-or-later
// The exact apparent place of a body, from Swiss Ephemeris and its files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "almanac/almanac.h"

namespace tohlu::almanac {

// The apparent geocentric place of a body at an instant, on the true
// equator and equinox of date, as Greenwich hour angle and declination.
struct Place {
    Status status = Status::Ok;
    std::string message;
    double gha_deg = 0;  // 0 <= gha < 360
    double dec_deg = 0;
    double sd_arcmin = 0;  // Sun, Moon, planets
    double hp_arcmin = 0;  // Sun, Moon, planets
};

Place ApparentPlace(const Body& body, double jd_utc);

// The SD and HP alone of the Sun, the Moon or a planet, those ApparentPlace
// gives to the bit (from the same place of the library's), without the
// sidereal time or the centre of light the GHA and Dec would take: GHA and
// Dec zero.
Place SemiDiameterAndParallax(const Body& body, double jd_utc);

// Greenwich apparent sidereal time in degrees (0..360): the IAU 2006 mean
// sidereal time plus the equation of the equinoxes, from the nutation in
// longitude and the mean obliquity the places were computed with.
double ApparentSiderealTime(double jd_ut1, double jd_tt, double dpsi_deg, double mean_eps_deg);

// Whole hours of UTC counted from 2000 January 1, 0h, and back.
long HourOf(double jd_utc);
double JulianDateOfHour(long hour);

// The apparent place at a whole hour, computed once and kept.
Place HourPlace(const Body& body, long hour);

// DailyPage, and for a star without its own place at the hour (the
// line's exact values then zero) unless star_at_hour.
PageLine DailyPageLine(const Body& body, UtDate date, int hour, bool star_at_hour);

// Why a date's page cannot be worked from the files (outside FilesRange, or
// the files unreadable); nothing when it can.
std::optional<std::string> OutsideFiles(UtDate date);

// Why the data files cannot be used, naming the file: one missing, or not
// the one this almanac is made for (damaged, truncated or of another
// edition; see ephemeris_files.cpp). Nothing when all are there and known.
// The folder is the front end's (empty: the library's default). The
// planets' and the Moon's files, or (catalogue) the stars' sefstars.txt.
std::optional<std::string> FilesProblem(const std::string& path, bool catalogue);

// The checksum the files are known by (and, on the page, their parts).
std::uint64_t FileChecksum(std::string_view bytes);

// Why a data file is refused as damaged, naming it and what differs ("length",
// "checksum", or the loader's "part 0003").
std::string DamagedFile(const std::string& file, const std::string& differs);

// A message of Swiss Ephemeris on one line, without its fallback's words.
std::string OneLine(const char* library_message);

// The centre of light of a planet shown as a phase: its place moved toward
// the Sun by the offset of the lit part's centroid. Angles in degrees.
struct EquatorialPoint {
    double ra_deg = 0;
    double dec_deg = 0;
};
EquatorialPoint CentreOfLight(EquatorialPoint planet, EquatorialPoint sun, double phase_angle_deg,
                              double sd_arcmin);

}  // namespace tohlu::almanac
