// SPDX-License-Identifier: GPL-3.0-or-later
// A bare Qt Widgets window of Tohlu's size, the yardstick for start-up.
#include <QApplication>
#include <QWidget>

#include "first_paint.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(672, 363);
    QuitAtFirstPaint quit;
    window.installEventFilter(&quit);
    window.show();
    return QApplication::exec();
}
