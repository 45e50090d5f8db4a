#pragma once
// The transport factory: builds the serial or TCP transport that connection values describe.
#include <QByteArray>
#include <memory>

class TIOIface;
struct TComSettings;

// Four parts separated by "." and each an integer below 256 (10.0.0.5, not 10.0.0).
bool IsNumericAddress(const QByteArray& text);

// A not yet opened serial or TCP transport for the values.
std::unique_ptr<TIOIface> BuildTransport(const TComSettings& values);
