// SPDX-License-Identifier: GPL-3.0-or-later
#include "surface/print_surface.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace tohlu {

int Columns(std::string_view utf8)
{
    // Every byte but a continuation byte (10xxxxxx) starts a code point. A
    // worksheet prints some 130 texts, and counting them a byte at a time
    // costs the batch path 4.5% more instructions a sight (callgrind): so
    // eight bytes at a time: a continuation byte has its top bit set and the next
    // one clear, and shifting by one brings that next bit under the top one.
    constexpr std::uint64_t kTopBits = 0x8080808080808080;
    std::size_t continuations = 0;
    const auto count = [&continuations](std::uint64_t w) {
        // Mostly plain ASCII: no top bit set, nothing to count.
        if (const std::uint64_t c = w & ~(w << 1) & kTopBits)
            continuations += static_cast<std::size_t>(std::popcount(c));
    };
    const char* p = utf8.data();
    std::size_t left = utf8.size();
    for (; left >= 8; p += 8, left -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        count(w);
    }
    // Most texts are shorter than eight bytes: their bytes go into one word
    // too, four, two and one at a time, the rest of the word left zero.
    std::uint64_t w = 0;
    int shift = 0;
    if (left & 4) {
        std::uint32_t four;
        std::memcpy(&four, p, 4);
        w = four;
        p += 4;
        shift = 32;
    }
    if (left & 2) {
        std::uint16_t two;
        std::memcpy(&two, p, 2);
        w |= std::uint64_t{two} << shift;
        p += 2;
        shift += 16;
    }
    if (left & 1) w |= std::uint64_t{static_cast<unsigned char>(*p)} << shift;
    count(w);
    return static_cast<int>(utf8.size() - continuations);
}

void PrintSurface::Clear()
{
    line_ = 0;
    column_ = 1;
    afterBlank_ = true;
    shifted_ = false;
    OnClear();
}

void PrintSurface::SetCurrentY(int twips)
{
    OnSetCurrentY(twips);
}

void PrintSurface::SetFontName(std::string_view face)
{
    OnSetFontName(face);
}

void PrintSurface::Tab(int column)
{
    // Blanks for a whole line, taken as they are needed rather than made.
    static constexpr std::string_view kBlanks =
        "                                                                "
        "                                                                ";
    if (column > column_) {
        const auto blanks = static_cast<std::size_t>(column - column_);
        // Blanks take a column each: no need to count them as Print does.
        if (blanks <= kBlanks.size()) {
            OnPrint(line_, column_, kBlanks.substr(0, blanks));
        } else {
            OnPrint(line_, column_, std::string(blanks, ' '));
        }
        column_ = column;
        afterBlank_ = true;
        return;
    }
    // The column is reached or passed. An item that has to follow its column
    // moves the rest of the line right; from then on an item whose column
    // the position has reached keeps a blank from the text before it, so
    // that no label runs into the value after it.
    if (column < column_) shifted_ = true;
    if (shifted_ && !afterBlank_) Print(" ");
}

void PrintSurface::Print(std::string_view text)
{
    if (text.empty()) return;
    OnPrint(line_, column_, text);
    column_ += Columns(text);
    afterBlank_ = text.back() == ' ';
}

void PrintSurface::EndLine()
{
    ++line_;
    column_ = 1;
    afterBlank_ = true;
    shifted_ = false;
    OnEndLine();
}

}  // namespace tohlu
