// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/floor.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace tohlu::floor {

namespace {

constexpr double kRadian = 3.14159265358979323846 / 180;

double Number(std::string_view text)
{
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// The angles of a sight read from its texts, and what they give before
// any figure: the meridian angle, its side and the polar distance.
struct Given {
    double gha, dec, ho, lat, lo, t, p, decDeg, decMin, latDeg, latMin;
    bool west, decSouth, latSouth;
};

Given Read(const Texts& x)
{
    Given g{};
    g.gha = Number(x.ghaDeg) + Number(x.ghaMin) / 60;
    g.decDeg = Number(x.decDeg);
    g.decMin = Number(x.decMin);
    g.decSouth = x.decName.substr(0, 1) == "S";
    g.dec = (g.decDeg + g.decMin / 60) * (g.decSouth ? -1 : 1);
    g.ho = Number(x.hoDeg) + Number(x.hoMin) / 60;
    g.latDeg = Number(x.lDeg);
    g.latMin = Number(x.lMin);
    g.latSouth = x.lName.substr(0, 1) == "S";
    g.lat = (g.latDeg + g.latMin / 60) * (g.latSouth ? -1 : 1);
    g.lo = (Number(x.loDeg) + Number(x.loMin) / 60) * (x.loName.substr(0, 1) == "E" ? -1 : 1);
    double lha = std::fmod(g.gha - g.lo, 360.0);
    if (lha < 0) lha += 360;
    g.west = lha <= 180;
    g.t = g.west ? lha : 360 - lha;
    g.p = 90 - g.dec;
    return g;
}

// The four figures of a summary row alone: Hc, Zn, the intercept and its
// direction, and no table value.
struct Row {
    double hc, zn, intercept;
    char direction;
    double lat, lon;  // the DR, north and west positive
};

Row WorkRow(const Texts& x)
{
    const Given g = Read(x);
    const double sinL = std::sin(g.lat * kRadian), cosL = std::cos(g.lat * kRadian);
    const double sinD = std::sin(g.dec * kRadian), cosD = std::cos(g.dec * kRadian);
    const double cosT = std::cos(g.t * kRadian);
    Row r{};
    r.hc = std::asin(sinL * sinD + cosL * cosD * cosT) / kRadian;
    const double z =
        std::atan2(cosD * std::sqrt(1 - cosT * cosT), cosL * sinD - sinL * cosD * cosT) / kRadian;
    r.zn = g.west ? 360 - z : z;
    r.intercept = std::round(std::fabs(r.hc - g.ho) * 60);
    r.direction = g.ho > r.hc ? 'T' : r.hc > g.ho ? 'A' : '\0';
    r.lat = g.lat;
    r.lon = g.lo;
    return r;
}

// Every figure of the sheet, by direct trigonometry.
struct Figures {
    double t, p, lhc, ld, z, hc, ho, zn, zAngle, decDeg, decMin, latDeg, latMin;
    double at, bp, cd, blhc, cl, s, as, ax, bx, bld, bz, chc, csum, az, intercept;
    bool west, decSouth, latSouth;
    char direction;
};

Figures Work(const Texts& x)
{
    Figures f{};
    const Given g = Read(x);
    const double dec = g.dec, lat = g.lat;
    f.ho = g.ho;
    f.decDeg = g.decDeg;
    f.decMin = g.decMin;
    f.decSouth = g.decSouth;
    f.latDeg = g.latDeg;
    f.latMin = g.latMin;
    f.latSouth = g.latSouth;
    f.west = g.west;
    f.t = g.t;
    f.p = g.p;

    const double sinL = std::sin(lat * kRadian), cosL = std::cos(lat * kRadian);
    const double sinD = std::sin(dec * kRadian), cosD = std::cos(dec * kRadian);
    const double cosT = std::cos(f.t * kRadian);
    const double sinHc = sinL * sinD + cosL * cosD * cosT;
    const double cosHc = std::sqrt(1 - sinHc * sinHc);
    f.hc = std::asin(sinHc) / kRadian;
    f.z = 90 - f.hc;
    f.zAngle =
        std::atan2(cosD * std::sqrt(1 - cosT * cosT), cosL * sinD - sinL * cosD * cosT) / kRadian;
    f.zn = f.west ? 360 - f.zAngle : f.zAngle;
    f.ld = std::fabs(lat - dec);
    f.lhc = std::fabs(lat - f.hc);

    // A values -10^5 log10 hav, B values 10^5 hav, C values -10^5 log10 cos.
    const double havT = (1 - cosT) / 2;
    f.at = -1e5 * std::log10(havT);
    f.bp = 1e5 * (1 - sinD) / 2;
    f.cd = -1e5 * std::log10(cosD);
    f.cl = -1e5 * std::log10(cosL);
    f.ax = f.at + f.cd + f.cl;
    f.bx = 1e5 * havT * cosD * cosL;
    f.bld = 1e5 * (1 - (cosL * cosD + sinL * sinD)) / 2;
    f.bz = f.bx + f.bld;
    f.blhc = 1e5 * (1 - (cosL * cosHc + sinL * sinHc)) / 2;
    f.s = f.bp - f.blhc;
    f.as = -1e5 * std::log10(f.s / 1e5);
    f.chc = -1e5 * std::log10(cosHc);
    f.csum = f.chc + f.cl;
    f.az = f.as - f.csum;
    f.intercept = std::round(std::fabs(f.hc - f.ho) * 60);
    f.direction = f.ho > f.hc ? 'T' : f.hc > f.ho ? 'A' : '\0';
    return f;
}

// One line after another in the buffer, with the print column.
class Writer {
public:
    explicit Writer(char* out) : out_(out) {}

    Writer& Text(std::string_view text, int columns)
    {
        std::memcpy(out_, text.data(), text.size());
        out_ += text.size();
        column_ += columns;
        return *this;
    }
    Writer& Text(std::string_view text) { return Text(text, static_cast<int>(text.size())); }
    Writer& Col(int column)
    {
        if (column > column_) {
            std::memset(out_, ' ', static_cast<std::size_t>(column - column_));
            out_ += column - column_;
            column_ = column;
        }
        return *this;
    }
    Writer& Whole(long long v)
    {
        const char* end = std::to_chars(out_, out_ + 24, v).ptr;
        column_ += static_cast<int>(end - out_);
        out_ = const_cast<char*>(end);
        return *this;
    }
    // A table value as the worksheet gives it, whole, its units digit in
    // column edge - 4.
    Writer& Edge(int edge, double v)
    {
        const long long whole = std::llround(v);
        int digits = 1;
        for (long long w = whole < 0 ? -whole : whole; w >= 10; w /= 10) ++digits;
        Col(edge - 3 - digits - (whole < 0 ? 1 : 0));
        Whole(whole);
        return *this;
    }
    // Zn to the tenth of a degree, its units digit in column edge - 4.
    Writer& Tenths(int edge, double v)
    {
        const long long tenths = std::llround(v * 10);
        Edge(edge, static_cast<double>(tenths / 10));
        *out_++ = '.';
        *out_++ = static_cast<char>('0' + tenths % 10);
        column_ += 2;
        return *this;
    }
    // Degrees and minutes, the degree sign in column - 1.
    Writer& Angle(int column, double degrees)
    {
        const long long minutes = std::llround(degrees * 60);
        const long long whole = minutes / 60, m = (minutes < 0 ? -minutes : minutes) % 60;
        Col(column - 1 - (whole <= -10 || whole >= 10 ? 2 : 1) - (whole >= 100 ? 1 : 0));
        Whole(whole);
        Text("\u00b0", 1);
        *out_++ = static_cast<char>('0' + m / 10);
        *out_++ = static_cast<char>('0' + m % 10);
        *out_++ = '\'';
        column_ += 3;
        return *this;
    }
    Writer& End()
    {
        *out_++ = '\n';
        column_ = 1;
        return *this;
    }
    // A latitude or longitude as "06°13.1' S", its degrees in width digits.
    Writer& Place(double degrees, int width, char positive, char negative)
    {
        const long long tenths = std::llround(std::fabs(degrees) * 600);
        const long long whole = tenths / 600, minutes = tenths % 600;
        if (width == 3 && whole < 100) *out_++ = '0';
        if (whole < 10) *out_++ = '0';
        Whole(whole);
        Text("\u00b0", 1);
        *out_++ = static_cast<char>('0' + minutes / 100);
        *out_++ = static_cast<char>('0' + minutes / 10 % 10);
        *out_++ = '.';
        *out_++ = static_cast<char>('0' + minutes % 10);
        *out_++ = '\'';
        *out_++ = ' ';
        *out_++ = degrees < 0 ? negative : positive;
        return *this;
    }
    // A distance in miles to the tenth.
    Writer& Miles(double miles)
    {
        const long long tenths = std::llround(miles * 10);
        Whole(tenths / 10);
        *out_++ = '.';
        *out_++ = static_cast<char>('0' + tenths % 10);
        return *this;
    }
    char* Out() const { return out_; }

private:
    char* out_;
    int column_ = 1;
};

}  // namespace

Texts TextsOf(const Entries& e)
{
    return {e.txtGHADeg, e.txtGHAMin, e.txtDecDeg, e.txtDecMin, e.cboDec,   e.txtHoDeg, e.txtHoMin,
            e.txtLDeg,   e.txtLMin,   e.cboL,      e.txtLoDeg,  e.txtLoMin, e.cboLo};
}

char* Sheet(const Texts& x, char* out)
{
    const Figures f = Work(x);
    Writer w(out);
    const std::string_view side = f.west ? "W" : "E";
    const double dec = f.decDeg + f.decMin / 60, lat = f.latDeg + f.latMin / 60;
    w.Col(27).Text("INTERCEPT and AZIMUTH by TOHLU METHOD").End();
    w.Text(
         "Enter L & D south as (-)            p=90-D         Hc=90-z                "
         "*Table entry values")
        .End();
    w.Text("Only observe L & D signs in calculating (L~D) & (L~H)").End();
    w.End();
    w.Text("t*").Angle(10, f.t).Text(side).Col(16).Text("A").Edge(28, f.at).Col(35).Text("p ");
    w.Angle(43, f.p).Col(50).Text("B").Edge(62, f.bp).End();
    w.Text("D*").Text(f.decSouth ? "   -" : "").Angle(10, dec).Text(x.decName).Col(16).Text("C+");
    w.Edge(28, f.cd).Col(35).Text("L~Hc").Angle(43, f.lhc).Col(50).Text("B-").Edge(62, f.blhc);
    w.End();
    w.Text("L*").Text(f.latSouth ? "   -" : "").Angle(10, lat).Text(x.lName).Col(16).Text("C+");
    w.Edge(28, f.cl).Col(49).Text("=B").Edge(62, f.s).Col(60).Text("-------------> A");
    w.Edge(87, f.as).End();
    w.Col(15).Text("=A ").Edge(28, f.ax).Col(27).Text(" ---> B ").Edge(45, f.bx).End();
    w.Text("L~D").Angle(10, f.ld).Text(" -----------------> B+ ").Edge(45, f.bld).Col(45);
    w.Text("L* ").Text(f.latSouth ? "-" : "").Angle(52, lat).Col(55).Text(" ----> C ");
    w.Edge(74, f.cl).End();
    w.Text("z").Angle(10, f.z).Text("<----------------- =B ").Edge(45, f.bz).End();
    w.Text("Hc").Angle(10, f.hc).Text("----------------------------------------------> C+ ");
    w.Edge(74, f.chc).End();
    w.Col(62).Text("S= ").Edge(74, f.csum).Text(" -> S- ").Edge(87, f.csum).End();
    w.Text("Ho").Angle(10, f.ho).End();
    w.Text("a").Edge(15, f.intercept).Text(" miles ");
    w.Text(f.direction == 'T' ? "T (Ho greater)" : f.direction == 'A' ? "A (Hc greater)" : " ");
    w.Text("  If t is W Zn=360-Z, else Zn=Z").End();
    w.Col(35).Text("Zn").Col(38).Tenths(41, f.zn).Text("\u00b0", 1).Text(" <------ ").Col(53);
    w.Text("Z N ").Angle(58, f.zAngle).Text(f.west ? " W" : " E").Text(" <------- A=");
    w.Edge(87, f.az).End();
    return w.Out();
}

namespace {

// The next line from at (at moves past it), split at its commas into the
// fields; fields past the line's last comma are empty.
template <std::size_t N>
void SplitLine(std::string_view lines, std::size_t& at, std::string_view (&fields)[N])
{
    std::size_t end = lines.find('\n', at);
    if (end == std::string_view::npos) end = lines.size();
    std::string_view text = lines.substr(at, end - at);
    at = end + 1;
    for (std::string_view& field : fields) {
        const std::size_t comma = text.find(',');
        field = text.substr(0, comma);
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    }
}

char* RowCells(const Row& f, char* out)
{
    Writer w(out);
    w.Angle(0, f.hc).Text(",").Text(f.zn < 99.95 ? f.zn < 9.95 ? "00" : "0" : "");
    w.Tenths(0, f.zn).Text(",").Whole(static_cast<long long>(f.intercept)).Text(",");
    if (f.direction) w.Text(std::string_view(&f.direction, 1));
    w.Text(",,");
    return w.Out();
}

}  // namespace

char* SummaryCells(const Texts& x, char* out)
{
    return RowCells(WorkRow(x), out);
}

namespace {

// The fix of a group's lines by least squares in the plane about the last
// DR, x east and y north in miles: each line x sin Zn + y cos Zn = a, with
// a toward the body positive. Its row: "fix,NAME,lat,lon,miles,bearing,
// lines,largest N miles,".
char* FixRow(std::string_view name, const Row* rows, int count, char* out)
{
    const Row& dr = rows[count - 1];
    double sxx = 0, sxy = 0, syy = 0, sxa = 0, sya = 0;
    double sn[64], cs[64], a[64];
    for (int i = 0; i < count; ++i) {
        sn[i] = std::sin(rows[i].zn * kRadian);
        cs[i] = std::cos(rows[i].zn * kRadian);
        a[i] = rows[i].direction == 'A' ? -rows[i].intercept : rows[i].intercept;
        sxx += sn[i] * sn[i], sxy += sn[i] * cs[i], syy += cs[i] * cs[i];
        sxa += sn[i] * a[i], sya += cs[i] * a[i];
    }
    const double det = sxx * syy - sxy * sxy;
    const double x = (syy * sxa - sxy * sya) / det, y = (sxx * sya - sxy * sxa) / det;
    double largest = 0;
    for (int i = 0; i < count; ++i)
        largest = std::fmax(largest, std::fabs(x * sn[i] + y * cs[i] - a[i]));
    const double lat = dr.lat + y / 60;
    const double lon = -dr.lon + x / 60 / std::cos(lat * kRadian);
    double bearing = std::atan2(x, y) / kRadian;
    if (bearing < 0) bearing += 360;
    Writer w(out);
    w.Text("fix,").Text(name).Text(",").Place(lat, 2, 'N', 'S').Text(",");
    w.Place(lon, 3, 'E', 'W').Text(",").Miles(std::hypot(x, y)).Text(",");
    w.Whole(std::llround(bearing) % 360).Text(",").Whole(count).Text(",largest ");
    w.Miles(largest).Text(" miles,");
    return w.Out();
}

}  // namespace

long FixBatch(std::string_view lines, long firstLine, std::string& out)
{
    long sights = 0;
    std::size_t used = out.size();
    std::string_view fields[14];
    Row rows[64];
    int count = 0;
    std::string_view group;
    long line = firstLine;
    const auto finish = [&] {
        if (count == 0) return;
        if (out.size() < used + kMostSheet) out.resize(2 * out.size() + kMostSheet);
        char* o = FixRow(group, rows, count, out.data() + used);
        *o++ = '\n';
        used = static_cast<std::size_t>(o - out.data());
        count = 0;
    };
    for (std::size_t at = 0; at < lines.size(); ++line) {
        SplitLine(lines, at, fields);
        if (fields[0] != group || count == 64) finish();
        group = fields[0];
        const Texts t{fields[1],  fields[2],  fields[3], fields[4], fields[5],
                      fields[6],  fields[7],  fields[8], fields[9], fields[10],
                      fields[11], fields[12], fields[13]};
        if (out.size() < used + kMostSheet) out.resize(2 * out.size() + kMostSheet);
        char* o = out.data() + used;
        o = std::to_chars(o, o + 24, line).ptr;
        *o++ = ',';
        const Row r = WorkRow(t);
        o = RowCells(r, o);
        *o++ = '\n';
        used = static_cast<std::size_t>(o - out.data());
        rows[count++] = r;
        ++sights;
    }
    finish();
    out.resize(used);
    return sights;
}

long Batch(std::string_view lines, long firstLine, bool summary, std::string& out)
{
    long sights = 0;
    std::size_t used = out.size();
    std::string_view fields[13];
    long line = firstLine;
    for (std::size_t at = 0; at < lines.size(); ++line) {
        SplitLine(lines, at, fields);
        const Texts t{fields[0], fields[1], fields[2], fields[3],  fields[4],  fields[5], fields[6],
                      fields[7], fields[8], fields[9], fields[10], fields[11], fields[12]};
        if (out.size() < used + kMostSheet) out.resize(2 * out.size() + kMostSheet);
        char* o = out.data() + used;
        if (summary) {
            o = std::to_chars(o, o + 24, line).ptr;
            *o++ = ',';
            o = SummaryCells(t, o);
        } else {
            std::memcpy(o, "sight ", 6);
            o = std::to_chars(o + 6, o + 30, line).ptr;
            *o++ = '\n';
            o = Sheet(t, o);
        }
        *o++ = '\n';
        used = static_cast<std::size_t>(o - out.data());
        ++sights;
    }
    out.resize(used);
    return sights;
}

}  // namespace tohlu::floor
