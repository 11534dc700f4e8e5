// SPDX-License-Identifier: GPL-3.0-or-later
// A press of the reduce command in the real window, until the worksheet has
// been painted on the screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "application.h"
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

// Its floor: the worksheet's area alone marked and painted, nothing reduced.
void WorksheetAreaThroughEventLoop(benchmark::State& state)
{
    window->findChild<QPushButton*>(QStringLiteral("cmd211"))->click();
    const QRect sheet(0, Form8::Px(2260), window->width(), window->height() - Form8::Px(2260));
    for (auto _ : state) {
        window->update(sheet);
        QApplication::processEvents();
    }
}
BENCHMARK(WorksheetAreaThroughEventLoop)->Unit(benchmark::kMicrosecond);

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

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
