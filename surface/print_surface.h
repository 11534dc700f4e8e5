// SPDX-License-Identifier: GPL-3.0-or-later
// The surface a worksheet is printed on: lines of characters in a fixed-pitch
// font, a print position (line and column, columns from 1), a vertical start
// in twips and a font face. The window paints one; tests read another as text.
#pragma once

#include <string>
#include <string_view>

namespace tohlu {

class PrintSurface {
public:
    virtual ~PrintSurface() = default;

    // Erases everything printed; the position goes to the top-left corner.
    void Clear();
    // Vertical position of the current line, in twips from the top.
    void SetCurrentY(int twips);
    void SetFontName(std::string_view face);
    // Blanks from the print position up to the column; nothing when the
    // position is at the column. A column left of the position never splits
    // the line: the item follows after one blank, or at once when the
    // position already follows a blank, and so does every later item of the
    // line whose column the position has reached.
    void Tab(int column);
    // Text in UTF-8; each code point takes one column.
    void Print(std::string_view text);
    void EndLine();

    int Column() const { return column_; }
    int Line() const { return line_; }

protected:
    virtual void OnClear() = 0;
    virtual void OnSetCurrentY(int twips) = 0;
    virtual void OnSetFontName(std::string_view face) = 0;
    // Text to show at the given line (from 0) and column (from 1).
    virtual void OnPrint(int line, int column, std::string_view text) = 0;
    virtual void OnEndLine() = 0;

private:
    int line_ = 0;
    int column_ = 1;
    bool afterBlank_ = true;
    bool shifted_ = false;  // an item of this line stands right of its column
};

// Counts the code points of a UTF-8 text, which is its width in columns.
int Columns(std::string_view utf8);

}  // namespace tohlu
