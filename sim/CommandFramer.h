#pragma once
// Cuts the bytes a channel receives into commands: each ends with ";" (or CR or LF), or comes
// framed between STX and ETX. A ";" ends a command even inside double quotes, so a quote left
// open cannot swallow the commands that follow it.
#include <QByteArray>
#include <QList>

namespace kxsim
{

class CommandFramer
{
public:
    struct Command {
        QByteArray text;
        bool framed = false;   // came between STX and ETX: the reply goes back framed the same way
        bool overflow = false; // longer than any command: cut off and refused
    };
    static constexpr int MaxCommand = 1024;

    QList<Command> feed(const QByteArray& bytes);

private:
    void finish(QList<Command>& out);

    QByteArray m_buffer;
    bool m_inFrame = false;
    bool m_overflow = false;
};

} // namespace kxsim
