// SPDX-License-Identifier: GPL-3.0-or-later
// The hand-back of a student's figures as the sight window's group and the
// page's hold them: the ten fields' texts and the two lists' choices, read
// as the fields write them, marked against the worked sight and its
// reduction from the DR, and the slip behind them named on the first line
// that does not agree.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "reduction/entries.h"
#include "sight/whole_sight.h"

namespace tohlu::slips {

// The group's texts: the student's rows of the sight field table, in its
// order (GHA degrees and minutes, Dec, Ho, Hc, Zn, the intercept), and the
// lists' choices by their place among the items (the Dec's name N or S;
// the direction none, toward or away).
struct StudentTexts {
    std::array<std::string, 10> fields;
    int decName = 0;
    int direction = 0;
};

// Each line of a figure given that does not agree, the slip's words after
// the first; empty when none is given or all agree. The entries give the
// DR the sight is reduced from, as Use in Tohlu would work it; without one
// to reduce from, the form's figures alone are marked.
std::vector<std::string> HandBack(const StudentTexts& student, const sight::FormTexts& form,
                                  const sight::WholeSight& worked, Entries dr);

}  // namespace tohlu::slips
