// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for the message box and the beep: records them, and the box
// "closes" at once.
#pragma once

#include <QStringList>

#include "window_services.h"

class RecordingServices : public WindowServices {
public:
    void Message(QWidget*, const QString& text) override { messages << text; }
    void Beep() override { ++beeps; }

    QStringList messages;
    int beeps = 0;
};
