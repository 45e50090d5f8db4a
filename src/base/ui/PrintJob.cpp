#include "PrintJob.h"

#include "DialogService.h"
#include "ViewerError.h"

#include <QHash>
#include <QLibrary>
#include <QPageRanges>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstring>

namespace kx
{

namespace
{

// The few calls of the CUPS library that the two questions need, found at run time: the
// library is there wherever Qt prints through CUPS (its print plugin is linked with it), and
// the program builds and prints without its headers.
class CupsLibrary
{
public:
    struct Option {
        char* name;
        char* value;
    };
    struct Dest {
        char* name;
        char* instance;
        int isDefault;
        int numOptions;
        Option* options;
    };
    // IPP status codes from this one on are errors.
    static constexpr int FirstErrorStatus = 0x0400;

    static CupsLibrary& Get()
    {
        static CupsLibrary library;
        return library;
    }
    bool Loaded() const { return GetNamedDest && GetOption && FreeDests && LastError && LastErrorString; }

    Dest* (*GetNamedDest)(void* http, const char* name, const char* instance) = nullptr;
    const char* (*GetOption)(const char* name, int numOptions, Option* options) = nullptr;
    void (*FreeDests)(int numDests, Dest* dests) = nullptr;
    int (*LastError)() = nullptr; // of the calling thread's last request
    const char* (*LastErrorString)() = nullptr;

private:
    CupsLibrary() : FLibrary(QStringLiteral("cups"), 2)
    {
        if (!FLibrary.load())
            return;
        Resolve(GetNamedDest, "cupsGetNamedDest");
        Resolve(GetOption, "cupsGetOption");
        Resolve(FreeDests, "cupsFreeDests");
        Resolve(LastError, "cupsLastError");
        Resolve(LastErrorString, "cupsLastErrorString");
    }
    template <typename F> void Resolve(F& function, const char* symbol)
    {
        function = reinterpret_cast<F>(FLibrary.resolve(symbol));
    }

    QLibrary FLibrary;
};

QString LastCupsError(const CupsLibrary& cups)
{
    const char* text = cups.LastErrorString();
    return text ? QString::fromLocal8Bit(text) : QString();
}

QString WithReason(const QString& text, const QString& reason)
{
    return reason.isEmpty() ? text : QStringLiteral("%1: %2").arg(text, reason);
}

// The platform's print system: CUPS where its library loads, else what Qt tells of the
// printer. Output into a file has no queue to ask.
class PlatformPrintSystem final : public PrintSystem
{
public:
    QString QueueRefusal(const QPrinter& printer) override
    {
        if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
            return {};
        const QString name = printer.printerName();
        CupsLibrary& cups = CupsLibrary::Get();
        if (!cups.Loaded()) {
            const QPrinterInfo info = QPrinterInfo::printerInfo(name);
            if (info.isNull())
                return QStringLiteral("the printer %1 is not known to the print system").arg(name);
            if (info.state() == QPrinter::Error)
                return QStringLiteral("the printer %1 reports an error").arg(name);
            return {};
        }
        // Qt names an instance of a queue "queue/instance".
        const QByteArray queue = name.section(u'/', 0, 0).toLocal8Bit();
        const QByteArray instance = name.section(u'/', 1).toLocal8Bit();
        CupsLibrary::Dest* dest = cups.GetNamedDest(nullptr, queue.constData(),
                                                    instance.isEmpty() ? nullptr : instance.constData());
        if (!dest)
            return WithReason(QStringLiteral("the printer %1 cannot be reached").arg(name),
                              LastCupsError(cups));
        const char* accepting = cups.GetOption("printer-is-accepting-jobs", dest->numOptions, dest->options);
        const bool refuses = accepting && std::strcmp(accepting, "false") == 0;
        cups.FreeDests(1, dest);
        if (refuses)
            return QStringLiteral("the printer %1 is not accepting jobs").arg(name);
        return {};
    }

    QString JobFailure(const QPrinter& printer) override
    {
        if (printer.outputFormat() != QPrinter::NativeFormat)
            return {};
        const QString name = printer.printerName();
        if (printer.printerState() == QPrinter::Aborted)
            return QStringLiteral("the job for the printer %1 was aborted").arg(name);
        if (printer.printerState() == QPrinter::Error)
            return QStringLiteral("the printer %1 reports an error").arg(name);
        // Qt hands the document to CUPS as the last thing it does when the document ends and
        // keeps the answer to itself; the library keeps it as the thread's last status.
        CupsLibrary& cups = CupsLibrary::Get();
        if (cups.Loaded() && cups.LastError() >= CupsLibrary::FirstErrorStatus)
            return WithReason(QStringLiteral("the printer %1 did not take the job").arg(name),
                              LastCupsError(cups));
        return {};
    }
};

PlatformPrintSystem g_platform;
PrintSystem* g_installed = nullptr;

// What the print dialog lets the user choose, but the page range, which is each job's own.
struct PrinterSetup {
    QString printerName;
    QPrinter::OutputFormat format = QPrinter::NativeFormat;
    QString outputFile;
    QPageLayout layout;
    int copies = 1;
    bool collate = true;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    QPrinter::ColorMode color = QPrinter::Color;

    static PrinterSetup Of(const QPrinter& printer)
    {
        PrinterSetup setup;
        setup.printerName = printer.printerName();
        setup.format = printer.outputFormat();
        setup.outputFile = printer.outputFileName();
        setup.layout = printer.pageLayout();
        setup.copies = printer.copyCount();
        setup.collate = printer.collateCopies();
        setup.duplex = printer.duplex();
        setup.color = printer.colorMode();
        return setup;
    }
    void ApplyTo(QPrinter& printer) const
    {
        // The format first: choosing a printer or a file resets what the other one had.
        printer.setOutputFormat(format);
        if (format == QPrinter::NativeFormat)
            printer.setPrinterName(printerName);
        else
            printer.setOutputFileName(outputFile);
        printer.setPageLayout(layout);
        printer.setCopyCount(copies);
        printer.setCollateCopies(collate);
        printer.setDuplex(duplex);
        printer.setColorMode(color);
    }
};

QHash<QString, PrinterSetup>& KeptSetups()
{
    static QHash<QString, PrinterSetup> setups;
    return setups;
}

} // namespace

bool ChoosePrinter(QPrinter& printer, const QString& name)
{
    const auto kept = KeptSetups().constFind(name);
    if (kept != KeptSetups().constEnd())
        kept->ApplyTo(printer);
    printer.setDocName(name);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setPageRanges(QPageRanges());
    if (!dialogs().choosePrinter(printer))
        return false;
    KeptSetups().insert(name, PrinterSetup::Of(printer));
    return true;
}

bool PageChosen(const QPrinter& printer, int page)
{
    if (printer.printRange() != QPrinter::PageRange || printer.pageRanges().isEmpty())
        return true;
    return printer.pageRanges().contains(page);
}

void ForgetPrinterSetups()
{
    KeptSetups().clear();
}

PrintSystem& printSystem()
{
    return g_installed ? *g_installed : g_platform;
}

PrintSystem* setPrintSystem(PrintSystem* system)
{
    PrintSystem* before = g_installed;
    g_installed = system;
    return before;
}

void PrintJob(QPrinter& printer, const std::function<void()>& print)
{
    PrintSystem& system = printSystem();
    const QString refusal = system.QueueRefusal(printer);
    if (!refusal.isEmpty())
        throw ViewerError(QStringLiteral("Printing failed: %1").arg(refusal));
    print();
    const QString failure = system.JobFailure(printer);
    if (!failure.isEmpty())
        throw ViewerError(QStringLiteral("Printing failed: %1").arg(failure));
}

} // namespace kx
