// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "surface/print_surface.h"

namespace tohlu {

// A print surface kept as lines of text, for tests, the sheet tool and for
// copying what the window shows.
class TextSurface : public PrintSurface {
public:
    // Every line printed or ended, each with its trailing blanks trimmed.
    std::vector<std::string> Lines() const;
    // The lines joined with "\n", each ended by one; empty when nothing is printed.
    std::string Text() const;
    // The same lines one at a time, without copying them: line i of
    // LineCount(), its trailing blanks trimmed.
    std::size_t LineCount() const { return used_; }
    std::string_view TrimmedLine(std::size_t i) const;
    bool Empty() const { return used_ == 0; }
    int CurrentY() const { return currentY_; }
    const std::string& FontName() const { return fontName_; }

protected:
    void OnClear() override;
    void OnSetCurrentY(int twips) override { currentY_ = twips; }
    void OnSetFontName(std::string_view face) override { fontName_ = face; }
    void OnPrint(int line, int column, std::string_view text) override;
    void OnEndLine() override;

private:
    // Makes the first n lines exist.
    void Use(std::size_t n);

    // The first used_ lines are the printed ones; the rest are kept empty, with
    // their storage, for the next worksheet.
    std::vector<std::string> lines_;
    std::size_t used_ = 0;
    int currentY_ = 0;
    std::string fontName_;
};

}  // namespace tohlu
