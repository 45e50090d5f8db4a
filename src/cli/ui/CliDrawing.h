#pragma once
// What a command-line verb that draws needs from the display stack: the settings report as a
// PDF, drawn with fonts under a GUI application on the offscreen platform (never a display).

// Installs both in the command-line runner; the program built with its window calls it once,
// before it runs a verb.
void InstallCliDrawing();
