// SPDX-License-Identifier: GPL-3.0-or-later
// The fifteen-line worksheet of a reduced sight.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "reduction/entries.h"
#include "reduction/record.h"
#include "surface/print_surface.h"

namespace tohlu {

// Prints the worksheet from the record (and from the declination and
// latitude entries) on the surface in Courier New, from 2260 twips down.
// Returns the printed length of the last table value it placed (the
// record's NumLen).
int16_t Display211(const Record& r, const Entries& e, PrintSurface& surface);

// An angle as a navigator writes it: its sign, then whole degrees and
// minutes of its magnitude (an altitude of -0.2 degree is -0°12').
struct SignedAngle {
    double degrees;
    double minutes;
    bool negative;
};
// From the record's pair of floor degrees and whole minutes (-1 and 48).
SignedAngle SignAndMagnitude(double floorDegrees, double minutes);

// The results at the foot of the worksheet, as it prints them: Hc as
// "18°30'" (below the horizon as sign and magnitude, "-0°12'"), Zn as "089.1", the intercept in
// whole miles ("5"), and the direction 'T' (Ho greater), 'A' (Hc greater) or none ('\0') when Ho
// equals Hc.
std::string HcText(const Record& r);
std::string ZnText(const Record& r);
std::string InterceptText(const Record& r);
char Direction(const Record& r);

// The same from the record's numbers: HcDeg and HcMin, ZN, Intercept, and
// Ho and Hc.
std::string HcText(double hcDeg, double hcMin);
std::string ZnText(double zn);
std::string InterceptText(double intercept);
char Direction(double ho, double hc);

// The same three texts written at out, which has room for kMostFootText
// bytes; each returns the length written.
inline constexpr std::size_t kMostFootText = 640;
std::size_t HcTo(char* out, double hcDeg, double hcMin);
std::size_t ZnTo(char* out, double zn);
std::size_t InterceptTo(char* out, double intercept);

}  // namespace tohlu
