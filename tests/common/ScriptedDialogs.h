#pragma once
// A dialog service for tests: records every text shown and answers from a script.
#include "DialogService.h"

#include <QStringList>
#include <deque>

namespace kxtest
{

class ScriptedDialogs final : public kx::DialogService
{
public:
    // Installs itself for its lifetime.
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    struct Shown {
        enum Kind {
            Message,
            Warning,
            Error,
            Question,
            OpenFile,
            SaveFile,
            Print,
            PrintSetup,
            Information,
            WarningQuestion
        } kind;
        QString text;
    };
    std::vector<Shown> shown;      // every box and dialog, in order
    std::deque<bool> answers;      // answers to askYesNo, printer dialogs; default true
    std::deque<QString> fileNames; // answers to file dialogs; default empty (cancelled)

    QStringList texts() const; // the texts of every box shown
    QStringList texts(Shown::Kind kind) const;
    void clear() { shown.clear(); }

    void showMessage(const QString& text) override;
    void showInformation(const QString& text) override;
    void showWarning(const QString& text) override;
    void showError(const QString& text) override;
    bool askYesNo(const QString& text) override;
    bool askWarningYesNo(const QString& text) override;
    QString getOpenFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString getSaveFileName(const QString& caption, const QString& dir, const QString& filter) override;
    bool choosePrinter(QPrinter& printer) override;
    bool setupPrinter(QPrinter& printer) override;

private:
    bool nextAnswer();
    QString nextFile();
};

} // namespace kxtest
