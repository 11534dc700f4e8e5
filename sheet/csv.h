// SPDX-License-Identifier: GPL-3.0-or-later
// Lines of a CSV file as a spreadsheet saves it, read a piece at a time.
#pragma once

#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tohlu::sheet {

// Reads a stream line by line in fixed pieces, so memory follows the longest
// line, never the length of the stream.
class LineReader {
public:
    explicit LineReader(std::FILE* in);

    // The next line, without its LF and a CR before it; false at the end. The
    // text stays valid until the next call.
    bool Next(std::string_view& line);
    // Whether reading stopped on an error rather than at the end.
    bool Failed() const;

private:
    std::FILE* in_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0;
    bool atEnd_ = false;
};

// Splits one line into its fields: separated by commas; a field in double
// quotes may hold commas, and "" in it stands for one quote; blanks around an
// unquoted field are dropped. Returns why the line cannot be split, or
// nothing. Quoted fields are kept in the store, whose strings stay put as it
// grows; the fields stay valid until the next call with the same store.
std::optional<std::string> SplitFields(std::string_view line, std::deque<std::string>& store,
                                       std::vector<std::string_view>& fields);

// The text as one CSV field: in quotes when it holds a comma, a quote or a
// line break, its quotes doubled.
std::string CsvField(std::string_view text);

}  // namespace tohlu::sheet
