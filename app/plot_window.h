// SPDX-License-Identifier: GPL-3.0-or-later
// The plotting sheet of the worked sight, in a window of its own: the line of
// position of the last printed worksheet, and a fix (or running fix) of the
// sights added to it with their times. The sheet is painted from the same
// primitives as its SVG; beside it the lines and the fix are written out as
// sentences, which is also what screen readers hear.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "plot/plot.h"

class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
namespace tohlu {
class FieldRules;
}

// What the plot asks of the main window.
struct PlotHost {
    // The sight of the worksheet on show; none while no worksheet is printed.
    std::function<std::optional<tohlu::plot::Sight>()> sight;
    // A message to the navigator in the window's message box.
    std::function<void(QWidget* parent, const QString&)> message;
    // The beep of a refused key; the system's when none is given.
    std::function<void()> beep = {};
};

// The page on the window's own colour, as on the chart table: fitted to the
// area when it opens, zoomed (Ctrl+plus and Ctrl+minus, Ctrl with the wheel
// about the pointer, Ctrl+0 to fit again) and moved about (the arrow keys,
// the wheel, a drag). Its labels never come out smaller than the window's
// own text.
class PlotArea : public QWidget {
    Q_OBJECT

public:
    explicit PlotArea(QWidget* parent);
    // The sheet drawn again with its labels placed for measured sizes.
    using Redraw = std::function<tohlu::plot::Sheet(const tohlu::plot::LabelMeasure&)>;
    // The sheet as saved and printed, and how to draw it again with its
    // labels placed as the area paints them; none paints it as it is.
    void SetSheet(tohlu::plot::Sheet sheet, Redraw redraw = {});
    const tohlu::plot::Sheet& Sheet() const { return sheet_; }
    // The sheet as the area paints it now: its labels placed for the sizes
    // they are painted at, at the zoom and the window's text size.
    const tohlu::plot::Sheet& Shown() const;
    // Where a point of the sheet (mm) is painted in the area.
    QPointF ToWidget(tohlu::plot::Point p) const;
    QTransform Transform() const;

    // The zoom, 1 when the whole page fits the area, to kMostZoom.
    double Zoom() const { return zoom_; }
    static constexpr double kMostZoom = 16;
    // Zooms by the factor, the sheet's point under at (in the area) staying
    // where it is.
    void ZoomBy(double factor, QPointF at);
    void ZoomBy(double factor) { ZoomBy(factor, QRectF(rect()).center()); }
    void FitToWindow();
    // Moves the page by so many pixels of the area.
    void Pan(QPointF by);
    // The least height of a label's letters on the screen, in pixels.
    double LeastLabelPixels() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The page's point at the area's centre, kept where some of the page shows.
    void Keep();

    tohlu::plot::Sheet sheet_;
    Redraw redraw_;
    mutable std::optional<tohlu::plot::Sheet> shown_;
    mutable double shownScale_ = 0, shownLeast_ = 0;
    double zoom_ = 1;
    tohlu::plot::Point focus_{105, 148.5};  // at the area's centre, mm
    QPointF dragFrom_;
    bool dragging_ = false;
};

enum class PlotFormat { Svg, Pdf };

class PlotWindow : public QWidget {
    Q_OBJECT

public:
    PlotWindow(QWidget* mainWindow, PlotHost host);
    ~PlotWindow() override;

    // Draws again from the worksheet on show and the fix.
    void Refresh();
    // Adds the worksheet's sight to the fix at the time in the UT field; a
    // missing sight, a bad time or a bad run is refused with a message.
    bool AddToFix();
    void ClearFix();
    // The fix of the sights added; none while no sight is added.
    std::optional<tohlu::plot::Fix> Fix() const;
    const std::vector<tohlu::plot::Sight>& FixSights() const { return fixSights_; }
    // The sentences beside the sheet, a line each.
    QString Sentences() const;
    const PlotArea& Area() const { return *area_; }

    // Writes the sheet whole (the file is replaced only once it is written);
    // a failure is told with its reason.
    bool SaveAs(const QString& fileName, PlotFormat format);
    bool PrintTo(QPrinter& printer);
    void Copy() const;

protected:
    // A right click on a field, and the menu keys in one, open its edit
    // commands, as in the main window.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

signals:
    // A sight was added to the fix, or the fix cleared.
    void FixChanged();

private:
    void ChooseFileAndSave();
    void ChoosePrinterAndPrint();
    // The run typed for a running fix: none when both are empty; false when
    // it cannot be read, told in a message if tell.
    bool ReadRun(std::optional<tohlu::plot::Run>& run, bool tell);
    void Message(const QString& text);

    PlotHost host_;
    PlotArea* area_;
    QPlainTextEdit* text_;
    QLineEdit* ut_;
    QLineEdit* course_;
    QLineEdit* speed_;
    QPushButton* add_;
    QPushButton* clear_;
    tohlu::FieldRules* rules_;
    std::vector<tohlu::plot::Sight> fixSights_;
    std::optional<tohlu::plot::Run> run_;
};

// The main window's way into the plot: the "Plot sight..." command in the
// worksheet's menu and on F3, and the plot window it opens (made when first
// opened, so that the main window starts as quickly as before). The command
// is there while a worksheet is printed or a fix holds a sight.
class SightPlot : public QObject {
    Q_OBJECT

public:
    SightPlot(QWidget& mainWindow, QMenu* worksheetMenu, PlotHost host);
    QAction* OpenAction() const { return open_; }
    void Open();
    // Called whenever the worksheet is printed or erased.
    void SightChanged();
    // The window once opened; null before.
    PlotWindow* Window() const { return window_; }

private:
    void UpdateCommand();

    QWidget* mainWindow_;
    PlotHost host_;
    QAction* open_;
    PlotWindow* window_ = nullptr;
};
