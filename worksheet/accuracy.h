// SPDX-License-Identifier: GPL-3.0-or-later
// How far the worksheet's Hc (to the whole minute) and Zn (to 0.1 degree)
// lie from direct spherical trigonometry, as tohlu-accuracy measures them
// over 100,000 realistic sights drawn from its fixed seed; it checks these
// figures against its measurement (tohlu-accuracy --check).
#pragma once

namespace tohlu::accuracy {

inline constexpr double kHcMinutes99 = 1.10;  // 99% of the sights
inline constexpr double kHcMinutesMax = 1.57;
inline constexpr double kZnDegrees99 = 0.29;
inline constexpr double kZnDegreesMax = 2.29;

}  // namespace tohlu::accuracy
