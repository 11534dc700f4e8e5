// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a window from the main one, to its first paint, for callgrind:
// the main window started, the first worked sight typed and reduced, then
//   open none|sight|plot   nothing more, F2's sight window or F3's plot window;
//   floor FILE             the bare copy of a window described in FILE;
//   read FILE              the description in FILE read, nothing made;
//   describe main|sight|plot FILE   the window opened, described into FILE
//                          (and its bare copy's drawing checked against it).
// An opening costs the difference from "open none", a bare copy the
// difference from "read" of its file (reading the description is the
// bench's own work); startup_widgets is the main window's own floor, as a
// whole process.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <cstdio>
#include <cstring>

#include "application.h"
#include "bench/first_paint.h"
#include "bench/widget_mirror.h"
#include "form8.h"
#include "plot_window.h"
#include "reduction/entry_rules.h"
#include "sight_window.h"
#include "tools/sight_sample.h"

namespace {

void ShowToFirstPaint(QWidget& window)
{
    QuitAtFirstPaint watch;
    window.installEventFilter(&watch);
    if (!window.isVisible()) window.show();
    QApplication::exec();
    window.removeEventFilter(&watch);
}

// The window a command opens: shown by the command, watched from there.
QWidget* Open(Form8& form, const char* which)
{
    QuitAtFirstPaint watch;
    QWidget* window = nullptr;
    if (std::strcmp(which, "sight") == 0) {
        form.findChild<QAction*>(QStringLiteral("actionSightWindow"))->trigger();
        window = form.findChild<SightWindow*>(QString(), Qt::FindDirectChildrenOnly);
    } else if (std::strcmp(which, "plot") == 0) {
        form.findChild<QAction*>(QStringLiteral("actionPlotSight"))->trigger();
        window = form.findChild<PlotWindow*>();
    } else {
        return nullptr;
    }
    if (!window) return nullptr;
    window->installEventFilter(&watch);
    QApplication::exec();
    window->removeEventFilter(&watch);
    return window;
}

// Whether the bare copy made from the description in file draws, pixel for
// pixel, what the window drew where it copies a widget's drawing.
bool CopyDrawsTheSame(QWidget& window, const QString& file, QWidget& owner)
{
    QWidget* bare = tohlu::bench::MakeBare(tohlu::bench::ReadDescription(file), &owner);
    if (!bare) return false;
    ShowToFirstPaint(*bare);
    const QImage seen = window.grab().toImage(), copied = bare->grab().toImage();
    QList<QWidget*> widgets = bare->findChildren<QWidget*>();
    widgets << bare;
    bool same = true;
    for (const QWidget* w : widgets) {
        if (!dynamic_cast<const tohlu::bench::DrawnWidget*>(w)) continue;
        const QRect r(w->mapTo(bare, QPoint()), w->size());
        if (seen.copy(r) == copied.copy(r)) continue;
        std::fprintf(stderr, "window_open_bench: the copy of a %dx%d drawing differs\n", r.width(),
                     r.height());
        same = false;
    }
    delete bare;
    return same;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs(
            "usage: window_open_bench open none|sight|plot | floor FILE | read FILE | "
            "describe main|sight|plot FILE\n",
            stderr);
        return 2;
    }
    QApplication app(argc, argv);
    PrepareApplication();
    Form8 form;
    ShowToFirstPaint(form);
    const tohlu::Entries sight = tohlu::sample::FirstWorkedSight();
    for (const tohlu::FieldRule& rule : tohlu::FieldRuleTable())
        form.findChild<QLineEdit*>(QString::fromLatin1(rule.field))
            ->setText(QString::fromStdString(sight.*rule.text));
    form.findChild<QPushButton*>(QStringLiteral("cmd211"))->click();
    QApplication::processEvents();

    const char* road = argv[1];
    if (std::strcmp(road, "open") == 0)
        return Open(form, argv[2]) || !std::strcmp(argv[2], "none") ? 0 : 1;
    if (std::strcmp(road, "floor") == 0) {
        QWidget* bare = tohlu::bench::MakeBare(tohlu::bench::ReadDescription(argv[2]), &form);
        if (!bare) return 1;
        ShowToFirstPaint(*bare);
        return 0;
    }
    if (std::strcmp(road, "read") == 0)
        return tohlu::bench::ReadDescription(argv[2]).widgets.empty() ? 1 : 0;
    if (std::strcmp(road, "describe") == 0 && argc == 4) {
        // The main window is described after a sight is worked, which its
        // start does not show: its widgets without their drawing.
        // The copy's drawing is checked against the window's.
        const bool main = std::strcmp(argv[2], "main") == 0;
        QWidget* window = main ? &form : Open(form, argv[2]);
        const QString file = QString::fromLocal8Bit(argv[3]);
        return window && tohlu::bench::WriteDescription(*window, file, !main) &&
                       (main || CopyDrawsTheSame(*window, file, form))
                   ? 0
                   : 1;
    }
    return 2;
}
