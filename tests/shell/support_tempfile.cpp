/*
 * Writes the given bytes to a named file in the temporary folder, closed and flushed before the
 * caller gets its path.
 */
#include "TempFile.h"

#include "TestUtil.h"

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

} // namespace kxtest
