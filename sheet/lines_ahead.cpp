// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/lines_ahead.h"

#include <utility>

namespace tohlu::sheet {

LinesAhead::LinesAhead(LineReader& in, std::size_t most,
                       std::function<void(std::string_view)> ahead)
    : in_(in), most_(most), ahead_(std::move(ahead))
{
}

LineReader::Got LinesAhead::Next(std::string_view& line)
{
    // Only what is read already, but the next line when none is left.
    while (last_ != LineReader::Got::End && last_ != LineReader::Got::Failed &&
           lines_.size() < most_ && (lines_.empty() || in_.Ready())) {
        std::string_view read;
        last_ = in_.Next(read);
        if (last_ == LineReader::Got::End || last_ == LineReader::Got::Failed) break;
        Line& l = lines_.emplace_back();
        l.got = last_;
        if (!spare_.empty()) {
            l.text = std::move(spare_.back());
            spare_.pop_back();
        }
        // A line too long to be a sight is refused by its length alone: its
        // text (what is left of it in the reader) is not kept.
        if (l.got == LineReader::Got::Line) {
            l.text.assign(read);
            ahead_(l.text);
        } else {
            l.text.clear();
        }
    }
    if (lines_.empty()) return last_;
    spare_.push_back(std::move(current_));
    current_ = std::move(lines_.front().text);
    const LineReader::Got got = lines_.front().got;
    lines_.pop_front();
    line = current_;
    return got;
}

void LinesAhead::Again()
{
    for (const Line& l : lines_)
        if (l.got == LineReader::Got::Line) ahead_(l.text);
}

}  // namespace tohlu::sheet
