#pragma once
// The transport factory: runs the connection dialog, stores the confirmed choices in the
// configuration and builds the serial or TCP transport they describe.
#include <QByteArray>
#include <memory>

class QWidget;
class TdatViewer;
class TIOIface;
struct TComSettings;

// Four parts separated by "." and each an integer below 256 (10.0.0.5, not 10.0.0).
bool IsNumericAddress(const QByteArray& text);

// A not yet opened serial or TCP transport for the values.
std::unique_ptr<TIOIface> BuildTransport(const TComSettings& values);

// Shows the connection dialog modally, set from the configuration. Cancel: returns none and
// stores nothing. OK: stores the values, sets unitAddress and returns the transport.
// Throws kx::ViewerError when a confirmed value does not convert (then nothing is stored).
std::unique_ptr<TIOIface> ConfigureTransport(TdatViewer& dat, int& unitAddress, QWidget* parent = nullptr);
