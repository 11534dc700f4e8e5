// SPDX-License-Identifier: GPL-3.0-or-later
// A string written as JSON, for the modules' answers to the page.
#pragma once

#include <string>
#include <string_view>

namespace tohlu::web {

inline void AppendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[(c >> 4) & 0xF];
            out += kHex[c & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace tohlu::web
