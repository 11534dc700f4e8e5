// SPDX-License-Identifier: GPL-3.0-or-later
// Lines of a CSV file as a spreadsheet saves it, read a piece at a time.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tohlu::sheet {

// Reads a stream line by line in fixed pieces, so memory stays the same
// whatever the stream holds. A line ends at LF, CR or CR LF; a line longer
// than any sight can be is passed over, never held whole.
class LineReader {
public:
    static constexpr std::size_t kLongestLine = 4096;  // bytes

    // Reads a file descriptor as it comes: from a terminal, a line at a time.
    explicit LineReader(int fd);
    // Reads text already in memory (tests, fuzzing).
    explicit LineReader(std::string_view text);

    enum class Got {
        Line,     // the next line, without its line end
        TooLong,  // a line of more than kLongestLine bytes, passed over
        End,
        Failed,  // the read failed: Error() tells why
    };
    // The line stays valid until the next call.
    Got Next(std::string_view& line);
    // Whether Next gives its line (or the end) without waiting for a read:
    // the whole line is read already.
    bool Ready() const;
    int Error() const { return error_; }

private:
    // Reads more after the kept part of the buffer; false at the end or on a
    // failure.
    bool Fill();

    int fd_ = -1;
    std::string_view text_;  // what is left of the text in memory
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0;
    bool atEnd_ = false;
    bool afterCr_ = false;      // an LF that comes next ends no line of its own
    bool passingOver_ = false;  // inside a line too long to keep
    int error_ = 0;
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
// The same field appended to out.
void AppendCsvField(std::string& out, std::string_view text);

// Why the line shows that its file is not UTF-8 text, as a spreadsheet
// saves it in the system's own code page (Excel's "CSV (Comma delimited)"
// on Windows): the first byte no UTF-8 text holds, what Windows-1252 reads
// it as, and how to save the file as UTF-8. None for a line of UTF-8.
std::optional<std::string> NotUtf8(std::string_view line);

// Whether two words are the same in any case of their ASCII letters, as a
// header's names and a student's "Toward" are read.
bool SameInAnyCase(std::string_view a, std::string_view b);

}  // namespace tohlu::sheet
