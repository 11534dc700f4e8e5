// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/batch.h"

#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reduction/entries.h"
#include "reduction/record.h"
#include "sheet/report.h"
#include "sheet/sight_fields.h"
#include "surface/text_surface.h"
#include "worksheet/work_sight.h"

namespace tohlu::sheet {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kSaveAsCsv = "save it as CSV, UTF-8, comma-separated";

bool SameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return lower(x) == lower(y);
    });
}

std::optional<std::size_t> FieldNamed(std::string_view name)
{
    for (std::size_t f = 0; f < kFieldCount; ++f)
        if (SameName(name, kFieldNames[f])) return f;
    return std::nullopt;
}

bool SkippedLine(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos || line[first] == '#';
}

// A spreadsheet saves an empty row as commas alone.
bool AllEmpty(const std::vector<std::string_view>& fields)
{
    return std::all_of(fields.begin(), fields.end(), [](std::string_view f) { return f.empty(); });
}

// No field of a sight can be a field's name, so one name marks a header.
bool NamesAField(const std::vector<std::string_view>& fields)
{
    return std::any_of(fields.begin(), fields.end(),
                       [](std::string_view f) { return FieldNamed(f).has_value(); });
}

// Spreadsheets of some locales save ';' or tabs between the fields.
std::optional<std::string> OtherSeparator(std::string_view line)
{
    for (const char* separator : {";", "\t"})
        if (line.find(*separator) != std::string_view::npos)
            return std::string("the fields are separated by ") +
                   (*separator == ';' ? "\";\"" : "tabs") + ", not commas: " + kSaveAsCsv;
    return std::nullopt;
}

// Text from a UTF-16 file: its byte order mark, or the zero byte beside each
// letter of a plain one (a stray zero byte is a fault of one field).
bool Utf16(std::string_view firstLine)
{
    const auto zeros = std::count(firstLine.begin(), firstLine.end(), '\0');
    return firstLine.substr(0, 2) == "\xFF\xFE" || firstLine.substr(0, 2) == "\xFE\xFF" ||
           (zeros > 0 && static_cast<std::size_t>(zeros) * 3 >= firstLine.size());
}

class Batch {
public:
    Batch(const BatchOptions& options, Output& out, Output& err)
        : options_(options), out_(out), err_(err)
    {
        for (std::size_t f = 0; f < kFieldCount; ++f) fieldAt_.push_back(static_cast<int>(f));
        if (options_.output == BatchOutput::Summary)
            out_.Write("line,Hc,Zn,intercept,direction,message\n");
    }

    // False ends the run.
    bool Line(long number, LineReader::Got got, std::string_view line)
    {
        if (got == LineReader::Got::TooLong) {
            sawContent_ = true;
            RefuseSight(number,
                        "longer than " + std::to_string(LineReader::kLongestLine) + " bytes");
            return Going();
        }
        if (number == 1 && Utf16(line))
            return End(number, std::string("the file is UTF-16 text: ") + kSaveAsCsv);
        // Files joined end to end keep the mark at the head of each.
        if (line.substr(0, kByteOrderMark.size()) == kByteOrderMark)
            line.remove_prefix(kByteOrderMark.size());
        if (SkippedLine(line)) return true;
        if (const auto why = SplitFields(line, store_, fields_)) {
            sawContent_ = true;
            RefuseSight(number, *why);
            return Going();
        }
        if (AllEmpty(fields_)) return true;
        if (!sawContent_) {
            sawContent_ = true;
            if (fields_.size() == 1)
                if (const auto why = OtherSeparator(line)) return End(number, *why);
            if (NamesAField(fields_)) {
                if (const auto why = ReadHeader()) return End(number, *why);
                counts_.headerLine = number;
                return true;
            }
        }
        // Columns left empty beyond the last one a sight has.
        while (fields_.size() > fieldAt_.size() && fields_.back().empty()) fields_.pop_back();
        if (fields_.size() != fieldAt_.size()) {
            const auto other =
                fields_.size() < fieldAt_.size() ? OtherSeparator(line) : std::nullopt;
            RefuseSight(number, other ? *other
                                      : "expected " + std::to_string(fieldAt_.size()) +
                                            " fields, found " + std::to_string(fields_.size()));
            return Going();
        }
        std::array<std::string_view, kFieldCount> texts;
        for (std::size_t column = 0; column < fieldAt_.size(); ++column)
            if (fieldAt_[column] >= 0)
                texts[static_cast<std::size_t>(fieldAt_[column])] = fields_[column];
        const FieldCheck check = FillEntries(texts, entries_);
        if (check.refusal) {
            RefuseSight(number, *check.refusal);
            return Going();
        }
        for (const std::string& warning : check.warnings) Tell(number, warning);

        // Each sight starts from the record the window starts with.
        Record r;
        Initialize(r);
        const std::optional<std::string> message = WorkSight(r, entries_, surface_);
        ++counts_.sights;
        if (options_.output == BatchOutput::Summary)
            Summarize(number, message);
        else
            PrintSight(number, r, message);
        return Going();
    }

    BatchCounts& Counts() { return counts_; }

private:
    bool Going() const { return !out_.Failed() && !err_.Failed(); }

    // A message on err stands among the sights before it: what out holds
    // goes first.
    void Tell(long number, const std::string& what)
    {
        out_.Flush();
        err_.Write("line " + std::to_string(number) + ": " + what + "\n");
    }

    void RefuseSight(long number, const std::string& why)
    {
        ++counts_.refused;
        Tell(number, why);
        if (options_.output == BatchOutput::Summary)
            out_.Write(std::to_string(number) + ",,,,," + CsvField(why) + "\n");
    }

    bool End(long number, const std::string& why)
    {
        ++counts_.refused;
        counts_.endedEarly = true;
        Tell(number, why + "; no sight reduced");
        return false;
    }

    // The header's order of the fields: fieldAt_[column] is the field there,
    // or -1 for a column of something else.
    std::optional<std::string> ReadHeader()
    {
        while (!fields_.empty() && fields_.back().empty()) fields_.pop_back();
        std::vector<int> fieldAt(fields_.size(), -1);
        std::array<bool, kFieldCount> named{};
        for (std::size_t column = 0; column < fields_.size(); ++column) {
            const std::optional<std::size_t> f = FieldNamed(fields_[column]);
            if (!f) continue;
            if (named[*f]) return "the header names " + std::string(kFieldNames[*f]) + " twice";
            named[*f] = true;
            fieldAt[column] = static_cast<int>(*f);
        }
        std::string missing;
        for (std::size_t f = 0; f < kFieldCount; ++f)
            if (!named[f]) missing += (missing.empty() ? "" : ", ") + std::string(kFieldNames[f]);
        if (!missing.empty()) return "the header does not name " + missing;
        fieldAt_ = std::move(fieldAt);
        return std::nullopt;
    }

    void PrintSight(long number, const Record& r, const std::optional<std::string>& message)
    {
        // One buffer for every sight, and one write: a worksheet is some 900
        // bytes.
        std::string& text = text_;
        text = "sight ";
        text += std::to_string(number);
        text += '\n';
        if (message) {
            text += "message: ";
            text += *message;
            text += '\n';
        } else {
            for (std::size_t i = 0; i < surface_.LineCount(); ++i) {
                text += surface_.TrimmedLine(i);
                text += '\n';
            }
        }
        if (options_.withRecord) AppendRecord(r, text);
        text += '\n';
        out_.Write(text);
    }

    void Summarize(long number, const std::optional<std::string>& message)
    {
        std::string& row = text_;
        row = std::to_string(number);
        if (message) {
            row += ",,,,,";
            row += CsvField(*message);
        } else if (const std::optional<Summary> s = SummaryOf(surface_.Text())) {
            for (const std::string* cell : {&s->hc, &s->zn, &s->intercept, &s->direction}) {
                row += ',';
                row += CsvField(*cell);
            }
            row += ',';
        } else {
            return RefuseSight(number, "the worksheet could not be read back");
        }
        row += '\n';
        out_.Write(row);
    }

    BatchOptions options_;
    Output& out_;
    Output& err_;
    std::vector<int> fieldAt_;
    bool sawContent_ = false;
    std::deque<std::string> store_;
    std::string text_;  // what PrintSight and Summarize write
    std::vector<std::string_view> fields_;
    Entries entries_;
    TextSurface surface_;
    BatchCounts counts_;
};

}  // namespace

BatchCounts RunBatch(LineReader& in, const BatchOptions& options, Output& out, Output& err)
{
    Batch batch(options, out, err);
    std::string_view line;
    long number = 1;
    for (;; ++number) {
        const LineReader::Got got = in.Next(line);
        if (got == LineReader::Got::End) break;
        if (got == LineReader::Got::Failed) {
            batch.Counts().readError = in.Error();
            batch.Counts().endedEarly = true;
            break;
        }
        if (!batch.Line(number, got, line)) {
            batch.Counts().endedEarly = true;
            break;
        }
    }
    out.Flush();
    return batch.Counts();
}

}  // namespace tohlu::sheet
