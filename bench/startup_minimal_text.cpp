// SPDX-License-Identifier: GPL-3.0-or-later
// A bare Qt Widgets window of Tohlu's size that shows one line of text: the
// yardstick with the font system started, which any window with text pays.
#include <QApplication>
#include <QLabel>

#include "first_paint.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Tohlu Checker"));
    window.setFixedSize(672, 363);
    QuitAtFirstPaint quit;
    window.installEventFilter(&quit);
    window.show();
    return QApplication::exec();
}
