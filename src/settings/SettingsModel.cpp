/*
 * Stores the in-step flag before signalling, so directly connected slots read the new value.
 */
#include "SettingsModel.h"

void TSettingsModel::SetInStep(bool inStep)
{
    FInStep = inStep;
    emit Changed();
}
