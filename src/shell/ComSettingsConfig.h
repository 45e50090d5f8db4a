#pragma once
// The connection values in the program's configuration, and the connection dialog that
// edits them and builds the transport they describe.
#include <memory>

class QWidget;
class TdatViewer;
class TIOIface;
struct TComSettings;

// Any non-zero ConnectionType counts as TCP; unit address 0 counts as any unit (99).
TComSettings ReadComSettings(const TdatViewer& dat);
// Stores every value, in the configuration's key order, ConnectionType as 1 or 0.
void StoreComSettings(const TComSettings& values, TdatViewer& dat);

// Shows the connection dialog modally, set from the configuration. Cancel: returns none and
// stores nothing. OK: stores the values, sets unitAddress and returns the transport.
// Throws kx::ViewerError when a confirmed value does not convert (then nothing is stored).
std::unique_ptr<TIOIface> ConfigureTransport(TdatViewer& dat, int& unitAddress, QWidget* parent = nullptr);
