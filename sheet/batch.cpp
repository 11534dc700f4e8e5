// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/batch.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reduction/entries.h"
#include "reduction/record.h"
#include "sheet/fix_group.h"
#include "sheet/fix_slip.h"
#include "sheet/forms_ahead.h"
#include "sheet/lines_ahead.h"
#include "sheet/marking.h"
#include "sheet/report.h"
#include "sheet/sight_fields.h"
#include "sheet/system.h"
#include "sheet/whole_sight_fields.h"
#include "sight/whole_sight.h"
#include "surface/text_surface.h"
#include "worksheet/display211.h"
#include "worksheet/work_sight.h"

namespace tohlu::sheet {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kSaveAsCsv = "save it as CSV, UTF-8, comma-separated";

std::optional<std::size_t> FieldNamed(std::string_view name)
{
    for (std::size_t f = 0; f < kEntryCount; ++f)
        if (SameInAnyCase(name, EntryTable()[f].column)) return f;
    return std::nullopt;
}

// A whole number appended, as to_string writes it.
void AppendWhole(std::string& out, long n)
{
    char digits[24];
    out.append(digits, static_cast<std::size_t>(
                           std::to_chars(digits, digits + sizeof digits, n).ptr - digits));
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

// A cell that reads as a number, as every sight has some: a digit, or a
// sign or point before one.
bool Numeric(std::string_view cell)
{
    std::size_t i = 0;
    while (i < cell.size() && (cell[i] == '-' || cell[i] == '+' || cell[i] == '.')) ++i;
    return i < cell.size() && cell[i] >= '0' && cell[i] <= '9';
}

// A header further down (files joined end to end, each with its own): a
// field's name and not one number, which a note beside a sight may hold
// but no row of sights lacks. The number is looked for first: it rules out
// every row of sights at its first cell.
bool LaterHeader(const std::vector<std::string_view>& fields)
{
    return std::none_of(fields.begin(), fields.end(), Numeric) && NamesAField(fields);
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

// A zero byte has no place in a CSV file of UTF-8 text: it is one of the
// zero bytes beside each letter of UTF-16 (or UTF-32) text, wherever the
// first of them stands. Why such a line ends the run.
std::optional<std::string> WideText(std::string_view line)
{
    if (line.find('\0') == std::string_view::npos) return std::nullopt;
    // UTF-32 gives three zero bytes to each letter of a plain text, and
    // begins with 00 00 FE FF or FF FE 00 00 when marked.
    const bool utf32 = line.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4) ||
                       line.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4) ||
                       line.find(std::string_view("\0\0\0", 3)) != std::string_view::npos;
    return std::string("the file is ") + (utf32 ? "UTF-32" : "UTF-16") + " text: " + kSaveAsCsv;
}

// A line's number, counted from 1, as to_chars writes it without a sign.
unsigned long LineNumber(long number)
{
    return static_cast<unsigned long>(number);
}

// What a column of the file holds.
struct Column {
    enum Kind { Other, Entry, Student, Name, Form, FixData } kind = Other;
    // Of the entry in EntryTable, the student's figure, the form's column, or
    // the fix's (FixColumn).
    std::size_t index = 0;
};

std::optional<Figure> FigureNamed(std::string_view name)
{
    for (const Figure f : kFigures)
        if (SameInAnyCase(name, ColumnName(f))) return f;
    return std::nullopt;
}

std::optional<FixColumn> FixColumnNamed(std::string_view name)
{
    for (const FixColumn c : kFixColumns)
        if (c != FixColumn::UT && SameInAnyCase(name, FixColumnName(c))) return c;
    return std::nullopt;
}

// How many of a class's sights agree, and differ, in one figure.
struct FigureTotals {
    long agrees = 0, within = 0, differs = 0, notGiven = 0;
    long untrusted = 0;  // differs where the method cannot be trusted
};

class Batch {
public:
    Batch(const BatchOptions& options, Output& out, Output& err)
        : options_(options), out_(out), err_(err)
    {
        for (std::size_t f = 0; f < kEntryCount; ++f) columns_.push_back({Column::Entry, f});
    }

    // False ends the run.
    bool Line(long number, LineReader::Got got, std::string_view line)
    {
        name_ = {};
        if (got == LineReader::Got::TooLong) {
            RefuseSight(number,
                        "longer than " + std::to_string(LineReader::kLongestLine) + " bytes");
            return Going();
        }
        if (const auto why = WideText(line)) return End(number, *why);
        // Files joined end to end keep the mark at the head of each.
        if (line.substr(0, kByteOrderMark.size()) == kByteOrderMark)
            line.remove_prefix(kByteOrderMark.size());
        // Said once, before what the bytes do to the line's own fields.
        if (!saidNotUtf8_)
            if (const auto why = NotUtf8(line)) {
                saidNotUtf8_ = true;
                Tell(number, "warning: " + *why);
            }
        if (SkippedLine(line)) return true;
        if (const auto why = SplitFields(line, store_, fields_)) {
            RefuseSight(number, *why);
            return Going();
        }
        if (AllEmpty(fields_)) return true;
        if (!sawContent_) {
            if (fields_.size() == 1)
                if (const auto why = OtherSeparator(line)) return End(number, *why);
            if (NamesAField(fields_)) return Header(number);
        } else if (LaterHeader(fields_)) {
            return Header(number);
        }
        // Columns left empty beyond the last one a sight has.
        while (fields_.size() > columns_.size() && fields_.back().empty()) fields_.pop_back();
        if (fields_.size() != columns_.size()) {
            const auto other =
                fields_.size() < columns_.size() ? OtherSeparator(line) : std::nullopt;
            return NotASight(number, other
                                         ? *other
                                         : "expected " + std::to_string(columns_.size()) +
                                               " fields, found " + std::to_string(fields_.size()));
        }
        std::array<std::string_view, kEntryCount> texts;
        // Every form column the header names is set on each line; the texts
        // keep their room from line to line.
        sight::FormTexts& form = form_;
        given_ = {};
        fixText_ = {};
        // The thirteen entries side by side in their own order, as most files
        // give them, are taken at once; only the other columns one by one.
        if (entriesAt_ != kNoRun)
            std::copy_n(fields_.begin() + static_cast<std::ptrdiff_t>(entriesAt_), kEntryCount,
                        texts.begin());
        for (const std::size_t column : spread_) {
            const Column& c = columns_[column];
            switch (c.kind) {
                case Column::Entry:
                    texts[c.index] = fields_[column];
                    break;
                case Column::Student:
                    givenText_[c.index] = fields_[column];
                    break;
                case Column::Name:
                    name_ = fields_[column];
                    break;
                case Column::Form:
                    form.*sight::FormColumns()[c.index].text = fields_[column];
                    break;
                case Column::FixData:
                    fixText_[c.index] = fields_[column];
                    break;
                case Column::Other:
                    break;
            }
        }
        // A sight from the sextant and the clock is worked first; its GHA,
        // Dec and Ho then go into the entries as the window's fields take them.
        worked_.reset();
        FieldCheck check;
        if (formMode_) {
            WholeSightCheck whole = WorkForm(form, texts, entries_, formMemo_);
            check = std::move(whole.check);
            if (!check.refusal) worked_ = std::move(whole.sight);
        } else {
            check = FillEntries(texts, entries_);
        }
        if (check.refusal) return NotASight(number, *check.refusal);
        for (const Figure f : kFigures) {
            const auto i = static_cast<std::size_t>(f);
            if (!studentColumns_) break;
            if (!studentColumn_[i] || givenText_[i].empty()) continue;
            given_[i] = ReadFigure(f, givenText_[i]);
            if (!given_[i])
                return NotASight(number, std::string(ColumnName(f)) + ' ' + Quoted(givenText_[i]) +
                                             ": " + HowToWrite(f));
        }
        if (const auto why = ReadFixTexts(form.ut, form.date)) return NotASight(number, *why);
        const std::string_view group = fixText_[static_cast<std::size_t>(FixColumn::Fix)];
        if (group_.sights.size() == FixGroup::kMostSights && !group.empty() &&
            group == group_.name) {
            // Its fix is refused with it: the fix of some of its sights is
            // not the one asked for.
            sawContent_ = true;
            ++group_.beyond;
            RefuseSight(number, "fix " + Quoted(group) + " has " +
                                    std::to_string(FixGroup::kMostSights) +
                                    " sights already, the most a fix takes");
            return Going();
        }
        sawContent_ = true;
        if (worked_)
            for (const std::string& warning : worked_->warnings)
                Tell(number, "warning: " + warning);
        for (const std::string& warning : check.warnings) Tell(number, warning);

        // Each sight starts from the record the window starts with.
        Record r;
        Initialize(r);
        // The summary needs the record alone: no worksheet is printed for it.
        const SightResult result = options_.output == BatchOutput::Summary
                                       ? ReduceSight(r, entries_, check.values, surface_)
                                       : WorkSight(r, entries_, check.values, surface_);
        ++counts_.sights;
        ++(result.Stopped() ? stopped_ : reduced_);
        MarkStudent(r, result);
        FindSlip(form, result);
        // A sight of another group ends the one before: its fix follows
        // that group's last sight.
        if (group != group_.name) FinishGroup();
        if (options_.output == BatchOutput::Summary)
            Summarize(number, result);
        else
            PrintSight(number, r, result.message);
        for (const Warning& warning : result.warnings) Tell(number, "warning: " + warning.text);
        AddToGroup(number, r, group, result);
        return Going();
    }

    // The fix's columns of the line: its time, the run, a student's fix.
    std::optional<std::string> ReadFixTexts(std::string_view ut, std::string_view date)
    {
        sightTime_.reset();
        sightDay_.reset();
        run_ = {};
        studentFix_.reset();
        halfFix_.reset();
        // Most files have none of these columns: nothing to read.
        if (!fixColumns_ && ut.empty() && date.empty()) return std::nullopt;
        if (!ut.empty()) {
            sightTime_ = plot::ParseTime(ut);
            // The form's own words for a time, as its UT is read by the same rule.
            if (!sightTime_)
                return "UT " + Quoted(ut) + ": " + sight::FormColumns()[*FormColumnNamed("UT")].how;
        }
        if (!date.empty()) {
            sightDay_ = ReadDay(date);
            if (!sightDay_) return "Date " + Quoted(date) + ": write it as 2026-12-26";
        }
        const struct {
            FixColumn column;
            std::optional<double> plot::GivenRun::*field;
            bool degrees;
        } runs[] = {{FixColumn::Course, &plot::GivenRun::course, true},
                    {FixColumn::Speed, &plot::GivenRun::speed, false},
                    {FixColumn::Set, &plot::GivenRun::set, true},
                    {FixColumn::Drift, &plot::GivenRun::drift, false}};
        for (const auto& r : runs) {
            const std::string_view text = fixText_[static_cast<std::size_t>(r.column)];
            if (text.empty()) continue;
            const std::optional<double> value = r.degrees ? ReadDegrees(text) : ReadKnots(text);
            if (!value)
                return std::string(FixColumnName(r.column)) + ' ' + Quoted(text) +
                       (r.degrees ? ": write it in degrees true, 0 to 360"
                                  : ": write it in knots, as 6 or 6.5");
            run_.*r.field = *value;
        }
        const std::string_view lat = fixText_[static_cast<std::size_t>(FixColumn::FixLat)];
        const std::string_view lon = fixText_[static_cast<std::size_t>(FixColumn::FixLon)];
        // Most sights are given no fix: nothing to read.
        const std::optional<double> latitude = lat.empty() ? std::nullopt : ReadFixLatitude(lat);
        if (!lat.empty() && !latitude)
            return "FixLat " + Quoted(lat) + ": write it as 12\u00b034.5' N, 12 34.5 N or 12.575 N";
        const std::optional<double> longitude = lon.empty() ? std::nullopt : ReadFixLongitude(lon);
        if (!lon.empty() && !longitude)
            return "FixLon " + Quoted(lon) +
                   ": write it as 045\u00b006.7' W, 45 06.7 W or 45.112 W";
        if (latitude && longitude) studentFix_ = plot::Position{*latitude, *longitude};
        if (lat.empty() != lon.empty()) halfFix_ = lat.empty() ? "FixLat" : "FixLon";
        return std::nullopt;
    }

    // A sight into its group, its line or (the method stopped) its time and
    // run alone; or a lone line plotted.
    void AddToGroup(long number, const Record& r, std::string_view group, const SightResult& result)
    {
        // A lone line is only plotted, and a lone sight the method stopped on
        // gives no line.
        if (group.empty()) {
            if (options_.plotFolder.empty() || result.Stopped()) return;
            plot::Sight sight;
            FillSight(sight, r, result);
            WritePlot(
                "line-" + std::to_string(number),
                plot::DrawLine(plot::LineOfPosition(sight), "Line " + std::to_string(number)));
            return;
        }
        if (group_.sights.empty()) {
            group_.name = std::string(group);
            group_.firstLine = number;
        }
        // Made in its place in the group, which keeps its room from fix to fix.
        FillSight(group_.sights.emplace_back(), r, result);
        if (!result.Stopped()) group_.errors.push_back(LineErrorOf(r.L, r.Hc));
        group_.lines.push_back(number);
        if (halfFix_)
            Tell(number, "warning: " + std::string(*halfFix_) +
                             " is empty: the student's fix is taken as not given");
        // A sight the student gave no figures of may show its slip on the
        // fix alone: its form is kept for the fix (only where a student's
        // fix may be given).
        if (SlipColumn() && fixStudentColumn_) {
            const bool gave = std::any_of(given_.begin(), given_.end(),
                                          [](const std::optional<double>& g) { return g; });
            groupSlipNamed_ = groupSlipNamed_ || !slip_.slips.empty();
            if (gave || !worked_ || result.Stopped())
                groupForms_.emplace_back();
            else
                groupForms_.push_back(GroupForm{form_, *worked_, entries_});
        }
        if (studentFix_) {
            group_.student = studentFix_;
            group_.studentLat = fixText_[static_cast<std::size_t>(FixColumn::FixLat)];
            group_.studentLon = fixText_[static_cast<std::size_t>(FixColumn::FixLon)];
        }
    }

    // The line's sight as the plot takes it: its line or, the method stopped,
    // its time and its run until the next, which still count.
    void FillSight(plot::Sight& sight, const Record& r, const SightResult& result) const
    {
        const std::vector<Warning>& warnings = result.warnings;
        sight.dr = plot::DrOfRecord(r.L, r.Lo);
        sight.zn = r.ZN;
        sight.intercept = r.Intercept;
        sight.direction = Direction(r);
        sight.ut = sightTime_;
        sight.day = sightDay_;
        sight.run = run_;
        sight.notALine = std::any_of(warnings.begin(), warnings.end(), [](const Warning& w) {
            return w.kind == WarningKind::LongIntercept;
        });
        if (worked_) sight.body = worked_->almanac.body->name;
        sight.timeOnly = result.Stopped();
    }

    // The fix of the group that has ended: its row or block, its plot, and
    // the student's fix marked.
    void FinishGroup()
    {
        // A group whose every sight the method stopped on has no fix.
        if (std::all_of(group_.sights.begin(), group_.sights.end(),
                        [](const plot::Sight& s) { return s.timeOnly; })) {
            ClearGroup();
            return;
        }
        const MarkedFix marked = CrossLines(group_);
        const plot::Fix& fix = marked.fix;
        const bool refused = plot::Refused(fix.status);
        const std::optional<FixSlip> fixSlip = FindFixSlip(marked);
        if (group_.student || fixStudentColumn_) {
            if (!group_.student)
                ++fixTotals_.notGiven;
            else if (!refused)
                ++(marked.verdict == FixVerdict::Agrees           ? fixTotals_.agrees
                   : marked.verdict == FixVerdict::WithinAccuracy ? fixTotals_.within
                                                                  : fixTotals_.differs);
        }
        if (options_.output == BatchOutput::Summary) {
            SummaryHeader();
            // The sights' buffer: their rows are written by now.
            std::string& row = text_;
            row.assign("fix,");
            AppendCsvField(row, Visible(group_.name));
            if (!refused) {
                // The fix's own texts: no comma or quote in them to put in quotes.
                row += ',';
                plot::AppendLatitudeText(row, fix.position.lat);
                row += ',';
                plot::AppendLongitudeText(row, fix.position.lon);
                row += ',';
                plot::AppendMilesText(row, fix.distance);
                row += ',';
                plot::AppendBearingText(row, fix.bearing);
                row += ',';
                AppendWhole(row, fix.lines);
                row += ',';
                plot::AppendTrustText(row, fix);
            } else {
                row += ",,,,,";
                AppendWhole(row, fix.lines);
                row += ',';
            }
            row += ',';
            AppendCsvField(row, plot::FixMessage(fix));
            if (fixStudentColumn_) {
                // Under the header's names of the student's fix.
                for (std::size_t cell = kFixRowCells; cell < fixStudentCell_; ++cell) {
                    row += ',';
                    if (cell == slipCell_ && fixSlip) AppendCsvField(row, FixSlipKey(*fixSlip));
                }
                row += ',';
                AppendCsvField(row, group_.studentLat);
                row += ',';
                AppendCsvField(row, group_.studentLon);
                row += ',';
                if (marked.studentMiles) row += plot::MilesText(*marked.studentMiles);
                row += ',';
                if (marked.studentMiles) row += FixVerdictText(marked.verdict);
            }
            row += '\n';
            out_.Write(row);
        } else {
            std::string text = "fix " + Visible(group_.name) + "\n" + plot::FixSentence(fix) + "\n";
            if (marked.studentMiles && marked.verdict != FixVerdict::Agrees)
                text += "student fix " + group_.studentLat + " " + group_.studentLon +
                        " differs by " + plot::MilesText(*marked.studentMiles) + " miles" +
                        (marked.verdict == FixVerdict::WithinAccuracy
                             ? " (within the fix's own accuracy)"
                             : "") +
                        (fixSlip ? ": on line " + std::to_string(group_.lines[fixSlip->sight]) +
                                       " " + fixSlip->made.words
                                 : "") +
                        "\n";
            out_.Write(text + "\n");
        }
        if (!options_.plotFolder.empty())
            WritePlot("fix-" + std::to_string(group_.firstLine) + "-" + FileWord(group_.name),
                      plot::DrawFix(fix, "Fix " + group_.name));
        ClearGroup();
    }

    void ClearGroup()
    {
        group_.Clear();
        groupForms_.clear();
        groupSlipNamed_ = false;
    }

    // A student's fix that differs, where no figure of its sights named a
    // slip: the slip one sight's line shows, if the fix shows one.
    std::optional<FixSlip> FindFixSlip(const MarkedFix& marked)
    {
        if (!marked.studentMiles || marked.verdict != FixVerdict::Differs || groupSlipNamed_ ||
            groupForms_.size() != group_.sights.size() || plot::Refused(marked.fix.status))
            return std::nullopt;
        std::vector<std::vector<slips::SlippedLine>> slipped(groupForms_.size());
        for (std::size_t i = 0; i < groupForms_.size(); ++i)
            if (const std::optional<GroupForm>& g = groupForms_[i])
                slipped[i] = slips::SlippedLines({g->form, g->worked, g->entries}, slipMemo_);
        std::optional<FixSlip> found = sheet::FindFixSlip(group_.sights, slipped, *group_.student);
        if (found)
            for (std::size_t k = 0; k < slips::SlipKinds().size(); ++k)
                if (slips::SlipKinds()[k].slip == found->made.slip) ++slipTotals_[k];
        return found;
    }

    // The fix row's slip: the sight's line in the file, and its slip's key.
    std::string FixSlipKey(const FixSlip& slip) const
    {
        return "line " + std::to_string(group_.lines[slip.sight]) + ": " +
               std::string(slips::SlipKey(slip.made.slip));
    }

    // A name as a file's: letters, digits, - and _ kept, anything else _.
    static std::string FileWord(std::string_view name)
    {
        std::string word;
        for (const char c : name)
            word += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '_'
                        ? c
                        : '_';
        return word.substr(0, 64);
    }

    // The sheet as SVG, to look at and edit, and as a PDF page, to print.
    void WritePlot(const std::string& name, const plot::Sheet& sheet)
    {
        for (const bool pdf : {false, true}) {
            if (counts_.plotError) return;
            const std::string path = options_.plotFolder + "/" + name + (pdf ? ".pdf" : ".svg");
            if (const int error = WriteWholeFile(path, pdf ? plot::Pdf(sheet) : plot::Svg(sheet))) {
                counts_.plotError = error;
                out_.Flush();
                err_.Write("cannot write the plot " + path + ": " + std::strerror(error) + "\n");
            }
        }
    }

    // The class's totals, once the file is read.
    void Finish()
    {
        FinishGroup();
        if (options_.output == BatchOutput::Summary) SummaryHeader();
        const long read = counts_.sights + counts_.refused;
        if (options_.totals) {
            std::string rows = "totals,sights read," + std::to_string(read) + "\n";
            rows += "totals,reduced," + std::to_string(reduced_) + "\n";
            rows += "totals,stopped by the method," + std::to_string(stopped_) + "\n";
            rows += "totals,refused," + std::to_string(counts_.refused) + "\n";
            ForEachTotal([&rows](std::string_view figure, std::string_view what, long n) {
                rows += "totals," + std::string(figure) + ' ' + std::string(what) + ',' +
                        std::to_string(n) + "\n";
            });
            ForEachSlipTotal([&rows](std::string_view key, long n) {
                rows += "totals,slip " + std::string(key) + ',' + std::to_string(n) + "\n";
            });
            out_.Write(rows);
        } else if (Marking()) {
            out_.Flush();
            std::string lines = "class: " + std::to_string(read) + " sights read, " +
                                std::to_string(reduced_) + " reduced, " + std::to_string(stopped_) +
                                " stopped by the method, " + std::to_string(counts_.refused) +
                                " refused\n";
            std::string_view current;
            ForEachTotal([&](std::string_view figure, std::string_view what, long n) {
                lines += figure == current
                             ? ", "
                             : (current.empty() ? "" : "\n") + std::string(figure) + ": ";
                current = figure;
                lines += std::to_string(n) + ' ' + std::string(what);
            });
            if (!current.empty()) lines += '\n';
            lines += SlipLine();
            err_.Write(lines);
        }
    }

    BatchCounts& Counts() { return counts_; }

    // Whether the lines give sights by body, time and Hs.
    bool FormMode() const { return formMode_; }
    // Counts the headers read: a new one orders the lines after it anew.
    long Headers() const { return headers_; }

    // Where the forms of the lines read ahead are worked.
    void WorkAhead(FormsAhead* ahead) { formMemo_.ahead = ahead_ = ahead; }

    // A line read ahead of the one being reduced: its form, as the columns
    // now in force give it, put to be worked on the threads. A line that
    // turns out to be no sight (or a header that orders the columns anew)
    // only leaves a form worked that no line takes.
    void Ahead(std::string_view line)
    {
        if (!formMode_ || !ahead_) return;
        if (line.substr(0, kByteOrderMark.size()) == kByteOrderMark)
            line.remove_prefix(kByteOrderMark.size());
        // A blank line or a comment is one field, or no sight: no form.
        if (SplitFields(line, aheadStore_, aheadFields_)) return;
        while (aheadFields_.size() > columns_.size() && aheadFields_.back().empty())
            aheadFields_.pop_back();
        if (aheadFields_.size() != columns_.size()) return;
        sight::FormTexts form;
        for (std::size_t column = 0; column < columns_.size(); ++column)
            if (columns_[column].kind == Column::Form)
                form.*sight::FormColumns()[columns_[column].index].text = aheadFields_[column];
        std::string key = FormKey(form);
        // A class's students give the same sight, line after line.
        if (key == aheadKey_ || formMemo_.Holds(key)) return;
        aheadKey_ = key;
        ahead_->Add(std::move(key), form, formMemo_.exact);
    }

    // The class's slips, the commonest first (what to teach next), and the
    // sights no slip explains: "slips: 3 IE sign, 1 T/A, 2 none found".
    std::string SlipLine() const
    {
        std::vector<std::pair<long, std::string_view>> made;
        long unexplained = 0;
        ForEachSlipTotal([&](std::string_view key, long n) {
            if (key == "none found")
                unexplained = n;
            else if (n > 0)
                made.emplace_back(n, key);
        });
        if (!SlipColumn()) return {};
        std::stable_sort(made.begin(), made.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        std::string line = "slips: ";
        for (const auto& [n, key] : made) line += std::to_string(n) + ' ' + std::string(key) + ", ";
        return line + std::to_string(unexplained) + " none found\n";
    }

private:
    bool Going() const { return !out_.Failed() && !err_.Failed(); }

    // Whether the file gives students' figures or names to mark.
    bool Marking() const
    {
        return nameColumn_ || fixStudentColumn_ ||
               std::any_of(studentColumn_.begin(), studentColumn_.end(), [](bool b) { return b; });
    }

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
        if (options_.output != BatchOutput::Summary) return;
        SummaryHeader();
        std::string row = std::to_string(number);
        if (nameColumn_) row += ',' + CsvField(Visible(name_));
        if (formMode_) row += ",,,";
        row += ",,,,," + CsvField(why) + ',';
        for (const Figure f : kFigures)
            if (studentColumn_[static_cast<std::size_t>(f)])
                row += f == Figure::Direction ? ",," : ",,,";
        if (SlipColumn()) row += ',';
        out_.Write(row + "\n");
    }

    // A line that ends the run: the file cannot be read as sights from here
    // on. It is not itself a sight refused, and counts as none.
    bool End(long number, const std::string& why)
    {
        counts_.endedEarly = counts_.stoppedByFile = true;
        Tell(number,
             why + (counts_.sights + counts_.refused == 0 ? "; no sight reduced"
                                                          : "; the rest of the file is not read"));
        return false;
    }

    // A line that is not a sight. Before any sight or header, a line of
    // words without a number is a header whose names are not the fields',
    // or a title: the rows after it would be read in an order they may not
    // have, so the run ends. A row of numbers with a slip in it is a sight
    // refused, as any other.
    bool NotASight(long number, const std::string& why)
    {
        if (!sawContent_ && std::none_of(fields_.begin(), fields_.end(), Numeric))
            return End(number, "neither a sight nor a header naming the fields (" + why +
                                   "); a title line can be kept as a comment, after #");
        RefuseSight(number, why);
        return Going();
    }

    // A header: the order of the fields from this line on. A later one
    // (files joined end to end) must mark what the first marks, as the
    // summary has one set of columns.
    bool Header(long number)
    {
        const bool first = !sawContent_;
        sawContent_ = true;
        const auto studentColumns = studentColumn_;
        const bool nameColumn = nameColumn_;
        const bool formMode = formMode_;
        const bool fixStudent = fixStudentColumn_;
        studentColumn_ = {};
        nameColumn_ = false;
        fixStudentColumn_ = false;
        if (const auto why = ReadHeader()) return End(number, *why);
        if (!first && (studentColumns != studentColumn_ || nameColumn != nameColumn_ ||
                       formMode != formMode_ || fixStudent != fixStudentColumn_))
            return End(number,
                       "the header marks other figures than the one before it: reduce the "
                       "files one at a time");
        counts_.headerLine = number;
        ++headers_;
        return true;
    }

    // The header's order of the fields and of a student's figures, and the
    // columns passed over.
    std::optional<std::string> ReadHeader()
    {
        while (!fields_.empty() && fields_.back().empty()) fields_.pop_back();
        std::vector<Column> columns(fields_.size());
        std::array<bool, kEntryCount> named{};
        std::vector<bool> formNamed(sight::FormColumns().size());
        std::array<bool, std::size(kFixColumns)> fixNamed{};
        for (std::size_t column = 0; column < fields_.size(); ++column) {
            const std::string_view name = fields_[column];
            if (const std::optional<std::size_t> f = FieldNamed(name)) {
                if (named[*f])
                    return "the header names " + std::string(EntryTable()[*f].column) + " twice";
                named[*f] = true;
                columns[column] = {Column::Entry, *f};
            } else if (const std::optional<Figure> figure = FigureNamed(name)) {
                const auto i = static_cast<std::size_t>(*figure);
                if (studentColumn_[i])
                    return "the header names " + std::string(ColumnName(*figure)) + " twice";
                studentColumn_[i] = true;
                columns[column] = {Column::Student, i};
            } else if (SameInAnyCase(name, "Name") || SameInAnyCase(name, "Student")) {
                if (nameColumn_) return "the header names the student twice";
                nameColumn_ = true;
                columns[column] = {Column::Name, 0};
            } else if (const std::optional<FixColumn> fixColumn = FixColumnNamed(name)) {
                const auto i = static_cast<std::size_t>(*fixColumn);
                if (fixNamed[i])
                    return "the header names " + std::string(FixColumnName(*fixColumn)) + " twice";
                fixNamed[i] = true;
                columns[column] = {Column::FixData, i};
            } else if (const std::optional<std::size_t> form = FormColumnNamed(name)) {
                if (formNamed[*form])
                    return "the header names " + std::string(sight::FormColumns()[*form].name) +
                           " twice";
                formNamed[*form] = true;
                columns[column] = {Column::Form, *form};
            }
        }
        // A sight from the sextant and the clock: the form's columns in
        // place of GHA, Dec and Ho.
        // Date and UT alone time the sights for a running fix; any other
        // of the form's columns gives the sights by body, time and Hs.
        bool form = false;
        for (std::size_t i = 0; i < formNamed.size(); ++i) {
            const std::string_view column = sight::FormColumns()[i].name;
            form = form || (formNamed[i] && column != "Date" && column != "UT");
        }
        std::string missing, both;
        for (std::size_t f = 0; f < kEntryCount; ++f) {
            if (form && FromTheForm(f)) {
                if (named[f])
                    both += (both.empty() ? "" : ", ") + std::string(EntryTable()[f].column);
                continue;
            }
            if (!named[f])
                missing += (missing.empty() ? "" : ", ") + std::string(EntryTable()[f].column);
        }
        if (!both.empty())
            return "the header names both " + both +
                   " and the sight's Body, Date, UT and Hs: give one or the other";
        if (form)
            for (std::size_t i = 0; i < formNamed.size(); ++i)
                if (sight::FormColumns()[i].required && !formNamed[i])
                    missing +=
                        (missing.empty() ? "" : ", ") + std::string(sight::FormColumns()[i].name);
        if (!missing.empty()) return "the header does not name " + missing;
        for (const Figure f : kFigures)
            if (FormFigure(f) && studentColumn_[static_cast<std::size_t>(f)] && !form)
                return "the header names a student's " + std::string(ColumnName(f)) +
                       " but no Body, Date, UT and Hs to work it from";
        const auto fixed = [&fixNamed](FixColumn c) {
            return fixNamed[static_cast<std::size_t>(c)];
        };
        if (fixed(FixColumn::FixLat) != fixed(FixColumn::FixLon))
            return std::string("the header names ") +
                   (fixed(FixColumn::FixLat) ? "FixLat without FixLon" : "FixLon without FixLat");
        if ((fixed(FixColumn::FixLat) || fixed(FixColumn::Course) || fixed(FixColumn::Speed)) &&
            !fixed(FixColumn::Fix))
            return "the header names a fix's columns but no Fix column to group its sights";
        fixStudentColumn_ = fixed(FixColumn::FixLat);
        formMode_ = form;
        // A summary that marks no figure of the form shows no exact value:
        // the almanac works no exact place for it.
        bool marksForm = false;
        for (const Figure f : kFigures)
            marksForm = marksForm || (FormFigure(f) && studentColumn_[static_cast<std::size_t>(f)]);
        formMemo_.exact = options_.output == BatchOutput::Summary && !marksForm
                              ? almanac::ExactPlace::ForTablesOnly
                              : almanac::ExactPlace::Column;
        columns_ = std::move(columns);
        // A form column this header does not name stays empty.
        form_ = {};
        // What each line then needs read.
        studentColumns_ =
            std::any_of(studentColumn_.begin(), studentColumn_.end(), [](bool b) { return b; });
        fixColumns_ = std::any_of(columns_.begin(), columns_.end(),
                                  [](const Column& c) { return c.kind == Column::FixData; });
        entriesAt_ = kNoRun;
        for (std::size_t at = 0; at + kEntryCount <= columns_.size() && entriesAt_ == kNoRun;
             ++at) {
            std::size_t k = 0;
            while (k < kEntryCount && columns_[at + k].kind == Column::Entry &&
                   columns_[at + k].index == k)
                ++k;
            if (k == kEntryCount) entriesAt_ = at;
        }
        spread_.clear();
        for (std::size_t column = 0; column < columns_.size(); ++column)
            if (entriesAt_ == kNoRun || column < entriesAt_ || column >= entriesAt_ + kEntryCount)
                spread_.push_back(column);
        return std::nullopt;
    }

    void SummaryHeader()
    {
        if (wroteSummaryHeader_) return;
        wroteSummaryHeader_ = true;
        std::string header = "line";
        if (nameColumn_) header += ",name";
        if (formMode_) header += ",GHA,Dec,Ho";
        header += ",Hc,Zn,intercept,direction,message,warning";
        for (const Figure f : kFigures) {
            if (!studentColumn_[static_cast<std::size_t>(f)]) continue;
            const std::string name = f == Figure::Intercept   ? "intercept"
                                     : f == Figure::Direction ? "direction"
                                                              : std::string(ColumnName(f));
            header += ",student " + name;
            if (f != Figure::Direction) header += ',' + name + " difference";
            header += ',' + name + " verdict";
        }
        // The slip follows the sights' verdicts, before a fix row's own cells.
        if (SlipColumn()) {
            slipCell_ = static_cast<std::size_t>(std::count(header.begin(), header.end(), ',')) + 1;
            header += ",slip";
        }
        if (fixStudentColumn_) {
            // A fix row has cells of its own (fix, name, latitude, longitude,
            // miles, bearing, lines, trust, message); the student's fix
            // follows both its cells and the sights' columns, named.
            std::size_t cells =
                static_cast<std::size_t>(std::count(header.begin(), header.end(), ',')) + 1;
            static constexpr const char* kFixRowNames[kFixRowCells] = {
                "fix",     "fix name", "latitude", "longitude",  "miles",
                "bearing", "lines",    "trust",    "fix message"};
            for (; cells < kFixRowCells; ++cells) header += std::string(",") + kFixRowNames[cells];
            fixStudentCell_ = cells;
            header += ",student fix latitude,student fix longitude,student fix miles,fix verdict";
        }
        out_.Write(header + "\n");
    }

    // The form's figures are marked whenever the form was worked; the
    // reduction's only when the method reduced the sight.
    void MarkStudent(const Record& r, const SightResult& result)
    {
        if (!studentColumns_) return;
        for (const Figure f : kFigures) {
            const auto i = static_cast<std::size_t>(f);
            if (!studentColumn_[i]) continue;
            if (result.Stopped() && !FormFigure(f)) continue;
            FigureTotals& t = totals_[i];
            if (!given_[i]) {
                ++t.notGiven;
                continue;
            }
            marks_[i] = FormFigure(f) ? MarkFormFigure(f, *given_[i], *worked_)
                                      : MarkFigure(f, *given_[i], r, result.warnings);
            ++(marks_[i].verdict == Verdict::Agrees                ? t.agrees
               : marks_[i].verdict == Verdict::WithinAccuracy      ? t.within
               : marks_[i].verdict == Verdict::WithinInterpolation ? t.within
               : marks_[i].verdict == Verdict::Untrusted           ? t.untrusted
                                                                   : t.differs);
        }
    }

    // A whole sight's figures that differ: the slip that explains them.
    void FindSlip(const sight::FormTexts& form, const SightResult& result)
    {
        slip_ = {};
        if (!SlipColumn() || !worked_ || result.Stopped()) return;
        slip_ = FindStudentSlip({form, *worked_, entries_}, given_, marks_, slipMemo_);
        for (const slips::SlipMade& made : slip_.slips)
            for (std::size_t k = 0; k < slips::SlipKinds().size(); ++k)
                if (slips::SlipKinds()[k].slip == made.slip) ++slipTotals_[k];
        const bool differs = std::any_of(kFigures, std::end(kFigures), [this](Figure f) {
            const auto i = static_cast<std::size_t>(f);
            return given_[i] && marks_[i].verdict == Verdict::Differs;
        });
        if (differs && slip_.slips.empty()) ++unexplained_;
    }

    // The slip column: students' figures of sights given by body, time and Hs.
    bool SlipColumn() const
    {
        return formMode_ &&
               (fixStudentColumn_ || std::any_of(studentColumn_.begin(), studentColumn_.end(),
                                                 [](bool b) { return b; }));
    }

    // Each slip's count, in the table's order, then the sights whose
    // figures differ and no slip explains.
    template <typename Row>
    void ForEachSlipTotal(Row row) const
    {
        if (!SlipColumn()) return;
        for (std::size_t k = 0; k < slips::SlipKinds().size(); ++k)
            row(slips::SlipKinds()[k].key, slipTotals_[k]);
        row("none found", unexplained_);
    }

    template <typename Row>
    void ForEachTotal(Row row) const
    {
        for (const Figure f : kFigures) {
            const auto i = static_cast<std::size_t>(f);
            if (!studentColumn_[i]) continue;
            const std::string_view figure = ColumnName(f);
            row(figure, "agree", totals_[i].agrees);
            if (f == Figure::Hc || f == Figure::Zn)
                row(figure, VerdictText(Verdict::WithinAccuracy), totals_[i].within);
            if (FormFigure(f))
                row(figure, VerdictText(Verdict::WithinInterpolation), totals_[i].within);
            row(figure, VerdictText(Verdict::Differs), totals_[i].differs);
            // Only a class with a sight the method warns of has these.
            if (totals_[i].untrusted > 0)
                row(figure, VerdictText(Verdict::Untrusted), totals_[i].untrusted);
            row(figure, "not given", totals_[i].notGiven);
        }
        if (fixStudentColumn_) {
            row("Fix", "agree", fixTotals_.agrees);
            row("Fix", FixVerdictText(FixVerdict::WithinAccuracy), fixTotals_.within);
            row("Fix", FixVerdictText(FixVerdict::Differs), fixTotals_.differs);
            row("Fix", "not given", fixTotals_.notGiven);
        }
    }

    void PrintSight(long number, const Record& r, const std::optional<std::string>& message)
    {
        // One buffer for every sight, and one write: a worksheet is some 900
        // bytes.
        std::string& text = text_;
        char digits[24];
        text.assign("sight ");
        text.append(
            digits,
            static_cast<std::size_t>(
                std::to_chars(digits, digits + sizeof digits, LineNumber(number)).ptr - digits));
        if (!name_.empty()) {
            text += " (";
            text += Visible(name_);
            text += ')';
        }
        text += '\n';
        // A sight from the sextant and the clock: its form's lines first.
        if (worked_) {
            for (const std::string& line : sight::SightSheet(*worked_)) {
                text += line;
                text += '\n';
            }
            text += '\n';
        }
        if (message) {
            text += "message: ";
            text += *message;
            text += '\n';
        } else {
            surface_.AppendText(text);
            // What to hand back: each of the student's figures that differs.
            bool saidSlip = false;
            for (const Figure f : kFigures) {
                const auto i = static_cast<std::size_t>(f);
                if (!studentColumns_) break;
                if (!given_[i] || marks_[i].verdict == Verdict::Agrees) continue;
                // The slip, said once, on the first line it shows on.
                text += HandBackLine(f, givenText_[i], marks_[i],
                                     saidSlip ? std::string() : slip_.Words());
                saidSlip = true;
                text += '\n';
            }
        }
        if (options_.withRecord) AppendRecord(r, text);
        text += '\n';
        out_.Write(text);
    }

    void Summarize(long number, const SightResult& result)
    {
        SummaryHeader();
        std::string& row = text_;
        char digits[24];
        row.assign(
            digits,
            static_cast<std::size_t>(
                std::to_chars(digits, digits + sizeof digits, LineNumber(number)).ptr - digits));
        if (nameColumn_) {
            row += ',';
            AppendCsvField(row, Visible(name_));
        }
        if (worked_)
            for (const std::string& cell :
                 {sight::GhaText(worked_->gha), sight::DecText(worked_->dec),
                  sight::HoText(worked_->ho)}) {
                row += ',';
                AppendCsvField(row, cell);
            }
        if (result.Stopped()) {
            row += ",,,,,";
            AppendCsvField(row, *result.message);
            row += ',';
        } else {
            // Figures: no comma or quote in them to put in quotes.
            char cells[SightFigures::kMostCells];
            row += ',';
            row.append(cells, result.figures.CellsTo(cells));
            row += ",,";
            std::string warnings;
            for (const Warning& warning : result.warnings)
                warnings += (warnings.empty() ? "" : "; ") + warning.text;
            AppendCsvField(row, warnings);
        }
        for (const Figure f : kFigures) {
            const auto i = static_cast<std::size_t>(f);
            if (!studentColumns_) break;
            if (!studentColumn_[i]) continue;
            row += ',';
            AppendCsvField(row, givenText_[i]);
            const bool marked = given_[i] && (!result.Stopped() || FormFigure(f));
            if (f != Figure::Direction) {
                row += ',';
                if (marked) row += DifferenceCell(f, marks_[i].difference);
            }
            row += ',';
            if (marked) row += VerdictText(marks_[i].verdict);
        }
        if (SlipColumn()) {
            row += ',';
            AppendCsvField(row, slip_.Key());
        }
        row += '\n';
        out_.Write(row);
    }

    BatchOptions options_;
    Output& out_;
    Output& err_;
    std::vector<Column> columns_;
    std::array<bool, std::size(kFigures)> studentColumn_{};
    // Of the columns: any student's figure, any fix column, and the
    // thirteen entries alone in their own order (the order with no header).
    bool studentColumns_ = false, fixColumns_ = false;
    // Where the thirteen entries stand side by side in their own order, if
    // they do, and the columns outside that run.
    static constexpr std::size_t kNoRun = static_cast<std::size_t>(-1);
    std::size_t entriesAt_ = 0;
    std::vector<std::size_t> spread_;
    bool nameColumn_ = false;
    bool sawContent_ = false;
    bool formMode_ = false;          // sights given by body, time and Hs
    bool fixStudentColumn_ = false;  // a student's FixLat and FixLon
    // The line's fix columns as written and read, and the group so far.
    std::array<std::string_view, std::size(kFixColumns)> fixText_;
    std::optional<double> sightTime_;
    std::optional<long> sightDay_;
    plot::GivenRun run_;
    std::optional<plot::Position> studentFix_;
    std::optional<std::string_view> halfFix_;  // the one of FixLat and FixLon left empty
    // The cells of a fix row before the student's fix, and where it starts.
    static constexpr std::size_t kFixRowCells = 9;
    std::size_t fixStudentCell_ = kFixRowCells;
    FixGroup group_;
    // Each sight of the group the student gave no figures of, its form as
    // worked (none for the others), and whether a sight's figures named a slip.
    struct GroupForm {
        sight::FormTexts form;
        sight::WholeSight worked;
        Entries entries;
    };
    std::vector<std::optional<GroupForm>> groupForms_;
    bool groupSlipNamed_ = false;
    static constexpr std::size_t kNoCell = static_cast<std::size_t>(-1);
    std::size_t slipCell_ = kNoCell;  // the slip's cell in a row
    FigureTotals fixTotals_;
    std::optional<sight::WholeSight> worked_;  // the line's form, when so
    sight::FormTexts form_;                    // the line's form texts
    FormMemo formMemo_;
    long headers_ = 0;
    FormsAhead* ahead_ = nullptr;
    // The line read ahead, split, and the last form put to be worked.
    std::deque<std::string> aheadStore_;
    std::vector<std::string_view> aheadFields_;
    std::string aheadKey_;
    bool wroteSummaryHeader_ = false;
    bool saidNotUtf8_ = false;  // the file's bytes that are no UTF-8, once
    std::deque<std::string> store_;
    std::string text_;  // what PrintSight and Summarize write
    std::vector<std::string_view> fields_;
    Entries entries_;
    TextSurface surface_;
    BatchCounts counts_;
    // The line's student: name, figures as written and read, and their marks.
    std::string_view name_;
    std::array<std::string_view, std::size(kFigures)> givenText_;
    std::array<std::optional<double>, std::size(kFigures)> given_;
    std::array<Mark, std::size(kFigures)> marks_{};
    slips::Finding slip_;  // of the line's figures, when they differ
    slips::SlipMemo slipMemo_;
    std::vector<long> slipTotals_ = std::vector<long>(slips::SlipKinds().size());
    long unexplained_ = 0;  // sights whose figures differ and no slip explains
    std::array<FigureTotals, std::size(kFigures)> totals_;
    long reduced_ = 0, stopped_ = 0;
};

}  // namespace

BatchCounts RunBatch(LineReader& in, const BatchOptions& options, Output& out, Output& err)
{
    Batch batch(options, out, err);
    // Sights by body, time and Hs: the forms of the lines read ahead are
    // worked on threads while the one before them is reduced. Four at most:
    // more save less and less (and past eight they wait on each other), and
    // each thread's state of the ephemeris takes half a megabyte.
    const unsigned threads = std::min(options.threads, 4u);
    std::optional<FormsAhead> forms;
    std::optional<LinesAhead> ahead;
    long headers = 0;
    std::string_view line;
    long number = 1;
    for (;; ++number) {
        const LineReader::Got got = ahead ? ahead->Next(line) : in.Next(line);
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
        if (batch.Headers() != headers) {
            headers = batch.Headers();
            if (ahead) {
                // The columns are ordered anew: the lines ahead are read again.
                forms->Clear();
                ahead->Again();
            } else if (threads > 1 && batch.FormMode()) {
                forms.emplace(threads - 1);
                batch.WorkAhead(&*forms);
                ahead.emplace(in, 32 * static_cast<std::size_t>(threads),
                              [&batch](std::string_view text) { batch.Ahead(text); });
            }
        }
    }
    batch.WorkAhead(nullptr);
    ahead.reset();
    forms.reset();
    batch.Finish();
    out.Flush();
    return batch.Counts();
}

}  // namespace tohlu::sheet
