#pragma once
// Helpers of the record tests: random values and texts, and a readable difference of two
// command lists.
#include <QByteArray>
#include <QList>

#include <random>
#include <string>

class RandomValues
{
public:
    explicit RandomValues(unsigned seed) : rng(seed) {}

    qint32 Int(qint32 min, qint32 max) { return std::uniform_int_distribution<qint32>(min, max)(rng); }

    // Any byte but the three kinds a quoted text leaves out, high bytes and commas included.
    QByteArray Text(int minLength, int maxLength)
    {
        QByteArray text;
        const int length = Int(minLength, maxLength);
        while (text.size() < length) {
            const char c = static_cast<char>(Int(0x20, 0xff));
            if (c != '"' && c != ';' && c != '\x7f')
                text += c;
        }
        return text;
    }

private:
    std::mt19937 rng;
};

// The lines in which two command lists differ.
inline std::string Differences(const QList<QByteArray>& actual, const QList<QByteArray>& expected)
{
    std::string text;
    for (qsizetype i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        const QByteArray a = actual.value(i), e = expected.value(i);
        if (a != e)
            text += "\n  got      " + a.toPercentEncoding(" ,\"").toStdString() + "\n  expected " +
                    e.toPercentEncoding(" ,\"").toStdString();
    }
    return text;
}
