// SPDX-License-Identifier: GPL-3.0-or-later
// A press of the reduce command in the real window, until the worksheet has
// been painted on the screen. With --count ROAD N (ROAD press, area or
// anew or whole), N turns of that road through the event loop alone, for counting
// instructions (callgrind) on a busy machine.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "application.h"
#include "bench/ratio_reporter.h"
#include "form8.h"
#include "reduction/entry_rules.h"
#include "tools/sight_sample.h"

namespace {

Form8* window = nullptr;

void PressTohluUntilPainted(benchmark::State& state)
{
    QPushButton* cmd211 = window->findChild<QPushButton*>(QStringLiteral("cmd211"));
    for (auto _ : state) {
        cmd211->click();
        window->repaint();  // paints at once, not at the next turn of the event loop
    }
    state.counters["worksheet_lines"] = static_cast<double>(window->Surface().Lines().size());
}
BENCHMARK(PressTohluUntilPainted)->Unit(benchmark::kMicrosecond);

// The same press by its access key, as the keyboard user makes it: Alt+H
// through the event loop, until painted. Its floor is the click above.
void AccessKeyUntilPainted(benchmark::State& state)
{
    QPushButton* cmd211 = window->findChild<QPushButton*>(QStringLiteral("cmd211"));
    long clicks = 0;
    const auto counting = QObject::connect(cmd211, &QPushButton::clicked, [&clicks] { ++clicks; });
    for (auto _ : state) {
        const long before = clicks;
        QTest::keyClick(window->focusWidget(), Qt::Key_H, Qt::AltModifier);
        // Until the command has run, however long the button takes.
        while (clicks == before) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        window->repaint();
    }
    QObject::disconnect(counting);
}
BENCHMARK(AccessKeyUntilPainted)->Unit(benchmark::kMicrosecond);

// The floor under a press: painting the whole window, its worksheet already
// drawn, with nothing reduced or printed again.
void RepaintOnly(benchmark::State& state)
{
    window->findChild<QPushButton*>(QStringLiteral("cmd211"))->click();
    for (auto _ : state) window->repaint();
}
BENCHMARK(RepaintOnly)->Unit(benchmark::kMicrosecond);

// A press as the window meets it: the click, then the paint that the event
// loop makes of whatever the press marked for painting.
void PressThroughEventLoop(benchmark::State& state)
{
    QPushButton* cmd211 = window->findChild<QPushButton*>(QStringLiteral("cmd211"));
    for (auto _ : state) {
        cmd211->click();
        QApplication::processEvents();
    }
}
BENCHMARK(PressThroughEventLoop)->Unit(benchmark::kMicrosecond);

// The area a press marks: the bands of the printed lines across the window,
// a pixel more each way, as the surface marks them.
QRect PrintedArea()
{
    QRect area;
    for (int line = 0; line < static_cast<int>(window->Surface().Lines().size()); ++line) {
        const QRectF cell = window->Surface().CellRect(line, 1);
        if (!cell.isEmpty())
            area |= QRectF(0, cell.top() - 1, window->width(), cell.height() + 2).toAlignedRect();
    }
    return area;
}

// Its floor: the same area, the printed worksheet on it (drawn already),
// marked and painted, nothing reduced or printed.
void WorksheetAreaThroughEventLoop(benchmark::State& state)
{
    window->findChild<QPushButton*>(QStringLiteral("cmd211"))->click();
    const QRect sheet = PrintedArea();
    for (auto _ : state) {
        window->update(sheet);
        QApplication::processEvents();
    }
}
BENCHMARK(WorksheetAreaThroughEventLoop)->Unit(benchmark::kMicrosecond);

// What of a press is drawing the worksheet: the same printed lines drawn
// again into the emptied back buffer (as after a change of size) and the same
// area painted, with nothing reduced or printed.
void WorksheetDrawnAnewThroughEventLoop(benchmark::State& state)
{
    window->findChild<QPushButton*>(QStringLiteral("cmd211"))->click();
    const QRect sheet = PrintedArea();
    for (auto _ : state) {
        QResizeEvent sameSize(window->size(), window->size());
        QApplication::sendEvent(window, &sameSize);
        window->update(sheet);
        QApplication::processEvents();
    }
}
BENCHMARK(WorksheetDrawnAnewThroughEventLoop)->Unit(benchmark::kMicrosecond);

// The whole window marked and painted, as every press did before.
void WholeWindowThroughEventLoop(benchmark::State& state)
{
    window->findChild<QPushButton*>(QStringLiteral("cmd211"))->click();
    for (auto _ : state) {
        window->update();
        QApplication::processEvents();
    }
}
BENCHMARK(WholeWindowThroughEventLoop)->Unit(benchmark::kMicrosecond);

// N turns of one road through the event loop, after a first press.
int Count(const char* road, long n)
{
    QPushButton* cmd211 = window->findChild<QPushButton*>(QStringLiteral("cmd211"));
    cmd211->click();
    QApplication::processEvents();
    const QRect sheet = PrintedArea();
    const std::string_view which = road;
    if (which != "press" && which != "area" && which != "anew" && which != "whole") {
        std::fprintf(stderr, "window_bench: --count press|area|anew|whole N\n");
        return 2;
    }
    for (long i = 0; i < n; ++i) {
        if (which == "press") {
            cmd211->click();
        } else if (which == "whole") {
            window->update();
        } else {
            if (which == "anew") {
                QResizeEvent sameSize(window->size(), window->size());
                QApplication::sendEvent(window, &sameSize);
            }
            window->update(sheet);
        }
        QApplication::processEvents();
    }
    std::printf("%ld turns of %s\n", n, road);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    PrepareApplication();
    Form8 form;
    window = &form;
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) return 1;  // the access keys need an active window
    // Its names are the lists' first items, as the window opens.
    const tohlu::Entries sight = tohlu::sample::FirstWorkedSight();
    for (const tohlu::FieldRule& rule : tohlu::FieldRuleTable())
        form.findChild<QLineEdit*>(QString::fromLatin1(rule.field))
            ->setText(QString::fromStdString(sight.*rule.text));
    QApplication::processEvents();
    if (argc == 4 && std::strcmp(argv[1], "--count") == 0)
        return Count(argv[2], std::atol(argv[3]));

    benchmark::Initialize(&argc, argv);
    tohlu::bench::RatioReporter reporter;
    reporter.Compare("PressThroughEventLoop", "WorksheetAreaThroughEventLoop");
    reporter.Compare("WorksheetDrawnAnewThroughEventLoop", "WorksheetAreaThroughEventLoop");
    reporter.Compare("AccessKeyUntilPainted", "PressTohluUntilPainted");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
