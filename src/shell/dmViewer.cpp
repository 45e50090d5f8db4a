/*
 * Loads the INI file into memory once, serves typed reads and writes from that copy and saves it
 * when the object goes away. The accessors name a section and a key and pass through the private
 * Read and Write helpers, which check whether a copy exists. FIni stays null when nothing was
 * loaded; the helpers then answer with defaults and drop writes. WriteString alone raises
 * FChanged, a successful Save lowers it, and the destructor writes only while it is up.
 */
#include "dmViewer.h"

#include "AppPaths.h"
#include "ComSettings.h"
#include "DialogService.h"
#include "SaveFile.h"
#include "ViewerError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace
{

// Section names as they stand in users' files: after renaming one, the values saved under the old
// name are no longer found and the defaults come back.
constexpr const char* kConnection = "Connection";
constexpr const char* kDeviceFinder = "DeviceFinder";
constexpr const char* kGeneral = "General";
constexpr const char* kOptions = "Options";

} // namespace

TdatViewer::TdatViewer(const QString& iniPath) : FFileName(iniPath)
{
    // Done before the existence check, so a leftover goes away even when the configuration itself
    // is missing.
    kx::RemoveStaleSaving(iniPath);
    const QFileInfo file(iniPath);
    if (!file.isFile())
        return;
    // Checked before loading, so an oversized file is never read into memory. Exactly 4194304
    // bytes still passes; one byte more is refused.
    if (file.size() > MaxFileSize) {
        FLoadProblem =
            QStringLiteral("The configuration %1 is too large (%2 bytes; a configuration is at most %3): "
                           "the default settings are used and the file is left as it is")
                .arg(iniPath)
                .arg(file.size())
                .arg(MaxFileSize);
        return;
    }
    // Loaded into a local object and handed to FIni only on success, so a half-read file never
    // serves as the configuration and is never written back.
    auto ini = std::make_unique<TIniFile>();
    if (ini->Load(iniPath))
        FIni = std::move(ini);
    else
        FLoadProblem =
            QStringLiteral("The configuration %1 cannot be read: the default settings are used").arg(iniPath);
}

TdatViewer::~TdatViewer()
{
    // A run that changed no value leaves the file untouched.
    if (!FIni || !FChanged)
        return;
    // Save throws, and an exception leaving a destructor would end the program, so a ViewerError
    // is reported here. A box needs a QApplication; in a window run main creates it before this
    // object, so it still exists at this point.
    try {
        Save();
    } catch (const kx::ViewerError& e) {
        // The last chance to tell the user that the changed settings are not kept.
        if (QCoreApplication::instance() && QCoreApplication::instance()->inherits("QApplication"))
            kx::dialogs().showException(e.message());
        else
            qWarning("%s", qPrintable(e.message()));
    }
}

QString TdatViewer::DefaultIniPath()
{
    return kx::AppPaths::ForRunningProgram().ConfigFile();
}

QByteArray TdatViewer::DefaultTcpHostname()
{
    return TComSettings::DefaultTcpHostname();
}

QByteArray TdatViewer::DefaultBroadcastAddress()
{
    return "192.168.1.255";
}

QByteArray TdatViewer::DefaultCommsLoggingFile()
{
#ifdef Q_OS_WIN
    return "C:\\vKX7300.log";
#else
    // A drive letter names nothing here; the home folder is always writable.
    return QFile::encodeName(QDir::home().filePath(QStringLiteral("vKX7300.log")));
#endif
}

void TdatViewer::Save()
{
    if (!FIni)
        return;
    QString error;
    if (!FIni->Save(FFileName, &error))
        throw kx::ViewerError(
            QStringLiteral("The configuration could not be written to %1: %2").arg(FFileName, error));
    // Lowered only after a successful write, so after a failed Save the destructor tries once
    // more.
    FChanged = false;
}

QByteArray TdatViewer::ReadString(const char* section, const char* key, const QByteArray& def) const
{
    return FIni ? FIni->ReadString(section, key, def) : def;
}

int TdatViewer::ReadInteger(const char* section, const char* key, int def) const
{
    return FIni ? FIni->ReadInteger(section, key, def) : def;
}

bool TdatViewer::ReadBool(const char* section, const char* key, bool def) const
{
    return FIni ? FIni->ReadBool(section, key, def) : def;
}

// The integer and boolean setters end here too, as text, so this is the one place that decides
// whether the configuration changed.
void TdatViewer::WriteString(const char* section, const char* key, const QByteArray& value)
{
    if (!FIni)
        return;
    // ValueExists tells a missing key from an empty one: without it, writing an empty value to a
    // missing key would look unchanged. The comparison uses the trimmed value, so " COM2 " over a
    // stored "COM2" changes nothing. A default written to a missing key does count as a change.
    if (FIni->ValueExists(section, key) && FIni->ReadString(section, key, {}) == value.trimmed())
        return;
    FIni->WriteString(section, key, value);
    FChanged = true;
}

void TdatViewer::WriteInteger(const char* section, const char* key, int value)
{
    WriteString(section, key, QByteArray::number(value));
}

void TdatViewer::WriteBool(const char* section, const char* key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

int TdatViewer::ConnectionType() const
{
    return ReadInteger(kConnection, "ConnectionType", 0);
}
// Can store only 0 or 1, while the getter may return another number found in the file.
void TdatViewer::SetConnectionType(bool tcp)
{
    WriteInteger(kConnection, "ConnectionType", tcp ? 1 : 0);
}
QByteArray TdatViewer::SerialPort() const
{
    return ReadString(kConnection, "SerialPort", "COM1");
}
void TdatViewer::SetSerialPort(const QByteArray& port)
{
    WriteString(kConnection, "SerialPort", port);
}
int TdatViewer::BaudRate() const
{
    return ReadInteger(kConnection, "BaudRate", 9600);
}
void TdatViewer::SetBaudRate(int baud)
{
    WriteInteger(kConnection, "BaudRate", baud);
}
int TdatViewer::DataBits() const
{
    return ReadInteger(kConnection, "DataBits", 8);
}
void TdatViewer::SetDataBits(int bits)
{
    WriteInteger(kConnection, "DataBits", bits);
}
int TdatViewer::StopBits() const
{
    return ReadInteger(kConnection, "StopBits", 1);
}
void TdatViewer::SetStopBits(int bits)
{
    WriteInteger(kConnection, "StopBits", bits);
}
int TdatViewer::ParityBits() const
{
    return ReadInteger(kConnection, "ParityBits", 0);
}
void TdatViewer::SetParityBits(int parity)
{
    WriteInteger(kConnection, "ParityBits", parity);
}
int TdatViewer::SerialAddress() const
{
    return ReadInteger(kConnection, "SerialAddress", 0);
}
void TdatViewer::SetSerialAddress(int address)
{
    WriteInteger(kConnection, "SerialAddress", address);
}
QByteArray TdatViewer::TcpHostname() const
{
    return ReadString(kConnection, "TcpHostname", DefaultTcpHostname());
}
void TdatViewer::SetTcpHostname(const QByteArray& host)
{
    WriteString(kConnection, "TcpHostname", host);
}
int TdatViewer::TcpPort() const
{
    return ReadInteger(kConnection, "TcpPort", 2222);
}
void TdatViewer::SetTcpPort(int port)
{
    WriteInteger(kConnection, "TcpPort", port);
}
int TdatViewer::TcpTimeout() const
{
    return ReadInteger(kConnection, "TcpTimeout", 70);
}
void TdatViewer::SetTcpTimeout(int tenths)
{
    WriteInteger(kConnection, "TcpTimeout", tenths);
}
int TdatViewer::SerTimeout() const
{
    return ReadInteger(kConnection, "SerTimeout", 20);
}
void TdatViewer::SetSerTimeout(int tenths)
{
    WriteInteger(kConnection, "SerTimeout", tenths);
}

int TdatViewer::ResponseTimeout() const
{
    // Any type but 1 counts as serial: with type 2 and no time-outs stored, the result is 20, not
    // 70.
    return ResponseTimeoutFor(ConnectionType() == 1);
}

int TdatViewer::ResponseTimeoutFor(bool tcp) const
{
    return tcp ? TcpTimeout() : SerTimeout();
}

QByteArray TdatViewer::DeviceFinderAddress() const
{
    return ReadString(kDeviceFinder, "Address", DefaultBroadcastAddress());
}

void TdatViewer::SetDeviceFinderAddress(const QByteArray& address)
{
    WriteString(kDeviceFinder, "Address", address);
}

char TdatViewer::DecimalPointChar() const
{
    // The choice made in this run wins over the stored value; 0 marks that none was made.
    if (FDecimalPointChar != 0)
        return FDecimalPointChar;
    const QByteArray value = ReadString(kGeneral, "DecimalPointChar", ".");
    // at(0) needs at least one character, hence the test for an empty value. A stored ",x" gives
    // ','.
    return value.isEmpty() ? '.' : value.at(0);
}

void TdatViewer::SetDecimalPointChar(char separator)
{
    // Kept for the run also without a configuration file: the pages, the report and the
    // chart set-up all ask here.
    FDecimalPointChar = separator;
    WriteString(kGeneral, "DecimalPointChar", QByteArray(1, separator));
}

// There is no setter for this or for the log's file name; both come from the configuration as
// loaded.
bool TdatViewer::CommsLoggingEnabled() const
{
    return ReadBool(kGeneral, "CommsLoggingEnabled", false);
}

QByteArray TdatViewer::CommsLoggingFile() const
{
    return ReadString(kGeneral, "CommsLoggingFile", DefaultCommsLoggingFile());
}

QByteArray TdatViewer::BackgroundImage() const
{
    return ReadString(kGeneral, "BackgroundImage", {});
}

QString TdatViewer::BackgroundImageFile(const QString& folder) const
{
    // The name is kept as bytes in the file system's encoding and decoded here. With folder
    // "/opt/kx", "panel.bmp" gives "/opt/kx/panel.bmp", while "/srv/panel.bmp" stays as it is.
    const QString name = QFile::decodeName(BackgroundImage());
    return QDir::isAbsolutePath(name) ? name : QDir(folder).filePath(name);
}
bool TdatViewer::FirstRun() const
{
    // Without a configuration file this stays true, since SetFirstRun then has nothing to write
    // to.
    return ReadBool(kOptions, "FirstRun", true);
}
void TdatViewer::SetFirstRun(bool firstRun)
{
    WriteBool(kOptions, "FirstRun", firstRun);
}
bool TdatViewer::ConfirmWrite() const
{
    return ReadBool(kOptions, "ConfirmWrite", true);
}
void TdatViewer::SetConfirmWrite(bool confirm)
{
    WriteBool(kOptions, "ConfirmWrite", confirm);
}
