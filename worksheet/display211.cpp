// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/display211.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "reduction/field_value.h"
#include "worksheet/number_format.h"

namespace tohlu {

namespace {

// A text of the sheet with its width in columns, counted when compiled.
struct Literal {
    consteval Literal(const char* text) : text(text), columns(0)
    {
        // Every byte but a UTF-8 continuation byte starts a character.
        for (const char c : this->text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    std::string_view text;
    int columns;
};

constexpr std::string_view kDegree = "\u00b0";
constexpr std::string_view kZnPicture = "000.0";

// The most an angle takes: a minus sign, the degrees, the degree sign, the
// minutes and the minute sign.
constexpr std::size_t kMostAngle = 1 + 2 * DecimalForm::kMostFormatted + kDegree.size() + 1;

// A number of the sheet, measured and written as DecimalForm measures and
// writes it. Most are whole, from 0 to some thousands (degrees, minutes,
// most table values): those are written from their digits, the same text,
// and only the others are given a decimal form.
class Number {
public:
    explicit Number(double v) : v_(v)
    {
        // In range before the conversion, which gives back v when it is whole.
        if (v >= 0 && v < kWholeBelow && static_cast<std::uint32_t>(v) == v) {
            whole_ = static_cast<std::uint32_t>(v);
            digits_ = 1;
            for (std::uint32_t m = whole_; m >= 10; m /= 10) ++digits_;
        } else {
            form_.emplace(v);
        }
    }

    // DecimalForm's Length: a blank, then the digits.
    int Length() const { return form_ ? form_->Length() : 1 + digits_; }

    // At out (room for DecimalForm::kMostFormatted bytes); returns the length.
    // Inline, so that the picture, a literal, is read when compiled.
    [[gnu::always_inline]] std::size_t FormatTo(char* out, std::string_view picture) const
    {
        if (form_) return form_->FormatTo(out, picture);
        std::size_t point = 0;
        while (point < picture.size() && picture[point] != '.') ++point;
        // A picture with a point is rare for a whole number.
        if (point < picture.size()) return DecimalForm(v_).FormatTo(out, picture);
        return DigitsTo(out, point);
    }

private:
    static constexpr double kWholeBelow = 1e9;

    // The digits, with zeros before them to make at least least of them.
    std::size_t DigitsTo(char* out, std::size_t least) const
    {
        static constexpr char kPairs[] =
            "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
            "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
            "8081828384858687888990919293949596979899";
        const std::size_t count = std::max(static_cast<std::size_t>(digits_), least);
        char* at = out + count;
        std::uint32_t m = whole_;
        // Two digits at a time, then the first alone, then the zeros.
        for (; m >= 10; m /= 100) {
            at -= 2;
            std::memcpy(at, kPairs + 2 * (m % 100), 2);
            if (m < 100) {
                m = 0;
                break;
            }
        }
        if (m > 0) *--at = static_cast<char>('0' + m);
        while (at > out) *--at = '0';
        return count;
    }

    double v_;
    std::uint32_t whole_ = 0;
    int digits_ = 0;
    std::optional<DecimalForm> form_;
};

// Zn to the tenth in the picture 000.0, written at out (room for
// DecimalForm::kMostFormatted bytes); returns the length. Zn is the double
// nearest a number of tenths, which DecimalForm proves as r / 10 giving
// back the very same double: its digits are then written as they stand.
std::size_t ZnTenthsTo(char* out, double zn)
{
    if (zn > 0 && zn < 1000) {
        const auto tenths = static_cast<std::uint32_t>(zn * 10 + 0.5);
        if (tenths != 0 && static_cast<double>(tenths) / 10 == zn) {
            out[0] = static_cast<char>('0' + tenths / 1000);
            out[1] = static_cast<char>('0' + tenths / 100 % 10);
            out[2] = static_cast<char>('0' + tenths / 10 % 10);
            out[3] = '.';
            out[4] = static_cast<char>('0' + tenths % 10);
            return 5;
        }
    }
    return Number(zn).FormatTo(out, kZnPicture);
}

// Degrees and minutes as "18°30'", written at out (room for kMostAngle
// bytes); minusBefore marks an angle whose degrees are 0 but which is
// itself negative. Returns the length in bytes, one more than in columns.
std::size_t AngleTo(char* const start, const Number& degrees, double minutes, bool minusBefore)
{
    char* out = start;
    if (minusBefore) *out++ = '-';
    out += degrees.FormatTo(out, "0");
    for (const char c : kDegree) *out++ = c;
    out += Number(minutes).FormatTo(out, "00");
    *out++ = '\'';
    return static_cast<std::size_t>(out - start);
}

// The items of a line, each written straight into the surface's line: its
// column reached by a tab, its numbers formatted in place.
class Sheet {
public:
    explicit Sheet(PrintSurface& surface) : s_(surface) {}

    // Tab to the column, then the text.
    Sheet& At(int column, Literal text)
    {
        s_.Tab(column);
        return Next(text);
    }
    // Right after the previous item.
    Sheet& Next(Literal text)
    {
        s_.Print(text.text, text.columns);
        return *this;
    }
    // A text entered by the user or chosen from a list.
    Sheet& NextEntry(std::string_view text)
    {
        s_.Print(text);
        return *this;
    }
    // A number in a picture of zeros, right after the previous item.
    Sheet& Next(double v, std::string_view picture) { return Put(Number(v), picture); }
    // Zn in its picture 000.0.
    Sheet& Zn(int column, double zn)
    {
        s_.Tab(column);
        const std::size_t bytes = ZnTenthsTo(s_.Room(DecimalForm::kMostFormatted), zn);
        s_.Printed(bytes, static_cast<int>(bytes));
        return *this;
    }
    Sheet& At(int column, double v, std::string_view picture)
    {
        s_.Tab(column);
        return Next(v, picture);
    }

    // A table value right-aligned at the edge: its units digit in column
    // edge - 4 whether or not a tenth is shown.
    Sheet& Edge(int edge, double v)
    {
        const bool whole = v - std::floor(v) == 0;
        const Number form(v);
        int n = form.Length();
        // A whole value is printed without the point and tenth that a value
        // with a tenth shows: two more columns keep the units digits aligned.
        if (whole) n += 2;
        numLen_ = static_cast<int16_t>(n);
        s_.Tab(edge - n);
        return whole ? Put(form, "0") : Put(form, "0.0");
    }

    // Degrees and minutes, the degrees measured back from the column: their
    // last digit in column - 2. minusBefore marks an angle whose degrees
    // are 0 but which is itself negative.
    Sheet& Degrees(int column, double degrees, double minutes, bool minusBefore = false)
    {
        const Number whole(degrees);
        s_.Tab(column - whole.Length() - (minusBefore ? 1 : 0));
        const std::size_t bytes = AngleTo(s_.Room(kMostAngle), whole, minutes, minusBefore);
        // The degree sign is two bytes and one column.
        s_.Printed(bytes, static_cast<int>(bytes) - 1);
        return *this;
    }

    // A whole number measured back from the column as degrees are.
    Sheet& Units(int column, double v)
    {
        const Number whole(v);
        s_.Tab(column - whole.Length());
        return Put(whole, "0");
    }

    // An altitude that may lie below the horizon, as sign and magnitude:
    // the minus sign takes the place of the blank before the degrees, so a
    // negative angle ends one column further right.
    Sheet& Altitude(int column, const SignedAngle& angle)
    {
        const Number whole(angle.degrees);
        s_.Tab(column - whole.Length());
        const std::size_t bytes =
            AngleTo(s_.Room(kMostAngle), whole, angle.minutes, angle.negative);
        s_.Printed(bytes, static_cast<int>(bytes) - 1);
        return *this;
    }

    void EndLine() { s_.EndLine(); }

    // The printed length of the last table value placed.
    int16_t NumLen() const { return numLen_; }

private:
    Sheet& Put(const Number& form, std::string_view picture)
    {
        const std::size_t bytes = form.FormatTo(s_.Room(DecimalForm::kMostFormatted), picture);
        s_.Printed(bytes, static_cast<int>(bytes));
        return *this;
    }

    PrintSurface& s_;
    int16_t numLen_ = 0;
};

}  // namespace

// The fifteen lines of the sheet, item by item, as the navigator lays them out
// on paper: five value columns (edges 28, 45, 62, 74, 87) and three degree
// columns (10, 43, 52). The arrows are 13, 17, 17 and 46 dashes long.
int16_t Display211(const Record& r, const Entries& e, PrintSurface& surface)
{
    const bool west = r.LHA <= 180;
    const Literal side = west ? Literal("W") : Literal("E");
    const Literal decSign = r.Dec < 0 ? Literal("   -") : Literal("");
    const Literal latSign = r.L < 0 ? Literal("   -") : Literal("");
    const Literal latMinus = r.L < 0 ? Literal("-") : Literal("");
    // Declination and latitude are shown as typed, not as reduced.
    const double decDeg = FieldValue(e.txtDecDeg);
    const double latDeg = FieldValue(e.txtLDeg);
    const double latMin = std::floor(FieldValue(e.txtLMin) + 0.5);
    const char towardOrAway = Direction(r);
    const Literal direction = towardOrAway == 'T'   ? Literal("T (Ho greater)")
                              : towardOrAway == 'A' ? Literal("A (Hc greater)")
                                                    : Literal(" ");
    const bool hoNegative = r.HoMin < 0 && r.HoDeg == 0;

    surface.SetFontName("Courier New");
    surface.Clear();
    surface.SetCurrentY(2260);

    Sheet s(surface);
    // clang-format off
    s.At(27, "INTERCEPT and AZIMUTH by TOHLU METHOD").EndLine();
    s.At(1, "Enter L & D south as (-)            p=90-D         Hc=90-z                "
            "*Table entry values").EndLine();
    s.At(1, "Only observe L & D signs in calculating (L~D) & (L~H)").EndLine();
    s.EndLine();
    s.At(1, "t*").Degrees(10, r.tDeg, r.tMin).Next(side).At(16, "A").Edge(28, r.At)
        .At(35, "p ").Degrees(43, r.pDeg, r.pMin).At(50, "B").Edge(62, r.Bp).EndLine();
    s.At(1, "D*").Next(decSign).Degrees(10, decDeg, r.DecMin).NextEntry(e.cboDec)
        .At(16, "C+").Edge(28, r.CD).At(35, "L~Hc").Degrees(43, r.LHcDeg, r.LHcMin)
        .At(50, "B-").Edge(62, r.BLHc).EndLine();
    s.At(1, "L*").Next(latSign).Degrees(10, latDeg, latMin).NextEntry(e.cboL)
        .At(16, "C+").Edge(28, r.CL).At(49, "=B").Edge(62, r.S)
        .At(60, "-------------> A").Edge(87, r.AS).EndLine();
    s.At(15, "=A ").Edge(28, r.AX).At(27, " ---> B ").Edge(45, r.BX).EndLine();
    s.At(1, "L~D").Degrees(10, r.LDDeg, r.LDMin).Next(" -----------------> B+ ")
        .Edge(45, r.BLD).At(45, "L* ").Next(latMinus)
        .Degrees(52, latDeg, latMin).At(55, " ----> C ").Edge(74, r.CL).EndLine();
    s.At(1, "z").Degrees(10, r.zDeg, r.zMin).Next("<----------------- =B ").Edge(45, r.Bz)
        .EndLine();
    s.At(1, "Hc").Altitude(10, SignAndMagnitude(r.HcDeg, r.HcMin))
        .Next("----------------------------------------------> C+ ").Edge(74, r.CHc)
        .EndLine();
    s.At(62, "S= ").Edge(74, r.CSum).Next(" -> S- ").Edge(87, r.CSum).EndLine();
    s.At(1, "Ho").Degrees(10, r.HoDeg, std::fabs(r.HoMin), hoNegative).EndLine();
    s.At(1, "a").Units(13, r.Intercept).Next(" miles ").Next(direction)
        .Next("  If t is W Zn=360-Z, else Zn=Z").EndLine();
    s.At(35, "Zn").Zn(38, r.ZN).Next("\u00b0").Next(" <------ ")
        .At(53, "Z N ").Next(r.ZDeg, "0").Next("\u00b0").Next(r.ZMin, "00").Next("'")
        .Next(west ? Literal(" W") : Literal(" E")).Next(" <------- A=").Edge(87, r.AZ)
        .EndLine();
    // clang-format on
    return s.NumLen();
}

SignedAngle SignAndMagnitude(double floorDegrees, double minutes)
{
    // The minutes are whole, so the total is exact.
    const double total = floorDegrees * 60 + minutes;
    const double magnitude = std::fabs(total);
    const double degrees = std::floor(magnitude / 60);
    return {degrees, magnitude - degrees * 60, total < 0};
}

static_assert(kMostAngle <= kMostFootText && DecimalForm::kMostFormatted <= kMostFootText);

std::size_t HcTo(char* out, double hcDeg, double hcMin)
{
    const SignedAngle hc = SignAndMagnitude(hcDeg, hcMin);
    return AngleTo(out, Number(hc.degrees), hc.minutes, hc.negative);
}

std::size_t ZnTo(char* out, double zn)
{
    return ZnTenthsTo(out, zn);
}

std::size_t InterceptTo(char* out, double intercept)
{
    return Number(intercept).FormatTo(out, "0");
}

std::string HcText(double hcDeg, double hcMin)
{
    char text[kMostFootText];
    return std::string(text, HcTo(text, hcDeg, hcMin));
}

std::string ZnText(double zn)
{
    char text[kMostFootText];
    return std::string(text, ZnTo(text, zn));
}

std::string InterceptText(double intercept)
{
    char text[kMostFootText];
    return std::string(text, InterceptTo(text, intercept));
}

char Direction(double ho, double hc)
{
    return ho > hc ? 'T' : hc > ho ? 'A' : '\0';
}

std::string HcText(const Record& r)
{
    return HcText(r.HcDeg, r.HcMin);
}

std::string ZnText(const Record& r)
{
    return ZnText(r.ZN);
}

std::string InterceptText(const Record& r)
{
    return InterceptText(r.Intercept);
}

char Direction(const Record& r)
{
    return Direction(r.Ho, r.Hc);
}

}  // namespace tohlu
