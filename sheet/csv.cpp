// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/csv.h"

#include <cstring>

namespace tohlu::sheet {

namespace {

constexpr std::size_t kPiece = 1 << 16;

bool Blank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

LineReader::LineReader(std::FILE* in) : in_(in), buffer_(kPiece) {}

bool LineReader::Next(std::string_view& line)
{
    for (;;) {
        const char* from = buffer_.data() + begin_;
        if (const void* lf = std::memchr(from, '\n', end_ - begin_)) {
            const std::size_t length = static_cast<const char*>(lf) - from;
            line = std::string_view(from, length);
            begin_ += length + 1;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            return true;
        }
        if (atEnd_) {
            if (begin_ == end_) return false;
            // A last line without its LF.
            line = std::string_view(from, end_ - begin_);
            begin_ = end_;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            return true;
        }
        // Keep the unfinished line at the front and read on; grow only for a
        // line longer than the buffer.
        std::memmove(buffer_.data(), from, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
        if (buffer_.size() - end_ < kPiece / 2) buffer_.resize(buffer_.size() * 2);
        const std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, in_);
        end_ += got;
        if (got == 0) atEnd_ = true;
    }
}

bool LineReader::Failed() const
{
    return std::ferror(in_) != 0;
}

std::optional<std::string> SplitFields(std::string_view line, std::deque<std::string>& store,
                                       std::vector<std::string_view>& fields)
{
    fields.clear();
    std::size_t quoted = 0;
    std::size_t at = 0;
    for (;;) {
        std::size_t next = at;
        while (next < line.size() && Blank(line[next])) ++next;
        if (next < line.size() && line[next] == '"') {
            // A quoted field: its text up to the lone closing quote.
            if (store.size() <= quoted) store.emplace_back();
            std::string& text = store[quoted++];
            text.clear();
            std::size_t i = next + 1;
            for (;;) {
                if (i >= line.size()) return "a quoted field is not closed";
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        text += '"';
                        i += 2;
                        continue;
                    }
                    break;
                }
                text += line[i++];
            }
            ++i;
            while (i < line.size() && Blank(line[i])) ++i;
            if (i < line.size() && line[i] != ',') return "text after the closing quote of a field";
            fields.push_back(text);
            if (i >= line.size()) return std::nullopt;
            at = i + 1;
        } else {
            const std::size_t comma = line.find(',', at);
            const std::string_view raw =
                line.substr(at, comma == std::string_view::npos ? line.npos : comma - at);
            if (raw.find('"') != std::string_view::npos)
                return "a quote inside a field that does not start with one";
            fields.push_back(Trimmed(raw));
            if (comma == std::string_view::npos) return std::nullopt;
            at = comma + 1;
        }
    }
}

std::string CsvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string field = "\"";
    for (const char c : text) {
        if (c == '"') field += '"';
        field += c;
    }
    field += '"';
    return field;
}

}  // namespace tohlu::sheet
