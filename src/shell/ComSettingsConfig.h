#pragma once
// The connection values in the program's configuration (the connection dialog that edits
// them is the window's: comdialog).
class TdatViewer;
struct TComSettings;

// Any non-zero ConnectionType counts as TCP; unit address 0 counts as any unit (99).
TComSettings ReadComSettings(const TdatViewer& dat);
// Stores every value, in the configuration's key order, ConnectionType as 1 or 0.
void StoreComSettings(const TComSettings& values, TdatViewer& dat);
