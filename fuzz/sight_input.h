// SPDX-License-Identifier: GPL-3.0-or-later
// A fuzzer input read as a sight: the thirteen entries, one per line, in the
// window's order (GHA, Dec with its name, Ho, L with its name, Lo with its
// name). Each field text is cut to what its field holds; a list line starting
// with S or E picks the second item, anything else the first. Missing lines
// are empty fields. Seeds are therefore plain text files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "reduction/entries.h"
#include "reduction/entry_rules.h"

namespace tohlu {

inline Entries SightFromBytes(const uint8_t* data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    auto next = [&rest]() {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        return line;
    };
    Entries e;
    for (const EntryRule& entry : EntryTable()) {
        const std::string_view line = next();
        if (const ListRule* l = entry.list)
            e.*entry.text = ListItem(!line.empty() && line[0] == l->second ? l->second : l->first);
        else
            e.*entry.text = line.substr(0, static_cast<std::size_t>(entry.field->maxLength));
    }
    return e;
}

}  // namespace tohlu
