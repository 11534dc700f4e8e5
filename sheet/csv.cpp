// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/csv.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

LineReader::LineReader(int fd) : fd_(fd), buffer_(kPiece) {}

LineReader::LineReader(std::string_view text) : text_(text), buffer_(kPiece) {}

bool LineReader::Fill()
{
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    char* to = buffer_.data() + end_;
    const std::size_t room = buffer_.size() - end_;
    if (fd_ < 0) {
        const std::size_t got = std::min(room, text_.size());
        std::memcpy(to, text_.data(), got);
        text_.remove_prefix(got);
        end_ += got;
        return got > 0;
    }
    for (;;) {
        const ssize_t got = read(fd_, to, room);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error_ = errno;
        if (got <= 0) return false;
        end_ += static_cast<std::size_t>(got);
        return true;
    }
}

LineReader::Got LineReader::Next(std::string_view& line)
{
    for (;;) {
        if (afterCr_ && begin_ < end_) {
            afterCr_ = false;
            if (buffer_[begin_] == '\n') ++begin_;
        }
        const char* from = buffer_.data() + begin_;
        const char* to = buffer_.data() + end_;
        // The first LF, or a CR before it.
        const char* lineEnd = static_cast<const char*>(std::memchr(from, '\n', to - from));
        const char* cr = static_cast<const char*>(
            std::memchr(from, '\r', static_cast<std::size_t>((lineEnd ? lineEnd : to) - from)));
        if (cr) lineEnd = cr;
        if (lineEnd) {
            line = std::string_view(from, static_cast<std::size_t>(lineEnd - from));
            begin_ += line.size() + 1;
            afterCr_ = *lineEnd == '\r';
            const bool tooLong = passingOver_ || line.size() > kLongestLine;
            passingOver_ = false;
            return tooLong ? Got::TooLong : Got::Line;
        }
        if (atEnd_) {
            // What came before a failed read is no whole line.
            if (error_) return Got::Failed;
            if (begin_ == end_ && !passingOver_) return Got::End;
            // A last line without its line end.
            line = std::string_view(from, end_ - begin_);
            begin_ = end_;
            const bool tooLong = passingOver_ || line.size() > kLongestLine;
            passingOver_ = false;
            return tooLong ? Got::TooLong : Got::Line;
        }
        // Of a line longer than any sight only the fact is kept.
        if (end_ - begin_ > kLongestLine) {
            passingOver_ = true;
            begin_ = end_;
        }
        if (!Fill()) atEnd_ = true;
    }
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

void AppendCsvField(std::string& out, std::string_view text)
{
    const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
        return c == ',' || c == '"' || c == '\r' || c == '\n';
    });
    if (plain) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

std::string CsvField(std::string_view text)
{
    std::string field;
    AppendCsvField(field, text);
    return field;
}

bool SameInAnyCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return lower(x) == lower(y);
    });
}

}  // namespace tohlu::sheet
