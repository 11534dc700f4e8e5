// SPDX-License-Identifier: GPL-3.0-or-later
// The entry fields of the sight and plot windows, run by the main window's
// field rules for every way text comes in: the core's table of the sight's
// fields (worksheet/sight_field_rules.h) given to the window's controls.
#pragma once

#include <QString>
#include <vector>

#include "fields/field_rules.h"
#include "worksheet/sight_field_rules.h"

class QWidget;

namespace tohlu {

// The table and its rules are the core's; these read a field's QString.
const SightFieldRule* SightFieldNamed(const QString& field);
bool SightFieldAccepts(const SightFieldRule& rule, const QString& text);
bool SightFieldOutOfRange(const SightFieldRule& rule, const QString& text,
                          const QString& partner = QString());
bool SightFieldHolds(const SightFieldRule& rule, const QString& text,
                     const QString& partner = QString());

// The rules of the named fields of a window (made, and given their names,
// tooltips and lengths) for the main window's field rules to run.
std::vector<EntryFieldRules> SightEntryRules(QWidget& window,
                                             const std::vector<const char*>& fields);

}  // namespace tohlu
