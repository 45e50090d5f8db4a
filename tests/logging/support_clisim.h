#pragma once
// For the tests that run --log through the real executable: an in-process simulator on a free
// TCP port that records the commands it sees and the samples it streams, and the lines of a file.
#include "Simulator.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <initializer_list>
#include <memory>

namespace kxtest
{

struct CliSim {
    explicit CliSim(kxsim::SimOptions options = {});
    QString Target() const;
    // How many samples had been sent when the test's clock (Clock()) read ms.
    qsizetype SentBy(qint64 ms) const;

    std::unique_ptr<kxsim::Simulator> sim;
    QList<QByteArray> commands; // "COF12", "MSV?,0" ...
    QList<QByteArray> samples;  // every sample streamed after "MSV?,0", as sent
    QList<qint64> sentAtMs;     // when each was sent, by Clock()
    QElapsedTimer clock;
};

kxsim::SimOptions Faults(std::initializer_list<kxsim::CommandFault> faults, bool cof12 = true);
// The file's lines, split at LF (each keeps its CR); a last empty piece is dropped.
QList<QByteArray> Lines(const QString& path);
QString LastLine(const QString& text);

} // namespace kxtest
