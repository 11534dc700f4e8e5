// SPDX-License-Identifier: GPL-3.0-or-later
// Any text a field could hold, pasted or typed, reads as a finite number, and
// as 0 when it starts with no digit.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "reduction/field_value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double value = tohlu::FieldValue(text);
    if (!std::isfinite(value)) std::abort();

    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i < text.size() && text[i] == '.') ++i;
    const bool digitFirst = i < text.size() && text[i] >= '0' && text[i] <= '9';
    if (!digitFirst && value != 0) std::abort();
    if (value != 0 && (value < 0) != (text[0] == '-')) std::abort();
    return 0;
}
