#pragma once

// Installs, once, what a screen reader needs beyond Qt's defaults: the
// worksheet read as text, and the name lists announced by their names.
void InstallAccessibility();
