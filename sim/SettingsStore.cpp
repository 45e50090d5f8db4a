#include "SettingsStore.h"
#include "WireFields.h"

namespace kxsim
{

SettingsStore::SettingsStore(const SimOptions& options)
{
    for (const VocabularyEntry& e : Vocabulary::entries()) {
        const int lo = e.indexed() ? e.indexMin : -1;
        const int hi = e.indexed() ? e.indexMax : -1;
        for (int i = lo; i <= hi; ++i) {
            QList<QByteArray> values;
            for (const FieldSpec& f : e.fields)
                values.append(f.factory);
            m_values.insert(key(e.mnemonic, i), values);
        }
    }
    setText("IDN", -1, 0, options.name);
    setText("IDN", -1, 1, options.serial);
    setText("IDN", -1, 2, options.version);
    setText("ETH", -1, 6, options.mac);
    setText("ETH", -1, 7, options.hostname);
    setText("ADR", -1, 0, QByteArray::number(options.address));
}

QByteArray SettingsStore::key(const QByteArray& mnemonic, int index)
{
    return index < 0 ? mnemonic : mnemonic + QByteArray::number(index);
}

std::optional<QByteArray> SettingsStore::query(const QByteArray& mnemonic, const QByteArray& args) const
{
    if (!Vocabulary::knows(mnemonic))
        return std::nullopt;
    int index = -1;
    if (!args.isEmpty()) {
        const auto n = WireFields::integer(args, 0, 99);
        if (!n)
            return std::nullopt;
        index = *n;
    }
    const VocabularyEntry* e = Vocabulary::find(mnemonic, index);
    if (!e || e->indexed() != (index >= 0))
        return std::nullopt;
    QByteArray reply;
    if (e->indexInReply)
        reply = QByteArray::number(index) + ',';
    return reply + formatFields(*e, index, true);
}

bool SettingsStore::write(const QByteArray& mnemonic, const QByteArray& args)
{
    auto tokens = WireFields::split(args);
    if (!tokens || !Vocabulary::knows(mnemonic))
        return false;
    int index = -1;
    if (Vocabulary::find(mnemonic, -1) == nullptr) {
        const auto n = WireFields::integer(tokens->takeFirst(), 0, 99);
        if (!n)
            return false;
        index = *n;
    }
    const VocabularyEntry* e = Vocabulary::find(mnemonic, index);
    if (!e)
        return false;
    QList<QByteArray> values = m_values.value(key(mnemonic, index));
    int t = 0;
    for (size_t f = 0; f < e->fields.size(); ++f) {
        const FieldSpec& field = e->fields[f];
        if (field.access == FieldAccess::ReplyOnly)
            continue;
        if (t >= tokens->size())
            return false;
        const QByteArray& token = tokens->at(t++);
        std::optional<QByteArray> value;
        if (field.kind == FieldKind::Int) {
            if (const auto n = WireFields::integer(token, field.min, field.max))
                value = QByteArray::number(*n);
        } else if (field.kind == FieldKind::Text) {
            value = WireFields::quoted(token, field.min, field.max);
        } else if (token.isEmpty()) {
            value = QByteArray();
        }
        if (!value)
            return false;
        if (field.access == FieldAccess::ReadWrite)
            values[int(f)] = *value;
    }
    if (t != tokens->size())
        return false;
    m_values.insert(key(mnemonic, index), values);
    if (mnemonic == "IAD")
        shareRangeFields(index);
    return true;
}

// The decimal point, high resolution and tare limit belong to the instrument, not to a range:
// the last range written sets them for both.
void SettingsStore::shareRangeFields(int index)
{
    const QList<QByteArray>& from = m_values[key("IAD", index)];
    QList<QByteArray>& to = m_values[key("IAD", index == 1 ? 2 : 1)];
    for (int f : {1, 3, 4})
        to[f] = from[f];
}

QByteArray SettingsStore::formatFields(const VocabularyEntry& e, int index, bool forReply) const
{
    const QList<QByteArray> values = m_values.value(key(e.mnemonic, index));
    QList<QByteArray> out;
    for (size_t f = 0; f < e.fields.size(); ++f) {
        const FieldSpec& field = e.fields[f];
        if (!forReply && field.access == FieldAccess::ReplyOnly)
            continue;
        out.append(field.kind == FieldKind::Text ? WireFields::quote(values.value(int(f)))
                                                 : values.value(int(f)));
    }
    return out.join(',');
}

qint32 SettingsStore::number(const QByteArray& mnemonic, int index, int field) const
{
    return m_values.value(key(mnemonic, index)).value(field).toInt();
}

QByteArray SettingsStore::text(const QByteArray& mnemonic, int index, int field) const
{
    return m_values.value(key(mnemonic, index)).value(field);
}

void SettingsStore::setText(const QByteArray& mnemonic, int index, int field, const QByteArray& value)
{
    auto it = m_values.find(key(mnemonic, index));
    if (it != m_values.end() && field < it->size())
        (*it)[field] = value;
}

QList<QByteArray> SettingsStore::commandLines() const
{
    QList<QByteArray> lines;
    for (const VocabularyEntry& e : Vocabulary::entries()) {
        const int lo = e.indexed() ? e.indexMin : -1;
        const int hi = e.indexed() ? e.indexMax : -1;
        for (int i = lo; i <= hi; ++i) {
            QByteArray line = e.mnemonic;
            if (i >= 0)
                line += QByteArray::number(i) + ',';
            lines.append(line + formatFields(e, i, false));
        }
    }
    return lines;
}

} // namespace kxsim
