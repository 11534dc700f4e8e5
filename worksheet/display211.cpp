// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/display211.h"

#include <cmath>
#include <string>
#include <string_view>
#include <variant>

#include "reduction/field_value.h"
#include "worksheet/number_format.h"

namespace tohlu {

namespace {

constexpr std::string_view kDegree = "\u00b0";

// How an item finds its place on the line.
enum class Place {
    Column,        // tab to the column, then print
    Next,          // print right after the previous item
    Edge,          // table value right-aligned: units digit in column - 4
    DegreeColumn,  // whole number measured back from the column: last digit in column - 2
    LineEnd,       // end the line
};

// A five-figure table value, whole or to one decimal.
struct TableValue {
    double value;
};
// Degrees and minutes; minusBefore marks an angle whose degrees are 0 but
// which is itself negative.
struct Angle {
    double degrees;
    double minutes;
    bool minusBefore = false;
};
struct Whole {
    double value;
};
// A number printed in a picture of zeros ("000.0").
struct Picture {
    double value;
    std::string_view picture;
};
// Texts are literals or entries that outlive the printing: nothing is copied.
using Content = std::variant<std::string_view, TableValue, Angle, Whole, Picture>;

struct Item {
    Place place;
    int column;
    Content content;
};

Item At(int column, std::string_view text)
{
    return {Place::Column, column, text};
}
Item At(int column, Picture p)
{
    return {Place::Column, column, p};
}
Item Next(std::string_view text)
{
    return {Place::Next, 0, text};
}
Item Next(Whole w)
{
    return {Place::Next, 0, w};
}
Item Next(Picture p)
{
    return {Place::Next, 0, p};
}
Item Edge(int edge, double value)
{
    return {Place::Edge, edge, TableValue{value}};
}
Item Degrees(int column, double degrees, double minutes, bool minusBefore = false)
{
    return {Place::DegreeColumn, column, Angle{degrees, minutes, minusBefore}};
}
// Measured back from the column as degrees are: the intercept ends in column 11.
Item Units(int column, double whole)
{
    return {Place::DegreeColumn, column, Whole{whole}};
}
Item LineEnd()
{
    return {Place::LineEnd, 0, std::string_view()};
}

void PrintText(const Content& content, PrintSurface& surface)
{
    if (const auto* p = std::get_if<Picture>(&content))
        surface.Print(Format(p->value, p->picture));
    else if (const auto* w = std::get_if<Whole>(&content))
        surface.Print(Format(w->value, "0"));
    else
        surface.Print(std::get<std::string_view>(content));
}

void PrintAngle(const Angle& a, const DecimalForm& degrees, PrintSurface& surface)
{
    std::string text = a.minusBefore ? "-" : "";  // short: no allocation
    text += degrees.Format("0");
    text += kDegree;
    text += Format(a.minutes, "00");
    text += '\'';
    surface.Print(text);
}

void PrintItem(const Item& item, Record& r, PrintSurface& surface)
{
    switch (item.place) {
        case Place::Column:
            surface.Tab(item.column);
            PrintText(item.content, surface);
            break;
        case Place::Next:
            PrintText(item.content, surface);
            break;
        case Place::Edge: {
            const double v = std::get<TableValue>(item.content).value;
            const bool whole = v - std::floor(v) == 0;
            const DecimalForm form(v);
            int n = form.Length();
            // A whole value is printed without the point and tenth that a value
            // with a tenth shows: two more columns keep the units digits aligned.
            if (whole) n += 2;
            r.NumLen = static_cast<int16_t>(n);
            surface.Tab(item.column - n);
            surface.Print(form.Format(whole ? "0" : "0.0"));
            break;
        }
        case Place::DegreeColumn:
            if (const auto* a = std::get_if<Angle>(&item.content)) {
                const DecimalForm degrees(a->degrees);
                surface.Tab(item.column - degrees.Length() - (a->minusBefore ? 1 : 0));
                PrintAngle(*a, degrees, surface);
            } else {
                const DecimalForm whole(std::get<Whole>(item.content).value);
                surface.Tab(item.column - whole.Length());
                surface.Print(whole.Format("0"));
            }
            break;
        case Place::LineEnd:
            surface.EndLine();
            break;
    }
}

}  // namespace

// The fifteen lines of the sheet, item by item, as the navigator lays them out
// on paper: five value columns (edges 28, 45, 62, 74, 87) and three degree
// columns (10, 43, 52). The arrows are 13, 17, 17 and 46 dashes long.
void Display211(Record& r, const Entries& e, PrintSurface& surface)
{
    const bool west = r.LHA <= 180;
    const bool decSouth = r.Dec < 0;
    const bool latSouth = r.L < 0;
    // Declination and latitude are shown as typed, not as reduced.
    const double decDeg = FieldValue(e.txtDecDeg);
    const double latDeg = FieldValue(e.txtLDeg);
    const double latMin = std::floor(FieldValue(e.txtLMin) + 0.5);
    const std::string_view direction = r.Ho > r.Hc   ? "T (Ho greater)"
                                       : r.Hc > r.Ho ? "A (Hc greater)"
                                                     : " ";
    const bool hoNegative = r.HoMin < 0 && r.HoDeg == 0;

    // One row of the table for each line of the sheet.
    // clang-format off
    const Item sheet[] = {
        At(27, "INTERCEPT and AZIMUTH by TOHLU METHOD"), LineEnd(),
        At(1, "Enter L & D south as (-)            p=90-D         Hc=90-z                "
              "*Table entry values"), LineEnd(),
        At(1, "Only observe L & D signs in calculating (L~D) & (L~H)"), LineEnd(),
        LineEnd(),
        At(1, "t*"), Degrees(10, r.tDeg, r.tMin), Next(west ? "W" : "E"), At(16, "A"),
            Edge(28, r.At), At(35, "p "), Degrees(43, r.pDeg, r.pMin), At(50, "B"),
            Edge(62, r.Bp), LineEnd(),
        At(1, "D*"), Next(decSouth ? "   -" : ""), Degrees(10, decDeg, r.DecMin), Next(e.cboDec),
            At(16, "C+"), Edge(28, r.CD), At(35, "L~Hc"), Degrees(43, r.LHcDeg, r.LHcMin),
            At(50, "B-"), Edge(62, r.BLHc), LineEnd(),
        At(1, "L*"), Next(latSouth ? "   -" : ""), Degrees(10, latDeg, latMin), Next(e.cboL),
            At(16, "C+"), Edge(28, r.CL), At(49, "=B"), Edge(62, r.S),
            At(60, "-------------> A"), Edge(87, r.AS), LineEnd(),
        At(15, "=A "), Edge(28, r.AX), At(27, " ---> B "), Edge(45, r.BX), LineEnd(),
        At(1, "L~D"), Degrees(10, r.LDDeg, r.LDMin), Next(" -----------------> B+ "),
            Edge(45, r.BLD), At(45, "L* "), Next(latSouth ? "-" : ""),
            Degrees(52, latDeg, latMin), At(55, " ----> C "), Edge(74, r.CL), LineEnd(),
        At(1, "z"), Degrees(10, r.zDeg, r.zMin), Next("<----------------- =B "), Edge(45, r.Bz),
            LineEnd(),
        At(1, "Hc"), Degrees(10, r.HcDeg, r.HcMin),
            Next("----------------------------------------------> C+ "), Edge(74, r.CHc),
            LineEnd(),
        At(62, "S= "), Edge(74, r.CSum), Next(" -> S- "), Edge(87, r.CSum), LineEnd(),
        At(1, "Ho"), Degrees(10, r.HoDeg, std::fabs(r.HoMin), hoNegative), LineEnd(),
        At(1, "a"), Units(13, r.Intercept), Next(" miles "), Next(direction),
            Next("  If t is W Zn=360-Z, else Zn=Z"), LineEnd(),
        At(35, "Zn"), At(38, Picture{r.ZN, "000.0"}), Next(kDegree), Next(" <------ "),
            At(53, "Z N "), Next(Whole{static_cast<double>(r.ZDeg)}), Next(kDegree),
            Next(Picture{r.ZMin, "00"}), Next("'"), Next(west ? " W" : " E"),
            Next(" <------- A="), Edge(87, r.AZ), LineEnd(),
    };
    // clang-format on

    surface.SetFontName("Courier New");
    surface.Clear();
    surface.SetCurrentY(2260);
    for (const Item& item : sheet) PrintItem(item, r, surface);
}

}  // namespace tohlu
