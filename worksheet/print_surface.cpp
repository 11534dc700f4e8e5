#include "print_surface.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace tohlu {

int Columns(std::string_view utf8)
{
    // Every byte but a continuation byte (10xxxxxx) starts a code point. Eight
    // bytes at a time: a continuation byte has its top bit set and the next
    // one clear, and shifting by one brings that next bit under the top one.
    constexpr std::uint64_t kTopBits = 0x8080808080808080;
    std::size_t continuations = 0;
    std::size_t i = 0;
    for (; i + 8 <= utf8.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, utf8.data() + i, 8);
        // Mostly plain ASCII: no top bit set, nothing to count.
        if (const std::uint64_t c = w & ~(w << 1) & kTopBits)
            continuations += static_cast<std::size_t>(std::popcount(c));
    }
    for (; i < utf8.size(); ++i)
        continuations += (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80 ? 1 : 0;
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
