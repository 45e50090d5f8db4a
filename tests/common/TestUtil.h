#pragma once
// Helpers shared by the tests: running the event loop until something holds.
#include "Printers.h"
#include <QString>
#include <functional>

namespace kxtest
{

// Runs the event loop until cond() holds or timeoutMs passes; returns cond().
bool waitUntil(const std::function<bool()>& cond, int timeoutMs = 5000);
// Runs the event loop for ms milliseconds.
void spin(int ms);
// A fresh temporary folder for the test's files, removed at exit.
QString tempDir();

} // namespace kxtest
