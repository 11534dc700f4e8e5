#include "display211.h"

#include <cmath>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "../reduction/field_value.h"
#include "number_format.h"

namespace tohlu {

namespace {

constexpr const char* kDegree = "\u00b0";

// How an item finds its place on the line.
enum class Place {
    Column,        // tab to the column, then print
    Next,          // print right after the previous item
    Edge,          // table value right-aligned: units digit in column - 4
    DegreeColumn,  // whole number measured back from the column: last digit in column - 2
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
using Content = std::variant<std::string, TableValue, Angle, Whole>;

struct Item {
    Place place;
    int column;
    Content content;
};
using Line = std::vector<Item>;

Item At(int column, std::string text)
{
    return {Place::Column, column, std::move(text)};
}
Item Next(std::string text)
{
    return {Place::Next, 0, std::move(text)};
}
Item Next(Whole w)
{
    return {Place::Next, 0, w};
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

std::string Dashes(int n)
{
    return std::string(static_cast<std::size_t>(n), '-');
}

// The fifteen lines of the sheet, item by item, as the navigator lays them out
// on paper: five value columns (edges 28, 45, 62, 74, 87) and three degree
// columns (10, 43, 52).
std::vector<Line> Sheet(const Record& r, const Entries& e)
{
    const bool west = r.LHA <= 180;
    const bool decSouth = r.Dec < 0;
    const bool latSouth = r.L < 0;
    // Declination and latitude are shown as typed, not as reduced.
    const double decDeg = FieldValue(e.txtDecDeg);
    const double latDeg = FieldValue(e.txtLDeg);
    const double latMin = std::floor(FieldValue(e.txtLMin) + 0.5);
    const char* direction = r.Ho > r.Hc ? "T (Ho greater)" : r.Hc > r.Ho ? "A (Hc greater)" : " ";
    const bool hoNegative = r.HoMin < 0 && r.HoDeg == 0;

    return {
        {At(27, "INTERCEPT and AZIMUTH by TOHLU METHOD")},
        {At(1,
            "Enter L & D south as (-)            p=90-D         Hc=90-z                "
            "*Table entry values")},
        {At(1, "Only observe L & D signs in calculating (L~D) & (L~H)")},
        {},
        {At(1, "t*"), Degrees(10, r.tDeg, r.tMin), Next(west ? "W" : "E"), At(16, "A"),
         Edge(28, r.At), At(35, "p "), Degrees(43, r.pDeg, r.pMin), At(50, "B"), Edge(62, r.Bp)},
        {At(1, "D*"), Next(decSouth ? "   -" : ""), Degrees(10, decDeg, r.DecMin), Next(e.cboDec),
         At(16, "C+"), Edge(28, r.CD), At(35, "L~Hc"), Degrees(43, r.LHcDeg, r.LHcMin),
         At(50, "B-"), Edge(62, r.BLHc)},
        {At(1, "L*"), Next(latSouth ? "   -" : ""), Degrees(10, latDeg, latMin), Next(e.cboL),
         At(16, "C+"), Edge(28, r.CL), At(49, "=B"), Edge(62, r.S), At(60, Dashes(13) + "> A"),
         Edge(87, r.AS)},
        {At(15, "=A "), Edge(28, r.AX), At(27, " ---> B "), Edge(45, r.BX)},
        {At(1, "L~D"), Degrees(10, r.LDDeg, r.LDMin), Next(" " + Dashes(17) + "> "), Next("B+ "),
         Edge(45, r.BLD), At(45, "L* "), Next(latSouth ? "-" : ""), Degrees(52, latDeg, latMin),
         At(55, " ----> C "), Edge(74, r.CL)},
        {At(1, "z"), Degrees(10, r.zDeg, r.zMin), Next("<" + Dashes(17) + " "), Next("=B "),
         Edge(45, r.Bz)},
        {At(1, "Hc"), Degrees(10, r.HcDeg, r.HcMin), Next(Dashes(46) + "> "), Next("C+ "),
         Edge(74, r.CHc)},
        {At(62, "S= "), Edge(74, r.CSum), Next(" -> S- "), Edge(87, r.CSum)},
        {At(1, "Ho"), Degrees(10, r.HoDeg, std::fabs(r.HoMin), hoNegative)},
        {At(1, "a"), Units(13, r.Intercept), Next(" miles "), Next(direction),
         Next("  If t is W Zn=360-Z, else Zn=Z")},
        {At(35, "Zn"), At(38, Format(r.ZN, "000.0")), Next(kDegree), Next(" <------ "),
         At(53, "Z N "), Next(Whole{static_cast<double>(r.ZDeg)}), Next(kDegree),
         Next(Format(r.ZMin, "00")), Next("'"), Next(west ? " W" : " E"), Next(" <------- A="),
         Edge(87, r.AZ)},
    };
}

int Length(const std::string& s)
{
    return static_cast<int>(s.size());
}

std::string AngleText(const Angle& a)
{
    return (a.minusBefore ? "-" : "") + Format(a.degrees, "0") + kDegree + Format(a.minutes, "00") +
           "'";
}

void PrintItem(const Item& item, Record& r, PrintSurface& surface)
{
    switch (item.place) {
        case Place::Column:
            surface.Tab(item.column);
            surface.Print(std::get<std::string>(item.content));
            break;
        case Place::Next:
            if (const auto* w = std::get_if<Whole>(&item.content))
                surface.Print(Format(w->value, "0"));
            else
                surface.Print(std::get<std::string>(item.content));
            break;
        case Place::Edge: {
            const double v = std::get<TableValue>(item.content).value;
            const bool whole = v - std::floor(v) == 0;
            int n = Length(GeneralForm(v));
            // A whole value is printed without the point and tenth that a value
            // with a tenth shows: two more columns keep the units digits aligned.
            if (whole) n += 2;
            r.NumLen = static_cast<int16_t>(n);
            surface.Tab(item.column - n);
            surface.Print(Format(v, whole ? "0" : "0.0"));
            break;
        }
        case Place::DegreeColumn:
            if (const auto* a = std::get_if<Angle>(&item.content)) {
                surface.Tab(item.column - Length(GeneralForm(a->degrees)) -
                            (a->minusBefore ? 1 : 0));
                surface.Print(AngleText(*a));
            } else {
                const double v = std::get<Whole>(item.content).value;
                surface.Tab(item.column - Length(GeneralForm(v)));
                surface.Print(Format(v, "0"));
            }
            break;
    }
}

}  // namespace

void Display211(Record& r, const Entries& e, PrintSurface& surface)
{
    surface.SetFontName("Courier New");
    surface.Clear();
    surface.SetCurrentY(2260);
    for (const Line& line : Sheet(r, e)) {
        for (const Item& item : line) {
            PrintItem(item, r, surface);
        }
        surface.EndLine();
    }
}

}  // namespace tohlu
