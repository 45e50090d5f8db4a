/*
 * Builds the dialog in code: a combo box for the sample rate and one for each of the eight digital
 * channels, above Ok and Cancel. The boxes themselves hold the choices; Choices reads their
 * current indexes into a TLogChoices, and the getters in the header go through it. The order in
 * which names are added to a box is therefore what gives an index its meaning.
 */
#include "LogDialog.h"

#include "LoggingInfo.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmLogDialog::TFrmLogDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmLogDialog"));
    setWindowTitle(QStringLiteral("Logging"));
    // CustomizeWindowHint turns off the default title bar buttons and only the title is asked for
    // again, so the dialog is left through Ok, Cancel or the keyboard.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* rate = new QFormLayout;
    CBLogRate = new QComboBox(this);
    CBLogRate->setObjectName(QStringLiteral("CBLogRate"));
    for (const char* name : TLogChoices::RateNames)
        CBLogRate->addItem(QLatin1String(name));
    rate->addRow(QStringLiteral("Sample Rate"), CBLogRate);

    auto* group = new QGroupBox(QStringLiteral("Digital Channels"), this);
    auto* channels = new QFormLayout(group);
    for (std::size_t i = 0; i < CBxDig.size(); ++i) {
        QComboBox* box = new QComboBox(group);
        // Names and labels count from 1, the array from 0: CBxDig[0] is named CBxDig1 and labelled
        // Digital 1.
        box->setObjectName(QStringLiteral("CBxDig%1").arg(i + 1));
        for (const char* name : SignalNames)
            box->addItem(QLatin1String(name));
        channels->addRow(QStringLiteral("Digital %1").arg(i + 1), box);
        CBxDig[i] = box;
    }

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BtnOk"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rate);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

// Reads the boxes as they stand, whether or not the dialog was last accepted.
TLogChoices TFrmLogDialog::Choices() const
{
    TLogChoices choices;
    choices.RateIndex = CBLogRate->currentIndex();
    for (std::size_t i = 0; i < CBxDig.size(); ++i)
        choices.Signals[i] = CBxDig[i]->currentIndex();
    return choices;
}
