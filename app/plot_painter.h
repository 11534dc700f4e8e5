// SPDX-License-Identifier: GPL-3.0-or-later
// The plotting sheet's drawing primitives painted with Qt's painter, in the
// sheet's millimetres, so that the window, the clipboard's picture and the
// printer show what the SVG shows.
#pragma once

#include <QImage>
#include <QRectF>
#include <QTransform>

#include "plot/plot.h"

class QPainter;
class QPaintDevice;

// Paints the whole page, white paper first, in the painter's coordinates
// taken as millimetres from the page's top left (set the scale first). On
// the screen no label comes out with letters (its em) under leastPixels, nor
// over twice its size on the page; 0 paints every label at its size on the
// page, as printed.
void PaintSheet(QPainter& painter, const tohlu::plot::Sheet& sheet, double leastPixels = 0);

// How PaintSheet paints each label at pixelsPerMm with leastPixels, in the
// page's millimetres: for placing the labels as they will be painted.
tohlu::plot::LabelMeasure PaintedLabels(const QPaintDevice* device, double pixelsPerMm,
                                        double leastPixels);

// The transform that fits the page into target, its shape kept, centred.
QTransform FitSheet(const tohlu::plot::Sheet& sheet, const QRectF& target);

// The page as a picture at the given resolution.
QImage SheetImage(const tohlu::plot::Sheet& sheet, double pixelsPerMm);
