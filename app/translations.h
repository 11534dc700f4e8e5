// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own dialogs (save, print, the message box's button) in the desktop's
// language. The window's captions and messages are the program's own and
// stay as they are.
#pragma once

// Loads Qt's translation for the desktop's languages (LANGUAGE, then
// LC_ALL, LC_MESSAGES, LANG), where one is installed.
void LoadQtTranslations();
