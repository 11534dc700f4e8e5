// SPDX-License-Identifier: GPL-3.0-or-later
// The two services the window uses to speak to the navigator: the modal
// message box titled "Tohlu" and the system beep. Tests put a recorder in
// their place; users get the real ones.
#pragma once

#include <QString>

class QWidget;

class WindowServices {
public:
    virtual ~WindowServices() = default;
    // Modal, the text alone, an OK button only, no icon; returns when closed.
    virtual void Message(QWidget* parent, const QString& text) = 0;
    virtual void Beep() = 0;
};

class DesktopServices : public WindowServices {
public:
    void Message(QWidget* parent, const QString& text) override;
    void Beep() override;
};
