#pragma once
// The one exception type: an action that cannot go on throws it with its message,
// and the main window's handler shows the text in an error box.
#include <QString>
#include <stdexcept>

namespace kx
{

class ViewerError : public std::runtime_error
{
public:
    explicit ViewerError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace kx
