// SPDX-License-Identifier: GPL-3.0-or-later
// The thirteen entries of a sight as texts, in the order of the window and of
// the command's arguments, taken only as the window's fields could hold
// them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reduction/conversion.h"
#include "reduction/entries.h"
#include "reduction/entry_rules.h"

namespace tohlu::sheet {

struct FieldCheck {
    // Why the window's fields could never hold these texts; none when the
    // sight is taken.
    std::optional<std::string> refusal;
    // Values the window paints out of range but lets the focus leave, so
    // that it reduces them: the sight is reduced, and the user told.
    std::vector<std::string> warnings;
    // The fields' numbers, read to check them: the reduction's own, once
    // the sight is taken.
    EntryValues values;
};

// Fills the entries from the thirteen texts: ten field texts, each one the
// window's field could hold (only characters its key filter takes, no more
// than it holds, within the limit that its leave rule holds the focus at,
// and Ho degrees empty or zero under negative Ho minutes, as the window
// leaves them), and the three names as one letter each in either case (N or
// S, N or S, W or E).
FieldCheck FillEntries(const std::array<std::string_view, kEntryCount>& texts, Entries& e);

// The text in double quotes, with what cannot be seen or is not UTF-8
// written as an escape: "4l.7", "\u{FEFF}75", "4\xFF".
std::string Quoted(std::string_view text);
// The same without the quotes, for a text shown as it stands (a student's
// name): a control character in it cannot reach the terminal.
std::string Visible(std::string_view text);

}  // namespace tohlu::sheet
