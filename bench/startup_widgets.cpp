// SPDX-License-Identifier: GPL-3.0-or-later
// The floor under Tohlu's start-up: a bare Qt window with the same widgets
// as the main window (window_open_bench describe main FILE), made from the
// description in FILE, quitting at its first paint. None of the program's
// code is linked.
#include <QApplication>

#include "bench/widget_mirror.h"
#include "first_paint.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) return 2;
    QWidget* window = tohlu::bench::MakeBare(tohlu::bench::ReadDescription(argv[1]), nullptr);
    if (!window) return 1;
    QuitAtFirstPaint quit;
    window->installEventFilter(&quit);
    window->show();
    return QApplication::exec();
}
