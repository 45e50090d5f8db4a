#include "SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kx
{

QString SavingName(const QString& target)
{
    return target + QStringLiteral(".saving");
}

#ifdef Q_OS_UNIX
namespace
{

class Fd
{
public:
    explicit Fd(int fd) : FFd(fd) {}
    ~Fd()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return FFd; }

private:
    int FFd;
};

bool Fail(QString* error, const QString& what)
{
    if (error)
        *error = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

bool WriteFileReplacing(const QString& target, const QByteArray& bytes, QString* error)
{
    const QByteArray path = QFile::encodeName(target);
    const QByteArray saving = QFile::encodeName(SavingName(target));
    // Saves into one folder take turns (a killed save's lock goes with it). Without a readable
    // folder the save goes on unlocked.
    const Fd folder(::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0 && ::flock(folder.get(), LOCK_EX) != 0)
        return Fail(error, QStringLiteral("Cannot lock the folder of %1").arg(target));
    struct stat old = {};
    const bool replacing = ::stat(path.constData(), &old) == 0;
    // A leftover of a save that was cut short is taken over.
    const Fd fd(::open(saving.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        return Fail(error, QStringLiteral("Cannot create %1").arg(SavingName(target)));
    if (replacing)
        ::fchmod(fd.get(), old.st_mode & 07777);
    if (!WriteAll(fd.get(), bytes) || ::fsync(fd.get()) != 0) {
        const int why = errno;
        ::unlink(saving.constData());
        errno = why;
        return Fail(error, QStringLiteral("Cannot write %1").arg(SavingName(target)));
    }
    if (::rename(saving.constData(), path.constData()) != 0) {
        const int why = errno;
        ::unlink(saving.constData());
        errno = why;
        return Fail(error, QStringLiteral("Cannot replace %1").arg(target));
    }
    return true;
}

#else

bool WriteFileReplacing(const QString& target, const QByteArray& bytes, QString* error)
{
    QSaveFile file(target);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

#endif

} // namespace kx
