// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/csv.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "reduction/entry_rules.h"

namespace tohlu::sheet {

namespace {

constexpr std::size_t kPiece = 1 << 16;

bool Blank(char c)
{
    return c == ' ' || c == '\t';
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

namespace {

// Whether the line holds a quote, a blank or a tab, eight bytes at a time: a
// line of numbers, as most are, holds none, and splits at its commas alone.
bool PlainFields(std::string_view line)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    // A zero byte of x ^ (c in each byte) is a byte c of the word.
    const auto holds = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    std::size_t i = 0;
    for (std::uint64_t word; i + 8 <= line.size(); i += 8) {
        std::memcpy(&word, line.data() + i, 8);
        if (holds(word ^ (kOnes * '"')) | holds(word ^ (kOnes * ' ')) |
            holds(word ^ (kOnes * '\t')))
            return false;
    }
    for (; i < line.size(); ++i)
        if (line[i] == '"' || Blank(line[i])) return false;
    return true;
}

}  // namespace

bool LineReader::Ready() const
{
    if (fd_ < 0 || atEnd_) return true;
    std::size_t from = begin_;
    if (afterCr_ && from < end_ && buffer_[from] == '\n') ++from;  // no line of its own
    const char* at = buffer_.data() + from;
    const std::size_t size = end_ - from;
    return std::memchr(at, '\n', size) || std::memchr(at, '\r', size);
}

std::optional<std::string> SplitFields(std::string_view line, std::deque<std::string>& store,
                                       std::vector<std::string_view>& fields)
{
    fields.clear();
    if (PlainFields(line)) {
        const char* p = line.data();
        const char* const end = p + line.size();
        for (;;) {
            const char* comma = p;
            while (comma < end && *comma != ',') ++comma;
            fields.emplace_back(p, static_cast<std::size_t>(comma - p));
            if (comma == end) return std::nullopt;
            p = comma + 1;
        }
    }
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
            // A field is a few bytes: looked through once for its comma and
            // any quote.
            std::size_t comma = next;
            for (; comma < line.size() && line[comma] != ','; ++comma)
                if (line[comma] == '"')
                    return "a quote inside a field that does not start with one";
            std::size_t last = comma;
            while (last > next && Blank(line[last - 1])) --last;
            fields.push_back(line.substr(next, last - next));
            if (comma == line.size()) return std::nullopt;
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

namespace {

// Windows-1252's letters at 80 to 9F, where ISO 8859-1 has controls; the
// five it leaves undefined are 0.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::string Utf8Of(char32_t c)
{
    std::string s;
    if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    s += static_cast<char>(0x80 | (c & 0x3F));
    return s;
}

}  // namespace

std::optional<std::string> NotUtf8(std::string_view line)
{
    // Plain ASCII, as a line of sights is, is UTF-8: eight bytes at a time,
    // no high bit among them.
    std::size_t i = 0;
    for (std::uint64_t word; i + 8 <= line.size(); i += 8) {
        std::memcpy(&word, line.data() + i, 8);
        if (word & 0x8080808080808080u) break;
    }
    while (i < line.size() && static_cast<unsigned char>(line[i]) < 0x80) ++i;
    while (i < line.size()) {
        char32_t c = 0;
        const std::size_t bytes = DecodeUtf8(line.substr(i), c);
        if (bytes > 0) {
            i += bytes;
            continue;
        }
        const auto byte = static_cast<unsigned char>(line[i]);
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X", byte);
        // A letter shown as Windows-1252 has it; a blank or an undefined
        // byte is named alone.
        const char32_t letter = byte < 0xA0 ? kWindows1252[byte - 0x80] : byte;
        const bool shown = letter != 0 && byte != 0xA0 && byte != 0xAD;
        return std::string("the file is not UTF-8 text (the byte ") + hex +
               (shown ? ", " + Utf8Of(letter) +
                            " in Windows-1252, as Excel's \"CSV (Comma delimited)\" saves it"
                      : "") +
               "): save it as CSV, UTF-8, comma-separated (in Excel \"CSV UTF-8 (Comma "
               "delimited)\")";
    }
    return std::nullopt;
}

bool SameInAnyCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return lower(x) == lower(y);
    });
}

}  // namespace tohlu::sheet
