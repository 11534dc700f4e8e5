// SPDX-License-Identifier: GPL-3.0-or-later
// tohlu-screenshot OUT.png: starts the window as the program does, types the
// first worked sight of the README into it, presses Tohlu and saves a
// picture of the window.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "application.h"
#include "form8.h"
#include "reduction/entry_rules.h"
#include "tools/sight_sample.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: tohlu-screenshot OUT.png\n", stderr);
        return 2;
    }
    PrepareApplication();

    Form8 window;
    window.show();
    // Its names are the lists' first items, as the window opens.
    const tohlu::Entries sight = tohlu::sample::FirstWorkedSight();
    for (const tohlu::FieldRule& rule : tohlu::FieldRuleTable())
        window.findChild<QLineEdit*>(QString::fromLatin1(rule.field))
            ->setText(QString::fromStdString(sight.*rule.text));
    window.findChild<QPushButton*>(QStringLiteral("cmd211"))->click();

    const QString out = QString::fromLocal8Bit(argv[1]);
    int status = 1;
    QTimer::singleShot(500, [&] {
        status = window.grab().save(out) ? 0 : 1;
        QApplication::quit();
    });
    QApplication::exec();
    return status;
}
