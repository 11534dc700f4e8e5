// SPDX-License-Identifier: GPL-3.0-or-later
#include "reduction/record.h"

#include <cmath>

namespace tohlu {

void Initialize(Record& r)
{
    r.Pi = 4 * std::atan(1.0);
}

}  // namespace tohlu
