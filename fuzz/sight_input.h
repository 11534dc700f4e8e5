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
    auto text = [&](std::string& field, int maxLength) {
        field = std::string(next().substr(0, static_cast<std::size_t>(maxLength)));
    };
    auto list = [&](std::string& item, char second, const char* first) {
        const std::string_view line = next();
        item = !line.empty() && line[0] == second ? std::string(1, second) + " " : first;
    };
    Entries e;
    text(e.txtGHADeg, MaxLength::GHADeg);
    text(e.txtGHAMin, MaxLength::GHAMin);
    text(e.txtDecDeg, MaxLength::DecDeg);
    text(e.txtDecMin, MaxLength::DecMin);
    list(e.cboDec, 'S', "N ");
    text(e.txtHoDeg, MaxLength::HoDeg);
    text(e.txtHoMin, MaxLength::HoMin);
    text(e.txtLDeg, MaxLength::LDeg);
    text(e.txtLMin, MaxLength::LMin);
    list(e.cboL, 'S', "N ");
    text(e.txtLoDeg, MaxLength::LoDeg);
    text(e.txtLoMin, MaxLength::LoMin);
    list(e.cboLo, 'E', "W ");
    return e;
}

}  // namespace tohlu
