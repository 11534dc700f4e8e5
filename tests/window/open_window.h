// SPDX-License-Identifier: GPL-3.0-or-later
// The window as every window test opens it, its message box and beep in the
// test's hands; and the first worked sight, set into its fields.
#pragma once

#include <QLineEdit>
#include <QTest>
#include <utility>

#include "form8.h"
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

// GHA 350°41.7', Dec 3°29.8' N, Ho 18°25.3', DR 8°15' N 62°30' W.
inline void SetFirstSight(Form8& form)
{
    const std::pair<const char*, const char*> sight[] = {
        {"txtGHADeg", "350"}, {"txtGHAMin", "41.7"}, {"txtDecDeg", "3"}, {"txtDecMin", "29.8"},
        {"txtHoDeg", "18"},   {"txtHoMin", "25.3"},  {"txtLDeg", "8"},   {"txtLMin", "15"},
        {"txtLoDeg", "62"},   {"txtLoMin", "30"}};
    for (const auto& [name, text] : sight)
        form.findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::fromLatin1(text));
}
