// SPDX-License-Identifier: GPL-3.0-or-later
// What the navigator has typed and chosen, exactly as the window holds it:
// the ten entry field texts and the three list texts. The reduction reads
// numbers from these texts itself, so it never depends on a GUI toolkit.
#pragma once

#include <string>

namespace tohlu {

struct Entries {
    std::string txtGHADeg, txtGHAMin;
    std::string txtDecDeg, txtDecMin;
    std::string txtHoDeg, txtHoMin;
    std::string txtLDeg, txtLMin;
    std::string txtLoDeg, txtLoMin;
    // Two-character list items: "N " or "S ", "N " or "S ", "W " or "E ".
    std::string cboDec = "N ", cboL = "N ", cboLo = "W ";
};

// The most characters each field holds: what typing or pasting can bring.
namespace MaxLength {
inline constexpr int GHADeg = 3, GHAMin = 4;
inline constexpr int DecDeg = 2, DecMin = 4;
inline constexpr int HoDeg = 2, HoMin = 5;
inline constexpr int LDeg = 2, LMin = 4;
inline constexpr int LoDeg = 3, LoMin = 4;
}  // namespace MaxLength

}  // namespace tohlu
