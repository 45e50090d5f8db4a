/*
 * Builds the dialog's controls and moves a trigger setup between them and the kept FSetup. Fill
 * goes one way, from setup to controls; Read goes the other, parsing the text and checking it, and
 * leaves FSetup alone. Only Fill and a successful accept change FSetup, so half-made edits never
 * reach Setup(). The error label is shared: Read writes the reason there, and editing the
 * expressions clears it.
 */
#include "LogTriggerDialog.h"

#include "LogDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{

// The range also limits what Fill can show: the box clamps a value above MaxSeconds and rounds to
// tenths, and Read then returns the box's value, not the one passed in.
QDoubleSpinBox* SecondsBox(QWidget* parent, const char* name)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, TTriggerSetup::MaxSeconds);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" s"));
    return box;
}

} // namespace

TFrmTriggerDialog::TFrmTriggerDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTriggerDialog"));
    setWindowTitle(QStringLiteral("Triggers"));
    // With only the title hint given, the window has no close button, so it is left through OK,
    // Cancel or the keyboard.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* expressions = new QLabel(QStringLiteral("Triggers, one a line:"), this);
    MemTriggers = new QPlainTextEdit(this);
    MemTriggers->setObjectName(QStringLiteral("MemTriggers"));
    // Tab moves on to the next control instead of putting a tab character into an expression.
    MemTriggers->setTabChangesFocus(true);
    MemTriggers->setPlaceholderText(QStringLiteral("weight>1500"));
    MemTriggers->setFixedHeight(MemTriggers->fontMetrics().lineSpacing() * 6);
    auto* help =
        new QLabel(QStringLiteral("weight>N, weight<N: the weight rises above or falls below N\n"
                                  "rate>N: the weight changes faster than N a second\n"
                                  "motion, motion-end: the weight starts or stops moving\n"
                                  "ch1 to ch8: a digital channel changes\n"
                                  "A dead band after ~ (weight>1500~20) keeps noise from firing again."),
                   this);
    help->setObjectName(QStringLiteral("LblTriggerHelp"));
    LblError = new QLabel(this);
    LblError->setObjectName(QStringLiteral("LblError"));
    LblError->setStyleSheet(QStringLiteral("color: #b00000"));
    LblError->setWordWrap(true);

    auto* mode = new QGroupBox(QStringLiteral("Mode"), this);
    auto* modes = new QVBoxLayout(mode);
    RbMark = new QRadioButton(QStringLiteral("Mark: record every sample, each trigger is an event"), mode);
    RbMark->setObjectName(QStringLiteral("RbMark"));
    RbCapture =
        new QRadioButton(QStringLiteral("Capture: record only the seconds around each trigger"), mode);
    RbCapture->setObjectName(QStringLiteral("RbCapture"));
    modes->addWidget(RbMark);
    modes->addWidget(RbCapture);

    auto* times = new QFormLayout;
    EdtPre = SecondsBox(this, "EdtPre");
    EdtPost = SecondsBox(this, "EdtPost");
    times->addRow(QStringLiteral("Seconds before"), EdtPre);
    times->addRow(QStringLiteral("Seconds after"), EdtPost);

    // Watching one button is enough: the two share a parent and exclude each other, so choosing
    // Mark unchecks Capture and fires this too.
    connect(RbCapture, &QRadioButton::toggled, this, &TFrmTriggerDialog::UpdateTimes);
    // A reason shown for the old text goes away at the first edit.
    connect(MemTriggers, &QPlainTextEdit::textChanged, LblError, &QLabel::clear);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(expressions);
    layout->addWidget(MemTriggers);
    layout->addWidget(help);
    layout->addWidget(LblError);
    layout->addWidget(mode);
    layout->addLayout(times);
    layout->addWidget(OkCancelButtons(this));
    // Comes last because Fill touches the controls and the error label made above.
    Fill(FSetup);
}

// reject passes FSetup itself, so setup may be the very object assigned to here.
void TFrmTriggerDialog::Fill(const TTriggerSetup& setup)
{
    FSetup = setup;
    QStringList lines;
    for (const TTriggerRule& rule : setup.Triggers)
        lines << QString::fromLatin1(rule.Text());
    MemTriggers->setPlainText(lines.join(QLatin1Char('\n')));
    (setup.Capture ? RbCapture : RbMark)->setChecked(true);
    EdtPre->setValue(setup.PreSeconds);
    EdtPost->setValue(setup.PostSeconds);
    LblError->clear();
    // Called directly because toggled fires only on a change: filling a Mark setup while Mark is
    // already chosen would send no signal.
    UpdateTimes();
}

// The seconds before and after matter only when capturing.
void TFrmTriggerDialog::UpdateTimes()
{
    EdtPre->setEnabled(RbCapture->isChecked());
    EdtPost->setEnabled(RbCapture->isChecked());
}

std::optional<TTriggerSetup> TFrmTriggerDialog::Read()
{
    QString why;
    const auto rules = ParseTriggerList(MemTriggers->toPlainText(), &why);
    if (!rules) {
        LblError->setText(why);
        return std::nullopt;
    }
    TTriggerSetup setup;
    setup.Triggers = *rules;
    setup.Capture = RbCapture->isChecked();
    setup.PreSeconds = EdtPre->value();
    setup.PostSeconds = EdtPost->value();
    // An empty list is refused only for Capture, which would then have nothing to record around;
    // in Mark mode it passes.
    if (setup.Capture && setup.Triggers.empty()) {
        LblError->setText(QStringLiteral("Capture records only around triggers: give at least one."));
        return std::nullopt;
    }
    LblError->clear();
    return setup;
}

// When Read fails the base accept is not called, so the dialog stays open with the reason showing
// and the focus back in the expressions.
void TFrmTriggerDialog::accept()
{
    if (const std::optional<TTriggerSetup> setup = Read()) {
        FSetup = *setup;
        QDialog::accept();
    } else {
        MemTriggers->setFocus();
    }
}

// Cancel leaves the setup as it was, and the controls show it again next time.
void TFrmTriggerDialog::reject()
{
    Fill(FSetup);
    QDialog::reject();
}
