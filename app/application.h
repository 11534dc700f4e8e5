#pragma once

// What the program sets up once its QApplication exists and before the
// window is made: its name and version, and the window's font. Everything
// that starts Tohlu's window as the program does calls this.
void PrepareApplication();
