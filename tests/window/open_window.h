// SPDX-License-Identifier: GPL-3.0-or-later
// The window as every window test opens it, its message box and beep in the
// test's hands; and the first worked sight, set into its fields.
#pragma once

#include <QLineEdit>
#include <QTest>
#include <utility>

#include "form8.h"
#include "reduction/entry_rules.h"
#include "tools/sight_sample.h"
#include "window_services.h"

// Opens a new window that speaks through services; false when it never
// becomes the active window.
inline bool OpenWindow(Form8*& form, WindowServices& services)
{
    form = new Form8;
    form->SetServices(&services);
    form->show();
    // With no window manager under Xvfb, nothing activates a new window.
    form->activateWindow();
    return QTest::qWaitForWindowActive(form);
}

// The first worked sight, typed into the window's fields.
inline void SetFirstSight(Form8& form)
{
    // Its names are the lists' first items, as the window opens.
    const tohlu::Entries sight = tohlu::sample::FirstWorkedSight();
    for (const tohlu::FieldRule& rule : tohlu::FieldRuleTable())
        form.findChild<QLineEdit*>(QString::fromLatin1(rule.field))
            ->setText(QString::fromStdString(sight.*rule.text));
}
