#include "window_surface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>

WindowSurface::WindowSurface(QWidget* window, const QFont& font) : window_(window), font_(font)
{
    Resize();
}

void WindowSurface::Resize()
{
    const qreal ratio = window_->devicePixelRatioF();
    QPixmap fresh(window_->size() * ratio);
    fresh.setDevicePixelRatio(ratio);
    fresh.fill(Qt::transparent);
    if (!buffer_.isNull()) {
        QPainter p(&fresh);
        p.drawPixmap(0, 0, buffer_);
    }
    buffer_ = fresh;
}

void WindowSurface::OnClear()
{
    TextSurface::OnClear();
    buffer_.fill(Qt::transparent);
    y_ = 0;
    window_->update();
    if (onChange_) onChange_();
}

void WindowSurface::OnSetCurrentY(int twips)
{
    TextSurface::OnSetCurrentY(twips);
    y_ = twips / 15.0;
}

void WindowSurface::OnSetFontName(std::string_view face)
{
    TextSurface::OnSetFontName(face);
    // Only the face changes: size and style stay those of the window font.
    font_.setFamily(QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size())));
}

void WindowSurface::OnPrint(int line, int column, std::string_view text)
{
    TextSurface::OnPrint(line, column, text);
    QPainter p(&buffer_);
    p.setFont(font_);
    p.setPen(window_->palette().color(QPalette::WindowText));
    const QFontMetricsF metrics(font_, &buffer_);
    // One column is one character cell of the fixed-pitch font; placing each
    // character in its own cell keeps the columns even if a substitute font
    // is not quite fixed-pitch.
    const qreal cell = metrics.horizontalAdvance(QLatin1Char('0'));
    const QString chars = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    qreal x = (column - 1) * cell;
    for (const QChar c : chars) {
        if (c != QLatin1Char(' ')) p.drawText(QPointF(x, y_ + metrics.ascent()), QString(c));
        x += cell;
    }
    window_->update();
    if (onChange_) onChange_();
}

void WindowSurface::OnEndLine()
{
    TextSurface::OnEndLine();
    y_ += QFontMetricsF(font_, &buffer_).height();
}
