// --query COMMAND: sends one command through the instrument's transaction and prints the reply.
#include "CliVerbs.h"
#include "CommandTable.h"
#include "Instrument.h"
#include "comms.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{

// {"command":"IDN?","reply":"\"KX7300\",\"1234567\",\"R60u\"","fields":["KX7300","1234567","R60u"]}
QByteArray QueryJson(const QByteArray& command, const QByteArray& reply)
{
    // The parser splits the raw reply into fields. The object built below carries both forms, so a
    // script can use the fields or fall back on the untouched text.
    Tcommsobj parser;
    parser.Parse(reply);
    QJsonArray fields;
    // The smaller of the two limits ends the loop: a reply with more than MaxFields fields gives a
    // shortened "fields" array, while "reply" still holds the whole text.
    for (int i = 0; i < parser.FieldCount() && i < Tcommsobj::MaxFields; ++i) {
        QByteArray text;
        parser.GetText(i, text, 0, reply.size());
        fields.append(QString::fromLatin1(text));
    }
    // Latin-1 maps each byte to one character, so no byte of the reply is lost. A byte 0xB0
    // becomes U+00B0, which toJson writes as the two UTF-8 bytes C2 B0.
    const QJsonObject object{{QStringLiteral("command"), QString::fromLatin1(command)},
                             {QStringLiteral("reply"), QString::fromLatin1(reply)},
                             {QStringLiteral("fields"), fields}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

TCliVerb CliQueryVerb()
{
    TCliVerb verb;
    verb.name = QStringLiteral("query");
    verb.options << QCommandLineOption(QStringLiteral("query"),
                                       QStringLiteral("Send COMMAND (%1 for instance) to the indicator and "
                                                      "print its reply.")
                                           .arg(QLatin1String(kx::Query(kx::Cmd::IDN))),
                                       QStringLiteral("COMMAND"));
    verb.wants = [](const QCommandLineParser& parsed) { return parsed.isSet(QStringLiteral("query")); };
    verb.run = [](TCliContext& context) {
        const QByteArray command = context.options.value(QStringLiteral("query")).toLatin1();
        // Checked before Connect, so a missing command is a usage error (exit code 2) and the line
        // is not opened for it.
        if (command.isEmpty())
            throw TCliUsageError(QStringLiteral("--query: no command given"));
        if (!context.Connect())
            return 1;
        TCommandLink& link = context.instrument.Link();
        QByteArray reply;
        // The command is the user's own, so no form of reply can be expected: whatever text
        // arrives is kept and ends the transaction as a success.
        const auto anyReply = [&](const QByteArray& text) {
            reply = text;
            link.EndTransaction(true);
        };
        // The instrument's refusal word ends the transaction with false and leaves reply empty.
        // Other text goes to anyReply.
        const auto refusal = [&](const QByteArray& text) {
            if (text == kx::RefusalWord)
                link.EndTransaction(false);
            else
                anyReply(text);
        };
        if (!link.Transact(command, false, refusal))
            throw kx::ViewerError(TCliContext::FailureText(link));
        // The JSON bytes are UTF-8 and are decoded as such. The plain reply is raw instrument text
        // and is decoded as Latin-1, as in QueryJson.
        if (context.options.isSet(QStringLiteral("json")))
            context.out << QString::fromUtf8(QueryJson(command, reply)) << Qt::endl;
        else
            context.out << QString::fromLatin1(reply) << Qt::endl;
        return 0;
    };
    return verb;
}
