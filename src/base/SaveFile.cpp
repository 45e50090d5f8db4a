#include "SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <io.h>
#endif
#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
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

QString SyncToDisk(QFile& file)
{
    if (!file.flush())
        return file.errorString();
#ifdef Q_OS_UNIX
    if (::fdatasync(file.handle()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
#elif defined(Q_OS_WIN)
    if (::_commit(file.handle()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
#endif
    return {};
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

bool WriteAll(int fd, const char* p, qint64 left)
{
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

// The file a save of target writes: a symbolic link is followed (to a target that may not
// exist yet), so the save replaces the link's file and the link stays. Empty with *error set
// for a loop of links.
QString FollowLinks(const QString& target, QString* error)
{
    QString path = target;
    for (int hops = 0;; ++hops) {
        const QByteArray name = QFile::encodeName(path);
        struct stat st = {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        if (hops == 40) {
            errno = ELOOP;
            break;
        }
        QByteArray link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(name.constData(), link.data(), size_t(link.size()));
        if (n < 0)
            break;
        link.truncate(n);
        const QString next = QFile::decodeName(link);
        path = next.startsWith(QLatin1Char('/')) ? next
                                                 : QFileInfo(path).absolutePath() + QLatin1Char('/') + next;
    }
    Fail(error, QStringLiteral("Cannot follow the link %1").arg(target));
    return {};
}

// Only a regular file is replaced: a folder, a pipe or a device would lose what it is (and
// a pipe's reader or a device would never see the bytes).
bool RefuseSpecial(const struct stat& st, const QString& target, QString* error)
{
    if (S_ISREG(st.st_mode))
        return false;
    if (error)
        *error = S_ISDIR(st.st_mode)
                     ? QStringLiteral("%1 is a folder, not a file").arg(target)
                     : QStringLiteral("%1 is not a regular file (a device or a pipe)").arg(target);
    return true;
}

} // namespace

bool WriteFileReplacing(const QString& given, const QByteArray& bytes, QString* error)
{
    return WriteFileReplacingWith(
        given, [&bytes](const TChunkWriter& write) { return write(bytes.constData(), bytes.size()); }, error);
}

bool WriteFileReplacingWith(const QString& given, const std::function<bool(const TChunkWriter&)>& produce,
                            QString* error)
{
    const QString target = FollowLinks(given, error);
    if (target.isEmpty())
        return false;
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
    if (replacing && RefuseSpecial(old, given, error))
        return false;
    // A leftover of a save that was cut short is taken over: removed and made afresh, so a link
    // or a pipe of that name never receives the bytes.
    ::unlink(saving.constData());
    const Fd fd(::open(saving.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        return Fail(error, QStringLiteral("Cannot create %1").arg(SavingName(target)));
    if (replacing)
        ::fchmod(fd.get(), old.st_mode & 07777);
    bool written = true;
    const bool produced = produce([&](const char* data, qint64 size) {
        written = written && WriteAll(fd.get(), data, size);
        return written;
    });
    if (!written || !produced || ::fsync(fd.get()) != 0) {
        // A failed write or fsync has set errno; a producer that gave up has not.
        if (written && !produced)
            errno = ECANCELED;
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

void RemoveStaleSaving(const QString& given)
{
    const QString target = FollowLinks(given, nullptr);
    if (target.isEmpty())
        return;
    const QByteArray saving = QFile::encodeName(SavingName(target));
    struct stat st = {};
    if (::lstat(saving.constData(), &st) != 0)
        return;
    const Fd folder(::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A save holding the lock is writing its .saving now; it renames or removes it itself.
    if (folder.get() < 0 || ::flock(folder.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    ::unlink(saving.constData());
}

#else

void RemoveStaleSaving(const QString&)
{
    // Here QSaveFile saves, whose temporary files have names of their own and go with it.
}

bool WriteFileReplacing(const QString& target, const QByteArray& bytes, QString* error)
{
    return WriteFileReplacingWith(
        target, [&bytes](const TChunkWriter& write) { return write(bytes.constData(), bytes.size()); },
        error);
}

bool WriteFileReplacingWith(const QString& target, const std::function<bool(const TChunkWriter&)>& produce,
                            QString* error)
{
    QSaveFile file(target);
    if (file.open(QIODevice::WriteOnly) &&
        produce([&file](const char* data, qint64 size) { return file.write(data, size) == size; }) &&
        file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

#endif

} // namespace kx
