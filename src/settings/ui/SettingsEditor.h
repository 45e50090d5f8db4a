#pragma once
// TSettingsEditor: the six settings pages Build, Option, Special, Serial, Ethernet and
// Setpoint on which the user edits a settings record. The pages show the record
// (ShowSettings) and give it back (TakeSettings); the serial lists and the decimal point
// list write into the record at once. Controls that live elsewhere (the span weight, the
// mV/V boxes and the linearisation list of the Calibration page) take part once attached.
#include <QByteArray>
#include <QList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabBar;
class QTabWidget;
class TSetpointTabs;
class TdataM90;

namespace SettingsBindings
{
struct Binding;
}

// The lines of the linearisation list for the record's five points, with the weight units
// of the given index and the decimal separator.
QList<QByteArray> LinearisationLines(const TdataM90& record, int units, char separator);

class TSettingsEditor : public QWidget
{
    Q_OBJECT

public:
    enum TSettingsPage { spBuild = 0, spOption, spSpecial, spSerial, spEthernet, spSetpoint };
    static constexpr int HeaderLineCount = 6;
    static constexpr int HeaderLineLength = 30;

    explicit TSettingsEditor(TdataM90& record, QWidget* parent = nullptr);
    ~TSettingsEditor() override;

    TdataM90& Record() { return FRecord; }

    // Record to pages; with valuesOnly only the numeric boxes of counts.
    void ShowSettings(bool valuesOnly);
    // Pages to record, in a fixed order; a box that does not hold a number where one is
    // needed throws kx::ViewerError, the fields before it being taken already.
    void TakeSettings();
    void RefreshValues();
    void ShowSetpoint(int n);
    void TakeSetpoint(int n);
    void FillDecimalPointList(char separator);
    // The decimal separator of every counts text, "." or ","; refreshes the values.
    void ApplyDecimalSeparator(char separator);
    char DecimalSeparator() const { return FSeparator; }
    bool InLimits(const QByteArray& text, const QLineEdit* box) const;
    // Fills the attached linearisation list and sets its units label.
    void ShowLinearisationList(int units);
    // Makes the named controls under root part of the pages (the Calibration page's).
    void AttachControls(QWidget* root);
    void ShowPage(TSettingsPage page);
    // What a box or list shows (the selected entry's text), attached controls included.
    QByteArray ControlText(const char* control) const;

    // The pages have been filled from the record since start.
    bool PagesFilled = false;
    // A setpoint has been shown on the Setpoint page since start.
    bool SetpointShown = false;
    // ShowSettings is running.
    bool Filling = false;
    // The user changed a control since the pages were last filled or taken.
    bool Edited() const { return PagesFilled && FEdited; }

    // Handlers of the pages, named after their controls.
    void PgCSettingsChange(int index);
    void CBxDPChange();
    void CBxUnitsChange();
    void EdtFS1Exit(QLineEdit* box);
    void edtAddTareExit();
    void MemoHeaderChange();
    void tcSerialChange();
    void cbSerialChange();
    void cbEthDHCPChange();
    void edtEthHostnameExit();
    void CtrlSetpointChange(int index);
    void TSSetpointExit();
    void CBxSetpTypeChange();

    QTabWidget* PgCSettings;
    QTabBar* tcSerial;
    TSetpointTabs* CtrlSetpoint;

signals:
    // The status text should be brought up to date (the pages were shown or taken).
    void StatusTextNeeded();
    // The weighing mode the Calibration page is laid out for (the record's).
    void WeighModeShown(int weighMode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum TBoxRole { brNone, brCounts, brAddTare, brWhole, brHostname, brMemo };

    QWidget* BuildBuildPage();
    QWidget* BuildOptionPage();
    QWidget* BuildSpecialPage();
    QWidget* BuildSerialPage();
    QWidget* BuildEthernetPage();
    QWidget* BuildSetpointPage();
    void WireControls(QWidget* root);
    void WireControl(QWidget* control, const SettingsBindings::Binding& row);

    QWidget* Control(const char* name) const;
    template <class T> T* Control(const char* name) const { return qobject_cast<T*>(Control(name)); }
    void ShowRow(const SettingsBindings::Binding& row, int n);
    void TakeRow(const SettingsBindings::Binding& row, int n);
    void SetUnitsLabels(const QStringList& names, const QString& text);
    int Places() const;
    QByteArray CountsText(qint32 value) const;
    void Normalise(QLineEdit* box, int places) const;
    void ReportRange(const QByteArray& control, const QByteArray& text);
    void ReportAddTare(const QByteArray& text);
    void ReportHostname(const QByteArray& text);
    bool BoxKeyPress(QLineEdit* box, TBoxRole role, const QString& typed, int key);
    bool MemoKeyPress(const QString& typed);
    void BoxLeft(QLineEdit* box, TBoxRole role);
    void FocusChanged(QWidget* old, QWidget* now);
    int SelectedSetpoint() const;
    void MarkEdited();

    TdataM90& FRecord;
    QList<QWidget*> FRoots; // this, then the attached roots
    QPlainTextEdit* MemoHeader = nullptr;
    char FSeparator = '.';
    bool FEdited = false;
    bool FTrimmingMemo = false;
    int FShownSetpoint = 0; // the setpoint tab whose values the Setpoint page shows
};
