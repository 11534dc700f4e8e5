// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/batch.h"

#include <algorithm>
#include <array>
#include <deque>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reduction/entries.h"
#include "reduction/record.h"
#include "sheet/csv.h"
#include "sheet/report.h"
#include "sheet/sight_fields.h"
#include "surface/text_surface.h"
#include "worksheet/work_sight.h"

namespace tohlu::sheet {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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

// The header's order of the fields: fieldAt[column] is the field there.
std::optional<std::string> ReadHeader(const std::vector<std::string_view>& fields,
                                      std::array<std::size_t, kFieldCount>& fieldAt)
{
    const std::string why = "the header must name each of the 13 fields once";
    if (fields.size() != kFieldCount) return why;
    std::array<bool, kFieldCount> named{};
    for (std::size_t column = 0; column < kFieldCount; ++column) {
        const std::optional<std::size_t> f = FieldNamed(fields[column]);
        if (!f || named[*f]) return why;
        named[*f] = true;
        fieldAt[column] = *f;
    }
    return std::nullopt;
}

class Batch {
public:
    Batch(const BatchOptions& options, std::FILE* out, std::FILE* err)
        : options_(options), out_(out), err_(err)
    {
        std::iota(fieldAt_.begin(), fieldAt_.end(), std::size_t{0});
        if (options_.output == BatchOutput::Summary)
            std::fputs("line,Hc,Zn,intercept,direction,message\n", out_);
    }

    void Line(long number, std::string_view line)
    {
        if (number == 1 && line.substr(0, kByteOrderMark.size()) == kByteOrderMark)
            line.remove_prefix(kByteOrderMark.size());
        if (SkippedLine(line)) return;
        if (const auto why = SplitFields(line, store_, fields_)) return Refuse(number, *why);
        if (AllEmpty(fields_)) return;
        if (!sawContent_) {
            sawContent_ = true;
            if (NamesAField(fields_)) {
                if (const auto why = ReadHeader(fields_, fieldAt_)) Refuse(number, *why);
                return;
            }
        }
        if (fields_.size() != kFieldCount)
            return Refuse(number, "expected 13 fields, found " + std::to_string(fields_.size()));
        std::array<std::string_view, kFieldCount> texts;
        for (std::size_t column = 0; column < kFieldCount; ++column)
            texts[fieldAt_[column]] = fields_[column];
        if (const auto why = FillEntries(texts, entries_)) return Refuse(number, *why);

        // Each sight starts from the record the window starts with.
        Record r;
        Initialize(r);
        const std::optional<std::string> message = WorkSight(r, entries_, surface_);
        ++counts_.sights;
        if (options_.output == BatchOutput::Summary)
            Summarize(number, message);
        else
            PrintSight(number, r, message);
    }

    const BatchCounts& Counts() const { return counts_; }

private:
    void Refuse(long number, const std::string& why)
    {
        ++counts_.refused;
        std::fprintf(err_, "line %ld: %s\n", number, why.c_str());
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
        std::fwrite(text.data(), 1, text.size(), out_);
        if (options_.withRecord) PrintRecord(r, out_);
        std::fputc('\n', out_);
    }

    void Summarize(long number, const std::optional<std::string>& message)
    {
        std::string row = std::to_string(number);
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
            return Refuse(number, "the worksheet could not be read back");
        }
        row += '\n';
        std::fwrite(row.data(), 1, row.size(), out_);
    }

    BatchOptions options_;
    std::FILE* out_;
    std::FILE* err_;
    std::array<std::size_t, kFieldCount> fieldAt_;
    bool sawContent_ = false;
    std::deque<std::string> store_;
    std::string text_;  // what PrintSight writes
    std::vector<std::string_view> fields_;
    Entries entries_;
    TextSurface surface_;
    BatchCounts counts_;
};

}  // namespace

BatchCounts RunBatch(std::FILE* in, const BatchOptions& options, std::FILE* out, std::FILE* err)
{
    Batch batch(options, out, err);
    LineReader reader(in);
    std::string_view line;
    for (long number = 1; reader.Next(line); ++number) batch.Line(number, line);
    return batch.Counts();
}

}  // namespace tohlu::sheet
