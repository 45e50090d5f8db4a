#pragma once
// The difference between two settings records in the words of the settings pages: one entry
// per setting that differs, named as its page names it ("Units", "Serial 2 Baud Rate"), with
// both values as the page shows them ("kg" -> "lb"), in the order of the pages.
#include <QList>
#include <QString>

class TdataM90;

struct TSettingChange {
    QString page;    // "Build", "Serial", "Setpoint" ...
    QString setting; // "Units", "Serial 2 Baud Rate", "Setpoint 3 Target" ...
    QString before;
    QString after;
    // "Units: kg -> lb"
    QString Text() const;
};

// What differs from `before` to `after`, in the order of the pages. Numbers in counts are
// shown with each record's own decimal point and the separator given. Only what a settings
// write can carry is compared (not the serial number, the software version, the MAC address,
// the direct mV/V signals or the linearisation points).
QList<TSettingChange> CompareSettings(const TdataM90& before, const TdataM90& after, char separator);

// `base` with the lines of a settings file applied: what the indicator holding `base` would
// hold once the file is written to it (settings the file does not carry stay as `base` has them).
TdataM90 WithFileLines(const TdataM90& base, const QList<QByteArray>& lines);
