// SPDX-License-Identifier: GPL-3.0-or-later
#include "surface/print_surface.h"

#include <algorithm>
#include <bit>

namespace tohlu {

namespace {

std::string_view Trimmed(std::string_view line)
{
    std::size_t n = line.size();
    while (n > 0 && line[n - 1] == ' ') --n;
    return line.substr(0, n);
}

}  // namespace

int Columns(std::string_view utf8)
{
    // Every byte but a continuation byte (10xxxxxx) starts a code point:
    // eight bytes at a time, since a continuation byte has its top bit set
    // and the next one clear, and shifting by one brings that next bit under
    // the top one.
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
    // The rest go into one word too, four, two and one at a time, the rest
    // of the word left zero.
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
    size_ = 0;
    starts_.clear();
    lineStart_ = 0;
    touched_ = false;
    line_ = 0;
    column_ = 1;
    afterBlank_ = true;
    shifted_ = false;
    OnClear();
}

void PrintSurface::SetCurrentY(int twips)
{
    currentY_ = twips;
    OnSetCurrentY(twips);
}

void PrintSurface::SetFontName(std::string_view face)
{
    fontName_ = face;
    OnSetFontName(face);
}

void PrintSurface::Grow(std::size_t bytes)
{
    // A worksheet is about a thousand bytes: room for a few at once.
    buffer_.resize(std::max({size_ + bytes, 2 * buffer_.size(), std::size_t{4096}}));
}

void PrintSurface::TabBack(int column)
{
    // The column is reached or passed. An item that has to follow its column
    // moves the rest of the line right; from then on an item whose column
    // the position has reached keeps a blank from the text before it, so
    // that no label runs into the value after it.
    if (column < column_) shifted_ = true;
    if (shifted_ && !afterBlank_) Print(" ", 1);
}

void PrintSurface::EndLine()
{
    // The line is kept trimmed: its trailing blanks are never shown.
    size_ = lineStart_ + Trimmed(CurrentLine()).size();
    *Room(1) = '\n';
    ++size_;
    starts_.push_back(lineStart_);
    lineStart_ = size_;
    touched_ = false;
    const auto ended = static_cast<std::size_t>(line_);
    ++line_;
    column_ = 1;
    afterBlank_ = true;
    shifted_ = false;
    OnEndLine(ended);
}

std::string_view PrintSurface::CurrentLine() const
{
    return std::string_view(buffer_.data() + lineStart_, size_ - lineStart_);
}

std::string_view PrintSurface::TrimmedLine(std::size_t i) const
{
    if (i == static_cast<std::size_t>(line_)) return Trimmed(CurrentLine());
    const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : lineStart_;
    return std::string_view(buffer_.data() + starts_[i], end - 1 - starts_[i]);
}

std::vector<std::string> PrintSurface::Lines() const
{
    std::vector<std::string> out;
    out.reserve(LineCount());
    for (std::size_t i = 0; i < LineCount(); ++i) out.emplace_back(TrimmedLine(i));
    return out;
}

void PrintSurface::AppendText(std::string& out) const
{
    out.append(buffer_.data(), lineStart_);
    if (touched_) {
        out += Trimmed(CurrentLine());
        out += '\n';
    }
}

std::string PrintSurface::Text() const
{
    std::string out;
    AppendText(out);
    return out;
}

}  // namespace tohlu
