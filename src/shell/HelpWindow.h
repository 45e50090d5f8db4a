#pragma once
// HelpWindow shows the user manual (HTML under docs/ beside the program) in a window with
// Contents, Index, Back and Forward, and follows the links between its pages.
#include <QString>
#include <QWidget>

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
