// SPDX-License-Identifier: GPL-3.0-or-later
// What the slip tests make their classes with: dice that give the same
// numbers from every standard library, and a form's texts as a student
// writes them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "almanac/almanac.h"
#include "sight/whole_sight.h"

namespace tohlu::slips_test {

class Dice {
public:
    explicit Dice(std::uint64_t seed) : state_(seed) {}
    std::uint32_t Next()
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state_ >> 33);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }

private:
    std::uint64_t state_;
};

inline std::string Printed(const char* format, double a, double b = 0, double c = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// Degrees and minutes of an angle in tenths of a minute, as a form has it.
inline std::string Arc(int tenths)
{
    return Printed("%.0f %04.1f", tenths / 600, tenths % 600 / 10.0);
}

inline std::string DateText(almanac::UtDate d)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

// The form worked, none where the almanac refuses it.
inline std::optional<sight::WholeSight> Worked(const sight::FormTexts& form)
{
    sight::WholeSight w = sight::WorkWholeSight(form);
    if (w.refusal) return std::nullopt;
    return w;
}

}  // namespace tohlu::slips_test
