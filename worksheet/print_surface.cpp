#include "print_surface.h"

namespace tohlu {

int Columns(std::string_view utf8)
{
    int n = 0;
    for (const unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void PrintSurface::Clear()
{
    line_ = 0;
    column_ = 1;
    afterBlank_ = true;
    OnClear();
}

void PrintSurface::SetCurrentY(int twips) { OnSetCurrentY(twips); }

void PrintSurface::SetFontName(std::string_view face) { OnSetFontName(face); }

void PrintSurface::Tab(int column)
{
    if (column > column_) {
        Print(std::string(static_cast<std::size_t>(column - column_), ' '));
    } else if (column < column_ && !afterBlank_) {
        Print(" ");
    }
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
    OnEndLine();
}

}  // namespace tohlu
