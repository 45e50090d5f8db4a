/*
 * Gathers the verbs' descriptions into one table and gives the verbs two helpers, a range-checked
 * number option and a bounded read of standard input. One macro list drives both the declarations
 * and the table, so a verb added to the list is declared and registered together. The helpers
 * report input they cannot use by throwing: a usage error for an option, a plain ViewerError for
 * the stream.
 */
#include "CliVerbs.h"

#include "ViewerError.h"

#include <QFile>

#include <cmath>

// One line per verb: the function (in the verb's own file) that describes it.
#define KX_CLI_VERBS(X)                                                                                      \
    X(CliQueryVerb)                                                                                          \
    X(CliDiscoverVerb)                                                                                       \
    X(CliReadSettingsVerb)                                                                                   \
    X(CliWriteSettingsVerb)                                                                                  \
    X(CliReportVerb)                                                                                         \
    X(CliLogVerb)                                                                                            \
    X(CliBackupCalVerb)                                                                                      \
    X(CliRestoreCalVerb)                                                                                     \
    X(CliDiffVerb)                                                                                           \
    X(CliHistoryVerb)                                                                                        \
    X(CliInventoryVerb)                                                                                      \
    X(CliRecoverVerb)

#define KX_DECLARE_VERB(function) TCliVerb function();
KX_CLI_VERBS(KX_DECLARE_VERB)
#undef KX_DECLARE_VERB

const std::vector<TCliVerb>& CliVerbs()
{
#define KX_LIST_VERB(function) function(),
    // Built on the first call and kept until the program ends. TCommandLine::Parse keeps a pointer
    // to an element and compares verbs by address, so this must stay one unchanging list handed
    // out by reference.
    static const std::vector<TCliVerb> verbs = {KX_CLI_VERBS(KX_LIST_VERB)};
#undef KX_LIST_VERB
    return verbs;
}

double CliNumberOption(const QCommandLineParser& parsed, const QString& name, double min, double max,
                       double fallback, bool whole)
{
    if (!parsed.isSet(name))
        return fallback;
    const QString text = parsed.value(name);
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Both bounds are allowed. With whole set, "1e1" passes as 10 while "2.5" is refused.
    if (ok && std::isfinite(value) && value >= min && value <= max && (!whole || value == std::floor(value)))
        return value;
    throw TCliUsageError(QStringLiteral("--%1: expected %2 from %3 to %4, not \"%5\"")
                             .arg(name, whole ? QStringLiteral("a whole number") : QStringLiteral("a number"))
                             .arg(QString::number(min, 'g', 15), QString::number(max, 'g', 15), text));
}

QByteArray CliReadStandardInput(qint64 limit, const QString& tooLarge)
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        throw kx::ViewerError(QStringLiteral("Cannot read standard input. %1").arg(in.errorString()));
    QByteArray text;
    while (text.size() <= limit) {
        // Asks for one byte past the limit and no more. With limit 10 and 4 bytes held it asks for
        // 7, so text ends at 11 at most, which tells input that is too large from input of exactly
        // 10.
        const QByteArray part = in.read(limit + 1 - text.size());
        if (part.isEmpty())
            break;
        text += part;
    }
    if (text.size() > limit)
        throw kx::ViewerError(tooLarge);
    return text;
}
