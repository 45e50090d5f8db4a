#pragma once
// The window's way of telling the failures of the link: the boxes and texts the technician
// knows ("Instrument Not Responding", "Invalid Setting", the socket error). The command line
// does not use it: its workflows name what failed in their one line.
class QObject;
class TCommandLink;
class TInstrument;

namespace kx
{

// Shows each failed transaction of the link in its box, for as long as context lives.
void ShowTransactionFailures(TCommandLink& link, QObject* context);
// The same, and the transport's failures (shown from a queued call, as an error box).
void ShowLinkFailures(TInstrument& instrument, QObject* context);

} // namespace kx
