// The INI reader and writer: any text parses and renders; a rendered file keeps its values and,
// written again, stays as it is (a file rewritten at every run must not drift or grow).
#include "FuzzSupport.h"
#include "IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TIniFile ini;
    ini.SetText(text);
    const QByteArray host = ini.ReadString("Connection", "TcpHostname", "x");
    const int port = ini.ReadInteger("Connection", "TcpPort", 1);
    const bool firstRun = ini.ReadBool("General", "FirstRun", true);
    ini.WriteString("Options", "Added", "1");
    const QByteArray rendered = ini.Text();

    TIniFile again;
    again.SetText(rendered);
    kxfuzz::require(again.ReadString("Connection", "TcpHostname", "x") == host, "a text survives a write",
                    host);
    kxfuzz::require(again.ReadInteger("Connection", "TcpPort", 1) == port, "a number survives a write");
    kxfuzz::require(again.ReadBool("General", "FirstRun", true) == firstRun, "a flag survives a write");
    kxfuzz::require(again.ReadString("Options", "Added", "0") == "1", "an added key is written");
    const QByteArray second = again.Text();
    TIniFile third;
    third.SetText(second);
    kxfuzz::require(third.Text() == second, "a rewritten file stays as it is", second.left(200));
    return 0;
}
