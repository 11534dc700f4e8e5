// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace tohlu {

// The number an entry field's text reads as: an optional sign, then digits
// with at most one decimal point; reading stops at the first character that
// cannot continue the number. No digit at all reads as 0. The decimal point
// is always ".", whatever the locale.
double FieldValue(std::string_view text);

}  // namespace tohlu
