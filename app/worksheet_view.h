// The worksheet area below Line2. The window paints the printed worksheet
// itself; this transparent layer over it gives the area its context menu
// ("Copy worksheet") and exposes the printed text to screen readers.
#pragma once

#include <QWidget>

class QAction;
class WindowSurface;

class WorksheetView : public QWidget {
    Q_OBJECT

public:
    WorksheetView(const WindowSurface& surface, QWidget* parent);

    // The printed lines as plain text, blanks at line ends trimmed.
    QString Text() const;
    QAction* CopyAction() const { return copy_; }
    // Called whenever the worksheet is printed or erased.
    void SurfaceChanged();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CopyWorksheet();

    const WindowSurface& surface_;
    QAction* copy_;
};
