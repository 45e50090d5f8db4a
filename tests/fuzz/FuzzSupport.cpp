#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace kxfuzz
{

void initApplication(int* argc, char*** argv)
{
    // Lives until the process ends: libFuzzer leaves through exit(), after which Qt's own
    // statics are gone and the application object could not be destroyed cleanly.
    static int count = *argc;
    static QCoreApplication* app = nullptr;
    if (!app) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QCoreApplication(count, *argv);
    }
}

QString scratchFile(const QByteArray& bytes, const QString& suffix)
{
    const QString name =
        QDir::tempPath() + QStringLiteral("/kx-fuzz-%1%2").arg(QString::number(::getpid()), suffix);
    QFile file(name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return name;
}

void require(bool condition, const char* what, const QByteArray& detail)
{
    if (condition)
        return;
    std::fprintf(stderr, "property broken: %s [%s]\n", what, detail.toHex(' ').constData());
    std::abort();
}

} // namespace kxfuzz
