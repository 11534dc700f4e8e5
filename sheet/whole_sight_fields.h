// SPDX-License-Identifier: GPL-3.0-or-later
// A sight given from the sextant and the clock (Body, Date, UT, Hs, IE, HE,
// Limb, Temp, Pressure) in place of its GHA, Dec and Ho: worked through the
// almanac and the altitude corrections, then taken into the thirteen
// entries as the window's fields would hold them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reduction/entries.h"
#include "reduction/entry_rules.h"
#include "sheet/sight_fields.h"
#include "sight/whole_sight.h"

namespace tohlu::sheet {

// The entries a form's work leaves to the navigator: GHA, Dec and Ho come
// from the form, the DR from the file or the arguments.
inline bool FromTheForm(std::size_t entry)
{
    return entry < 7;  // GHADeg GHAMin DecDeg DecMin DecName HoDeg HoMin
}

struct WholeSightCheck {
    sight::WholeSight sight;
    FieldCheck check;  // of the thirteen entries, the DR's as given
};

// Works the form, puts its GHA, Dec and Ho into the entries beside the DR's
// texts (indexed as EntryTable; the form's are passed over), and checks all
// thirteen as the window's fields would hold them. A refusal of the form
// comes first.
WholeSightCheck WorkForm(const sight::FormTexts& form,
                         const std::array<std::string_view, kEntryCount>& dr, Entries& e);

// The key a form is known by: its texts.
std::string FormKey(const sight::FormTexts& form);

class FormsAhead;

// The forms worked lately, by their texts: a class's students work the same
// sights, and a sight's almanac is worked once for all of them. Holds a few
// dozen, so memory stays the same however long the file.
class FormMemo {
public:
    const sight::WholeSight& Work(const sight::FormTexts& form);
    // Whether the form of that key is held.
    bool Holds(std::string_view key) const;
    // Whether the forms' exact column is worked (see WorkWholeSight).
    almanac::ExactPlace exact = almanac::ExactPlace::Column;
    // Where a form not held may have been worked already, on another thread.
    FormsAhead* ahead = nullptr;

private:
    const sight::WholeSight& Keep(std::string key, sight::WholeSight worked);

    static constexpr std::size_t kMost = 64;
    std::vector<std::pair<std::string, sight::WholeSight>> worked_;
    std::size_t next_ = 0;  // the one to replace when full
};

// WorkForm with the form worked through the memo.
WholeSightCheck WorkForm(const sight::FormTexts& form,
                         const std::array<std::string_view, kEntryCount>& dr, Entries& e,
                         FormMemo& memo);

// The index of the form's column of that name, in any case; none for
// another name.
std::optional<std::size_t> FormColumnNamed(std::string_view name);

}  // namespace tohlu::sheet
