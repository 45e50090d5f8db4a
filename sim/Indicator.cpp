/*
 * Answers one text command at a time from the settings, the scale, the calibration and the front
 * panel. execute() first brings the model up to the present, then picks a handler by the
 * three-letter mnemonic; one without a handler here is treated as a setting. A reply is data, "0"
 * for done, "?" for refused, or empty when samples are to follow. The stream, output format and
 * port belong to the session passed in, while the passcode lock belongs to the indicator. Settings
 * and calibration outlast the object only through store() and loadState().
 */
#include "Indicator.h"
#include "Vocabulary.h"
#include "WireFields.h"
#include <QFile>
#include <QSaveFile>
#include <cmath>

namespace kxsim
{

namespace
{
constexpr int DirectMode = 4;
const QByteArray Ack = "0";
const QByteArray Nak = "?";

QByteArray ackIf(bool ok)
{
    return ok ? Ack : Nak;
}

// Empty text does not count as digits, so the result is false for it.
bool allDigits(const QByteArray& text)
{
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return !text.isEmpty();
}
} // namespace

std::unique_ptr<Indicator> Indicator::create(const SimOptions& options, const SimClock& clock, QString* error)
{
    std::optional<LoadProfile> profile = LoadProfile(options.seed);
    if (!options.loadScript.isEmpty())
        profile = LoadProfile::fromScript(options.loadScript, error);
    // Empty only when the script was refused; fromScript() has then filled in the error.
    if (!profile)
        return nullptr;
    std::unique_ptr<Indicator> indicator(new Indicator(options, clock, std::move(*profile)));
    if (!indicator->loadState(error))
        return nullptr;
    // Comes after loadState() so that the power-up zero is taken with the restored settings and
    // calibration, not the initial ones.
    indicator->m_scale.powerUpZero();
    return indicator;
}

// The members are built in the order of their declaration, and the later ones are handed the
// earlier ones, so the settings must stay ahead of the calibration, and both ahead of the scale
// and the front panel. The indicator starts locked only when a passcode is configured.
Indicator::Indicator(const SimOptions& options, const SimClock& clock, LoadProfile profile)
    : m_options(options), m_clock(clock), m_store(options), m_cal(m_store, options),
      m_scale(m_store, m_cal, std::move(profile), options.seed), m_setpoints(m_store),
      m_front(m_store, m_scale, m_setpoints), m_locked(!options.passcode.isEmpty())
{
}

int Indicator::sampleRateHz() const
{
    // A rate given in the options wins over the ICR setting but is capped: 5000 becomes 2000, and
    // 0 falls back to the setting.
    return m_options.rateHz > 0 ? qMin(m_options.rateHz, 2000) : m_store.number("ICR", -1, 0);
}

void Indicator::update()
{
    const qint64 now = nowMs();
    m_scale.advanceTo(now);
    // status() is called for its effect, not its result: a zero calibration can finish inside it.
    // The changed count reveals that, and the scale's own zero is then reset because it was
    // relative to the old calibration.
    const int zeros = m_cal.zeroCalibrations();
    m_cal.status(now);
    if (m_cal.zeroCalibrations() != zeros)
        m_scale.resetZero();
    // Runs last, so a key waiting for a stable scale is judged by the state just computed.
    m_front.update(now);
}

QByteArray Indicator::execute(const QByteArray& command, SessionContext& session)
{
    update();
    if (command.size() < 3)
        return Nak;
    const QByteArray mnemonic = command.left(3);
    const QByteArray rest = command.mid(3);
    if (mnemonic == "FPL")
        return front(rest);
    // Four upper-case hex digits: a status of 0x44 is sent as "0044".
    if (mnemonic == "ESR")
        return rest == "?" ? QByteArray::number(m_front.statusWord(calibrating()), 16)
                                 .rightJustified(4, '0')
                                 .toUpper()
                           : Nak;
    if (mnemonic == "STP") {
        session.streamLeft = 0;
        return ackIf(rest.isEmpty());
    }
    if (mnemonic == "MSV")
        return samples(rest, session);
    if (mnemonic == "COF")
        return outputFormat(rest, session);
    if (mnemonic == "PCD")
        return passcode(rest);
    if (mnemonic == "TDD")
        return rest == "1" ? store() : Nak;
    if (mnemonic == "LDW" || mnemonic == "LWT" || mnemonic == "VAL")
        return calibrate(mnemonic, rest);
    if (mnemonic == "LIC")
        return linearisation(rest);
    if (mnemonic == "BCA")
        return blocks(rest);
    if (mnemonic == "WFP")
        return rest == "?" ? QByteArray::number(session.port) : Nak;
    return setting(mnemonic, rest);
}

// "FPL?" draws the LCD; "FPLn" and "FPLn,1" press key n briefly or held.
QByteArray Indicator::front(const QByteArray& rest)
{
    if (rest == "?")
        return m_front.displayData(nowMs(), calibrating());
    const bool held = rest.endsWith(",1");
    const QByteArray key = held ? rest.chopped(2) : rest;
    // Key 5 passes this range and is turned down by press(), so it is answered with "?" as well.
    const auto n = WireFields::integer(key, 1, 6);
    return ackIf(n && m_front.press(*n, held, nowMs()));
}

QByteArray Indicator::samples(const QByteArray& rest, SessionContext& session)
{
    if (rest == "?")
        return sample(session);
    if (!rest.startsWith("?,"))
        return Nak;
    const auto count = WireFields::integer(rest.mid(2), 0, 65535);
    if (!count)
        return Nak;
    // A count of 0 asks for samples without end. This only sets up the session; the empty reply
    // tells the caller that there is nothing to send for the command itself.
    session.streamLeft = *count == 0 ? SessionContext::Continuous : *count;
    session.streamStarted = true;
    return {};
}

QByteArray Indicator::sample(const SessionContext& session)
{
    // Also needed here although execute() has already updated, because sample() is public and can
    // be called without a command.
    update();
    const ScaleModel::Reading r = m_scale.reading();
    const quint8 outputs = m_setpoints.update(r);
    // Status bits: 1 net, 2 standstill, 8 out of range in either direction, 16 to 128 outputs 1 to
    // 4, 256 centre of zero. A steady net weight with output 1 on gives 2 + 1 + 16 = 19. Outputs 5
    // to 8 do not fit here and appear only in the extra field that COF12 adds.
    int status = (r.motion ? 0 : 2) | (r.centreZero ? 256 : 0) | (r.netMode ? 1 : 0);
    status |= (r.overload || r.underload) ? 8 : 0;
    status |= (outputs & 0x0F) << 4;
    QByteArray reply = DisplayEncoder::numberText(r.shown, r.decimals) + ',' +
                       QByteArray::number(m_store.number("ENU", -1, 0)) + ',' + QByteArray::number(status);
    if (session.ioWord)
        reply += ',' + QByteArray::number(outputs);
    return reply;
}

QByteArray Indicator::outputFormat(const QByteArray& rest, SessionContext& session)
{
    // COF12 is refused unless the options enable it, and a refusal leaves the session's format
    // unchanged.
    if (rest == "12" && m_options.cof12) {
        session.ioWord = true;
        return Ack;
    }
    if (rest == "11") {
        session.ioWord = false;
        return Ack;
    }
    return Nak;
}

QByteArray Indicator::passcode(const QByteArray& rest)
{
    if (rest == "?")
        return m_locked ? "1" : "0";
    // PCD without digits locks again, which has an effect only when a passcode is configured.
    if (rest.isEmpty()) {
        m_locked = !m_options.passcode.isEmpty();
        return Ack;
    }
    // With no passcode configured, a number of any value is accepted. A refused one leaves the
    // lock as it was.
    if (!allDigits(rest) || (!m_options.passcode.isEmpty() && rest != m_options.passcode))
        return Nak;
    m_locked = false;
    return Ack;
}

// "LDW;"/"LWT;" calibrate at the present load; "LDW?"/"LWT?" report the status (the direct
// signal in the weighing mode Direct); "?1" always the direct signal; a number sets it.
QByteArray Indicator::calibrate(const QByteArray& mnemonic, const QByteArray& rest)
{
    const qint64 now = nowMs();
    if (mnemonic == "VAL")
        return rest == "?" ? QByteArray::number(std::llround(m_scale.signal())) : Nak;
    const bool zero = mnemonic == "LDW";
    const qint32 direct = zero ? m_cal.directZero() : m_cal.directSpan();
    if (rest.isEmpty()) {
        // This only starts the calibration. Its end is noticed by the status() calls in update()
        // or below, so the "0" sent here means started, not finished.
        zero ? m_cal.startZero(m_scale.signal(), now) : m_cal.startSpan(m_scale.signal(), now);
        return Ack;
    }
    // Must be tested before the plain "?" below, which would otherwise answer with the status in
    // Direct mode as well.
    if (rest == "?1" || (rest == "?" && m_store.number("WMD", -1, 0) == DirectMode))
        return QByteArray::number(direct);
    if (rest == "?")
        return QByteArray::number(m_cal.status(now));
    const auto value = WireFields::integer(rest, -32000, 32000);
    return ackIf(value && (zero ? m_cal.setDirectZero(*value) : m_cal.setDirectSpan(*value)));
}

// "LIC?n" reports point n, "LICn,w" sets it at display weight w, "LICn" clears it.
QByteArray Indicator::linearisation(const QByteArray& rest)
{
    if (rest.startsWith('?')) {
        const auto n = WireFields::integer(rest.mid(1), 1, 5);
        // The result is dereferenced without a test, so the range accepted above must stay within
        // the points the calibrator has.
        return n ? *m_cal.linearisation(*n) : Nak;
    }
    const auto fields = WireFields::split(rest);
    if (!fields || fields->size() > 2)
        return Nak;
    const auto n = WireFields::integer(fields->at(0), 1, 5);
    if (!n)
        return Nak;
    // One field clears the point and two set it: "2" clears point 2, "2,500" sets it at 500.
    if (fields->size() == 1)
        return ackIf(m_cal.clearLinearisation(*n));
    const auto weight = WireFields::integer(fields->at(1), -999999, 9999999);
    return ackIf(weight && m_cal.setLinearisation(*n, *weight));
}

QByteArray Indicator::blocks(const QByteArray& rest)
{
    if (rest.startsWith('?')) {
        const auto n = WireFields::integer(rest.mid(1), 0, Calibrator::BlockCount - 1);
        return n ? *m_cal.block(*n) : Nak;
    }
    // Without a leading "?" the text is a block to restore, in the form that the query returns and
    // store() writes.
    return ackIf(m_cal.restoreBlock(rest));
}

QByteArray Indicator::setting(const QByteArray& mnemonic, const QByteArray& rest)
{
    // Queries are answered before the lock is looked at, so a locked indicator can still be read;
    // only writes to the build group are refused.
    if (rest.startsWith('?'))
        return m_store.query(mnemonic, rest.mid(1)).value_or(Nak);
    if (m_locked && Vocabulary::isBuildGroup(mnemonic))
        return Nak;
    return ackIf(m_store.write(mnemonic, rest));
}

// "TDD1" keeps the settings and the calibration over a restart, in the state file when one is given.
QByteArray Indicator::store()
{
    // Without a state file the command is acknowledged and nothing is written.
    if (m_options.stateFile.isEmpty())
        return Ack;
    QSaveFile file(m_options.stateFile);
    if (!file.open(QIODevice::WriteOnly))
        return Nak;
    QByteArray text;
    for (const QByteArray& line : m_store.commandLines())
        text += line + '\n';
    for (int n = 0; n < Calibrator::BlockCount; ++n)
        text += "BCA" + *m_cal.block(n) + '\n';
    // The result of write() can be ignored because QSaveFile remembers a failed write and commit()
    // then returns false. Until commit() succeeds, the previous state file stays in place.
    file.write(text);
    return ackIf(file.commit());
}

bool Indicator::loadState(QString* error)
{
    // A state file that does not exist yet is a normal first start, not an error.
    if (m_options.stateFile.isEmpty() || !QFile::exists(m_options.stateFile))
        return true;
    QFile file(m_options.stateFile);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read the state file %1: %2")
                         .arg(m_options.stateFile, file.errorString());
        return false;
    }
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        // Lines go straight to the calibration and the store, not through setting(), so the lock
        // does not keep build settings from being restored. Lines shorter than three characters,
        // such as the empty one after the last line end, are skipped.
        if (line.startsWith("BCA"))
            m_cal.restoreBlock(line.mid(3));
        else if (line.size() >= 3)
            m_store.write(line.left(3), line.mid(3));
    }
    return true;
}

} // namespace kxsim
