// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of a stream read ahead of the one being reduced, as far as they
// have come: a line is never waited for while one read is left, so a line
// typed or piped in is answered at once.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/csv.h"

namespace tohlu::sheet {

class LinesAhead {
public:
    // Up to most lines ahead, each shown to ahead (its text, for the call)
    // as it is read.
    LinesAhead(LineReader& in, std::size_t most, std::function<void(std::string_view)> ahead);

    // As LineReader::Next: the next line, valid until the next call; the end
    // or a failed read once every line before it is given.
    LineReader::Got Next(std::string_view& line);

    // Shows the lines read ahead to ahead again: a header has ordered the
    // columns anew.
    void Again();

private:
    struct Line {
        LineReader::Got got = LineReader::Got::Line;
        std::string text;
    };

    LineReader& in_;
    std::size_t most_;
    std::function<void(std::string_view)> ahead_;
    std::deque<Line> lines_;
    std::vector<std::string> spare_;                // texts of lines given, their room kept
    std::string current_;                           // the line given last
    LineReader::Got last_ = LineReader::Got::Line;  // End or Failed once read
};

}  // namespace tohlu::sheet
