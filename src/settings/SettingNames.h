#pragma once
// The names a technician knows a setting command by: the settings page and the captions of
// the controls it carries ("Serial: Header line 2"), for messages about a write.
#include <QByteArray>
#include <QString>

namespace SettingNames
{

// The page and captions of a setting command ("PST2,\"ABC\"" gives "Serial: Header line 2");
// a command of no page is named by its mnemonic.
QString SettingName(const QByteArray& command);

} // namespace SettingNames
