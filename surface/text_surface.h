// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "surface/print_surface.h"

namespace tohlu {

// A print surface that only keeps the text: for tests, the sheet tool and
// the tools. The window's own surface paints the same text.
class TextSurface : public PrintSurface {};

}  // namespace tohlu
