// SPDX-License-Identifier: GPL-3.0-or-later
// The thirteen entries of a sight as texts, in the order of the window and of
// the command's arguments, checked as the window would hold them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "reduction/entries.h"

namespace tohlu::sheet {

inline constexpr std::size_t kFieldCount = 13;

// GHADeg GHAMin DecDeg DecMin DecName HoDeg HoMin LDeg LMin LName LoDeg LoMin LoName
extern const std::array<std::string_view, kFieldCount> kFieldNames;

// The length of a text as an entry field of the window counts it: in UTF-16
// code units, so "9°" is two and a character beyond the Basic Multilingual
// Plane two. None when the text is not valid UTF-8.
std::optional<int> WindowLength(std::string_view utf8);

// Fills the entries from the thirteen texts: ten field texts, each no longer
// than its field holds, and the three names as one letter each (N or S, N or
// S, W or E). Returns why the texts are not a sight, or nothing.
std::optional<std::string> FillEntries(const std::array<std::string_view, kFieldCount>& texts,
                                       Entries& e);

}  // namespace tohlu::sheet
