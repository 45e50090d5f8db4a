#pragma once
// A print job that tells the truth. Qt's painter ends a document with success even when the
// print queue would not take it (a queue set to reject jobs loses the page without a word),
// so the print system is asked before a job whether the queue takes jobs, and afterwards
// whether a job came of it.
#include <QString>
#include <functional>

class QPrinter;

namespace kx
{

// What the print system knows about a printer's queue and the job just handed to it.
class PrintSystem
{
public:
    virtual ~PrintSystem() = default;
    // Why the printer's queue would not take a job now; empty when it would.
    virtual QString QueueRefusal(const QPrinter& printer) = 0;
    // Asked once the document has been ended: why no job came of it; empty when one did.
    virtual QString JobFailure(const QPrinter& printer) = 0;
};

// The system in use: the one installed with setPrintSystem, else the platform's (CUPS where
// its library can be loaded, else what Qt knows of the printer).
PrintSystem& printSystem();
// Installs a system for a while (not owned); nullptr brings back the platform's. Returns the
// one installed before, if any.
PrintSystem* setPrintSystem(PrintSystem* system);

// Shows the print dialog for the job called name (the name the print queue shows), starting
// from what was chosen for a job of that name earlier in this session: printer, paper,
// orientation, margins, copies, duplex and colour. The first time the printer keeps the set-up
// the caller gave it. The page range is each print's own: it starts at every page. Returns
// false when the dialog was cancelled; keeps the choice otherwise.
bool ChoosePrinter(QPrinter& printer, const QString& name);
// Whether the page (from 1) is one of those the user chose to print.
bool PageChosen(const QPrinter& printer, int page);
// Forgets every set-up kept by ChoosePrinter.
void ForgetPrinterSetups();

// Runs print, which draws the document onto printer and ends it, between the two questions.
// Throws kx::ViewerError with the reason when the queue refuses (nothing is drawn then) or
// when no job came of the document.
void PrintJob(QPrinter& printer, const std::function<void()>& print);

} // namespace kx
