#pragma once
// The indicator's settings memory: every value of the vocabulary, answered to queries,
// changed by writes that pass the range checks, and listed as commands for the state file.
#include "SimOptions.h"
#include "Vocabulary.h"
#include <QByteArray>
#include <QList>
#include <QMap>
#include <optional>

namespace kxsim
{

class SettingsStore
{
public:
    explicit SettingsStore(const SimOptions& options);

    // args is what follows the "?" (the index, when the mnemonic has one); nullopt when the
    // mnemonic is not in the vocabulary or the index is missing or out of range.
    std::optional<QByteArray> query(const QByteArray& mnemonic, const QByteArray& args) const;
    // args is what follows the mnemonic; false, with nothing changed, when a field is missing,
    // malformed or out of range.
    bool write(const QByteArray& mnemonic, const QByteArray& args);

    // A stored number or text; field counts after the index.
    qint32 number(const QByteArray& mnemonic, int index, int field) const;
    QByteArray text(const QByteArray& mnemonic, int index, int field) const;
    void setText(const QByteArray& mnemonic, int index, int field, const QByteArray& value);

    // Every setting in its write form, for the state file.
    QList<QByteArray> commandLines() const;

private:
    static QByteArray key(const QByteArray& mnemonic, int index);
    QByteArray formatFields(const VocabularyEntry& e, int index, bool forReply) const;
    void shareRangeFields(int index);

    QMap<QByteArray, QList<QByteArray>> m_values;
};

} // namespace kxsim
