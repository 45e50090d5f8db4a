#pragma once
// TdatViewer keeps the program's own configuration (connection, time-outs, decimal
// separator, traffic log, panel picture) in an INI file, beside the program or, installed, in
// the user's configuration folder. Every other
// part of the program reads and writes these settings only through its typed accessors.
#include "IniFile.h"

#include <QByteArray>
#include <QString>
#include <memory>

class TdatViewer
{
public:
    // A configuration is a few lines; a file larger than this is refused.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

    // Reads iniPath once when it exists (first removing a "<iniPath>.saving" that a save cut
    // short left behind). Without the file there is no memory copy: every getter gives its
    // default, every setter does nothing and no file is created. A file that cannot be read or
    // is larger than MaxFileSize is treated the same way (and left as it is); LoadProblem says
    // why, for whoever runs the program to show.
    explicit TdatViewer(const QString& iniPath = DefaultIniPath());
    // Writes the configuration back (when it changed) at the end of a normal run.
    ~TdatViewer();
    TdatViewer(const TdatViewer&) = delete;
    TdatViewer& operator=(const TdatViewer&) = delete;

    // The program's path with its extension replaced by ".ini", or for an installed program
    // the file in the user's configuration folder (see AppPaths).
    static QString DefaultIniPath();
    // Defaults that depend on the platform or that other parts show as a starting value.
    static QByteArray DefaultTcpHostname();
    static QByteArray DefaultBroadcastAddress();
    static QByteArray DefaultCommsLoggingFile();

    const QString& FileName() const { return FFileName; }
    // Why an existing file was not taken (too large, unreadable); empty when it was, or when
    // there was none.
    const QString& LoadProblem() const { return FLoadProblem; }
    // True when the file existed at start, so settings are kept.
    bool HasFile() const { return FIni != nullptr; }
    // Writes the memory copy through a temporary file and a rename, whether changed or not;
    // throws kx::ViewerError when the file cannot be written (the previous file stays).
    void Save();

    // [Connection]
    int ConnectionType() const; // 0 serial, 1 TCP; other values are kept as read
    void SetConnectionType(bool tcp);
    QByteArray SerialPort() const;
    void SetSerialPort(const QByteArray& port);
    int BaudRate() const;
    void SetBaudRate(int baud);
    int DataBits() const;
    void SetDataBits(int bits);
    int StopBits() const;
    void SetStopBits(int bits);
    int ParityBits() const; // 0 none, 1 odd, 2 even
    void SetParityBits(int parity);
    int SerialAddress() const; // 1 to 31, or 99 (and 0) for any unit
    void SetSerialAddress(int address);
    QByteArray TcpHostname() const;
    void SetTcpHostname(const QByteArray& host);
    int TcpPort() const;
    void SetTcpPort(int port);
    int TcpTimeout() const; // tenths of a second
    void SetTcpTimeout(int tenths);
    int SerTimeout() const; // tenths of a second
    void SetSerTimeout(int tenths);
    // The time-out of the configured connection: TcpTimeout only when ConnectionType is
    // exactly 1, otherwise SerTimeout. Used unchanged as a number of 10 ms poll ticks.
    int ResponseTimeout() const;
    // The time-out of a TCP or a serial connection, whatever kind the configuration names.
    int ResponseTimeoutFor(bool tcp) const;

    // [DeviceFinder]
    QByteArray DeviceFinderAddress() const;
    void SetDeviceFinderAddress(const QByteArray& address);

    // [General]
    // The separator chosen in this run, else the first character of the value; empty gives '.'.
    char DecimalPointChar() const;
    void SetDecimalPointChar(char separator);
    bool CommsLoggingEnabled() const;
    QByteArray CommsLoggingFile() const;
    QByteArray BackgroundImage() const; // relative to the program's folder
    // The panel picture's file: BackgroundImage in folder, or as it is when it is absolute.
    QString BackgroundImageFile(const QString& folder) const;

    // [Options]
    bool FirstRun() const;
    void SetFirstRun(bool firstRun);
    // Whether Write Settings shows what will change and asks first (the options dialog).
    bool ConfirmWrite() const;
    void SetConfirmWrite(bool confirm);

private:
    QByteArray ReadString(const char* section, const char* key, const QByteArray& def) const;
    int ReadInteger(const char* section, const char* key, int def) const;
    bool ReadBool(const char* section, const char* key, bool def) const;
    void WriteString(const char* section, const char* key, const QByteArray& value);
    void WriteInteger(const char* section, const char* key, int value);
    void WriteBool(const char* section, const char* key, bool value);

    QString FFileName;
    QString FLoadProblem;
    std::unique_ptr<TIniFile> FIni;
    bool FChanged = false;
    char FDecimalPointChar = 0; // chosen in this run; 0 until then
};
