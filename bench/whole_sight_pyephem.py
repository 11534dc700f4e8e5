#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The peer of the whole sight: the same file of sights (whole_sight_bench
--write) worked with PyEphem (Debian's python3-ephem): the body's apparent
geocentric place at the UT, GAST, Ho from Hs by formulas (dip, Bennett's
refraction, the Sun's and the Moon's semi-diameter and parallax, a planet's
parallax), Hc and Zn by direct trigonometry, and a summary row a sight, as
bench/whole_sight_bench --floor writes it. Timed beside tohlu-sheet --batch
--summary by bench/whole_sight.sh."""

import math
import sys

import ephem

AU_KM = 149597870.7
EARTH_KM = 6378.137
RAD = math.pi / 180

PLANETS = {
    "Sun": ephem.Sun,
    "Moon": ephem.Moon,
    "Venus": ephem.Venus,
    "Mars": ephem.Mars,
    "Jupiter": ephem.Jupiter,
    "Saturn": ephem.Saturn,
}


def body_of(name, bodies):
    if name not in bodies:
        bodies[name] = PLANETS[name]() if name in PLANETS else ephem.star(name)
    return bodies[name]


def main(path):
    bodies = {}
    greenwich = ephem.Observer()
    greenwich.lon, greenwich.lat, greenwich.elevation, greenwich.pressure = "0", "0", 0, 0
    out = ["line,Hc,Zn,intercept,direction\n"]
    with open(path, encoding="utf-8") as sights:
        next(sights)
        for number, line in enumerate(sights, start=2):
            f = line.rstrip("\n").split(",")
            name, date, ut, hs = f[0], f[1], f[2], f[3]
            when = ephem.Date(
                (int(date[0:4]), int(date[5:7]), int(date[8:10]), int(ut[0:2]), int(ut[3:5]),
                 int(ut[6:8])))
            body = body_of(name, bodies)
            body.compute(when)
            greenwich.date = when
            gha = float(greenwich.sidereal_time()) - float(body.g_ra)
            dec = float(body.g_dec)

            degrees, minutes = hs.split(" ")
            ha = float(degrees) + float(minutes) / 60 - float(f[4]) / 60 - 1.76 * math.sqrt(
                float(f[5])) / 60
            ho = ha - 1 / math.tan((ha + 7.31 / (ha + 4.4)) * RAD) / 60
            if name in PLANETS:
                km = body.earth_distance * AU_KM
                if name == "Sun":
                    ho += (959.63 + 8.794 * math.cos(ho * RAD)) / body.earth_distance / 3600
                elif name == "Moon":
                    sin_hp = EARTH_KM / km
                    ho += math.asin(0.2725 * sin_hp) / RAD
                    ho += math.asin(sin_hp * math.cos(ho * RAD)) / RAD
                else:
                    ho += math.asin(EARTH_KM / km * math.cos(ho * RAD)) / RAD

            lat = (float(f[7]) + float(f[8]) / 60) * (-1 if f[9] == "S" else 1) * RAD
            lon = (float(f[10]) + float(f[11]) / 60) * (-1 if f[12] == "W" else 1) * RAD
            lha = gha + lon
            sin_hc = math.sin(lat) * math.sin(dec) + math.cos(lat) * math.cos(dec) * math.cos(lha)
            hc = math.asin(sin_hc) / RAD
            zn = math.atan2(-math.cos(dec) * math.sin(lha),
                            math.cos(lat) * math.sin(dec) -
                            math.sin(lat) * math.cos(dec) * math.cos(lha)) / RAD % 360
            intercept = (ho - hc) * 60
            out.append(f"{number},{hc:.4f},{zn:.1f},{abs(intercept):.0f},"
                       f"{'T' if intercept >= 0 else 'A'}\n")
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main(sys.argv[1])
