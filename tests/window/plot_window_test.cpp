// SPDX-License-Identifier: GPL-3.0-or-later
// The plot window of the worked sight: opened by F3 and by the worksheet's
// menu, its picture checked where the sheet puts the line and the fix, sights
// added to a fix with their times (and refused with a bad one), the fix
// cleared, and the sheet copied, saved and printed. Files are read back as a
// reader of them would: the SVG as XML, the PDF with poppler's tools.
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QXmlStreamReader>
#include <QtTest>
#include <cmath>

#include "application.h"
#include "form8.h"
#include "open_window.h"
#include "plot_painter.h"
#include "plot_window.h"
#include "recording_services.h"
#include "worksheet/display211.h"
#include "worksheet_view.h"

namespace plot = tohlu::plot;

namespace {

// The second sight of a fix: a body at declination 40° N with the first
// worked sight's GHA and DR, its altitude the one seen from 8°20' N
// 62°25' W: its Zn is about 050°, the first's 089°, a cut of 39°.
QString SecondSightHo(QString& minutes)
{
    const double lha = 350 + 41.7 / 60 - (62 + 25.0 / 60);
    const double hc = tohlu::sample::DirectSight(8 + 20.0 / 60, 40, lha).hc;
    const long tenths = std::lround(hc * 600);
    minutes = QString::number((tenths % 600) / 10.0, 'f', 1);
    return QString::number(tenths / 600);
}

// The darkest pixel (the least of its channels' greatest) within radius of
// a point; 255 for white.
int Darkest(const QImage& image, QPointF at, int radius)
{
    int darkest = 255;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p(int(std::floor(at.x())) + dx, int(std::floor(at.y())) + dy);
            if (!image.rect().contains(p)) continue;
            const QColor c = image.pixelColor(p);
            darkest = std::min(darkest, std::max({c.red(), c.green(), c.blue()}));
        }
    return darkest;
}

bool IsFixInk(const QColor& c)
{
    return c.red() > 120 && c.green() < 90 && c.blue() < 90;
}

const plot::Segment* LineSegment(const plot::Sheet& sheet, int lop)
{
    for (const plot::Primitive& item : sheet.items)
        if (const auto* s = std::get_if<plot::Segment>(&item))
            if (s->part == plot::Part::Line && s->lop == lop) return s;
    return nullptr;
}

bool HasPart(const plot::Sheet& sheet, plot::Part part)
{
    return std::any_of(sheet.items.begin(), sheet.items.end(), [part](const plot::Primitive& p) {
        return std::visit([part](const auto& item) { return item.part == part; }, p);
    });
}

// The fix's position as its label writes it.
QString FixPlace(const plot::Sheet& sheet)
{
    QString place;
    for (const plot::Primitive& item : sheet.items)
        if (const auto* l = std::get_if<plot::Label>(&item))
            if (l->part == plot::Part::FixLabel && !l->bold)
                place = QString::fromStdString(l->text);
    return place;
}

QString Run(const QString& program, const QStringList& args)
{
    QProcess tool;
    tool.start(program, args);
    if (!tool.waitForFinished(20000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
        return QStringLiteral("%1 failed: %2").arg(program, tool.readAllStandardError());
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// Whether every line of the fix's label (its name, its position) stands
// clear of every line drawn: the lines of position, where they were, their
// runs and azimuths. A label's box is measured in a face with Helvetica's
// widths, from the baseline up three quarters of the em and down a quarter.
bool FixLabelsClearOfLines(const plot::Sheet& sheet)
{
    int labels = 0;
    for (const plot::Primitive& item : sheet.items) {
        const auto* l = std::get_if<plot::Label>(&item);
        if (!l || l->part != plot::Part::FixLabel) continue;
        ++labels;
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(100);  // a hundred pixels to the em, then back to mm
        font.setBold(l->bold);
        const double width =
            QFontMetricsF(font).horizontalAdvance(QString::fromStdString(l->text)) / 100 * l->size;
        const double left = l->anchor == plot::Anchor::Start    ? l->at.x
                            : l->anchor == plot::Anchor::Middle ? l->at.x - width / 2
                                                                : l->at.x - width;
        // Half a millimetre clear all round, the line's ink besides.
        const QRectF box =
            QRectF(left, l->at.y - 0.75 * l->size, width, l->size).adjusted(-0.5, -0.5, 0.5, 0.5);
        for (const plot::Primitive& other : sheet.items) {
            const auto* s = std::get_if<plot::Segment>(&other);
            if (!s || (s->part != plot::Part::Line && s->part != plot::Part::Before &&
                       s->part != plot::Part::RunLine && s->part != plot::Part::Azimuth))
                continue;
            const QRectF inked = box.adjusted(-s->pen.width / 2, -s->pen.width / 2,
                                              s->pen.width / 2, s->pen.width / 2);
            // Sampled every tenth of a millimetre along the segment.
            const double length = std::hypot(s->b.x - s->a.x, s->b.y - s->a.y);
            for (double t = 0; t <= length; t += 0.1) {
                const QPointF at(s->a.x + (s->b.x - s->a.x) * t / length,
                                 s->a.y + (s->b.y - s->a.y) * t / length);
                if (inked.contains(at)) {
                    qWarning().noquote() << "the label" << QString::fromStdString(l->text)
                                         << "is crossed by a line at" << at;
                    return false;
                }
            }
        }
    }
    return labels == 2;
}

// What is wrong with the lines' and the fix's labels as measure has them
// drawn: one crossed by a line not its own (a time or body by its own line
// of position too), or sitting on another label or a DR's name. Each box
// runs from a quarter of the em below the baseline to three quarters above.
QString PaintedLabelFaults(const plot::Sheet& sheet, const plot::LabelMeasure& measure)
{
    struct Box {
        const plot::Label* label;
        QPointF c, u, v;
        double halfU, halfV;
        bool Holds(QPointF p, double margin) const
        {
            const QPointF d = p - c;
            return std::fabs(QPointF::dotProduct(d, u)) <= halfU + margin &&
                   std::fabs(QPointF::dotProduct(d, v)) <= halfV + margin;
        }
    };
    std::vector<Box> boxes;
    for (const plot::Primitive& item : sheet.items)
        if (const auto* l = std::get_if<plot::Label>(&item);
            l && (l->part == plot::Part::LineLabel || l->part == plot::Part::FixLabel ||
                  l->part == plot::Part::Dr)) {
            const plot::LabelExtent e = measure(*l);
            const double a = qDegreesToRadians(l->angle);
            const QPointF u(std::cos(a), -std::sin(a)), v(u.y(), -u.x());
            const double start = l->anchor == plot::Anchor::Start    ? 0
                                 : l->anchor == plot::Anchor::Middle ? -e.width / 2
                                                                     : -e.width;
            boxes.push_back(
                {l, QPointF(l->at.x, l->at.y) + u * (start + e.width / 2) + v * (0.25 * e.size), u,
                 v, e.width / 2, e.size / 2});
        }
    QString faults;
    for (const Box& box : boxes) {
        const plot::Label& l = *box.label;
        if (l.part == plot::Part::Dr) continue;  // drawn where the DR is, not placed
        const QString text = QString::fromStdString(l.text);
        for (const plot::Primitive& item : sheet.items) {
            const auto* s = std::get_if<plot::Segment>(&item);
            if (!s || (s->part != plot::Part::Line && s->part != plot::Part::Before &&
                       s->part != plot::Part::RunLine && s->part != plot::Part::Azimuth))
                continue;
            // The intercept's figure stands by its own azimuth line.
            const bool own = l.part == plot::Part::LineLabel && s->lop == l.lop;
            if (own && s->part != plot::Part::Line) continue;
            const double length = std::hypot(s->b.x - s->a.x, s->b.y - s->a.y);
            for (double t = 0; t <= length; t += 0.1)
                if (box.Holds({s->a.x + (s->b.x - s->a.x) * t / length,
                               s->a.y + (s->b.y - s->a.y) * t / length},
                              own ? 0 : 0.5 + s->pen.width / 2)) {
                    faults += text + QStringLiteral(" crossed by line %1; ").arg(s->lop);
                    break;
                }
        }
        for (const Box& other : boxes) {
            bool on = false;
            for (double a = -1; a <= 1 && !on && &other != &box; a += 0.05)
                for (double b = -1; b <= 1 && !on; b += 0.1)
                    on = other.Holds(box.c + box.u * (a * box.halfU) + box.v * (b * box.halfV), 0);
            if (on)
                faults += text + QStringLiteral(" on ") +
                          QString::fromStdString(other.label->text) + QStringLiteral("; ");
        }
    }
    return faults;
}

// The sheet with its labels taken away: what is drawn besides them.
std::string WithoutLabels(plot::Sheet sheet)
{
    std::erase_if(sheet.items, [](const plot::Primitive& item) {
        return std::holds_alternative<plot::Label>(item);
    });
    return plot::Svg(sheet);
}

// The value of one "Key: value" line of pdfinfo's report.
QString Info(const QString& report, const QString& key)
{
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(key),
                                  QRegularExpression::MultilineOption);
    return line.match(report).captured(1).trimmed();
}

// The miles between a position and the line of a worked sight: along Zn from
// the DR, less the intercept stepped toward (or away).
double MilesOffLine(plot::Position p, const plot::Sight& s)
{
    const double rad = 3.14159265358979323846 / 180;
    const double north = (p.lat - s.dr.lat) * 60;
    const double east = (p.lon - s.dr.lon) * 60 * std::cos((p.lat + s.dr.lat) / 2 * rad);
    const double along = north * std::cos(s.zn * rad) + east * std::sin(s.zn * rad);
    const double stepped = s.direction == 'A' ? -s.intercept : s.intercept;
    return std::fabs(along - stepped);
}

}  // namespace

class PlotWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensByKeyAndMenu_data();
    void opensByKeyAndMenu();
    void followsTheWorksheet();
    void fitsTheScreen();
    void sheetZoomsAndPans_data();
    void sheetZoomsAndPans();
    void pictureShowsTheLineWhereTheSheetPutsIt_data();
    void pictureShowsTheLineWhereTheSheetPutsIt();
    void twoSightsGiveTheFix();
    void labelsPlacedAsPainted();
    void aLongInterceptWarnsTheFix();
    void badEntriesAreRefused_data();
    void badEntriesAreRefused();
    void fieldsKeepTheMainWindowsRules_data();
    void fieldsKeepTheMainWindowsRules();
    void namesAndAccessKeys();
    void runningFixAdvancesTheFirstLine();
    void clearFixLeavesTheWorksheetsLine();
    void copyGivesTheSentencesAndThePicture();
    void sheetLeavesAsSvgPdfAndPrint_data();
    void sheetLeavesAsSvgPdfAndPrint();
    void failedSaveTellsWhyAndLeavesNothing();

private:
    void Reduce(const QString& decDeg = {}, const QString& hoDeg = {}, const QString& hoMin = {});
    void ReduceSecond()
    {
        QString minutes;
        const QString degrees = SecondSightHo(minutes);
        Reduce(QStringLiteral("40"), degrees, minutes);
    }
    PlotWindow* OpenByKey();
    PlotWindow* Plot() { return form->findChild<PlotWindow*>(QStringLiteral("plotWindow")); }
    template <class T>
    T* In(PlotWindow* w, const char* name)
    {
        return w->findChild<T*>(QString::fromLatin1(name));
    }
    bool Add(PlotWindow* w, const QString& ut);
    // The sight of the worksheet on show, from its printed figures.
    plot::Sight PrintedSight() const;
    QString Announced(PlotWindow* w)
    {
        auto* note = w->findChild<QWidget*>(QStringLiteral("pressAnnouncement"));
        return note && note->isVisible() ? note->accessibleName() : QString();
    }

    Form8* form = nullptr;
    RecordingServices services;
};

void PlotWindowTest::initTestCase()
{
    PrepareApplication();
}

void PlotWindowTest::init()
{
    services = RecordingServices();
    QVERIFY(OpenWindow(form, services));
}

void PlotWindowTest::cleanup()
{
    delete form;
    form = nullptr;
}

void PlotWindowTest::Reduce(const QString& decDeg, const QString& hoDeg, const QString& hoMin)
{
    SetFirstSight(*form);
    if (!decDeg.isEmpty()) {
        form->findChild<QLineEdit*>(QStringLiteral("txtDecDeg"))->setText(decDeg);
        form->findChild<QLineEdit*>(QStringLiteral("txtDecMin"))->setText(QStringLiteral("0"));
    }
    if (!hoDeg.isEmpty()) form->findChild<QLineEdit*>(QStringLiteral("txtHoDeg"))->setText(hoDeg);
    if (!hoMin.isEmpty()) form->findChild<QLineEdit*>(QStringLiteral("txtHoMin"))->setText(hoMin);
    form->findChild<QPushButton*>(QStringLiteral("cmd211"))->click();
    QVERIFY(!form->Surface().Empty());
}

PlotWindow* PlotWindowTest::OpenByKey()
{
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form)) return nullptr;
    QTest::keyClick(form, Qt::Key_F3);
    PlotWindow* w = Plot();
    if (!w || !QTest::qWaitForWindowExposed(w)) return nullptr;
    return w;
}

bool PlotWindowTest::Add(PlotWindow* w, const QString& ut)
{
    In<QLineEdit>(w, "plotUt")->setText(ut);
    const std::size_t before = w->FixSights().size();
    In<QPushButton>(w, "plotAddToFix")->click();
    return w->FixSights().size() == before + 1;
}

plot::Sight PlotWindowTest::PrintedSight() const
{
    const tohlu::Record& r = form->Record();
    plot::Sight s;
    s.dr = {r.L, -r.Lo};
    s.zn = QString::fromStdString(tohlu::ZnText(r)).toDouble();
    s.intercept = QString::fromStdString(tohlu::InterceptText(r)).toDouble();
    s.direction = tohlu::Direction(r);
    return s;
}

void PlotWindowTest::opensByKeyAndMenu_data()
{
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("F3") << false;
    QTest::newRow("worksheet menu") << true;
}

void PlotWindowTest::opensByKeyAndMenu()
{
    QFETCH(bool, byMenu);
    Reduce();
    PlotWindow* w = nullptr;
    if (byMenu) {
        QMenu* menu = form->findChild<QMenu*>(QStringLiteral("worksheetMenu"));
        QVERIFY(menu);
        QAction* item = form->findChild<QAction*>(QStringLiteral("actionPlotSight"));
        QVERIFY(menu->actions().contains(item));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::Key_F3));
        item->trigger();
        w = Plot();
        QVERIFY(w && QTest::qWaitForWindowExposed(w));
    } else {
        w = OpenByKey();
        QVERIFY(w);
    }
    QVERIFY(w->isWindow());
    QVERIFY(w->isVisible());
    // The worksheet's line: its DR as typed, its Zn and intercept as printed.
    const tohlu::Record& r = form->Record();
    const QString text = w->Sentences();
    QVERIFY2(
        text.startsWith(QStringLiteral("Line of position: from DR 08°15.0' N 062°30.0' W, Zn ") +
                        QString::fromStdString(tohlu::ZnText(r)) + QStringLiteral("°, intercept ") +
                        QString::fromStdString(tohlu::InterceptText(r))),
        qPrintable(text));
    QVERIFY(LineSegment(w->Area().Sheet(), 0));
    // What a screen reader hears of the sheet is the same sentence, through
    // the accessibility interface the bridge reads.
    QAccessibleInterface* sheet =
        QAccessible::queryAccessibleInterface(const_cast<PlotArea*>(&w->Area()));
    QVERIFY(sheet);
    QCOMPARE(sheet->text(QAccessible::Name), QStringLiteral("Plotting sheet"));
    QVERIFY(
        sheet->text(QAccessible::Description).startsWith(text.section(QLatin1Char('\n'), 0, 0)));
    QVERIFY(In<QPushButton>(w, "plotAddToFix")->isEnabled());
    QVERIFY(!In<QPushButton>(w, "plotClearFix")->isEnabled());
    // Opened again, the same window comes back.
    QTest::keyClick(form, Qt::Key_F3);
    QCOMPARE(form->findChildren<PlotWindow*>().size(), 1);
}

// The plot follows what the main window prints: a new worksheet, and none.
void PlotWindowTest::followsTheWorksheet()
{
    // Nothing to plot until a worksheet is printed, or a fix holds a sight.
    QAction* command = form->findChild<QAction*>(QStringLiteral("actionPlotSight"));
    QVERIFY(!command->isEnabled());
    QTest::keyClick(form, Qt::Key_F3);
    QVERIFY(!Plot());
    Reduce();
    QVERIFY(command->isEnabled());
    PlotWindow* w = OpenByKey();
    QVERIFY(w);
    QVERIFY(Add(w, QStringLiteral("10:00")));
    form->findChild<QPushButton*>(QStringLiteral("cmdClear"))->click();
    QVERIFY(command->isEnabled());
    QVERIFY(w->Sentences().startsWith(QStringLiteral("No fix")));
    In<QPushButton>(w, "plotClearFix")->click();
    QVERIFY(!command->isEnabled());
    QVERIFY(w->Sentences().startsWith(QStringLiteral("No sight to plot")));
    QVERIFY(!In<QPushButton>(w, "plotAddToFix")->isEnabled());
    QVERIFY(!LineSegment(w->Area().Sheet(), 0));

    Reduce();
    const QString first = w->Sentences();
    QVERIFY(first.startsWith(QStringLiteral("Line of position")));
    ReduceSecond();
    QVERIFY(w->Sentences().startsWith(QStringLiteral("Line of position")));
    QVERIFY(w->Sentences() != first);

    form->findChild<QPushButton*>(QStringLiteral("cmdClear"))->click();
    QVERIFY(w->Sentences().startsWith(QStringLiteral("No sight to plot")));
    QVERIFY(!In<QPushButton>(w, "plotAddToFix")->isEnabled());
}

// On the screen as it stands (run also at a scale of 2), the window and the
// whole page inside it.
void PlotWindowTest::fitsTheScreen()
{
    Reduce();
    PlotWindow* w = OpenByKey();
    QVERIFY(w);
    const QRect available = w->screen()->availableGeometry();
    QVERIFY2(available.contains(w->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                            .arg(w->frameGeometry().x())
                            .arg(w->frameGeometry().y())
                            .arg(w->frameGeometry().width())
                            .arg(w->frameGeometry().height())
                            .arg(available.width())
                            .arg(available.height())));
    const plot::Sheet& sheet = w->Area().Sheet();
    const QRectF page = w->Area().Transform().mapRect(QRectF(0, 0, sheet.width, sheet.height));
    QVERIFY(QRectF(w->Area().rect()).contains(page));
    // Large enough to read: the page fills the area's height or width, and
    // the window is as tall as the screen has room for: on 1280 by 1024 the
    // page is some 680 pixels wide.
    QVERIFY(page.height() >= w->Area().height() - 6 || page.width() >= w->Area().width() - 6);
    QVERIFY2(w->frameGeometry().height() >= std::min(available.height() - 60, 1000),
             qPrintable(QString::number(w->frameGeometry().height())));
    if (available.height() >= 1000)
        QVERIFY2(page.width() >= 650, qPrintable(QString::number(page.width())));
    // The labels at least the window's own text, on this sheet at its scale.
    QCOMPARE(w->Area().LeastLabelPixels(), double(QFontInfo(w->font()).pixelSize()));
}

void PlotWindowTest::sheetZoomsAndPans_data()
{
    // What is done, how much larger the sheet then is, and the point of the
    // area (in its fractions of width and height) whose sheet point stays
    // where it is; none for a move, which shifts every point by "moved".
    QTest::addColumn<QString>("action");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QPointF>("stays");
    QTest::addColumn<QPointF>("moved");
    QTest::newRow("Ctrl+plus") << "ctrl+plus" << 1.25 << QPointF(0.5, 0.5) << QPointF();
    QTest::newRow("Ctrl+equal") << "ctrl+equal" << 1.25 << QPointF(0.5, 0.5) << QPointF();
    QTest::newRow("Ctrl+minus") << "ctrl+minus" << 1 / 1.25 << QPointF(0.5, 0.5) << QPointF();
    QTest::newRow("Zoom in button") << "zoom in" << 1.25 << QPointF(0.5, 0.5) << QPointF();
    QTest::newRow("Ctrl+wheel up, off centre")
        << "ctrl+wheel" << std::pow(2.0, 0.25) << QPointF(0.25, 0.3) << QPointF();
    QTest::newRow("Right arrow") << "right" << 1.0 << QPointF(-1, -1) << QPointF(-1, 0);
    QTest::newRow("Down arrow") << "down" << 1.0 << QPointF(-1, -1) << QPointF(0, -1);
    QTest::newRow("a drag") << "drag" << 1.0 << QPointF(-1, -1) << QPointF(40, 30);
    QTest::newRow("Ctrl+0") << "ctrl+0" << 0.0 << QPointF(-1, -1) << QPointF();
    QTest::newRow("Fit button") << "fit" << 0.0 << QPointF(-1, -1) << QPointF();
}

// The sheet as on the chart table: zoomed about the point that stays under
// the eye, moved by keys and by the mouse, and fitted again. The sheet starts
// zoomed in twice, so that it may move and come back.
void PlotWindowTest::sheetZoomsAndPans()
{
    QFETCH(QString, action);
    QFETCH(double, factor);
    QFETCH(QPointF, stays);
    QFETCH(QPointF, moved);
    Reduce();
    PlotWindow* w = OpenByKey();
    QVERIFY(w);
    auto& area = const_cast<PlotArea&>(w->Area());
    area.setFocus();
    QVERIFY(QTest::qWaitFor([&area] { return area.hasFocus(); }));
    const QTransform fitted = area.Transform();
    QTest::keyClick(&area, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(&area, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(area.Zoom(), 1.25 * 1.25);
    const QTransform before = area.Transform();
    const QPointF at(area.width() * stays.x(), area.height() * stays.y());
    const QPointF sheetPoint = before.inverted().map(at);
    const double step = std::min(area.width(), area.height()) / 8.0;
    if (action == "ctrl+plus") QTest::keyClick(&area, Qt::Key_Plus, Qt::ControlModifier);
    if (action == "ctrl+equal") QTest::keyClick(&area, Qt::Key_Equal, Qt::ControlModifier);
    if (action == "ctrl+minus") QTest::keyClick(&area, Qt::Key_Minus, Qt::ControlModifier);
    if (action == "ctrl+0") QTest::keyClick(&area, Qt::Key_0, Qt::ControlModifier);
    if (action == "zoom in") In<QPushButton>(w, "plotZoomIn")->click();
    if (action == "fit") In<QPushButton>(w, "plotFit")->click();
    if (action == "right") QTest::keyClick(&area, Qt::Key_Right);
    if (action == "down") QTest::keyClick(&area, Qt::Key_Down);
    if (action == "ctrl+wheel") {
        QWheelEvent wheel(at, area.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&area, &wheel);
    }
    if (action == "drag") {
        const QPoint from = area.rect().center();
        QTest::mousePress(&area, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(from + moved.toPoint()),
                         area.mapToGlobal(QPointF(from + moved.toPoint())), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&area, &move);
        QTest::mouseRelease(&area, Qt::LeftButton, {}, from + moved.toPoint());
    }
    const QTransform after = area.Transform();
    if (factor == 0) {
        // Fitted again: the whole page, as the window opened.
        QCOMPARE(area.Zoom(), 1.0);
        QCOMPARE(after, fitted);
        return;
    }
    QVERIFY(std::fabs(after.m11() / before.m11() - factor) < 1e-9);
    if (stays.x() >= 0) {
        const QPointF now = after.map(sheetPoint);
        QVERIFY2(QLineF(now, at).length() < 0.5, qPrintable(QStringLiteral("%1,%2 went to %3,%4")
                                                                .arg(at.x())
                                                                .arg(at.y())
                                                                .arg(now.x())
                                                                .arg(now.y())));
    } else {
        // A key moves the page an eighth of the area, showing more of the
        // side it moves toward; a drag carries it with the pointer.
        const QPointF shift = after.map(QPointF(0, 0)) - before.map(QPointF(0, 0));
        const QPointF wanted = action == "drag" ? moved : moved * step;
        QVERIFY2(QLineF(shift, wanted).length() < 0.5,
                 qPrintable(QStringLiteral("moved %1,%2").arg(shift.x()).arg(shift.y())));
    }
}

void PlotWindowTest::pictureShowsTheLineWhereTheSheetPutsIt_data()
{
    QTest::addColumn<QSize>("size");     // of the window; empty: as it opens
    QTest::addColumn<bool>("diagonal");  // the second sight, its line running 140° to 320°
    QTest::newRow("as opened") << QSize() << false;
    QTest::newRow("made small") << QSize(540, 420) << false;
    QTest::newRow("made wide") << QSize(900, 460) << false;
    QTest::newRow("diagonal") << QSize() << true;
    QTest::newRow("diagonal, made small") << QSize(540, 420) << true;
}

// The line of position's ink where the sheet says it is, within a pixel, its
// darkest across it there: drawn at the scale and place of the
// window as it is, not of the page. The first sight's line runs north and
// south, the second's across, so that a shift either way is seen.
void PlotWindowTest::pictureShowsTheLineWhereTheSheetPutsIt()
{
    QFETCH(QSize, size);
    QFETCH(bool, diagonal);
    if (diagonal)
        ReduceSecond();
    else
        Reduce();
    PlotWindow* w = OpenByKey();
    QVERIFY(w);
    if (!size.isEmpty()) {
        w->resize(size);
        QTRY_COMPARE(w->size(), size);
    }
    const QPixmap grabbed = const_cast<PlotArea&>(w->Area()).grab();
    const QImage image = grabbed.toImage();
    const qreal ratio = grabbed.devicePixelRatio();
    const plot::Sheet& sheet = w->Area().Sheet();
    const plot::Segment* line = LineSegment(sheet, 0);
    QVERIFY(line);
    // Along the line from its intercept point, short of its labels (20 mm
    // along) and clear of the azimuth line's arrow.
    const plot::Point mid = sheet.At(plot::LineOfPosition(PrintedSight()).point);
    const double length = std::hypot(line->b.x - line->a.x, line->b.y - line->a.y);
    const plot::Point unit{(line->b.x - line->a.x) / length, (line->b.y - line->a.y) / length};
    const QPointF across = QPointF(-unit.y, unit.x) * ratio;
    for (const double mm : {-12.0, -8.0, 8.0, 12.0}) {
        const QPointF at = w->Area().ToWidget({mid.x + unit.x * mm, mid.y + unit.y * mm}) * ratio;
        // Half a millimetre of ink is under a pixel wide on a small window,
        // grey where it falls between two; the grid's hairlines stay paler.
        QVERIFY2(Darkest(image, at, 1) < 180,
                 qPrintable(QStringLiteral("no line at %1,%2").arg(at.x()).arg(at.y())));
        // Across the line, its darkest is on it, within a pixel.
        double darkestAt = 0;
        int darkest = 256;
        for (double off = -5; off <= 5; off += 0.5) {
            const int ink = Darkest(image, at + across * off, 0);
            if (ink < darkest) darkest = ink, darkestAt = off * ratio;
        }
        QVERIFY2(std::fabs(darkestAt) <= 1.0,
                 qPrintable(QStringLiteral("the line %1 px off at %2,%3")
                                .arg(darkestAt)
                                .arg(at.x())
                                .arg(at.y())));
    }
}

void PlotWindowTest::twoSightsGiveTheFix()
{
    Reduce();
    const plot::Sight first = PrintedSight();
    PlotWindow* w = OpenByKey();
    QVERIFY(w);
    QVERIFY(Add(w, QStringLiteral("10:00")));
    QVERIFY2(Announced(w).contains(QStringLiteral("a fix needs a second line")),
             qPrintable(Announced(w)));
    QVERIFY(w->Sentences().startsWith(QStringLiteral("No fix")));
    ReduceSecond();
    const plot::Sight second = PrintedSight();
    QVERIFY(first.zn != second.zn);
    // The worksheet's new sight is shown beside the fix until it is added.
    QVERIFY(w->Sentences().contains(QStringLiteral("not in the fix")));
    // Taken together: the same time, written with its seconds.
    QVERIFY(Add(w, QStringLiteral("10:00:00")));
    QVERIFY(services.messages.isEmpty());

    const std::optional<plot::Fix> fix = w->Fix();
    QVERIFY(fix);
    QCOMPARE(fix->status, plot::Status::Ok);
    QCOMPARE(fix->lines, 2);
    QCOMPARE(*w->FixSights()[0].ut, 10.0);
    QCOMPARE(*w->FixSights()[1].ut, 10.0);
    // The fix lies on both lines as the worksheets printed them.
    QVERIFY2(MilesOffLine(fix->position, first) < 0.1, qPrintable(w->Sentences()));
    QVERIFY2(MilesOffLine(fix->position, second) < 0.1, qPrintable(w->Sentences()));

    // Shown, heard, and drawn: the fix sentence first, then each line's.
    const QStringList lines = w->Sentences().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[0].startsWith(QStringLiteral("Fix ")) &&
                 lines[0].contains(QStringLiteral(" from DR, two lines, cut ")),
             qPrintable(lines[0]));
    QVERIFY(lines[1].startsWith(QStringLiteral("Line of position, 10:00 UT")));
    QVERIFY(lines[2].startsWith(QStringLiteral("Line of position, 10:00 UT")));
    QVERIFY(!lines[0].contains(QStringLiteral("too long")));
    QCOMPARE(Announced(w), lines[0]);
    QVERIFY(w->Area().accessibleDescription().startsWith(lines[0]));
    QVERIFY(lines[0].contains(FixPlace(w->Area().Sheet())));

    // The fix's red ring round the place the sheet gives it.
    const QPixmap grabbed = const_cast<PlotArea&>(w->Area()).grab();
    const QImage image = grabbed.toImage();
    const qreal ratio = grabbed.devicePixelRatio();
    const plot::Sheet& sheet = w->Area().Sheet();
    const QPointF centre = w->Area().ToWidget(sheet.At(fix->position)) * ratio;
    const qreal ring = w->Area().Transform().m11() * ratio * 2.2;
    int red = 0;
    for (int step = 0; step < 16; ++step) {
        const double angle = step * 3.14159265358979323846 / 8;
        const QPointF at = centre + QPointF(std::cos(angle), std::sin(angle)) * ring;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint p(int(at.x()) + dx, int(at.y()) + dy);
                if (image.rect().contains(p) && IsFixInk(image.pixelColor(p))) {
                    ++red;
                    dx = dy = 2;
                }
            }
    }
    // The two lines, drawn long enough to cut each other, cross the ring at
    // four of its points.
    QVERIFY2(red >= 12, qPrintable(QString::number(red)));
}

// On the screen the labels come out larger than printed, up to twice: the
// window places them at that size, and saves and prints the sheet as placed
// for the page.
void PlotWindowTest::labelsPlacedAsPainted()
{
    Reduce();
    PlotWindow* w = OpenByKey();
    QVERIFY(w);
    QVERIFY(Add(w, QStringLiteral("10:00")));
    ReduceSecond();
    QVERIFY(Add(w, QStringLiteral("10:00")));
    const std::optional<plot::Fix> fix = w->Fix();
    QVERIFY(fix && !plot::Refused(fix->status));
    PlotArea& area = const_cast<PlotArea&>(w->Area());
    const plot::Sheet& saved = area.Sheet();
    QCOMPARE(plot::Svg(saved), plot::Svg(plot::DrawFix(*fix, saved.title)));
    const QString description = area.accessibleDescription();

    struct View {
        const char* name;
        double zoom;
        bool enlarged;  // the labels come out larger than printed
    };
    for (const View& view :
         {View{"fitted", 1, true}, View{"zoomed to the page's size", 8, false}}) {
        area.FitToWindow();
        area.ZoomBy(view.zoom);
        const double scale = area.Transform().m11();
        const plot::LabelMeasure painted = PaintedLabels(&area, scale, area.LeastLabelPixels());
        const plot::Sheet& shown = area.Shown();
        QVERIFY2(PaintedLabelFaults(shown, painted).isEmpty(),
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(view.name),
                                                         PaintedLabelFaults(shown, painted))));
        // Only the labels move; the lines, marks and scales stay.
        QCOMPARE(WithoutLabels(shown), WithoutLabels(saved));
        QCOMPARE(shown.items.size(), saved.items.size());
        if (view.enlarged) {
            // Placed for the page, the same labels as painted would be crossed.
            QVERIFY2(!PaintedLabelFaults(saved, painted).isEmpty(), view.name);
            for (const plot::Primitive& item : saved.items)
                if (const auto* l = std::get_if<plot::Label>(&item);
                    l && l->part == plot::Part::FixLabel)
                    QVERIFY(l->size * scale < area.LeastLabelPixels());
        }
    }
    // What the sheet says is the same however it is drawn.
    QCOMPARE(area.accessibleDescription(), description);
    QCOMPARE(plot::Svg(area.Sheet()), plot::Svg(plot::DrawFix(*fix, saved.title)));
}

void PlotWindowTest::badEntriesAreRefused_data()
{
    QTest::addColumn<QString>("ut");
    QTest::addColumn<QString>("course");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("told");
    QTest::newRow("no time") << ""
                             << ""
                             << ""
                             << "Give the sight's UT";
    QTest::newRow("hour 24") << "24:00"
                             << ""
                             << ""
                             << "UT \"24:00\" is no time";
    QTest::newRow("minute 60") << "10:60"
                               << ""
                               << ""
                               << "UT \"10:60\" is no time";
    QTest::newRow("seconds 60") << "10:59:60"
                                << ""
                                << ""
                                << "UT \"10:59:60\" is no time";
    QTest::newRow("a point") << "10.30"
                             << ""
                             << ""
                             << "UT \"10.30\" is no time";
    QTest::newRow("no colon") << "1030"
                              << ""
                              << ""
                              << "UT \"1030\" is no time";
    QTest::newRow("one minute digit") << "10:3"
                                      << ""
                                      << ""
                                      << "UT \"10:3\" is no time";
    QTest::newRow("course alone") << "10:30"
                                  << "045"
                                  << ""
                                  << "A running fix needs both";
    QTest::newRow("course past 360") << "10:30"
                                     << "400"
                                     << "6"
                                     << "A running fix needs both";
    QTest::newRow("speed not a number") << "10:30"
                                        << "045"
                                        << "six"
                                        << "A running fix needs both";
}

// A refused entry adds nothing and says why; the same sight at the same time
// is refused too, and a sight is refused while no worksheet is printed.
void PlotWindowTest::badEntriesAreRefused()
{
    QFETCH(QString, ut);
    QFETCH(QString, course);
    QFETCH(QString, speed);
    QFETCH(QString, told);
    Reduce();
    PlotWindow* w = OpenByKey();
    QVERIFY(w);
    In<QLineEdit>(w, "plotCourse")->setText(course);
    In<QLineEdit>(w, "plotSpeed")->setText(speed);
    QVERIFY(!Add(w, ut));
    // Set as a whole, an entry beyond its range is flagged first, as typed.
    services.messages.removeAll(QStringLiteral("Out of Range"));
    QCOMPARE(services.messages.size(), 1);
    QVERIFY2(services.messages[0].startsWith(told), qPrintable(services.messages[0]));
    QVERIFY(w->FixSights().empty());
    QVERIFY(!w->Fix());

    // The same sight twice is no second line.
    In<QLineEdit>(w, "plotCourse")->clear();
    In<QLineEdit>(w, "plotSpeed")->clear();
    QVERIFY(Add(w, QStringLiteral("10:30")));
    QVERIFY(!Add(w, QStringLiteral("10:30")));
    QCOMPARE(services.messages.size(), 2);
    QVERIFY(services.messages[1].contains(QStringLiteral("in the fix already")));
    QCOMPARE(w->FixSights().size(), std::size_t(1));

    // No worksheet, no sight to add (the button is off; Enter in the field).
    form->findChild<QPushButton*>(QStringLiteral("cmdClear"))->click();
    In<QLineEdit>(w, "plotUt")->setText(QStringLiteral("11:00"));
    QVERIFY(!w->AddToFix());
    QVERIFY(services.messages.last().startsWith(QStringLiteral("No sight to add")));
    QCOMPARE(w->FixSights().size(), std::size_t(1));
}

void PlotWindowTest::fieldsKeepTheMainWindowsRules_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<bool>("held");       // flagged, and the focus stays after Tab
    QTest::addColumn<QString>("pasted");  // the same text pasted
    QTest::newRow("UT hh:mm") << "plotUt"
                              << "14:32"
                              << "14:32" << 0 << false << "14:32";
    QTest::newRow("UT refuses a letter") << "plotUt"
                                         << "090x"
                                         << "09" << 2 << false << "09";
    QTest::newRow("UT hour 25") << "plotUt"
                                << "25"
                                << "25" << 0 << true << "25";
    QTest::newRow("course in whole degrees") << "plotCourse"
                                             << "090"
                                             << "090" << 0 << false << "090";
    QTest::newRow("course past 359") << "plotCourse"
                                     << "abc400"
                                     << "400" << 3 << true << "";
    QTest::newRow("course takes no point") << "plotCourse"
                                           << "45.5"
                                           << "455" << 1 << true << "45";
    QTest::newRow("speed takes one point") << "plotSpeed"
                                           << "1.5.1"
                                           << "1.51" << 1 << false << "1.5";
    QTest::newRow("speed takes no sign or unit") << "plotSpeed"
                                                 << "5kn"
                                                 << "5" << 2 << false << "5";
    QTest::newRow("speed past 60 knots") << "plotSpeed"
                                         << "61"
                                         << "61" << 0 << true << "61";
}

// The plot's fields by the keyboard: each key filtered, a value beyond its
// range flagged as typed, and the focus held there, as the main window does.
void PlotWindowTest::fieldsKeepTheMainWindowsRules()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(int, beeps);
    QFETCH(bool, held);
    QFETCH(QString, pasted);
    Reduce();
    PlotWindow* w = OpenByKey();
    QVERIFY(w);
    auto* edit = In<QLineEdit>(w, field.toLatin1().constData());
    edit->setFocus();
    QVERIFY(QTest::qWaitFor([edit] { return edit->hasFocus(); }));
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), kept);
    QCOMPARE(services.beeps, beeps);
    QCOMPARE(services.messages, held ? QStringList{"Out of Range"} : QStringList());
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(edit->hasFocus(), held);
    // Pasted, the text goes in up to the first refused character.
    edit->setFocus();
    edit->clear();
    QGuiApplication::clipboard()->setText(typed);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), pasted);
}

// Each control heard by a name that says what it is, and each access key
// once.
void PlotWindowTest::namesAndAccessKeys()
{
    Reduce();
    PlotWindow* w = OpenByKey();
    QVERIFY(w);
    const struct {
        const char* control;
        const char* name;
    } names[] = {{"plotUt", "Plot UT"},
                 {"plotCourse", "Course"},
                 {"plotSpeed", "Speed"},
                 {"plotAddToFix", "Add to fix"},
                 {"plotArea", "Plotting sheet"}};
    for (const auto& n : names) {
        auto* control = w->findChild<QWidget*>(QString::fromLatin1(n.control));
        QVERIFY2(control, n.control);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
        QCOMPARE(a->text(QAccessible::Name), QString::fromLatin1(n.name));
        if (qobject_cast<QLineEdit*>(control)) {
            QVERIFY(a->relations(QAccessible::Label).isEmpty());
            QVERIFY(a->textInterface() && a->editableTextInterface());
        }
    }
    // Alt+U twice stays on UT; Alt+O reaches the course, Alt+D the speed.
    const struct {
        Qt::Key key;
        const char* control;
    } keys[] = {{Qt::Key_U, "plotUt"},
                {Qt::Key_U, "plotUt"},
                {Qt::Key_O, "plotCourse"},
                {Qt::Key_D, "plotSpeed"},
                {Qt::Key_U, "plotUt"}};
    for (const auto& k : keys) {
        QTest::keyClick(QApplication::focusWidget(), k.key, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(k.control));
    }
    // The window's own keys act from a field too: Escape closes it, unheard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(services.beeps, 0);
}

void PlotWindowTest::aLongInterceptWarnsTheFix()
{
    // Ho 5 degrees under the first sight's: its worksheet says the
    // intercept of 300 miles is not a line of position, and the fix it goes
    // into says so too, as the tool's fixes do.
    Reduce({}, QStringLiteral("13"));
    const plot::Sight first = PrintedSight();
    QVERIFY2(first.intercept >= 290 && first.intercept <= 310,
             qPrintable(QString::number(first.intercept)));
    PlotWindow* w = OpenByKey();
    QVERIFY(w);
    QVERIFY(Add(w, QStringLiteral("10:00")));
    ReduceSecond();
    QVERIFY(Add(w, QStringLiteral("10:00")));
    const std::optional<plot::Fix> fix = w->Fix();
    QVERIFY(fix);
    QCOMPARE(fix->status, plot::Status::NotALine);
    QVERIFY(w->FixSights()[0].notALine && !w->FixSights()[1].notALine);
    const QString sentence = w->Sentences().split(QLatin1Char('\n')).front();
    QVERIFY2(sentence.startsWith(QStringLiteral("Fix ")) &&
                 sentence.contains(QStringLiteral(
                     "A line is from an intercept its worksheet calls too long for a line of "
                     "position: the fix cannot be trusted.")),
             qPrintable(sentence));
    QCOMPARE(Announced(w), sentence);
}

// Two sights hours apart with no run are crossed as if together, and say so;
// with a course and speed the first line is moved by the run between the two
// times and drawn where it was as well, and the fix is a running fix.
void PlotWindowTest::runningFixAdvancesTheFirstLine()
{
    Reduce();
    PlotWindow* w = OpenByKey();
    QVERIFY(w);
    QVERIFY(Add(w, QStringLiteral("08:00")));
    ReduceSecond();
    QVERIFY(Add(w, QStringLiteral("10:00")));
    QCOMPARE(w->Fix()->status, plot::Status::NotAdvanced);
    // Typed and left a field at a time: half a run says nothing and moves
    // nothing; the whole run advances the first line at once.
    QLineEdit* course = In<QLineEdit>(w, "plotCourse");
    QLineEdit* speed = In<QLineEdit>(w, "plotSpeed");
    course->setFocus();
    QTest::keyClicks(course, QStringLiteral("090"));
    QTest::keyClick(course, Qt::Key_Tab);
    QVERIFY(services.messages.isEmpty());
    QVERIFY(!w->Fix()->running);
    QTest::keyClicks(speed, QStringLiteral("6"));
    QTest::keyClick(speed, Qt::Key_Tab);
    QVERIFY(services.messages.isEmpty());
    const std::optional<plot::Fix> fix = w->Fix();
    QVERIFY(fix);
    QVERIFY(fix->running);
    QVERIFY(fix->lops[0].advanced);
    QCOMPARE(plot::MilesText(fix->lops[0].runMiles), std::string("12.0"));
    QVERIFY(w->Sentences().startsWith(QStringLiteral("Running fix ")));
    QVERIFY(HasPart(w->Area().Sheet(), plot::Part::Before));
    QVERIFY(HasPart(w->Area().Sheet(), plot::Part::RunLine));
    QVERIFY2(FixLabelsClearOfLines(w->Area().Sheet()),
             qPrintable(QString::fromStdString(w->Area().Sheet().description)));
    // Faster, the run crosses the sheet by the fix: its labels still clear.
    speed->setFocus();
    QTest::keyClicks(speed, QStringLiteral("12"));
    QTest::keyClick(speed, Qt::Key_Tab);
    QVERIFY(w->Fix()->running);
    QVERIFY(FixLabelsClearOfLines(w->Area().Sheet()));

    // Each sight added keeps the run typed with it, from it until the next:
    // the first line moves on its own 090, not on the second sight's 180.
    In<QPushButton>(w, "plotClearFix")->click();
    Reduce();
    QVERIFY(Add(w, QStringLiteral("08:00")));
    ReduceSecond();
    course->setText(QStringLiteral("180"));
    QVERIFY(Add(w, QStringLiteral("10:00")));
    QCOMPARE(plot::BearingText(w->Fix()->lops[0].runBearing), std::string("090"));
}

void PlotWindowTest::clearFixLeavesTheWorksheetsLine()
{
    Reduce();
    PlotWindow* w = OpenByKey();
    QVERIFY(w);
    QVERIFY(Add(w, QStringLiteral("10:00")));
    ReduceSecond();
    QVERIFY(Add(w, QStringLiteral("10:05")));
    QVERIFY(HasPart(w->Area().Sheet(), plot::Part::Fix));
    QPushButton* clear = In<QPushButton>(w, "plotClearFix");
    QVERIFY(clear->isEnabled());
    clear->click();
    QVERIFY(w->FixSights().empty());
    QVERIFY(!w->Fix());
    QVERIFY(!clear->isEnabled());
    QVERIFY(!HasPart(w->Area().Sheet(), plot::Part::Fix));
    QVERIFY(LineSegment(w->Area().Sheet(), 0));
    QVERIFY(!LineSegment(w->Area().Sheet(), 1));
    QVERIFY(w->Sentences().startsWith(QStringLiteral("Line of position: from DR")));
    QCOMPARE(Announced(w), QStringLiteral("Fix cleared."));
    // A fix begun again starts from one line.
    QVERIFY(Add(w, QStringLiteral("10:10")));
    QCOMPARE(w->Fix()->lines, 1);
}

void PlotWindowTest::copyGivesTheSentencesAndThePicture()
{
    Reduce();
    PlotWindow* w = OpenByKey();
    QVERIFY(w);
    QGuiApplication::clipboard()->clear();
    In<QPushButton>(w, "plotCopy")->click();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), w->Sentences());
    const QImage image = qvariant_cast<QImage>(data->imageData());
    QVERIFY(!image.isNull());
    // The page at 300 dots an inch, the line where the sheet puts it.
    const plot::Sheet& sheet = w->Area().Sheet();
    const double scale = image.width() / sheet.width;
    QVERIFY(std::fabs(scale - 300 / 25.4) < 0.05);
    const plot::Segment* line = LineSegment(sheet, 0);
    QVERIFY(line);
    for (const double share : {0.2, 0.8}) {
        const QPointF at(scale * (line->a.x + (line->b.x - line->a.x) * share),
                         scale * (line->a.y + (line->b.y - line->a.y) * share));
        QVERIFY(Darkest(image, at, 1) < 100);
    }
}

void PlotWindowTest::sheetLeavesAsSvgPdfAndPrint_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("svg") << "svg";
    QTest::newRow("pdf") << "pdf";
    QTest::newRow("printed to a file") << "print";
}

// The fix's sheet as a reader of the file sees it: the SVG well formed with
// a line for each sight and the fix's place written; the PDF one A4 page
// that gives the same text back.
void PlotWindowTest::sheetLeavesAsSvgPdfAndPrint()
{
    QFETCH(QString, how);
    Reduce();
    PlotWindow* w = OpenByKey();
    QVERIFY(w);
    QVERIFY(Add(w, QStringLiteral("10:00")));
    ReduceSecond();
    QVERIFY(Add(w, QStringLiteral("10:05")));
    const QString place = FixPlace(w->Area().Sheet());
    QVERIFY2(place.contains(QStringLiteral("' N ")), qPrintable(place));

    QTemporaryDir dir;
    const QString file = dir.filePath(how == QLatin1String("svg") ? "fix.svg" : "fix.pdf");
    if (how == QLatin1String("print")) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageSize(QPageSize(QPageSize::A4));
        QVERIFY(w->PrintTo(printer));
    } else {
        QVERIFY(w->SaveAs(file, how == QLatin1String("svg") ? PlotFormat::Svg : PlotFormat::Pdf));
    }
    QVERIFY(services.messages.isEmpty());

    if (how == QLatin1String("svg")) {
        QFile svg(file);
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&svg);
        int lines = 0;
        QString texts;
        bool root = false;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            if (!root) {
                QCOMPARE(xml.name(), QStringLiteral("svg"));
                root = true;
            }
            if (xml.name() == QLatin1String("line") &&
                xml.attributes().value(QStringLiteral("class")) == QLatin1String("line"))
                ++lines;
            if (xml.name() == QLatin1String("text")) texts += xml.readElementText() + u'\n';
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(lines, 2);
        QVERIFY2(texts.contains(place), qPrintable(texts));
        return;
    }
    const QString info = Run(QStringLiteral("pdfinfo"), {file});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    QVERIFY2(
        info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12]"))),
        qPrintable(info));
    const QString text = Run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    QVERIFY2(text.contains(place), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("FIX 1005")));
    // The file's title names the fix, its time and its position.
    QCOMPARE(Info(info, QStringLiteral("Title")), QStringLiteral("Fix 10:05 UT, ") + place);
}

void PlotWindowTest::failedSaveTellsWhyAndLeavesNothing()
{
    Reduce();
    PlotWindow* w = OpenByKey();
    QVERIFY(w);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("missing/fix.svg"));
    QVERIFY(!w->SaveAs(file, PlotFormat::Svg));
    QCOMPARE(services.messages.size(), 1);
    QVERIFY2(services.messages[0].contains(QStringLiteral("does not exist")),
             qPrintable(services.messages[0]));
    QVERIFY(!QFile::exists(file));
}

QTEST_MAIN(PlotWindowTest)
#include "plot_window_test.moc"
