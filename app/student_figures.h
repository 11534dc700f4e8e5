// SPDX-License-Identifier: GPL-3.0-or-later
// The sight window's "Student's figures" group: the GHA, Dec and Ho a
// student worked from the form, and the Hc, Zn, intercept and direction at
// the worksheet's foot, each field with the window's key filter and range
// rule. Work marks them against the worked sight, reduced from the main
// window's DR, as tohlu-sheet marks a class: the hand-back's line of each
// figure that does not agree, and the slip that explains them on the first.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <functional>
#include <vector>

#include "fields/field_rules.h"

#include "reduction/entries.h"
#include "sight/whole_sight.h"

class QComboBox;
class QLineEdit;

class StudentFiguresGroup : public QGroupBox {
    Q_OBJECT

public:
    explicit StudentFiguresGroup(QWidget* parent);

    // The fields' rules (key filter, range, leave rule), for the window's
    // field rules to run with its own.
    const std::vector<tohlu::EntryFieldRules>& Rules() const { return rules_; }

    // Puts the group's fields and lists in tab order after the control.
    void FollowInTabOrder(QWidget* before);

    // The hand-back of the figures given: each line that does not agree,
    // the slip's words after the first; empty when no figure is given or
    // all agree. The entries give the DR the sight is reduced from.
    QStringList HandBack(const tohlu::sight::FormTexts& form,
                         const tohlu::sight::WholeSight& worked, tohlu::Entries dr) const;

private:
    std::vector<tohlu::EntryFieldRules> rules_;
    std::vector<QWidget*> tabChain_;  // in tab order
    QComboBox *cboDecName_ = nullptr, *cboDirection_ = nullptr;
};
