/*
 * Stands in for the user: each call appends an entry to shown, and those that need a result then
 * take the next one from a queue. Yes/no questions and the two printer dialogs share answers, the
 * two file dialogs share fileNames, so a script lists its entries in the order the dialogs will
 * open. A queue that has run out gives a default instead of failing.
 */
#include "ScriptedDialogs.h"

namespace kxtest
{

ScriptedDialogs::ScriptedDialogs()
{
    kx::setDialogService(this);
}
ScriptedDialogs::~ScriptedDialogs()
{
    // Installs no service at all rather than the one from before, unlike OpenBoxDialogs.
    kx::setDialogService(nullptr);
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const auto& s : shown)
        out << s.text;
    return out;
}

QStringList ScriptedDialogs::texts(Shown::Kind kind) const
{
    QStringList out;
    for (const auto& s : shown)
        if (s.kind == kind)
            out << s.text;
    return out;
}

bool ScriptedDialogs::nextAnswer()
{
    // Yes once the script has run out: with answers {false}, the first question gets No and the
    // second Yes.
    if (answers.empty())
        return true;
    bool a = answers.front();
    answers.pop_front();
    return a;
}

QString ScriptedDialogs::nextFile()
{
    if (fileNames.empty())
        return {};
    QString f = fileNames.front();
    fileNames.pop_front();
    return f;
}

void ScriptedDialogs::showMessage(const QString& text)
{
    shown.push_back({Shown::Message, text});
}
void ScriptedDialogs::showInformation(const QString& text)
{
    shown.push_back({Shown::Information, text});
}
void ScriptedDialogs::showWarning(const QString& text)
{
    shown.push_back({Shown::Warning, text});
}
void ScriptedDialogs::showError(const QString& text)
{
    shown.push_back({Shown::Error, text});
}
bool ScriptedDialogs::askYesNo(const QString& text)
{
    shown.push_back({Shown::Question, text});
    return nextAnswer();
}
bool ScriptedDialogs::askWarningYesNo(const QString& text)
{
    shown.push_back({Shown::WarningQuestion, text});
    return nextAnswer();
}
QString ScriptedDialogs::getOpenFileName(const QString& caption, const QString&, const QString&)
{
    shown.push_back({Shown::OpenFile, caption});
    return nextFile();
}
QString ScriptedDialogs::getSaveFileName(const QString& caption, const QString&, const QString&)
{
    shown.push_back({Shown::SaveFile, caption});
    return nextFile();
}
bool ScriptedDialogs::choosePrinter(QPrinter&)
{
    shown.push_back({Shown::Print, {}});
    return nextAnswer();
}
bool ScriptedDialogs::setupPrinter(QPrinter&)
{
    shown.push_back({Shown::PrintSetup, {}});
    return nextAnswer();
}

} // namespace kxtest
