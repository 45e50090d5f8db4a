/*
 * Turns a load cell signal into display counts along a straight line through a zero and a span
 * point, or through two directly entered signals in direct mode. Starting a calibration just
 * records its signal and due time; the result takes effect when status is first asked after that
 * time, so a caller has to poll it. Mode, full scale and calibration weight are read from the
 * settings store at the moment of use. Backup blocks carry the points as checksummed hex, and a
 * block is checked in full before it changes anything.
 */
#include "Calibrator.h"
#include "SettingsStore.h"
#include <cctype>
#include <cmath>

namespace kxsim
{

namespace
{
constexpr int DirectMode = 4; // WMD field 0 on the wire
constexpr qint32 SignalLimit = 32000;
const int BlockSizes[Calibrator::BlockCount] = {3, 2, 4, 4, 2};

// Goes through the unsigned type, so negative values come out in two's complement: -1 gives
// FFFFFFFF and 3000 gives 00000BB8.
QByteArray hex8(qint32 v)
{
    return QByteArray::number(quint32(v), 16).rightJustified(8, '0').toUpper();
}

int byteSum(qint32 v)
{
    const quint32 u = quint32(v);
    return int((u & 0xFF) + ((u >> 8) & 0xFF) + ((u >> 16) & 0xFF) + (u >> 24));
}
} // namespace

Calibrator::Calibrator(const SettingsStore& store, const SimOptions& options)
    : m_store(store), m_busyMs(options.calBusyMs), m_forcedError(options.calError)
{
}

qint32 Calibrator::lastFullScale() const
{
    const int mode = m_store.number("WMD", -1, 0);
    return m_store.number("IAD", mode == 2 || mode == 3 ? 2 : 1, 0);
}

double Calibrator::countsAt(double signal) const
{
    // With direct signals 0 and 20000 and a full scale of 3000, a signal of 10000 gives 1500
    // counts. Equal signals give 0 instead of a division by zero.
    if (m_store.number("WMD", -1, 0) == DirectMode) {
        const double span = m_directSpan - m_directZero;
        return span == 0 ? 0.0 : (signal - m_directZero) * lastFullScale() / span;
    }
    const double span = m_spanSignal - m_zeroSignal;
    return span == 0 ? 0.0 : (signal - m_zeroSignal) * m_spanWeight / span;
}

// Like startSpan, replaces a calibration still pending, whose signal is then dropped unapplied.
void Calibrator::startZero(double signal, qint64 nowMs)
{
    m_running = Op::Zero;
    m_pendingSignal = signal;
    m_doneAt = nowMs + m_busyMs;
}

void Calibrator::startSpan(double signal, qint64 nowMs)
{
    m_running = Op::Span;
    m_pendingSignal = signal;
    m_doneAt = nowMs + m_busyMs;
}

// Applies a calibration that has come due, then reports its code. That code stays until another
// calibration finishes, so repeated calls give the same answer.
int Calibrator::status(qint64 nowMs)
{
    if (busy(nowMs))
        return 1;
    if (m_running != Op::None)
        finish();
    return m_lastCode;
}

// The checks a real front end makes: a zero beyond the signal range, a span too small to
// resolve or beyond the range; --cal-error overrides them all.
void Calibrator::finish()
{
    const Op op = m_running;
    m_running = Op::None;
    const double s = m_pendingSignal;
    int code = 0;
    // A span needs at least 100 above the zero and a positive CWT weight. With the zero at 0, a
    // signal of 99 gives 103, 100 passes and 32001 gives 104.
    if (op == Op::Zero)
        code = s > 25000 ? 101 : s < -25000 ? 102 : 0;
    else
        code = (s - m_zeroSignal) < 100 || m_store.number("CWT", -1, 0) <= 0 ? 103
               : s > SignalLimit                                             ? 104
                                                                             : 0;
    if (m_forcedError)
        code = m_forcedError;
    m_lastCode = code;
    if (code != 0)
        return;
    if (op == Op::Zero) {
        // Moving the zero keeps the span's sensitivity.
        m_spanSignal += s - m_zeroSignal;
        // Set after the span has moved, since that step needs the old zero. From 0 and 15000, a
        // new zero of 500 puts the span at 15500, still 15000 away.
        m_zeroSignal = s;
        ++m_zeroCalibrations;
    } else {
        m_spanSignal = s;
        m_spanWeight = m_store.number("CWT", -1, 0);
    }
}

bool Calibrator::setDirectZero(qint32 value)
{
    if (std::abs(value) > SignalLimit)
        return false;
    m_directZero = value;
    return true;
}

bool Calibrator::setDirectSpan(qint32 value)
{
    if (std::abs(value) > SignalLimit)
        return false;
    m_directSpan = value;
    return true;
}

bool Calibrator::setLinearisation(int n, qint32 weight)
{
    const qint32 fs = lastFullScale();
    const int countBy[] = {1, 2, 5, 10, 20, 50, 100};
    const int step = countBy[qBound(1, m_store.number("IAD", 1, 2), 7) - 1];
    if (n < 1 || n > 5 || fs <= 0)
        return false;
    // Full scale 3000, weight 1500 and a step of 5 store 50 percent and 1500 * 16 / 5 = 4800. The
    // check on fs above keeps this from dividing by zero.
    const qint64 percent = std::llround(double(weight) * 100.0 / fs);
    const qint64 sixteenths = qint64(weight) * 16 / step;
    if (percent < -150 || percent > 150 || sixteenths < -99999 || sixteenths > 999999)
        return false;
    m_linPercent[n - 1] = qint32(percent);
    m_linWeight[n - 1] = qint32(sixteenths);
    return true;
}

bool Calibrator::clearLinearisation(int n)
{
    if (n < 1 || n > 5)
        return false;
    m_linPercent[n - 1] = 0;
    m_linWeight[n - 1] = 0;
    return true;
}

std::optional<QByteArray> Calibrator::linearisation(int n) const
{
    if (n < 1 || n > 5)
        return std::nullopt;
    return QByteArray::number(m_linPercent[n - 1]) + ',' + QByteArray::number(m_linWeight[n - 1]);
}

QList<qint32> Calibrator::blockValues(int n) const
{
    switch (n) {
    case 0:
        // Signals travel as hundredths, so 15000.0 becomes 1500000; applyBlock divides by 100
        // again.
        return {qint32(std::llround(m_zeroSignal * 100)), qint32(std::llround(m_spanSignal * 100)),
                m_spanWeight};
    case 1:
        return {m_directZero, m_directSpan};
    case 2:
        return {m_linPercent[0], m_linWeight[0], m_linPercent[1], m_linWeight[1]};
    case 3:
        return {m_linPercent[2], m_linWeight[2], m_linPercent[3], m_linWeight[3]};
    default:
        return {m_linPercent[4], m_linWeight[4]};
    }
}

void Calibrator::applyBlock(int n, const QList<qint32>& v)
{
    switch (n) {
    case 0:
        m_zeroSignal = v[0] / 100.0;
        m_spanSignal = v[1] / 100.0;
        m_spanWeight = v[2];
        break;
    case 1:
        m_directZero = v[0];
        m_directSpan = v[1];
        break;
    default:
        for (int i = 0; i < v.size() / 2; ++i) {
            // Blocks 2 and 3 hold two points and block 4 holds one: the second pair of block 3
            // lands at index 3, which is point 4.
            const int point = (n - 2) * 2 + i;
            m_linPercent[point] = v[2 * i];
            m_linWeight[point] = v[2 * i + 1];
        }
    }
}

std::optional<QByteArray> Calibrator::block(int n) const
{
    if (n < 0 || n >= BlockCount)
        return std::nullopt;
    QByteArray hex;
    // The sum starts with the block number, so block 2's data relabelled as block 3 fails the
    // check. Block 1 with values 0 and 20000 (hex 4E20) sums to 1 + 78 + 32 = 111 and reads
    // "1,0000000000004E206F".
    int sum = n;
    for (qint32 v : blockValues(n)) {
        hex += hex8(v);
        sum += byteSum(v);
    }
    return QByteArray::number(n) + ',' + hex +
           QByteArray::number(sum & 0xFF, 16).rightJustified(2, '0').toUpper();
}

bool Calibrator::restoreBlock(const QByteArray& text)
{
    const int comma = text.indexOf(',');
    // Empty text fails on the comma test first, so text[0] is not read then.
    if (comma != 1 || text[0] < '0' || text[0] >= '0' + BlockCount)
        return false;
    const int n = text[0] - '0';
    const QByteArray hex = text.mid(2);
    if (hex.size() != BlockSizes[n] * 8 + 2)
        return false;
    // toUInt would also take a "0x" prefix or surrounding blanks; this loop admits plain hex
    // digits alone.
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    QList<qint32> values;
    int sum = n;
    bool ok = true;
    for (int i = 0; i < BlockSizes[n] && ok; ++i) {
        const qint32 v = qint32(hex.mid(i * 8, 8).toUInt(&ok, 16));
        values.append(v);
        sum += byteSum(v);
    }
    bool okSum = false;
    const int stored = hex.right(2).toInt(&okSum, 16);
    if (!ok || !okSum || stored != (sum & 0xFF))
        return false;
    applyBlock(n, values);
    return true;
}

} // namespace kxsim
