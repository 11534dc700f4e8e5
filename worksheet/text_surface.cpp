#include "text_surface.h"

namespace tohlu {

void TextSurface::OnClear() { lines_.clear(); }

void TextSurface::OnPrint(int line, int /*column*/, std::string_view text)
{
    // The surface only ever prints at its own position, so appending to the
    // current line puts the text in its column.
    if (lines_.size() <= static_cast<std::size_t>(line)) lines_.resize(static_cast<std::size_t>(line) + 1);
    lines_[static_cast<std::size_t>(line)] += text;
}

void TextSurface::OnEndLine()
{
    if (lines_.size() < static_cast<std::size_t>(Line())) lines_.resize(static_cast<std::size_t>(Line()));
}

std::vector<std::string> TextSurface::Lines() const
{
    std::vector<std::string> out = lines_;
    for (auto& l : out) l.erase(l.find_last_not_of(' ') + 1);
    return out;
}

std::string TextSurface::Text() const
{
    std::string out;
    for (const auto& l : Lines()) out += l + "\n";
    return out;
}

}  // namespace tohlu
