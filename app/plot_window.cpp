// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "accessibility.h"
#include "fields/field_accessible.h"
#include "fields/field_rules.h"
#include "plot_painter.h"
#include "sight_fields.h"
#include "worksheet_export.h"

namespace plot = tohlu::plot;

namespace {

const QString kSvgFilter = QStringLiteral("SVG drawing (*.svg)");
const QString kPdfFilter = QStringLiteral("PDF (*.pdf)");

// A press of a zoom key or button: four make the sheet about twice its size
// and more.
constexpr double kZoomStep = 1.25;

// The copied picture's resolution: the A4 page at 300 dots an inch.
constexpr double kCopyPixelsPerMm = 300 / 25.4;

// The window where the screen gives no room: a 1366 by 768 screen less its
// panels.
constexpr int kWidth = 980, kHeight = 680;
// The tallest the window opens, and the width of the side beside the page.
constexpr int kMostHeight = 1000, kSideWidth = 360;

QString Suffix(PlotFormat format)
{
    return format == PlotFormat::Svg ? QStringLiteral("svg") : QStringLiteral("pdf");
}

QString Text(const std::string& s)
{
    return QString::fromStdString(s);
}

// A course in degrees true or a speed in knots as typed: a number in range.
std::optional<double> ReadNumber(const QString& text, double least, double most)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !(value >= least && value <= most)) return std::nullopt;
    return value;
}

// The page's heading and the saved file's title: what the sheet shows, its
// time and its position ("Running fix 15:00 UT, 08°20.1' N 062°25.0' W").
std::string FixTitle(const plot::Fix& fix)
{
    const std::string when = fix.ut ? " " + plot::TimeText(*fix.ut) + " UT" : "";
    if (plot::Refused(fix.status)) return "Lines of position" + when + ", no fix";
    return (fix.running ? "Running fix" : "Fix") + when + ", " +
           plot::LatitudeText(fix.position.lat) + " " + plot::LongitudeText(fix.position.lon);
}

std::string LineTitle(const plot::Lop& line)
{
    const plot::Sight& s = line.sight;
    return "Line of position" + (s.ut ? " " + plot::TimeText(*s.ut) + " UT" : std::string()) +
           ", DR " + plot::LatitudeText(s.dr.lat) + " " + plot::LongitudeText(s.dr.lon);
}

bool SameRun(const std::optional<plot::Run>& a, const std::optional<plot::Run>& b)
{
    if (!a || !b) return a.has_value() == b.has_value();
    return a->course == b->course && a->speed == b->speed && a->set == b->set &&
           a->drift == b->drift;
}

bool SameSight(const plot::Sight& a, const plot::Sight& b)
{
    return a.dr.lat == b.dr.lat && a.dr.lon == b.dr.lon && a.zn == b.zn &&
           a.intercept == b.intercept && a.direction == b.direction && a.ut == b.ut;
}

}  // namespace

PlotArea::PlotArea(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("plotArea"));
    setAccessibleName(tr("Plotting sheet"));
    // Tab reaches the sheet, so that its description is heard and its keys
    // zoom and move it.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(280, 280);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PlotArea::SetSheet(plot::Sheet sheet, Redraw redraw)
{
    // A new sheet of the same page keeps the navigator's view of it.
    const bool samePage = sheet.width == sheet_.width && sheet.height == sheet_.height;
    sheet_ = std::move(sheet);
    redraw_ = std::move(redraw);
    shown_.reset();
    if (!samePage) FitToWindow();
    update();
}

const plot::Sheet& PlotArea::Shown() const
{
    if (!redraw_) return sheet_;
    const double scale = Transform().m11(), least = LeastLabelPixels();
    // Drawn again only when the labels would come out at other sizes.
    if (!shown_ || shownScale_ != scale || shownLeast_ != least) {
        shown_ = redraw_(PaintedLabels(this, scale, least));
        shownScale_ = scale;
        shownLeast_ = least;
    }
    return *shown_;
}

QTransform PlotArea::Transform() const
{
    const QTransform fit = FitSheet(sheet_, QRectF(rect()).adjusted(2, 2, -2, -2));
    const double scale = fit.m11() * zoom_;
    const QPointF centre = QRectF(rect()).center();
    return QTransform(scale, 0, 0, scale, centre.x() - focus_.x * scale,
                      centre.y() - focus_.y * scale);
}

QPointF PlotArea::ToWidget(plot::Point p) const
{
    return Transform().map(QPointF(p.x, p.y));
}

void PlotArea::ZoomBy(double factor, QPointF at)
{
    const QPointF fixed = Transform().inverted().map(at);
    zoom_ = std::clamp(zoom_ * factor, 1.0, kMostZoom);
    // The point under at stays there.
    const QPointF now = Transform().map(fixed);
    Pan(at - now);
}

void PlotArea::FitToWindow()
{
    zoom_ = 1;
    focus_ = {sheet_.width / 2, sheet_.height / 2};
    update();
}

void PlotArea::Pan(QPointF by)
{
    const double scale = Transform().m11();
    if (scale <= 0) return;
    focus_.x -= by.x() / scale;
    focus_.y -= by.y() / scale;
    Keep();
    update();
}

void PlotArea::Keep()
{
    // The centre of the area stays over the page: some of it is always seen.
    focus_.x = std::clamp(focus_.x, 0.0, sheet_.width);
    focus_.y = std::clamp(focus_.y, 0.0, sheet_.height);
    if (zoom_ == 1) focus_ = {sheet_.width / 2, sheet_.height / 2};
}

double PlotArea::LeastLabelPixels() const
{
    return QFontInfo(font()).pixelSize();
}

void PlotArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setTransform(Transform());
    // The paper stays white on a dark desktop: the sheet is drawn as printed.
    PaintSheet(painter, Shown(), LeastLabelPixels());
    if (hasFocus()) {
        painter.resetTransform();
        QPen pen(palette().color(QPalette::Highlight));
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PlotArea::keyPressEvent(QKeyEvent* event)
{
    const double step = std::min(width(), height()) / 8.0;
    switch (event->key()) {
        case Qt::Key_Left:
            return Pan({step, 0});
        case Qt::Key_Right:
            return Pan({-step, 0});
        case Qt::Key_Up:
            return Pan({0, step});
        case Qt::Key_Down:
            return Pan({0, -step});
        default:
            break;
    }
    QWidget::keyPressEvent(event);
}

void PlotArea::wheelEvent(QWheelEvent* event)
{
    const QPoint turned = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        // A notch is an eighth of the way to twice the size.
        ZoomBy(std::pow(2.0, turned.y() / 120.0 / 4), event->position());
    } else if (event->modifiers() & Qt::ShiftModifier) {
        Pan({turned.y() / 2.0, 0});
    } else {
        Pan(QPointF(turned.x(), turned.y()) / 2.0);
    }
    event->accept();
}

void PlotArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    dragging_ = true;
    dragFrom_ = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void PlotArea::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_) return QWidget::mouseMoveEvent(event);
    Pan(event->position() - dragFrom_);
    dragFrom_ = event->position();
}

void PlotArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !dragging_) return QWidget::mouseReleaseEvent(event);
    dragging_ = false;
    unsetCursor();
}

PlotWindow::PlotWindow(QWidget* mainWindow, PlotHost host)
    : QWidget(mainWindow, Qt::Window),
      host_(std::move(host)),
      area_(new PlotArea(this)),
      text_(new QPlainTextEdit(this)),
      ut_(new QLineEdit(this)),
      course_(new QLineEdit(this)),
      speed_(new QLineEdit(this)),
      add_(new QPushButton(tr("&Add to fix"), this)),
      clear_(new QPushButton(tr("C&lear fix"), this))
{
    setObjectName(QStringLiteral("plotWindow"));
    setWindowTitle(tr("Tohlu Plot"));
    if (mainWindow) setWindowIcon(mainWindow->windowIcon());

    text_->setObjectName(QStringLiteral("plotText"));
    text_->setAccessibleName(tr("Lines of position and fix"));
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text_->setTabChangesFocus(true);

    ut_->setObjectName(QStringLiteral("plotUt"));
    ut_->setPlaceholderText(tr("hh:mm or hh:mm:ss"));
    course_->setObjectName(QStringLiteral("plotCourse"));
    course_->setPlaceholderText(tr("for a running fix"));
    speed_->setObjectName(QStringLiteral("plotSpeed"));
    speed_->setPlaceholderText(tr("knots"));
    // Read by screen readers, and ruled, as the main window's fields are.
    for (QLineEdit* field : {ut_, course_, speed_})
        field->setProperty(tohlu::kEntryFieldProperty, true);
    rules_ =
        new tohlu::FieldRules(*this,
                              {[this] { host_.beep ? host_.beep() : QApplication::beep(); },
                               [this](const QString& text) { Message(text); }},
                              tohlu::SightEntryRules(*this, {"plotUt", "plotCourse", "plotSpeed"}));
    add_->setObjectName(QStringLiteral("plotAddToFix"));
    clear_->setObjectName(QStringLiteral("plotClearFix"));
    auto* copy = new QPushButton(tr("&Copy"), this);
    copy->setObjectName(QStringLiteral("plotCopy"));
    auto* save = new QPushButton(tr("&Save..."), this);
    save->setObjectName(QStringLiteral("plotSave"));
    auto* print = new QPushButton(tr("&Print..."), this);
    print->setObjectName(QStringLiteral("plotPrint"));
    auto* closeButton = new QPushButton(tr("Close"), this);
    closeButton->setObjectName(QStringLiteral("plotClose"));
    auto* zoomIn = new QPushButton(tr("Zoom in"), this);
    zoomIn->setObjectName(QStringLiteral("plotZoomIn"));
    auto* zoomOut = new QPushButton(tr("Zoom out"), this);
    zoomOut->setObjectName(QStringLiteral("plotZoomOut"));
    auto* fit = new QPushButton(tr("Fit"), this);
    fit->setObjectName(QStringLiteral("plotFit"));
    fit->setAccessibleName(tr("Fit to window"));
    const auto keys = [](QKeySequence k) { return k.toString(QKeySequence::NativeText); };
    zoomIn->setToolTip(keys(QKeySequence(QKeySequence::ZoomIn)) + tr(", or Ctrl with the wheel"));
    zoomOut->setToolTip(keys(QKeySequence(QKeySequence::ZoomOut)));
    fit->setToolTip(tr("Fit to window, ") + keys(QKeySequence(Qt::CTRL | Qt::Key_0)));
    for (QPushButton* button : {add_, clear_, copy, save, print, closeButton, zoomIn, zoomOut, fit})
        button->setAutoDefault(false);

    auto* fields = new QFormLayout;
    fields->addRow(tr("&UT:"), ut_);
    fields->addRow(tr("C&ourse:"), course_);
    fields->addRow(tr("Spee&d:"), speed_);
    auto* commands = new QGridLayout;
    commands->addWidget(add_, 0, 0);
    commands->addWidget(clear_, 0, 1);
    commands->addWidget(copy, 1, 0);
    commands->addWidget(save, 1, 1);
    commands->addWidget(print, 2, 0);
    commands->addWidget(closeButton, 2, 1);
    auto* zoom = new QHBoxLayout;
    for (QPushButton* button : {zoomIn, zoomOut, fit}) zoom->addWidget(button);
    auto* side = new QVBoxLayout;
    side->addWidget(text_, 1);
    side->addLayout(zoom);
    side->addLayout(fields);
    side->addLayout(commands);
    auto* sideWidget = new QWidget(this);
    sideWidget->setLayout(side);
    sideWidget->setMaximumWidth(340);
    sideWidget->setMinimumWidth(240);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(area_, 1);
    layout->addWidget(sideWidget);
    setTabOrder(ut_, course_);
    setTabOrder(course_, speed_);
    setTabOrder(speed_, add_);

    connect(add_, &QPushButton::clicked, this, &PlotWindow::AddToFix);
    connect(clear_, &QPushButton::clicked, this, &PlotWindow::ClearFix);
    connect(copy, &QPushButton::clicked, this, &PlotWindow::Copy);
    connect(save, &QPushButton::clicked, this, &PlotWindow::ChooseFileAndSave);
    connect(print, &QPushButton::clicked, this, &PlotWindow::ChoosePrinterAndPrint);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // A changed run moves the earlier lines again once it can be read; half
    // typed (a course, the speed still to come) it waits, unspoken, for Add
    // to fix to say what is missing.
    for (QLineEdit* field : {course_, speed_})
        connect(field, &QLineEdit::editingFinished, this, [this] {
            std::optional<plot::Run> run;
            if (!ReadRun(run, false) || SameRun(run, run_)) return;
            run_ = run;
            Refresh();
        });
    auto shortcut = [this](QKeySequence keys, auto slot) {
        auto* s = new QShortcut(keys, this);
        connect(s, &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence::Copy, [this] {
        // In the text, Ctrl+C copies what is selected there.
        if (!text_->hasFocus() || !text_->textCursor().hasSelection())
            Copy();
        else
            text_->copy();
    });
    connect(zoomIn, &QPushButton::clicked, this, [this] { area_->ZoomBy(kZoomStep); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { area_->ZoomBy(1 / kZoomStep); });
    connect(fit, &QPushButton::clicked, area_, &PlotArea::FitToWindow);
    // Ctrl+= is Ctrl+plus without the Shift that plus needs on most keyboards.
    for (const QKeySequence& in :
         {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)})
        shortcut(in, [this] { area_->ZoomBy(kZoomStep); });
    shortcut(QKeySequence::ZoomOut, [this] { area_->ZoomBy(1 / kZoomStep); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { area_->FitToWindow(); });
    shortcut(QKeySequence::Save, [this] { ChooseFileAndSave(); });
    shortcut(QKeySequence::Print, [this] { ChoosePrinterAndPrint(); });
    shortcut(QKeySequence(Qt::Key_Escape), [this] { close(); });

    // As tall as the screen at its scale has room for, and wide enough for
    // the whole page at that height beside the side's sentences and fields.
    QSize size(kWidth, kHeight);
    if (const QScreen* screen =
            mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // Room for the title bar and the frame.
        const int height = std::min(available.height() - 48, kMostHeight);
        const int page = int((height - 12) * plot::Sheet().width / plot::Sheet().height);
        size = QSize(std::min(available.width() - 16, page + kSideWidth), height);
        resize(size);
        QRect frame(QPoint(), size);
        frame.moveCenter(available.center());
        move(frame.topLeft());
    } else {
        resize(size);
    }
    Refresh();
    // The window opens at the time of the sight, which Add to fix needs.
    ut_->setFocus(Qt::OtherFocusReason);
}

void PlotWindow::contextMenuEvent(QContextMenuEvent* event)
{
    rules_->PopupEditCommands(childAt(event->pos()), event->globalPos());
}

void PlotWindow::keyPressEvent(QKeyEvent* event)
{
    QWidget* focus = focusWidget();
    if (!tohlu::FieldRules::IsMenuKey(*event) || !focus) {
        QWidget::keyPressEvent(event);
        return;
    }
    rules_->PopupEditCommands(focus, focus->mapToGlobal(focus->rect().bottomLeft()));
}

std::optional<plot::Fix> PlotWindow::Fix() const
{
    if (fixSights_.empty()) return std::nullopt;
    return plot::FixOf(fixSights_, run_);
}

PlotWindow::~PlotWindow()
{
    // Closing takes the focus from a field, which finishes its editing: the
    // run must not be read again from a window half destroyed.
    for (QLineEdit* field : {course_, speed_}) field->disconnect(this);
}

void PlotWindow::Refresh()
{
    const std::optional<plot::Sight> sight = host_.sight();
    QStringList lines;
    plot::Sheet sheet;
    PlotArea::Redraw redraw;
    if (const std::optional<plot::Fix> fix = Fix()) {
        sheet = plot::DrawFix(*fix, FixTitle(*fix));
        redraw = [fix = *fix, title = FixTitle(*fix)](const plot::LabelMeasure& measure) {
            return plot::DrawFix(fix, title, measure);
        };
        lines << Text(plot::FixSentence(*fix));
        for (const plot::Lop& line : fix->lops) lines << Text(plot::LopSentence(line));
        const bool inFix =
            sight && std::any_of(fixSights_.begin(), fixSights_.end(), [&](const plot::Sight& s) {
                plot::Sight untimed = s;
                untimed.ut.reset();
                return SameSight(untimed, *sight);
            });
        if (sight && !inFix)
            lines << tr("The worksheet's sight, not in the fix: %1")
                         .arg(Text(plot::LopSentence(plot::LineOfPosition(*sight))));
    } else if (sight) {
        const plot::Lop line = plot::LineOfPosition(*sight);
        sheet = plot::DrawLine(line, LineTitle(line));
        redraw = [line, title = LineTitle(line)](const plot::LabelMeasure& measure) {
            return plot::DrawLine(line, title, measure);
        };
        lines << Text(plot::LopSentence(line));
    } else {
        lines << tr("No sight to plot: work a sight with Tohlu, then its line is drawn here.");
    }
    area_->SetSheet(std::move(sheet), std::move(redraw));
    text_->setPlainText(lines.join(QLatin1Char('\n')));
    area_->setAccessibleDescription(lines.join(QLatin1Char(' ')));
    add_->setEnabled(sight.has_value());
    clear_->setEnabled(!fixSights_.empty());
}

QString PlotWindow::Sentences() const
{
    return text_->toPlainText();
}

void PlotWindow::Message(const QString& text)
{
    host_.message(this, text);
}

bool PlotWindow::ReadRun(std::optional<plot::Run>& run, bool tell)
{
    const QString course = course_->text().trimmed(), speed = speed_->text().trimmed();
    run.reset();
    if (course.isEmpty() && speed.isEmpty()) return true;
    const std::optional<double> c = ReadNumber(course, 0, 360);
    const std::optional<double> v = ReadNumber(speed, 0, 60);
    if (!c || !v) {
        if (tell)
            Message(tr("A running fix needs both the course, 0 to 360 degrees true, and the speed, "
                       "0 to 60 knots: \"%1\" and \"%2\" cannot be read.")
                        .arg(course, speed));
        return false;
    }
    run = plot::Run{*c, *v, 0, 0};
    return true;
}

bool PlotWindow::AddToFix()
{
    std::optional<plot::Sight> sight = host_.sight();
    if (!sight) {
        Message(tr("No sight to add: work a sight with Tohlu first."));
        return false;
    }
    const QString typed = ut_->text().trimmed();
    const std::optional<double> ut = plot::ParseTime(typed.toStdString());
    if (!ut) {
        Message(typed.isEmpty()
                    ? tr("Give the sight's UT to add it to the fix, as hh:mm or hh:mm:ss.")
                    : tr("UT \"%1\" is no time: write it as hh:mm or hh:mm:ss, from 00:00 to "
                         "23:59:59.")
                          .arg(typed));
        ut_->setFocus();
        ut_->selectAll();
        return false;
    }
    std::optional<plot::Run> run;
    if (!ReadRun(run, true)) return false;
    sight->ut = ut;
    // The course and speed made good from this sight until the next.
    if (run) sight->run = {run->course, run->speed, {}, {}};
    for (const plot::Sight& s : fixSights_)
        if (SameSight(s, *sight)) {
            Message(
                tr("This sight is in the fix already, at %1 UT.").arg(Text(plot::TimeText(*ut))));
            return false;
        }
    if (fixSights_.size() >= 64) {
        Message(tr("A fix takes 64 sights at most: clear it to start another."));
        return false;
    }
    run_ = run;
    fixSights_.push_back(*sight);
    Refresh();
    emit FixChanged();
    ut_->clear();
    const plot::Fix fix = *Fix();
    AnnounceResult(this, fixSights_.size() >= 2
                             ? Text(plot::FixSentence(fix))
                             : tr("Line of position added at %1 UT; a fix needs a second line.")
                                   .arg(Text(plot::TimeText(*ut))));
    return true;
}

void PlotWindow::ClearFix()
{
    fixSights_.clear();
    Refresh();
    emit FixChanged();
    AnnounceResult(this, tr("Fix cleared."));
}

void PlotWindow::Copy() const
{
    auto* data = new QMimeData;
    data->setText(Sentences());
    data->setImageData(SheetImage(area_->Sheet(), kCopyPixelsPerMm));
    QGuiApplication::clipboard()->setMimeData(data);
}

bool PlotWindow::SaveAs(const QString& fileName, PlotFormat format)
{
    const plot::Sheet& sheet = area_->Sheet();
    const std::string bytes = format == PlotFormat::Svg ? plot::Svg(sheet) : plot::Pdf(sheet);
    const QString reason =
        WriteFileWhole(fileName, QByteArray(bytes.data(), qsizetype(bytes.size())));
    if (reason.isEmpty()) return true;
    Message(tr("Cannot save \"%1\": %2").arg(QDir::toNativeSeparators(fileName), reason));
    return false;
}

void PlotWindow::ChooseFileAndSave()
{
    QFileDialog dialog(this, tr("Save plotting sheet"));
    dialog.setObjectName(QStringLiteral("savePlotDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({kSvgFilter, kPdfFilter});
    dialog.setDefaultSuffix(Suffix(PlotFormat::Svg));
    dialog.setDirectory(SaveFolder(this));
    dialog.selectFile(QStringLiteral("tohlu-plot-") +
                      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmm")) +
                      QStringLiteral(".svg"));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(Suffix(filter == kPdfFilter ? PlotFormat::Pdf : PlotFormat::Svg));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString fileName = dialog.selectedFiles().first();
    const QFileInfo chosen(fileName);
    RememberSaveFolder(this, fileName);
    // A name typed with one of the two suffixes says the type itself.
    const QString suffix = chosen.suffix().toLower();
    PlotFormat format =
        dialog.selectedNameFilter() == kPdfFilter ? PlotFormat::Pdf : PlotFormat::Svg;
    if (suffix == Suffix(PlotFormat::Svg)) format = PlotFormat::Svg;
    if (suffix == Suffix(PlotFormat::Pdf)) format = PlotFormat::Pdf;
    SaveAs(fileName, format);
}

bool PlotWindow::PrintTo(QPrinter& printer)
{
    printer.setDocName(Text(area_->Sheet().title));
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        Message(tr("Cannot print the plotting sheet: the printer did not start."));
        return false;
    }
    painter.setTransform(FitSheet(area_->Sheet(), printer.pageRect(QPrinter::DevicePixel)));
    PaintSheet(painter, area_->Sheet());
    if (!painter.end()) {
        Message(tr("Cannot print the plotting sheet: the printer did not finish."));
        return false;
    }
    return true;
}

void PlotWindow::ChoosePrinterAndPrint()
{
#ifdef Q_OS_WIN
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        Message(tr("Cannot print the plotting sheet: no printer is installed."));
        return;
    }
#endif
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("printPlotDialog"));
    dialog.setWindowTitle(tr("Print plotting sheet"));
    if (dialog.exec() != QDialog::Accepted) return;
    PrintTo(printer);
}

SightPlot::SightPlot(QWidget& mainWindow, QMenu* worksheetMenu, PlotHost host)
    : QObject(&mainWindow),
      mainWindow_(&mainWindow),
      host_(std::move(host)),
      open_(new QAction(tr("Plot sight..."), this))
{
    open_->setObjectName(QStringLiteral("actionPlotSight"));
    open_->setShortcut(Qt::Key_F3);
    open_->setShortcutContext(Qt::WindowShortcut);
    connect(open_, &QAction::triggered, this, &SightPlot::Open);
    mainWindow.addAction(open_);
    if (worksheetMenu) {
        // After the worksheet's own commands, before the first separator.
        QAction* before = nullptr;
        for (QAction* action : worksheetMenu->actions())
            if (action->isSeparator()) {
                before = action;
                break;
            }
        worksheetMenu->insertAction(before, open_);
    }
    UpdateCommand();
}

void SightPlot::UpdateCommand()
{
    open_->setEnabled(host_.sight().has_value() || (window_ && !window_->FixSights().empty()));
}

void SightPlot::Open()
{
    if (!window_) {
        window_ = new PlotWindow(mainWindow_, host_);
        connect(window_, &PlotWindow::FixChanged, this, &SightPlot::UpdateCommand);
    } else {
        window_->Refresh();
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void SightPlot::SightChanged()
{
    if (window_) window_->Refresh();
    UpdateCommand();
}
