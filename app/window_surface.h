// The print surface of the window: what is printed goes into a back buffer
// that the window paints, so a worksheet survives covering, minimising and
// restoring without being printed again. It also keeps the printed lines as
// text.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <functional>
#include <vector>

#include "worksheet/text_surface.h"

class QPainter;
class QWidget;

class WindowSurface : public tohlu::TextSurface {
public:
    // The surface covers the client area of the window and starts in its font.
    WindowSurface(QWidget* window, const QFont& font);

    // The printed image, transparent where nothing is printed.
    const QPixmap& Buffer() const;
    // Makes the buffer anew for the window's size and pixel ratio, keeping
    // what is printed.
    void Resize();
    // Called after every change of what is printed.
    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

protected:
    void OnClear() override;
    void OnSetCurrentY(int twips) override;
    void OnSetFontName(std::string_view face) override;
    void OnPrint(int line, int column, std::string_view text) override;
    void OnEndLine() override;

private:
    // A text printed but not yet drawn: a worksheet is some hundred small
    // prints, and they are drawn together, with one painter, when the
    // window next paints.
    struct PendingText {
        QPointF baseline;  // left end of the text's baseline, in pixels
        QString text;
    };

    // A transparent image of the window's size and pixel ratio.
    QPixmap BlankBuffer() const;
    void Measure();
    void Draw() const;
    void DrawText(QPainter& painter, const PendingText& print) const;
    void Changed();

    QWidget* window_;
    QFont font_;
    bool measured_ = false;
    QRawFont rawFont_;  // the glyphs of font_, placed one to a cell
    double cell_ = 0;   // width of a column
    double ascent_ = 0;
    double lineHeight_ = 0;
    double y_ = 0;  // top of the current line, in pixels
    mutable QPixmap buffer_;
    mutable std::vector<PendingText> pending_;
    std::function<void()> onChange_;
};
