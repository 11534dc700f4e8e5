// SPDX-License-Identifier: GPL-3.0-or-later
// Starts Tohlu's window as the program does and quits at its first paint.
#include <QApplication>

#include "application.h"
#include "first_paint.h"
#include "form8.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    PrepareApplication();
    Form8 window;
    QuitAtFirstPaint quit;
    window.installEventFilter(&quit);
    window.show();
    return QApplication::exec();
}
