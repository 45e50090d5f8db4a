/*
 * Fills fourteen version properties from the version resource of a program file. GetInfo() lets
 * ReadBlock() find the resource, takes the first translation it lists and reads ten texts from
 * that translation's string table. The other four properties are cut from the file version text by
 * SplitFileVersion(). Without a resource or a translation, all fourteen say NotAvailable().
 */
#include "CEVersionInfo.h"

#include "VersionResource.h"

#include <QCoreApplication>
#include <QFile>

namespace
{

// applicationFilePath() needs an application object. Before there is one, Linux's link to the
// running program's file stands in.
QString RunningProgram()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QStringLiteral("/proc/self/exe");
}

// The mapping and the bytes of readAll() are both gone after the return, so the block handed back
// must not point into them.
std::optional<TVersionResource> ReadBlock(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Mapped rather than read: a program file with debug information can be large.
    if (const uchar* data = file.map(0, file.size()))
        return TVersionResource::Find(QByteArrayView(data, file.size()));
    // Reached when the file cannot be mapped, as with an empty one.
    return TVersionResource::Find(file.readAll());
}

} // namespace

TCEVersionInfo::TCEVersionInfo() : TCEVersionInfo(RunningProgram()) {}

TCEVersionInfo::TCEVersionInfo(const QString& fileName)
{
    GetInfo(fileName);
}

void TCEVersionInfo::SetAllNotAvailable()
{
    for (QString* property :
         {&FCompanyName, &FFileDescription, &FFileVersion, &FInternalname, &FLegalCopyright,
          &FLegalTradeMarks, &FOriginalFilename, &FProductName, &FProductVersion, &FComments, &FMajorVersion,
          &FMinorVersion, &FRelease, &FBuild})
        *property = NotAvailable();
}

void TCEVersionInfo::GetInfo(const QString& fileName)
{
    const std::optional<TVersionResource> block = ReadBlock(fileName);
    quint16 language = 0, codePage = 0;
    // The block is tested first, since FirstTranslation() needs one; it fills in language and
    // codePage.
    if (!block || !block->FirstTranslation(language, codePage)) {
        SetAllNotAvailable();
        return;
    }
    // Each number becomes four hex digits with leading zeros: language 0x0409 and code page 0x04B0
    // give \StringFileInfo\040904b0\. The closing backslash lets read() append the name directly.
    const QByteArray table =
        "\\StringFileInfo\\" + QString::asprintf("%.4x%.4x", language, codePage).toLatin1() + '\\';
    const auto read = [&](const char* name) { return QString::fromLatin1(block->Value(table + name)); };
    FCompanyName = read("CompanyName");
    FFileDescription = read("FileDescription");
    FFileVersion = read("FileVersion");
    FInternalname = read("InternalName");
    FLegalCopyright = read("LegalCopyright");
    FLegalTradeMarks = read("LegalTradeMarks");
    FOriginalFilename = read("OriginalFilename");
    FProductName = read("ProductName");
    FProductVersion = read("ProductVersion");
    FComments = read("Comments");
    // Works on the text just read. A file version without a separator, such as "7", stays in
    // FFileVersion while the four numbers become NotAvailable().
    const std::array<QString, 4> parts = SplitFileVersion(FFileVersion);
    FMajorVersion = parts[0];
    FMinorVersion = parts[1];
    FRelease = parts[2];
    FBuild = parts[3];
}

std::array<QString, 4> TCEVersionInfo::SplitFileVersion(const QString& fileVersion)
{
    // A dot wins when both occur: "1.2,3" is cut into "1" and "2,3". The null QChar stands for no
    // separator.
    const QChar separator = fileVersion.contains(QLatin1Char('.'))   ? QLatin1Char('.')
                            : fileVersion.contains(QLatin1Char(',')) ? QLatin1Char(',')
                                                                     : QChar();
    if (separator.isNull())
        return {NotAvailable(), NotAvailable(), NotAvailable(), NotAvailable()};
    // Three cuts at most; whatever follows the third separator is the build.
    std::array<QString, 4> parts;
    QString rest = fileVersion;
    for (int i = 0; i < 3; ++i) {
        // "1.2.3.4.5" gives 1, 2, 3 and "4.5". With too few separators the remaining parts are
        // empty, not NotAvailable(): "1.2" gives 1, 2 and two empty texts. Blanks are kept, so "1,
        // 2" gives " 2" as its second part.
        const int at = rest.indexOf(separator);
        parts[i] = at < 0 ? rest : rest.left(at);
        rest = at < 0 ? QString() : rest.mid(at + 1);
    }
    parts[3] = rest;
    return parts;
}
