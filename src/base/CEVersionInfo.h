#pragma once
// TCEVersionInfo reads the version information embedded in a program file (product name,
// description, file version, copyright ...) and splits the file version into its numbers.
#include <QString>
#include <array>

class TCEVersionInfo
{
public:
    // Reads the information of the running program's own file.
    TCEVersionInfo();
    explicit TCEVersionInfo(const QString& fileName);

    // Reads the information of fileName; a file without it (or one that cannot be read)
    // gives NotAvailable() in all fourteen properties.
    void GetInfo(const QString& fileName);

    static QString NotAvailable() { return QStringLiteral("<info not available>"); }
    // Major, minor, release and build of a file version: split at ".", else at ",";
    // neither (or an empty text) gives NotAvailable() four times.
    static std::array<QString, 4> SplitFileVersion(const QString& fileVersion);

    const QString& CompanyName() const { return FCompanyName; }
    const QString& FileDescription() const { return FFileDescription; }
    const QString& FileVersion() const { return FFileVersion; }
    const QString& Internalname() const { return FInternalname; }
    const QString& LegalCopyright() const { return FLegalCopyright; }
    const QString& LegalTradeMarks() const { return FLegalTradeMarks; }
    const QString& OriginalFilename() const { return FOriginalFilename; }
    const QString& ProductName() const { return FProductName; }
    const QString& ProductVersion() const { return FProductVersion; }
    const QString& Comments() const { return FComments; }
    const QString& MajorVersion() const { return FMajorVersion; }
    const QString& MinorVersion() const { return FMinorVersion; }
    const QString& Release() const { return FRelease; }
    const QString& Build() const { return FBuild; }

private:
    void SetAllNotAvailable();

    QString FCompanyName, FFileDescription, FFileVersion, FInternalname, FLegalCopyright;
    QString FLegalTradeMarks, FOriginalFilename, FProductName, FProductVersion, FComments;
    QString FMajorVersion, FMinorVersion, FRelease, FBuild;
};
