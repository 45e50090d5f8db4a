#pragma once
// Reads kx7300-sim's command line into SimOptions; --help lists every option.
#include "SimOptions.h"
#include <QStringList>

namespace kxsim
{

class SimCommandLine
{
public:
    enum class Outcome { Run, Help, Error };
    // args includes the program name first. For Help, text holds the help; for Error, the message.
    static Outcome parse(const QStringList& args, SimOptions* options, QString* text);
};

} // namespace kxsim
