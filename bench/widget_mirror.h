// SPDX-License-Identifier: GPL-3.0-or-later
// The floor under opening a window: the same widgets, made bare, showing the
// same picture. A shown window is described (each widget's Qt class, place,
// text, items, a field's placeholder, a label's buddy, whether it is
// enabled, and its font where one was set) and written to a file; the floor
// reads the file and makes plain Qt widgets of those classes at those
// places, with no layout and no rules (a widget of the program's own class
// becomes the Qt class it is made from, or a plain QWidget; a group box keeps
// its frame and title, and its widgets inside). A plain QWidget's own drawing
// (a sheet, a chart) is part of what the window shows: it is recorded as the
// widget drew it, call by call (lines, polygons, ellipses, rectangles,
// paths, texts, each with its pen, brush, font, transform and render hints;
// a text's font names the face it came out in), and the floor draws it
// again with the same plain QPainter calls. Read from
// a file so that the floor program runs none of the program's code, and is
// never stale beside the window.
#pragma once

#include <QComboBox>
#include <QDataStream>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <vector>

namespace tohlu::bench {

// One call of a widget's drawing, with the painter's state it was drawn in.
struct DrawnCall {
    enum Kind : qint32 { Lines, Polygon, Polyline, ConvexPolygon, Ellipse, Rects, Path, Text };
    qint32 kind = Lines;
    QTransform transform;
    QPen pen;
    QBrush brush;
    QFont font;
    qint32 hints = 0;
    qint32 fillRule = Qt::OddEvenFill;
    QList<QPointF> points;  // the lines' ends, the polygon's corners, the text's baseline start
    QList<QRectF> rects;    // the rectangles, the ellipse's bounds
    QPainterPath path;
    QString text;
};

inline QDataStream& operator<<(QDataStream& s, const DrawnCall& c)
{
    return s << c.kind << c.transform << c.pen << c.brush << c.font << c.hints << c.fillRule
             << c.points << c.rects << c.path << c.text;
}

inline QDataStream& operator>>(QDataStream& s, DrawnCall& c)
{
    return s >> c.kind >> c.transform >> c.pen >> c.brush >> c.font >> c.hints >> c.fillRule >>
           c.points >> c.rects >> c.path >> c.text;
}

// A paint device that keeps what is drawn on it as calls, in the widget's
// own measures (its size and resolution), the painter passing every call
// through untransformed.
class DrawingRecorder : public QPaintDevice {
public:
    explicit DrawingRecorder(const QWidget& widget) : widget_(widget), engine_(*this) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    std::vector<DrawnCall> calls;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
            case PdmWidth:
                return widget_.width();
            case PdmHeight:
                return widget_.height();
            case PdmWidthMM:
                return widget_.widthMM();
            case PdmHeightMM:
                return widget_.heightMM();
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return INT_MAX;
            case PdmDpiX:
                return widget_.logicalDpiX();
            case PdmDpiY:
                return widget_.logicalDpiY();
            case PdmPhysicalDpiX:
                return widget_.physicalDpiX();
            case PdmPhysicalDpiY:
                return widget_.physicalDpiY();
            case PdmDevicePixelRatio:
                return int(widget_.devicePixelRatio());
            case PdmDevicePixelRatioScaled:
                return int(widget_.devicePixelRatio() * devicePixelRatioFScale());
            default:
                return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(DrawingRecorder& to) : QPaintEngine(AllFeatures), to_(to) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState& s) override
        {
            const DirtyFlags dirty = s.state();
            if (dirty & DirtyTransform) state_.transform = s.transform();
            if (dirty & DirtyPen) state_.pen = s.pen();
            if (dirty & DirtyBrush) state_.brush = s.brush();
            if (dirty & DirtyFont) state_.font = s.font();
            if (dirty & DirtyHints) state_.hints = qint32(s.renderHints());
        }
        void drawLines(const QLineF* lines, int count) override
        {
            DrawnCall& c = Add(DrawnCall::Lines);
            for (int i = 0; i < count; ++i) c.points << lines[i].p1() << lines[i].p2();
        }
        void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
        {
            DrawnCall& c = Add(mode == PolylineMode ? DrawnCall::Polyline
                               : mode == ConvexMode ? DrawnCall::ConvexPolygon
                                                    : DrawnCall::Polygon);
            c.fillRule = mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill;
            for (int i = 0; i < count; ++i) c.points << points[i];
        }
        void drawEllipse(const QRectF& r) override { Add(DrawnCall::Ellipse).rects << r; }
        void drawRects(const QRectF* rects, int count) override
        {
            DrawnCall& c = Add(DrawnCall::Rects);
            for (int i = 0; i < count; ++i) c.rects << rects[i];
        }
        void drawPath(const QPainterPath& path) override { Add(DrawnCall::Path).path = path; }
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            DrawnCall& c = Add(DrawnCall::Text);
            // The face the text was drawn in, named directly.
            c.font = item.font();
            c.font.setFamilies({});
            c.font.setFamily(QFontInfo(item.font()).family());
            c.points << at;
            c.text = item.text();
        }
        // A picture within the drawing is past what the floor copies.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

    private:
        DrawnCall& Add(DrawnCall::Kind kind)
        {
            to_.calls.push_back(state_);
            DrawnCall& c = to_.calls.back();
            c.kind = kind;
            return c;
        }
        DrawingRecorder& to_;
        DrawnCall state_;
    };

    const QWidget& widget_;
    mutable Engine engine_;
};

// A widget's own drawing, its children and background left out.
inline std::vector<DrawnCall> RecordDrawing(const QWidget& w)
{
    DrawingRecorder recorder(w);
    const_cast<QWidget&>(w).render(&recorder, QPoint(), QRegion(), QWidget::RenderFlags());
    return std::move(recorder.calls);
}

// Draws the recorded calls again, with plain QPainter calls.
class DrawnWidget : public QWidget {
public:
    DrawnWidget(std::vector<DrawnCall> calls, QWidget* parent, Qt::WindowFlags flags)
        : QWidget(parent, flags), calls_(std::move(calls))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        for (const DrawnCall& c : calls_) {
            p.setTransform(c.transform);
            p.setRenderHints(p.renderHints(), false);
            p.setRenderHints(QPainter::RenderHints::fromInt(QPainter::RenderHints::Int(c.hints)));
            p.setPen(c.pen);
            p.setBrush(c.brush);
            const QPointF* points = c.points.constData();
            const int count = int(c.points.size());
            switch (c.kind) {
                case DrawnCall::Lines:
                    p.drawLines(points, count / 2);
                    break;
                case DrawnCall::Polygon:
                    p.drawPolygon(points, count, Qt::FillRule(c.fillRule));
                    break;
                case DrawnCall::Polyline:
                    p.drawPolyline(points, count);
                    break;
                case DrawnCall::ConvexPolygon:
                    p.drawConvexPolygon(points, count);
                    break;
                case DrawnCall::Ellipse:
                    for (const QRectF& r : c.rects) p.drawEllipse(r);
                    break;
                case DrawnCall::Rects:
                    p.drawRects(c.rects.constData(), int(c.rects.size()));
                    break;
                case DrawnCall::Path:
                    p.drawPath(c.path);
                    break;
                case DrawnCall::Text:
                    p.setFont(c.font);
                    if (count > 0) p.drawText(points[0], c.text);
                    break;
                default:
                    break;
            }
        }
    }

private:
    std::vector<DrawnCall> calls_;
};

struct WidgetCopy {
    // QLabel, QLineEdit, QComboBox, QPushButton, QPlainTextEdit, QGroupBox or QWidget
    QString kind;
    int parent = -1;
    QRect geometry;
    QString text;
    QStringList items;
    bool ownFont = false;
    QFont font;
    int alignment = 0;
    bool wordWrap = false, autoFill = false;
    bool enabled = true;
    QString placeholder;             // a field's
    int buddy = -1;                  // a label's, whose shortcut it shows
    std::vector<DrawnCall> drawing;  // a plain widget's own, as it drew it
};

inline QDataStream& operator<<(QDataStream& s, const WidgetCopy& w)
{
    s << w.kind << w.parent << w.geometry << w.text << w.items << w.ownFont << w.font << w.alignment
      << w.wordWrap << w.autoFill << w.enabled << w.placeholder << w.buddy
      << qint32(w.drawing.size());
    for (const DrawnCall& c : w.drawing) s << c;
    return s;
}

inline QDataStream& operator>>(QDataStream& s, WidgetCopy& w)
{
    qint32 calls = 0;
    s >> w.kind >> w.parent >> w.geometry >> w.text >> w.items >> w.ownFont >> w.font >>
        w.alignment >> w.wordWrap >> w.autoFill >> w.enabled >> w.placeholder >> w.buddy >> calls;
    w.drawing.resize(std::size_t(std::max(calls, 0)));
    for (DrawnCall& c : w.drawing) s >> c;
    return s;
}

// The window first, then its visible widgets, each after its parent. The
// inside of a composite widget (a list's, a text's scroll bars) is its own.
// With drawing, a plain widget's own drawing is recorded too; shown, each
// widget described, in the same order.
inline void Describe(const QWidget& w, int parent, bool drawing, std::vector<WidgetCopy>& out,
                     std::vector<const QWidget*>& shown)
{
    WidgetCopy c;
    c.parent = parent;
    c.enabled = w.isEnabled();
    c.geometry = parent < 0 ? QRect(QPoint(), w.size()) : w.geometry();
    c.ownFont = w.testAttribute(Qt::WA_SetFont);
    c.font = w.font();
    c.autoFill = w.autoFillBackground();
    bool composite = true;
    if (const auto* l = qobject_cast<const QLabel*>(&w)) {
        c.kind = QStringLiteral("QLabel");
        c.text = l->text();
        c.alignment = int(l->alignment());
        c.wordWrap = l->wordWrap();
    } else if (const auto* e = qobject_cast<const QLineEdit*>(&w)) {
        c.kind = QStringLiteral("QLineEdit");
        c.text = e->text();
        c.alignment = int(e->alignment());
        c.placeholder = e->placeholderText();
    } else if (const auto* b = qobject_cast<const QComboBox*>(&w)) {
        c.kind = QStringLiteral("QComboBox");
        for (int i = 0; i < b->count(); ++i) c.items << b->itemText(i);
        c.alignment = b->currentIndex();
    } else if (const auto* p = qobject_cast<const QPushButton*>(&w)) {
        c.kind = QStringLiteral("QPushButton");
        c.text = p->text();
    } else if (const auto* t = qobject_cast<const QPlainTextEdit*>(&w)) {
        c.kind = QStringLiteral("QPlainTextEdit");
        c.text = t->toPlainText();
        c.placeholder = t->placeholderText();
    } else if (const auto* g = qobject_cast<const QGroupBox*>(&w)) {
        c.kind = QStringLiteral("QGroupBox");
        c.text = g->title();
        composite = false;
    } else {
        c.kind = QStringLiteral("QWidget");
        if (drawing) c.drawing = RecordDrawing(w);
        composite = false;
    }
    const int self = int(out.size());
    out.push_back(c);
    shown.push_back(&w);
    if (composite) return;
    for (const QObject* child : w.children())
        if (const auto* cw = qobject_cast<const QWidget*>(child))
            if (!cw->isWindow() && cw->isVisibleTo(&w)) Describe(*cw, self, drawing, out, shown);
}

// drawing: as the window is now, its widgets' drawing with it (false where
// the window is described later than the paint it is the floor of).
inline bool WriteDescription(const QWidget& window, const QString& file, bool drawing)
{
    std::vector<WidgetCopy> widgets;
    std::vector<const QWidget*> shown;
    Describe(window, -1, drawing, widgets, shown);
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (const auto* l = qobject_cast<const QLabel*>(shown[i]); l && l->buddy()) {
            const auto at = std::find(shown.begin(), shown.end(), l->buddy());
            if (at != shown.end()) widgets[i].buddy = int(at - shown.begin());
        }
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QDataStream s(&f);
    s << window.windowTitle() << qint32(widgets.size());
    for (const WidgetCopy& w : widgets) s << w;
    return s.status() == QDataStream::Ok && f.flush();
}

struct Description {
    QString title;
    std::vector<WidgetCopy> widgets;
};

inline Description ReadDescription(const QString& file)
{
    Description d;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return d;
    QDataStream s(&f);
    qint32 count = 0;
    s >> d.title >> count;
    d.widgets.resize(std::size_t(count));
    for (WidgetCopy& w : d.widgets) s >> w;
    return d;
}

// The bare window of the description: made, not shown.
inline QWidget* MakeBare(Description d, QWidget* owner)
{
    std::vector<QWidget*> made;
    for (WidgetCopy& c : d.widgets) {
        QWidget* parent = c.parent < 0 ? owner : made[std::size_t(c.parent)];
        QWidget* w = nullptr;
        if (c.kind == QLatin1String("QLabel")) {
            auto* l = new QLabel(c.text, parent);
            l->setAlignment(Qt::Alignment(c.alignment));
            l->setWordWrap(c.wordWrap);
            w = l;
        } else if (c.kind == QLatin1String("QLineEdit")) {
            auto* e = new QLineEdit(c.text, parent);
            e->setAlignment(Qt::Alignment(c.alignment));
            e->setPlaceholderText(c.placeholder);
            w = e;
        } else if (c.kind == QLatin1String("QComboBox")) {
            auto* b = new QComboBox(parent);
            b->addItems(c.items);
            b->setCurrentIndex(c.alignment);
            w = b;
        } else if (c.kind == QLatin1String("QPushButton")) {
            w = new QPushButton(c.text, parent);
        } else if (c.kind == QLatin1String("QPlainTextEdit")) {
            auto* t = new QPlainTextEdit(c.text, parent);
            t->setPlaceholderText(c.placeholder);
            w = t;
        } else if (c.kind == QLatin1String("QGroupBox")) {
            w = new QGroupBox(c.text, parent);
        } else if (!c.drawing.empty()) {
            w = new DrawnWidget(std::move(c.drawing), parent,
                                c.parent < 0 ? Qt::Window : Qt::WindowFlags());
        } else {
            w = new QWidget(parent, c.parent < 0 ? Qt::Window : Qt::WindowFlags());
        }
        if (c.ownFont) w->setFont(c.font);
        w->setAutoFillBackground(c.autoFill);
        if (!c.enabled) w->setEnabled(false);
        if (c.parent < 0) {
            w->setWindowTitle(d.title);
            w->resize(c.geometry.size());
        } else {
            w->setGeometry(c.geometry);
        }
        made.push_back(w);
    }
    for (std::size_t i = 0; i < d.widgets.size(); ++i)
        if (const int b = d.widgets[i].buddy; b >= 0 && std::size_t(b) < made.size())
            if (auto* l = qobject_cast<QLabel*>(made[i])) l->setBuddy(made[std::size_t(b)]);
    return made.empty() ? nullptr : made.front();
}

}  // namespace tohlu::bench
