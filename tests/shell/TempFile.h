#pragma once
// Writes a file with the given bytes into a fresh temporary folder, for the tests of the
// configuration, the dialogs and the version reader.
#include <QByteArray>
#include <QString>

namespace kxtest
{

QString writeTempFile(const QString& name, const QByteArray& bytes);

} // namespace kxtest
