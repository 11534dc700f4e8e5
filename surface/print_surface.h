// SPDX-License-Identifier: GPL-3.0-or-later
// The surface a worksheet is printed on: lines of characters in a fixed-pitch
// font, a print position (line and column, columns from 1), a vertical start
// in twips and a font face. The surface keeps what is printed as text, written
// straight into one buffer of lines; the window paints each line as it is
// ended, tests and the sheet tool read the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace tohlu {

// Counts the code points of a UTF-8 text, which is its width in columns.
int Columns(std::string_view utf8);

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
    void Tab(int column)
    {
        if (column <= column_) return TabBack(column);
        const auto blanks = static_cast<std::size_t>(column - column_);
        // Eight at a time: the room beyond the blanks is written over later.
        char* out = Room(blanks + 8);
        for (std::size_t i = 0; i < blanks; i += 8) std::memcpy(out + i, "        ", 8);
        size_ += blanks;
        column_ = column;
        afterBlank_ = true;
        touched_ = true;
    }
    // Text in UTF-8; each code point takes one column.
    void Print(std::string_view text) { Print(text, Columns(text)); }
    // A text whose width the caller knows.
    void Print(std::string_view text, int columns)
    {
        if (text.empty()) return;
        std::memcpy(Room(text.size()), text.data(), text.size());
        Printed(text.size(), columns);
    }
    // Printing in place: Room(n) is where the next n bytes at the print
    // position go; Printed(bytes, columns) takes the text written there.
    char* Room(std::size_t bytes)
    {
        if (size_ + bytes > buffer_.size()) Grow(bytes);
        return buffer_.data() + size_;
    }
    void Printed(std::size_t bytes, int columns)
    {
        if (bytes == 0) return;
        size_ += bytes;
        column_ += columns;
        afterBlank_ = buffer_[size_ - 1] == ' ';
        touched_ = true;
    }
    void EndLine();

    int Column() const { return column_; }
    int Line() const { return line_; }

    // Every line printed or ended, each with its trailing blanks trimmed.
    std::size_t LineCount() const { return static_cast<std::size_t>(line_) + (touched_ ? 1 : 0); }
    std::string_view TrimmedLine(std::size_t i) const;
    std::vector<std::string> Lines() const;
    // The lines, each ended by "\n"; empty when nothing is printed.
    std::string Text() const;
    void AppendText(std::string& out) const;
    bool Empty() const { return LineCount() == 0; }
    int CurrentY() const { return currentY_; }
    const std::string& FontName() const { return fontName_; }

protected:
    // What a surface that shows the text is told, after the text has changed.
    virtual void OnClear() {}
    virtual void OnSetCurrentY(int /*twips*/) {}
    virtual void OnSetFontName(std::string_view /*face*/) {}
    // The line (from 0) is ended: TrimmedLine(line) is its whole text.
    virtual void OnEndLine(std::size_t /*line*/) {}

private:
    void Grow(std::size_t bytes);
    void TabBack(int column);
    std::string_view CurrentLine() const;

    // The ended lines, each trimmed and ended by '\n', then the current line
    // as printed; the storage is kept for the next worksheet.
    std::vector<char> buffer_;
    std::size_t size_ = 0;
    std::vector<std::size_t> starts_;  // where each ended line begins, one a line
    std::size_t lineStart_ = 0;        // where the current line begins
    bool touched_ = false;             // something, if only blanks, is printed on the current line
    int line_ = 0;
    int column_ = 1;
    bool afterBlank_ = true;
    bool shifted_ = false;  // an item of this line stands right of its column
    int currentY_ = 0;
    std::string fontName_;
};

}  // namespace tohlu
