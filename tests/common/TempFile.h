#pragma once
// Files for the tests of the configuration, the dialogs and the version reader, written
// into a fresh temporary folder.
#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace kxtest
{

QString writeTempFile(const QString& name, const QByteArray& bytes);

// The bytes of a program file of another make-up: some bytes, then a version block of the
// given entries.
QByteArray foreignProgram(const QList<std::pair<QByteArray, QByteArray>>& entries);

} // namespace kxtest
