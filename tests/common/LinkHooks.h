#pragma once
// Subscriptions of a test to what the link tells, by link mode where the link says which mode
// a reply or display data was for. Each ends with the context object (the link itself unless
// another is given).
#include "CommandLink.h"

#include <QObject>
#include <functional>

namespace kxtest
{

inline QMetaObject::Connection onDisplayData(TCommandLink& link, TLinkMode mode,
                                             std::function<void(const QByteArray&)> sink,
                                             QObject* context = nullptr)
{
    return QObject::connect(&link, &TCommandLink::DisplayData, context ? context : &link,
                            [mode, sink = std::move(sink)](TLinkMode of, const QByteArray& data) {
                                if (of == mode)
                                    sink(data);
                            });
}

inline QMetaObject::Connection onModeReply(TCommandLink& link, TLinkMode mode,
                                           std::function<void(const QByteArray&)> sink,
                                           QObject* context = nullptr)
{
    return QObject::connect(&link, &TCommandLink::ModeReply, context ? context : &link,
                            [mode, sink = std::move(sink)](TLinkMode of, const QByteArray& reply) {
                                if (of == mode)
                                    sink(reply);
                            });
}

} // namespace kxtest
