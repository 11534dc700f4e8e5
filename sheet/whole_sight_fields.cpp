// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/whole_sight_fields.h"

#include <algorithm>

#include "sheet/csv.h"
#include "sheet/forms_ahead.h"

namespace tohlu::sheet {

std::optional<std::size_t> FormColumnNamed(std::string_view name)
{
    const auto columns = sight::FormColumns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (SameInAnyCase(name, columns[i].name)) return i;
    return std::nullopt;
}

// Each text ended by a byte no text of a line holds.
std::string FormKey(const sight::FormTexts& form)
{
    std::string key;
    for (const sight::FormColumn& c : sight::FormColumns()) {
        key += form.*c.text;
        key += '\n';
    }
    return key;
}

namespace {

WholeSightCheck WorkWorked(sight::WholeSight whole,
                           const std::array<std::string_view, kEntryCount>& dr, Entries& e);

}  // namespace

bool FormMemo::Holds(std::string_view key) const
{
    return std::any_of(worked_.begin(), worked_.end(),
                       [key](const auto& kept) { return kept.first == key; });
}

const sight::WholeSight& FormMemo::Work(const sight::FormTexts& form)
{
    std::string key = FormKey(form);
    for (const auto& [k, worked] : worked_)
        if (k == key) return worked;
    if (ahead)
        if (std::optional<sight::WholeSight> worked = ahead->Take(key, exact))
            return Keep(std::move(key), std::move(*worked));
    return Keep(std::move(key), sight::WorkWholeSight(form, exact));
}

const sight::WholeSight& FormMemo::Keep(std::string key, sight::WholeSight worked)
{
    if (worked_.size() < kMost) {
        worked_.emplace_back(std::move(key), std::move(worked));
        return worked_.back().second;
    }
    auto& slot = worked_[next_];
    next_ = (next_ + 1) % kMost;
    slot = {std::move(key), std::move(worked)};
    return slot.second;
}

WholeSightCheck WorkForm(const sight::FormTexts& form,
                         const std::array<std::string_view, kEntryCount>& dr, Entries& e,
                         FormMemo& memo)
{
    return WorkWorked(memo.Work(form), dr, e);
}

WholeSightCheck WorkForm(const sight::FormTexts& form,
                         const std::array<std::string_view, kEntryCount>& dr, Entries& e)
{
    return WorkWorked(sight::WorkWholeSight(form), dr, e);
}

namespace {

WholeSightCheck WorkWorked(sight::WholeSight whole,
                           const std::array<std::string_view, kEntryCount>& dr, Entries& e)
{
    WholeSightCheck result;
    result.sight = std::move(whole);
    if (result.sight.refusal) {
        result.check.refusal = result.sight.refusal;
        return result;
    }
    Entries worked;
    if (const auto why = sight::PutIntoEntries(result.sight, worked)) {
        result.check.refusal = why;
        return result;
    }
    // The form's figures as the navigator would type them, the names as
    // one letter; the DR as given.
    std::array<std::string, kEntryCount> own;
    std::array<std::string_view, kEntryCount> texts = dr;
    for (std::size_t i = 0; i < kEntryCount; ++i) {
        if (!FromTheForm(i)) continue;
        own[i] = worked.*EntryTable()[i].text;
        if (EntryTable()[i].list) own[i] = own[i].substr(0, 1);
        texts[i] = own[i];
    }
    result.check = FillEntries(texts, e);
    return result;
}

}  // namespace

}  // namespace tohlu::sheet
