/*
 * Turns failure signals of the link and the instrument into dialogs. ShowLinkFailures covers the
 * transport's signal and calls ShowTransactionFailures for the instrument's link, so a window
 * needs just one of the two. Calling both for the same link would show a failed transaction's box
 * twice.
 */
#include "FailureBoxes.h"

#include "CommandLink.h"
#include "DialogService.h"
#include "Instrument.h"

namespace kx
{

void ShowTransactionFailures(TCommandLink& link, QObject* context)
{
    // With context as the receiver, Qt drops the connection when context is destroyed.
    QObject::connect(&link, &TCommandLink::TransactionFailed, context,
                     [](TTransactResult result, const QByteArray&, TCommandLink::TRefusal refusal) {
                         switch (result) {
                         case TTransactResult::NoAnswer:
                         case TTransactResult::Unreadable:
                             dialogs().showMessage(QStringLiteral("Instrument Not Responding"));
                             break;
                         case TTransactResult::ConnectionLost:
                             dialogs().showMessage(ConnectionLostText());
                             break;
                         case TTransactResult::Refused:
                             // Only these two kinds of refusal open a box; another kind passes
                             // silently, as does a result that reaches the default case.
                             if (refusal == TCommandLink::TRefusal::InvalidSetting)
                                 dialogs().showError(QStringLiteral("Invalid Setting"));
                             else if (refusal == TCommandLink::TRefusal::NotResponding)
                                 dialogs().showMessage(QStringLiteral("Instrument Not Responding"));
                             break;
                         default:
                             break;
                         }
                     });
}

void ShowLinkFailures(TInstrument& instrument, QObject* context)
{
    ShowTransactionFailures(instrument.Link(), context);
    QObject::connect(&instrument, &TInstrument::TransportFailed, context,
                     [](const QString& text) { dialogs().showException(text); });
}

} // namespace kx
