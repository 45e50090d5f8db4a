/*
 * Makes input files for tests: given bytes in a fresh folder, or a made-up program image holding
 * name and value entries.
 */
#include "TempFile.h"

#include "TestUtil.h"
#include "VersionResource.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace kxtest
{

QString writeTempFile(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(tempDir()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
}

QByteArray foreignProgram(const QList<std::pair<QByteArray, QByteArray>>& entries)
{
    QByteArray bytes(1000, '\x90');
    // The block opens with the first 16 bytes of the embedded one; NUL-terminated names and values
    // follow.
    bytes += TVersionResource::Embedded().first(16).toByteArray();
    for (const auto& [name, value] : entries)
        bytes += name + '\0' + value + '\0';
    return bytes + '\0' + QByteArray(100, '\xcc');
}

} // namespace kxtest
