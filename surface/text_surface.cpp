// SPDX-License-Identifier: GPL-3.0-or-later
#include "surface/text_surface.h"

namespace tohlu {

namespace {

std::string_view Trimmed(const std::string& line)
{
    return std::string_view(line).substr(0, line.find_last_not_of(' ') + 1);
}

}  // namespace

std::string_view TextSurface::TrimmedLine(std::size_t i) const
{
    return Trimmed(lines_[i]);
}

void TextSurface::OnClear()
{
    for (std::size_t i = 0; i < used_; ++i) lines_[i].clear();
    used_ = 0;
}

void TextSurface::Use(std::size_t n)
{
    if (n <= used_) return;
    if (lines_.size() < n) lines_.resize(n);
    used_ = n;
}

void TextSurface::OnPrint(int line, int /*column*/, std::string_view text)
{
    // The surface only ever prints at its own position, so appending to the
    // current line puts the text in its column.
    Use(static_cast<std::size_t>(line) + 1);
    lines_[static_cast<std::size_t>(line)] += text;
}

void TextSurface::OnEndLine()
{
    Use(static_cast<std::size_t>(Line()));
}

std::vector<std::string> TextSurface::Lines() const
{
    std::vector<std::string> out;
    out.reserve(used_);
    for (std::size_t i = 0; i < used_; ++i) out.emplace_back(Trimmed(lines_[i]));
    return out;
}

std::string TextSurface::Text() const
{
    std::size_t size = 0;
    for (std::size_t i = 0; i < used_; ++i) size += lines_[i].size() + 1;
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; i < used_; ++i) {
        out += Trimmed(lines_[i]);
        out += '\n';
    }
    return out;
}

}  // namespace tohlu
