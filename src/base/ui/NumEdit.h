#pragma once
// TNumEdit is a single-line edit for a number within limits: it drops characters that
// cannot belong to a number, shows an invalid content in an error colour and keeps the
// focus while its content is invalid, except towards the control carrying CancelTag.
#include <QColor>
#include <QLineEdit>

class TNumEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum TEditType { dtInteger, dtFloat };
    static constexpr int NoCancelTag = 0;

    explicit TNumEdit(QWidget* parent = nullptr);

    TEditType editType = dtFloat;
    double MinReal = 0;
    double MaxReal = 0;
    bool MinInclusive = true;
    bool MaxInclusive = true;
    QColor ColorOK = Qt::black;
    QColor ColorError = Qt::red;
    // A control whose dynamic property "tag" holds this number may take the focus from an
    // invalid content without complaint (the dialog's Cancel button).
    int CancelTag = NoCancelTag;

    // The content as a number; MinReal when it does not convert.
    double Value() const;
    // The content converts (with the system's decimal separator) and lies within limits.
    bool IsValid() const;
    // Colours the text by IsValid().
    void Check();
    // The focus has left an invalid content and is about to be put back, with OnExitError.
    bool ExitRefusalPending() const { return FRefusalPending; }

signals:
    // The focus tried to leave an invalid content (it has been put back).
    void OnExitError();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool Converts(double& value) const;
    bool AcceptsChar(QChar c) const;
    void ContentChanged();
    void RefuseExit();

    bool FArmed = false;
    bool FRefusalPending = false;
};
