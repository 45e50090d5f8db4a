#pragma once
// HelpWindow shows the user manual (HTML under docs/ beside the program) in a window with
// Contents, Index, Back and Forward, and follows the links between its pages.
#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>

class QTextBrowser;
class QToolButton;

class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // The folder "docs" with the program's data files (AppPaths).
    static QString DefaultManualFolder();
    void SetManualFolder(const QString& folder);
    const QString& ManualFolder() const { return FFolder; }

    // Shows and raises the window at the manual's contents (index.html) or at its keyword
    // index (keywords.html). False, after an error box, when the page is missing.
    bool ShowHelpContents();
    bool ShowHelpIndex();
    // Shows a page of the manual by its file name, e.g. "connecting.html".
    bool ShowPage(const QString& page);

    // The manual's page about the window or page that holds widget (the nearest of it and
    // its parents that the manual describes, the page shown for the main window's pages);
    // the contents when the manual has no page of its own for it.
    static QString PageFor(const QWidget* widget);

    QTextBrowser* Browser;
    QToolButton* BtnContents;
    QToolButton* BtnIndex;
    QToolButton* BtnBack;
    QToolButton* BtnForward;

protected:
    // Escape closes the window, as it does a dialog box.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void CentreOnParent();

    QString FFolder;
};

// THelpKey makes F1 (and the keyboard's Help key) open the manual at the page of the window
// or page that has the focus, in every window of the program. Under a modal box, whose
// modality would block the main window's help window, the page opens in a help window of the
// box's own, which goes when it is closed.
class THelpKey : public QObject
{
    Q_OBJECT
public:
    // help gives the main window's help window; installed on the application until destroyed.
    THelpKey(std::function<HelpWindow&()> help, QObject* parent);

    // Opens the page for widget (see HelpWindow::PageFor).
    void ShowHelpFor(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<HelpWindow&()> FHelp;
};
