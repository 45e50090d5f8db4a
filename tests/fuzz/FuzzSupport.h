#pragma once
// Shared pieces of the fuzz targets: a Qt core application for the code that needs one, a
// scratch file for readers that take a file name, and a reader of the input's leading bytes.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace kxfuzz
{

// Creates the application object once; call from LLVMFuzzerInitialize.
void initApplication(int* argc, char*** argv);

// Writes the bytes to this process's scratch file with the given suffix and returns its name.
QString scratchFile(const QByteArray& bytes, const QString& suffix);

// Takes the input apart: a few control bytes first, the rest as data.
class Input
{
public:
    Input(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
    uint8_t take() { return FPos < FSize ? FData[FPos++] : 0; }
    QByteArray rest() const
    {
        return QByteArray(reinterpret_cast<const char*>(FData + FPos), static_cast<qsizetype>(FSize - FPos));
    }

private:
    const uint8_t* FData;
    size_t FSize;
    size_t FPos = 0;
};

// Stops the run with a message when a property does not hold (libFuzzer saves the input).
void require(bool condition, const char* what, const QByteArray& detail = {});

} // namespace kxfuzz
