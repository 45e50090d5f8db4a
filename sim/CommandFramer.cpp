/*
 * Splits a byte stream into commands with a small state machine whose buffer and flags outlast a
 * call, so a command spread over several reads comes out whole once its terminator arrives.
 */
#include "CommandFramer.h"

namespace kxsim
{

namespace
{
constexpr char Stx = 0x02;
constexpr char Etx = 0x03;
} // namespace

QList<CommandFramer::Command> CommandFramer::feed(const QByteArray& bytes)
{
    QList<Command> out;
    for (char c : bytes) {
        if (c == Stx) {
            m_buffer.clear();
            m_overflow = false;
            m_inFrame = true;
        } else if (c == Etx || c == '\r' || c == '\n' || c == ';') {
            // Finish before leaving the frame, so the last command still counts as framed.
            finish(out);
            if (c == Etx)
                m_inFrame = false;
        } else {
            if (m_buffer.size() < MaxCommand)
                m_buffer.append(c);
            else
                m_overflow = true;
        }
    }
    return out;
}

void CommandFramer::finish(QList<Command>& out)
{
    if (!m_buffer.isEmpty() || m_overflow)
        out.append({m_buffer, m_inFrame, m_overflow});
    m_buffer.clear();
    m_overflow = false;
}

} // namespace kxsim
