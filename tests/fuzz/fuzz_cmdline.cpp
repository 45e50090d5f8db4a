// The command-line options: any words (one per line of the input) are taken or refused with a
// message, never by ending the program.
#include "CommandLine.h"
#include "FuzzSupport.h"

#include <QStringList>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kxfuzz::initApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList arguments{QStringLiteral("vKX7300")};
    for (const QByteArray& word : text.split('\n'))
        arguments << QString::fromLatin1(word);
    TCommandLine options;
    QString error;
    if (!options.Parse(arguments, &error))
        kxfuzz::require(!error.isEmpty(), "a refusal says why");
    else if (options.connect && options.connect->tcp)
        kxfuzz::require(options.connect->port >= 1 && options.connect->port <= 65535, "TCP port in range");
    return 0;
}
