#pragma once
// The headless run of a command-line verb: a core application, the configuration, the
// instrument and the command-line dialog service; no widget and no display.
class TCommandLine;

// Runs the verb the command line asks for and returns the program's exit code.
int RunCliVerb(int& argc, char** argv, const TCommandLine& line);
