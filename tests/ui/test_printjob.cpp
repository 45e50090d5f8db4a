// A print job asks the print system whether the queue takes jobs before anything is drawn,
// and whether a job came of the document after it ended; either answer "no" is an error.
#include "PrintJob.h"

#include "TestUtil.h"
#include "ViewerError.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <gtest/gtest.h>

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

} // namespace
