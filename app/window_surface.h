// The print surface of the window: each text is drawn at once into a back
// buffer that the window paints, so a worksheet survives covering,
// minimising and restoring without being printed again. It also keeps the
// printed lines as text.
#pragma once

#include <QFont>
#include <QPixmap>
#include <functional>

#include "worksheet/text_surface.h"

class QWidget;

class WindowSurface : public tohlu::TextSurface {
public:
    // The surface covers the client area of the window and starts in its font.
    WindowSurface(QWidget* window, const QFont& font);

    const QPixmap& Buffer() const { return buffer_; }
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
    QWidget* window_;
    QFont font_;
    QPixmap buffer_;
    double y_ = 0;  // top of the current line, in pixels
    std::function<void()> onChange_;
};
