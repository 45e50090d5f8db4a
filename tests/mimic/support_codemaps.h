#pragma once
// Writes small code map files (PB2) for the mimic tests: well-formed ones from a function of
// (x, y), and raw bytes for the broken ones.
#include <QByteArray>
#include <QString>
#include <functional>

namespace kxtest
{

// The PB2 bytes of a width x height map whose cell (x, y) is code(x, y).
QByteArray codeMapBytes(int width, int height, int codeCount, const std::function<int(int, int)>& code);
// Writes the bytes to a file; false when it cannot.
bool writeBytes(const QString& name, const QByteArray& bytes);

} // namespace kxtest
