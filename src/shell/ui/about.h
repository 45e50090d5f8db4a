#pragma once
// TfrmAbout shows the program's description, version and copyright, read from the version
// information of the program's own file, with the application icon.
#include <QDialog>

class QLabel;
class QPushButton;
class TCEVersionInfo;

class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    // Reads the running program's version information.
    explicit TfrmAbout(QWidget* parent = nullptr);

    // Caption and labels from the given information.
    void ShowInfo(const TCEVersionInfo& info);
    // "Version: " + major + "." + minor + release (1.2.0.0 gives "Version: 1.20").
    static QString VersionLine(const TCEVersionInfo& info);

    QLabel* ImageAbout;
    QLabel* lblDescription;
    QLabel* lblVersion;
    QLabel* lblCopyright;
    QPushButton* BtnOk;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
};
