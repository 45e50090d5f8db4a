#pragma once
// TSettingsModel holds the two settings records the program works with: the one the user
// edits (Working) and the one last read from or written to the indicator (Instrument),
// and whether the indicator is known to hold what Working holds.
#include "SettingsRecord.h"

#include <QObject>

class TSettingsModel : public QObject
{
    Q_OBJECT

public:
    explicit TSettingsModel(QObject* parent = nullptr) : QObject(parent) {}

    TdataM90 Working;
    TdataM90 Instrument;

    bool InStep() const { return FInStep; }
    void SetInStep(bool inStep);
    // Tells the views that a record changed.
    void NotifyChanged() { emit Changed(); }

signals:
    void Changed();

private:
    bool FInStep = false;
};
