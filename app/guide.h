// SPDX-License-Identifier: GPL-3.0-or-later
// The guide that F1 opens: how to enter a sight, what each line and symbol
// of the worksheet means, the messages and the keys. Its text is the page
// installed with the package's documentation.
#pragma once

class QWidget;

// Shows the guide beside the window (one guide however often it is asked
// for); it stays open while the user works in the window.
void ShowGuide(QWidget* window);
