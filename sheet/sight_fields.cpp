// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/sight_fields.h"

namespace tohlu::sheet {

const std::array<std::string_view, kFieldCount> kFieldNames = {
    "GHADeg", "GHAMin", "DecDeg", "DecMin", "DecName", "HoDeg", "HoMin",
    "LDeg",   "LMin",   "LName",  "LoDeg",  "LoMin",   "LoName"};

namespace {

struct FieldText {
    std::size_t index;
    std::string Entries::*text;
    int maxLength;
};

constexpr FieldText kTexts[] = {
    {0, &Entries::txtGHADeg, MaxLength::GHADeg}, {1, &Entries::txtGHAMin, MaxLength::GHAMin},
    {2, &Entries::txtDecDeg, MaxLength::DecDeg}, {3, &Entries::txtDecMin, MaxLength::DecMin},
    {5, &Entries::txtHoDeg, MaxLength::HoDeg},   {6, &Entries::txtHoMin, MaxLength::HoMin},
    {7, &Entries::txtLDeg, MaxLength::LDeg},     {8, &Entries::txtLMin, MaxLength::LMin},
    {10, &Entries::txtLoDeg, MaxLength::LoDeg},  {11, &Entries::txtLoMin, MaxLength::LoMin},
};

struct ListName {
    std::size_t index;
    std::string Entries::*item;
    char first, second;
};

constexpr ListName kLists[] = {
    {4, &Entries::cboDec, 'N', 'S'},
    {9, &Entries::cboL, 'N', 'S'},
    {12, &Entries::cboLo, 'W', 'E'},
};

// The bytes of a sequence led by this byte, and the least code point it may
// encode (shorter forms are refused); 0 for a byte that cannot lead.
struct Lead {
    int bytes;
    char32_t least;
};

Lead LeadOf(unsigned char b)
{
    if (b < 0x80) return {1, 0};
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80};
    if (b >= 0xE0 && b <= 0xEF) return {3, 0x800};
    if (b >= 0xF0 && b <= 0xF4) return {4, 0x10000};
    return {0, 0};
}

}  // namespace

std::optional<int> WindowLength(std::string_view utf8)
{
    int units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const Lead lead = LeadOf(b);
        if (lead.bytes == 0 || i + lead.bytes > utf8.size()) return std::nullopt;
        char32_t c = lead.bytes == 1 ? b : b & (0xFF >> (lead.bytes + 1));
        for (int k = 1; k < lead.bytes; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        if (c < lead.least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        units += c >= 0x10000 ? 2 : 1;
        i += lead.bytes;
    }
    return units;
}

std::optional<std::string> FillEntries(const std::array<std::string_view, kFieldCount>& texts,
                                       Entries& e)
{
    for (const FieldText& f : kTexts) {
        const std::string_view text = texts[f.index];
        const std::optional<int> length = WindowLength(text);
        if (!length) return std::string(kFieldNames[f.index]) + " is not valid UTF-8 text";
        if (*length > f.maxLength)
            return std::string(kFieldNames[f.index]) + " holds at most " +
                   std::to_string(f.maxLength) + " characters";
        (e.*f.text).assign(text);
    }
    for (const ListName& l : kLists) {
        const std::string_view letter = texts[l.index];
        if (letter.size() != 1 || (letter[0] != l.first && letter[0] != l.second))
            return std::string(kFieldNames[l.index]) + " must be " + l.first + " or " + l.second;
        std::string& item = e.*l.item;
        item.assign(1, letter[0]);
        item += ' ';
    }
    return std::nullopt;
}

}  // namespace tohlu::sheet
