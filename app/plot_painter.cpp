// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot_painter.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

namespace plot = tohlu::plot;

namespace {

QColor ColourOf(std::uint32_t rgb)
{
    return QColor::fromRgb(QRgb(0xff000000u | rgb));
}

// The SVG's dashes are in millimetres; Qt's in widths of the pen. Its caps
// are round: square ones reach as far past the end, and keep Qt's raster
// engine on its quick road for lines (round caps take the general stroker,
// ten times the cost); under two pixels wide the two look the same.
QPen PenOf(const plot::Pen& pen)
{
    QPen q(ColourOf(pen.color));
    q.setWidthF(pen.width);
    q.setCapStyle(Qt::SquareCap);
    q.setJoinStyle(Qt::RoundJoin);
    if (pen.dash == plot::Dash::Dashed) q.setDashPattern({2.5 / pen.width, 1.2 / pen.width});
    if (pen.dash == plot::Dash::Dotted) q.setDashPattern({0.3 / pen.width, 0.9 / pen.width});
    return q;
}

QPointF At(plot::Point p)
{
    return {p.x, p.y};
}

// The labels' faces: the SVG names Helvetica, Arial and any sans-serif face;
// Liberation Sans has Arial's widths, which are Helvetica's. Only those the
// system has (by name or by a substitute) are asked for, once: each missing
// name would cost Qt a search of the system's fonts for its fallbacks. Where
// none is there, all three, and Qt finds the nearest.
const QStringList& LabelFamilies()
{
    static const QStringList families = [] {
        const QStringList wanted = {QStringLiteral("Helvetica"), QStringLiteral("Arial"),
                                    QStringLiteral("Liberation Sans")};
        const QStringList known = QFontDatabase::families();
        QStringList present;
        for (const QString& name : wanted) {
            // A family several foundries make is listed as "Arial [Foundry]".
            const QString foundry = name + QStringLiteral(" [");
            const bool has = std::any_of(known.begin(), known.end(), [&](const QString& f) {
                return f.compare(name, Qt::CaseInsensitive) == 0 ||
                       f.startsWith(foundry, Qt::CaseInsensitive);
            });
            if (has || !QFont::substitutes(name).isEmpty()) present << name;
        }
        return present.isEmpty() ? wanted : present;
    }();
    return families;
}

// The labels' fonts at their size on the device: text drawn at its own size
// under no scale is shaped and its glyphs cached as the window's own text is,
// where a font scaled by the painter makes a glyph set for each transform.
class LabelFonts {
public:
    LabelFonts(const QPaintDevice* device, qreal scale, double leastPixels)
        : scale_(scale), dpi_(device ? device->logicalDpiY() : 96), least_(leastPixels)
    {
    }

    // The title and the legend's sentences are set to the page's width, and
    // said again beside it: they keep their size.
    static bool KeepsSize(const plot::Label& l)
    {
        return l.part == plot::Part::Title || l.part == plot::Part::Legend;
    }
    const QFont& Of(const plot::Label& l) { return Of(l.size, l.bold, KeepsSize(l)); }
    // The em the label is painted at, in pixels.
    double Pixels(const plot::Label& l) const
    {
        const double pixels = l.size * scale_;
        return KeepsSize(l) ? pixels : std::clamp(least_, pixels, 2 * pixels);
    }

    const QFont& Of(double size, bool bold, bool keepsSize)
    {
        for (const Entry& e : fonts_)
            if (e.size == size && e.bold == bold && e.keepsSize == keepsSize) return e.font;
        QFont font;
        font.setFamilies(LabelFamilies());
        font.setStyleHint(QFont::SansSerif);
        // Raised to the least size, but never past twice the page's: more
        // would reach over the lines the label stands beside.
        const double pixels = size * scale_;
        font.setPointSizeF((keepsSize ? pixels : std::clamp(least_, pixels, 2 * pixels)) * 72 /
                           dpi_);
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setBold(bold);
        fonts_.push_back({size, bold, keepsSize, font});
        return fonts_.back().font;
    }
    qreal Scale() const { return scale_; }

private:
    struct Entry {
        double size;
        bool bold;
        bool keepsSize;
        QFont font;
    };
    qreal scale_;
    int dpi_;
    double least_;
    std::vector<Entry> fonts_;
};

void Paint(QPainter& p, const plot::Segment& s)
{
    p.setPen(PenOf(s.pen));
    p.drawLine(At(s.a), At(s.b));
}

void Paint(QPainter& p, const plot::Polyline& s)
{
    QPolygonF points;
    points.reserve(qsizetype(s.points.size()));
    for (const plot::Point& point : s.points) points << At(point);
    p.setPen(PenOf(s.pen));
    p.setBrush(s.filled ? QBrush(ColourOf(s.pen.color)) : QBrush(Qt::NoBrush));
    if (s.closed)
        p.drawPolygon(points);
    else
        p.drawPolyline(points);
}

void Paint(QPainter& p, const plot::Circle& c)
{
    p.setPen(PenOf(c.pen));
    p.setBrush(c.filled ? QBrush(ColourOf(c.pen.color)) : QBrush(Qt::NoBrush));
    p.drawEllipse(At(c.centre), c.radius, c.radius);
}

void Paint(QPainter& p, const plot::Label& l, LabelFonts& fonts)
{
    const QFont& font = fonts.Of(l);
    const QString text = QString::fromStdString(l.text);
    const qreal x = l.anchor == plot::Anchor::Start
                        ? 0
                        : -QFontMetricsF(font, p.device()).horizontalAdvance(text) /
                              (l.anchor == plot::Anchor::Middle ? 2 : 1);
    p.save();
    p.translate(At(l.at));
    // The label's angle is anticlockwise on the page, whose y is down.
    if (l.angle != 0) p.rotate(-l.angle);
    p.scale(1 / fonts.Scale(), 1 / fonts.Scale());
    p.setFont(font);
    p.setPen(ColourOf(l.color));
    p.drawText(QPointF(x, 0), text);
    p.restore();
}

}  // namespace

void PaintSheet(QPainter& painter, const plot::Sheet& sheet, double leastPixels)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(0, 0, sheet.width, sheet.height), Qt::white);
    // The page's scale on the device, a millimetre's pixels.
    const QTransform& t = painter.worldTransform();
    LabelFonts fonts(painter.device(), std::sqrt(std::fabs(t.determinant())), leastPixels);
    for (const plot::Primitive& item : sheet.items) {
        std::visit(
            [&](const auto& primitive) {
                using T = std::decay_t<decltype(primitive)>;
                if constexpr (std::is_same_v<T, plot::Label>)
                    Paint(painter, primitive, fonts);
                else
                    Paint(painter, primitive);
            },
            item);
    }
    painter.restore();
}

plot::LabelMeasure PaintedLabels(const QPaintDevice* device, double pixelsPerMm, double leastPixels)
{
    if (!(pixelsPerMm > 0)) return plot::PrintedExtent;
    auto fonts = std::make_shared<LabelFonts>(device, pixelsPerMm, leastPixels);
    return [fonts, device](const plot::Label& l) {
        // Measured as Paint sets the label's anchor.
        const QFontMetricsF metrics(fonts->Of(l), device);
        const double width = metrics.horizontalAdvance(QString::fromStdString(l.text));
        return plot::LabelExtent{width / fonts->Scale(), fonts->Pixels(l) / fonts->Scale()};
    };
}

QTransform FitSheet(const plot::Sheet& sheet, const QRectF& target)
{
    if (sheet.width <= 0 || sheet.height <= 0 || target.isEmpty()) return {};
    const qreal scale = std::min(target.width() / sheet.width, target.height() / sheet.height);
    const qreal left = target.left() + (target.width() - sheet.width * scale) / 2;
    const qreal top = target.top() + (target.height() - sheet.height * scale) / 2;
    return QTransform(scale, 0, 0, scale, left, top);
}

QImage SheetImage(const plot::Sheet& sheet, double pixelsPerMm)
{
    QImage image(QSize(int(sheet.width * pixelsPerMm + 0.5), int(sheet.height * pixelsPerMm + 0.5)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    // A resolution that says how large the page is, for whoever pastes it.
    image.setDotsPerMeterX(int(pixelsPerMm * 1000 + 0.5));
    image.setDotsPerMeterY(int(pixelsPerMm * 1000 + 0.5));
    QPainter painter(&image);
    painter.scale(pixelsPerMm, pixelsPerMm);
    PaintSheet(painter, sheet);
    return image;
}
