// SPDX-License-Identifier: GPL-3.0-or-later
// What an assistive tool (a screen reader, an on-screen keyboard) meets in an
// entry field: its text, caret and selection to read and move, as Qt gives
// any line edit, and edits that come in the way the keyboard's do: only into
// the field that has the focus and is not locked, a character at a time
// through its key filter and change rule.
#pragma once

class QLineEdit;

namespace tohlu {

// Installs, once, the interface for the entry fields named in the field rule
// table, and for every line edit that has the property below set true before
// it is first shown (the fields of the other windows); other line edits keep
// Qt's own.
void InstallFieldAccessibility();
inline constexpr const char* kEntryFieldProperty = "tohluEntryField";

}  // namespace tohlu
