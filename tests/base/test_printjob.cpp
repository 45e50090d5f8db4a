// A print job asks the print system whether the queue takes jobs before anything is drawn,
// and whether a job came of the document after it ended; either answer "no" is an error.
#include "PrintJob.h"

#include "DialogService.h"
#include "TestUtil.h"
#include "ViewerError.h"

#include <QFileInfo>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace
{

// A print system that answers as told and counts the questions; installed for its lifetime.
class FakePrintSystem final : public kx::PrintSystem
{
public:
    FakePrintSystem(QString refusal, QString failure)
        : FRefusal(std::move(refusal)), FFailure(std::move(failure)), FBefore(kx::setPrintSystem(this))
    {
    }
    ~FakePrintSystem() override { kx::setPrintSystem(FBefore); }
    QString QueueRefusal(const QPrinter&) override
    {
        ++queueAsked;
        return FRefusal;
    }
    QString JobFailure(const QPrinter&) override
    {
        ++jobAsked;
        return FFailure;
    }
    int queueAsked = 0;
    int jobAsked = 0;

private:
    QString FRefusal, FFailure;
    kx::PrintSystem* FBefore;
};

struct TJobCase {
    const char* name;
    const char* refusal;
    const char* failure;
    bool drawn;
    const char* error; // empty: the job went through
};

void PrintTo(const TJobCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrintJobCases : public ::testing::TestWithParam<TJobCase>
{
};

TEST_P(PrintJobCases, ErrorNamesTheReasonAndNothingIsDrawnForARefusingQueue)
{
    const TJobCase& row = GetParam();
    FakePrintSystem system(row.refusal, row.failure);
    QPrinter printer;
    bool drawn = false;
    QString error;
    try {
        kx::PrintJob(printer, [&] { drawn = true; });
    } catch (const kx::ViewerError& e) {
        error = e.message();
    }
    EXPECT_EQ(error, row.error);
    EXPECT_EQ(drawn, row.drawn);
    EXPECT_EQ(system.queueAsked, 1);
    EXPECT_EQ(system.jobAsked, row.drawn ? 1 : 0);
}

const TJobCase JobCases[] = {
    {"accepted", "", "", true, ""},
    {"queue_refuses", "the printer Office is not accepting jobs", "", false,
     "Printing failed: the printer Office is not accepting jobs"},
    {"no_job_created", "", "the printer Office did not take the job", true,
     "Printing failed: the printer Office did not take the job"},
};

INSTANTIATE_TEST_SUITE_P(Table, PrintJobCases, ::testing::ValuesIn(JobCases),
                         [](const ::testing::TestParamInfo<TJobCase>& info) { return info.param.name; });

// Output into a file has no queue: the platform's print system lets it through.
TEST(PrintJob, PlatformSystemPrintsIntoAFile)
{
    const QString name = kxtest::tempDir() + "/page.pdf";
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(name);
    kx::PrintJob(printer, [&] {
        QPainter painter(&printer);
        painter.drawText(100, 100, QStringLiteral("KX7300"));
    });
    EXPECT_GT(QFileInfo(name).size(), 0);
}

// A print dialog that records what it was shown and makes the choice it is told to.
class ChoosingDialogs final : public kx::DialogService
{
public:
    ChoosingDialogs() : FBefore(kx::setDialogService(this)) {}
    ~ChoosingDialogs() override { kx::setDialogService(FBefore); }

    struct TSeen {
        QString docName;
        QPageLayout::Orientation orientation;
        QPageSize::PageSizeId paper;
        int copies;
        QPrinter::PrintRange range;
    };
    std::vector<TSeen> seen;
    std::function<void(QPrinter&)> choose; // what the user changes
    bool accept = true;

    bool choosePrinter(QPrinter& printer) override
    {
        seen.push_back({printer.docName(), printer.pageLayout().orientation(),
                        printer.pageLayout().pageSize().id(), printer.copyCount(), printer.printRange()});
        if (choose)
            choose(printer);
        return accept;
    }
    void showMessage(const QString&) override {}
    void showWarning(const QString&) override {}
    void showError(const QString&) override {}
    bool askYesNo(const QString&) override { return false; }
    QString getOpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString getSaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    bool setupPrinter(QPrinter&) override { return false; }

private:
    kx::DialogService* FBefore;
};

// What the user chose for a print is where the next print of the same kind starts; a
// cancelled dialog keeps nothing, and the other kind of print keeps its own set-up.
TEST(ChoosePrinter, KeepsTheSetUpForTheSessionPerJob)
{
    kx::ForgetPrinterSetups();
    ChoosingDialogs dialogs;
    const auto print = [](const QString& name, QPageLayout::Orientation first) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageOrientation(first);
        return kx::ChoosePrinter(printer, name);
    };

    dialogs.choose = [](QPrinter& printer) {
        printer.setPageSize(QPageSize(QPageSize::A5));
        printer.setCopyCount(3);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setPageRanges(QPageRanges::fromString(QStringLiteral("2")));
    };
    EXPECT_TRUE(print("KX7300 Log", QPageLayout::Landscape));
    dialogs.choose = [](QPrinter& printer) { printer.setCopyCount(7); };
    dialogs.accept = false;
    EXPECT_FALSE(print("KX7300 Log", QPageLayout::Landscape));
    dialogs.choose = nullptr;
    dialogs.accept = true;
    EXPECT_TRUE(print("KX7300 Log", QPageLayout::Landscape));
    EXPECT_TRUE(print("KX7300 Settings", QPageLayout::Portrait));

    ASSERT_EQ(dialogs.seen.size(), 4u);
    const auto& first = dialogs.seen[0];
    EXPECT_EQ(first.docName, "KX7300 Log");
    EXPECT_EQ(first.orientation, QPageLayout::Landscape);
    EXPECT_EQ(first.copies, 1);
    for (const std::size_t i : {1u, 2u}) {
        EXPECT_EQ(dialogs.seen[i].paper, QPageSize::A5) << i;
        EXPECT_EQ(dialogs.seen[i].copies, 3) << i;
        EXPECT_EQ(dialogs.seen[i].orientation, QPageLayout::Landscape) << i;
        EXPECT_EQ(dialogs.seen[i].range, QPrinter::AllPages) << i; // the range is not kept
    }
    const auto& report = dialogs.seen[3];
    EXPECT_EQ(report.docName, "KX7300 Settings");
    EXPECT_EQ(report.paper, QPrinter().pageLayout().pageSize().id());
    EXPECT_EQ(report.copies, 1);
    EXPECT_EQ(report.orientation, QPageLayout::Portrait);
    kx::ForgetPrinterSetups();
}

} // namespace
