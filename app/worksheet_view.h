// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet area below Line2. The window paints the printed worksheet
// itself; this transparent layer over it gives the area the worksheet's
// menu (copy, save, print, about) and exposes the printed text to screen
// readers. It is no stop of the Tab key: F6 takes the focus into it, to be
// read with the arrow keys under a caret, and Tab, Escape or F6 again give
// the focus back to the control it came from.
#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "reduction/entries.h"
#include "worksheet_export.h"

class QAction;
class QMenu;
class QPrinter;
class WindowSurface;

// What the view asks of the window it lies over, handed to it by the window
// so that the view never reaches back into the window's own class.
struct WorksheetHost {
    // The sight as the fields hold it; a saved worksheet is named by it.
    std::function<tohlu::Entries()> entries;
    // A message to the navigator in the window's message box.
    std::function<void(const QString&)> message;
    // The leave rule of the field that holds the focus: false keeps the
    // focus there, out of the worksheet too.
    std::function<bool()> focusMayLeave;
    // Where the focus goes back to when the control it came from is gone.
    QWidget* home = nullptr;
};

class WorksheetView : public QWidget {
    Q_OBJECT

public:
    // The window is the parent; the host gives what the view needs of it.
    WorksheetView(const WindowSurface& surface, QWidget& window, WorksheetHost host);

    // The printed lines as plain text, blanks at line ends trimmed.
    QString Text() const;
    QAction* CopyAction() const { return copy_; }
    // Where the character at an offset of Text() stands on the screen, and
    // the offset of the character at a point of the screen (-1: none).
    QRect CharacterRect(int offset) const;
    int OffsetAt(const QPoint& globalPos) const;
    // The reading caret, an offset into Text().
    int Caret() const { return caret_; }
    void SetCaret(int offset);
    QMenu* Menu() const { return menu_; }
    // Opens the worksheet's menu at a point of the screen; it is worked by
    // the mouse or by the arrow keys and Enter.
    void PopupMenu(const QPoint& globalPos);
    // Called whenever the worksheet is printed or erased.
    void SurfaceChanged();

    // The printed worksheet as it goes into a file or onto paper.
    WorksheetDocument Document() const;
    // Writes the printed worksheet to a file (what "Save worksheet..." does
    // once a name is chosen). A failure is told in the window's message
    // box with its reason; returns whether the file was written.
    bool SaveAs(const QString& fileName, SheetFormat format);
    // Prints the worksheet on a printer set up by the print dialog (or by a
    // test); a printer that cannot start is told in the message box.
    bool PrintTo(QPrinter& printer);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void CopyWorksheet();
    void ChooseFileAndSave();
    void ChoosePrinterAndPrint();
    // F6: into the worksheet, or back out of it.
    void ToggleReading();
    void GiveFocusBack();

    const WindowSurface& surface_;
    QWidget* window_;
    WorksheetHost host_;
    QAction* copy_;
    QAction* save_;
    QAction* print_;
    QAction* about_;
    QAction* read_;
    QMenu* menu_;
    // The sight as entered when the worksheet on show was printed.
    bool sightTaken_ = false;
    QString sightTitle_;
    QDateTime printedAt_;
    int caret_ = 0;
    QPointer<QWidget> cameFrom_;  // the control that had the focus before F6
};
