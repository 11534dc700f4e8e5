// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <type_traits>

#include "plot/helvetica.h"
#include "plot/number_text.h"
#include "plot/plot.h"

namespace tohlu::plot {

namespace {

constexpr double kPointsPerMm = 72 / 25.4;
// Four Bézier arcs make a circle: the control points at this share of the radius.
constexpr double kKappa = 0.5522847498307936;

class Page {
public:
    explicit Page(double height) : height_(height) {}

    std::string& Out() { return out_; }

    void N(double v)
    {
        detail::AppendShort(out_, v);
        out_ += ' ';
    }
    // A sheet point in PDF points, y upward.
    void P(Point p)
    {
        N(p.x * kPointsPerMm);
        N((height_ - p.y) * kPointsPerMm);
    }
    void Op(const char* op)
    {
        out_ += op;
        out_ += '\n';
    }

    void Pen(const plot::Pen& pen, bool filled)
    {
        const double r = ((pen.color >> 16) & 0xFF) / 255.0, g = ((pen.color >> 8) & 0xFF) / 255.0,
                     b = (pen.color & 0xFF) / 255.0;
        N(r);
        N(g);
        N(b);
        Op(filled ? "rg" : "RG");
        if (filled) return;
        N(pen.width * kPointsPerMm);
        Op("w");
        if (pen.dash == Dash::Dashed)
            out_.append("[")
                .append(detail::Fixed(2.5 * kPointsPerMm, 3))
                .append(" ")
                .append(detail::Fixed(1.2 * kPointsPerMm, 3))
                .append("] 0 d\n");
        else if (pen.dash == Dash::Dotted)
            out_.append("[")
                .append(detail::Fixed(0.3 * kPointsPerMm, 3))
                .append(" ")
                .append(detail::Fixed(0.9 * kPointsPerMm, 3))
                .append("] 0 d\n");
        else
            Op("[] 0 d");
    }

private:
    double height_;
    std::string out_;
};

void Text(Page& page, const Label& label)
{
    const std::string bytes = detail::WinAnsi(label.text);
    const double size = label.size * kPointsPerMm;
    double shift = 0;
    if (label.anchor != Anchor::Start) {
        shift = detail::TextWidth(bytes, label.bold) * label.size;
        if (label.anchor == Anchor::Middle) shift /= 2;
    }
    // The start of the baseline: the anchor moved back along the text's
    // direction, which turns anticlockwise on the page.
    const double a = label.angle * 3.14159265358979323846 / 180;
    const double c = std::cos(a), s = std::sin(a);
    const Point start{label.at.x - shift * c, label.at.y + shift * s};
    page.Pen({0, Dash::Solid, label.color}, true);
    page.Op("BT");
    page.Out() += label.bold ? "/F2 " : "/F1 ";
    page.N(size);
    page.Op("Tf");
    page.N(c);
    page.N(s);
    page.N(-s);
    page.N(c);
    page.P(start);
    page.Op("Tm");
    std::string& out = page.Out();
    out += '(';
    for (char ch : bytes) {
        if (ch == '(' || ch == ')' || ch == '\\') out += '\\';
        out += ch;
    }
    out += ") Tj\nET\n";
}

void CirclePath(Page& page, Point c, double r)
{
    const double k = r * kKappa;
    page.P({c.x + r, c.y});
    page.Op("m");
    page.P({c.x + r, c.y - k});
    page.P({c.x + k, c.y - r});
    page.P({c.x, c.y - r});
    page.Op("c");
    page.P({c.x - k, c.y - r});
    page.P({c.x - r, c.y - k});
    page.P({c.x - r, c.y});
    page.Op("c");
    page.P({c.x - r, c.y + k});
    page.P({c.x - k, c.y + r});
    page.P({c.x, c.y + r});
    page.Op("c");
    page.P({c.x + k, c.y + r});
    page.P({c.x + r, c.y + k});
    page.P({c.x + r, c.y});
    page.Op("c");
    page.Op("h");
}

// A text string of the document's information: UTF-16BE with its byte
// order mark, in hex, so any title reads as it was written.
std::string TextString(std::string_view utf8)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "<FEFF";
    auto unit = [&out](std::uint32_t u) {
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 0xF];
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        std::uint32_t code = length == 1 ? c : c & (0x7F >> length);
        if (i + length > utf8.size()) break;
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (code >= 0x10000) {
            code -= 0x10000;
            unit(0xD800 + (code >> 10));
            unit(0xDC00 + (code & 0x3FF));
        } else {
            unit(code);
        }
    }
    return out + ">";
}

}  // namespace

std::string Pdf(const Sheet& sheet)
{
    Page page(sheet.height);
    page.Op("1 J 1 j");
    for (const Primitive& item : sheet.items) {
        std::visit(
            [&page](const auto& p) {
                using T = std::decay_t<decltype(p)>;
                if constexpr (std::is_same_v<T, Segment>) {
                    page.Pen(p.pen, false);
                    page.P(p.a);
                    page.Op("m");
                    page.P(p.b);
                    page.Op("l S");
                } else if constexpr (std::is_same_v<T, Polyline>) {
                    if (p.points.empty()) return;
                    page.Pen(p.pen, p.filled);
                    for (std::size_t i = 0; i < p.points.size(); ++i) {
                        page.P(p.points[i]);
                        page.Op(i == 0 ? "m" : "l");
                    }
                    page.Op(p.filled ? "h f" : p.closed ? "h S" : "S");
                } else if constexpr (std::is_same_v<T, Circle>) {
                    page.Pen(p.pen, p.filled);
                    CirclePath(page, p.centre, p.radius);
                    page.Op(p.filled ? "f" : "S");
                } else {
                    Text(page, p);
                }
            },
            item);
    }
    const std::string& content = page.Out();

    const double w = sheet.width * kPointsPerMm, h = sheet.height * kPointsPerMm;
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + detail::Fixed(w, 3) + " " +
            detail::Fixed(h, 3) +
            "] /Resources << /Font << /F1 5 0 R /F2 6 0 R >> >> /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>",
        "<< /Title " + TextString(sheet.title) + " /Subject " + TextString(sheet.description) +
            " /Producer (Tohlu) >>",
    };
    // A binary comment after the header tells readers the file holds bytes past ASCII.
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        std::string number = std::to_string(offset);
        pdf += std::string(10 - number.size(), '0') + number + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R /Info 7 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

}  // namespace tohlu::plot
