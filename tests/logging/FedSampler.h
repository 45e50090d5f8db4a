#pragma once
// The Log page on its own, with replies fed straight to its sampler and a clock the test
// moves. The indicator behind the link answers only the output format, and refuses COF12:
// samples of three fields. 50 samples a second, two decimals, a capacity of 500.
#include "CommandLink.h"
#include "LogPage.h"
#include "ManualClock.h"
#include "RecordingTransport.h"
#include "ScriptedDialogs.h"
#include "SettingsRecord.h"

#include <gtest/gtest.h>
#include <memory>

class FedSampler : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto line = std::make_unique<kxtest::RecordingTransport>();
        line->responder = [](const QByteArray& command) -> QByteArray {
            return command.contains("COF11") ? "0\r" : command.contains("COF12") ? "?\r" : QByteArray();
        };
        link.InstallTransport(std::move(line));
        link.SetResponseTimeout(20);
        page = std::make_unique<TLogPage>(link);
        page->Settings = [this]() -> const TdataM90& { return settings; };
        settings.DecimalPoint = 2;
        settings.FullScale1 = 50000;
        settings.SyncFilter = 50;
    }
    void Reply(const QByteArray& r, qint64 afterMs = 0)
    {
        clock.advance(afterMs);
        page->Sampler().HandleLogSample(r);
    }

    kxtest::ManualClock clock;
    kxtest::ScriptedDialogs dialogs;
    TCommandLink link;
    TdataM90 settings;
    std::unique_ptr<TLogPage> page;
};
