/*
 * Adds the default host to settings otherwise filled by member initialisers.
 */
#include "ComSettings.h"

TComSettings TComSettings::Defaults()
{
    TComSettings values;
    // A plain TComSettings leaves this empty.
    values.TcpHostname = DefaultTcpHostname();
    return values;
}
