/*
 * Builds the options window, fills it from the TdatViewer it is given and writes the entries back
 * on Ok. Time-outs are stored as whole tenths of a second but typed in seconds, so TimeoutText
 * converts on the way in and TimeoutTenths on the way out. BtnOkClick stores nothing until both
 * edits hold a valid number. FDat is a reference, so the viewer must outlive the dialog.
 */
#include "option.h"

#include "DialogService.h"
#include "NumEdit.h"
#include "dmViewer.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

TfrmOptions::TfrmOptions(TdatViewer& dat, QWidget* parent) : QDialog(parent), FDat(dat)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));

    auto* group = new QGroupBox(QStringLiteral("Connection Options"));
    group->setObjectName(QStringLiteral("GBConnectionOptions"));
    edtSerialTimeout = BuildTimeoutEdit("edtSerialTimeout");
    edtTCPTimeout = BuildTimeoutEdit("edtTCPTimeout");
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Serial connection timeout")), 0, 0);
    grid->addWidget(edtSerialTimeout, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("seconds")), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("TCP (ethernet) connection timeout")), 1, 0);
    grid->addWidget(edtTCPTimeout, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("seconds")), 1, 2);

    auto* writeGroup = new QGroupBox(QStringLiteral("Settings Options"));
    writeGroup->setObjectName(QStringLiteral("GBSettingsOptions"));
    CkBConfirmWrite = new QCheckBox(QStringLiteral("Show the changes and ask before writing settings"));
    CkBConfirmWrite->setObjectName(QStringLiteral("CkBConfirmWrite"));
    auto* writeLayout = new QVBoxLayout(writeGroup);
    writeLayout->addWidget(CkBConfirmWrite);

    BtnOk = new QPushButton(QStringLiteral("Ok"));
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"));
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setProperty("tag", CancelTag);
    connect(BtnOk, &QPushButton::clicked, this, &TfrmOptions::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtSerialTimeout, &TNumEdit::OnExitError, this, &TfrmOptions::edtSerialTimeoutExitError);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(writeGroup);
    layout->addLayout(buttons);
    // The size hint comes from the finished layout, so widgets must be added above this line or
    // the fixed size will not allow for them.
    setFixedSize(sizeHint());

    edtSerialTimeout->setText(TimeoutText(FDat.SerTimeout()));
    edtTCPTimeout->setText(TimeoutText(FDat.TcpTimeout()));
    CkBConfirmWrite->setChecked(FDat.ConfirmWrite());
}

// The edit is returned without a parent; the constructor's grid layout hands it to the group box,
// which then owns it.
TNumEdit* TfrmOptions::BuildTimeoutEdit(const char* name)
{
    auto* edit = new TNumEdit;
    edit->setObjectName(QLatin1String(name));
    edit->editType = TNumEdit::dtFloat;
    // These limits are repeated as text in edtSerialTimeoutExitError; change both together.
    edit->MinReal = 0.5;
    edit->MaxReal = 20;
    edit->CancelTag = CancelTag;
    return edit;
}

QString TfrmOptions::TimeoutText(int tenths)
{
    // Dividing by 10.0 keeps the fraction: 25 gives "2.5", where an integer division would give
    // "2".
    return QLocale().toString(tenths / 10.0, 'g', QLocale::FloatingPointShortest);
}

// Within the edits' limits the result runs from 5 to 200. 1.25 s becomes 12.5 and so 12, while
// 0.75 s becomes 7.5 and so 8.
int TfrmOptions::TimeoutTenths(double seconds)
{
    // nearbyint rounds in the default mode: to nearest, halves to the even neighbour.
    return static_cast<int>(std::nearbyint(seconds * 10));
}

void TfrmOptions::BtnOkClick()
{
    // Enter presses Ok without leaving the edit, so the limits are checked here as well.
    for (TNumEdit* edit : {edtSerialTimeout, edtTCPTimeout}) {
        if (!edit->IsValid()) {
            // A click on Ok has taken the focus from the edit, which puts it back and complains.
            if (edit->ExitRefusalPending())
                return;
            edit->Check();
            edit->setFocus();
            if (edit == edtSerialTimeout)
                edtSerialTimeoutExitError();
            return;
        }
    }
    // Reached only when both edits passed, so a bad TCP entry also keeps a good serial one from
    // being stored.
    FDat.SetSerTimeout(TimeoutTenths(edtSerialTimeout->Value()));
    FDat.SetTcpTimeout(TimeoutTenths(edtTCPTimeout->Value()));
    FDat.SetConfirmWrite(CkBConfirmWrite->isChecked());
    accept();
}

void TfrmOptions::edtSerialTimeoutExitError()
{
    kx::dialogs().showWarning(QStringLiteral("The number must be within the range 0.5s to 20s"));
}

void TfrmOptions::done(int result)
{
    // Cleared before the base call, which emits finished(), so a slot connected to that signal
    // already sees the new state. On Cancel this is the one value the dialog changes.
    FDat.SetFirstRun(false);
    QDialog::done(result);
}
