#pragma once
// TFrmChartSetup: the "Chart Setup" dialog: the bounds of both axes and the comment. Numbers are
// shown and read with the configured decimal separator; the weight fields keep the settings'
// number of decimal places.
#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class TLogChart;

class TFrmChartSetup : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmChartSetup(QWidget* parent = nullptr);

    QLineEdit* EdtTstart;
    QLineEdit* EdtTend;
    QLineEdit* Edtminwgt;
    QLineEdit* EdtMaxWgt;
    QLineEdit* EdtComment;
    QLabel* LblMinUnits;
    QLabel* LblMaxUnits;
    QPushButton* BtnAuto;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

    int Places = 2;
    char Separator = '.';
    // The chart BtnAuto proposes bounds for.
    const TLogChart* Chart = nullptr;

    // Fills the fields from the chart; after exec() returned Accepted, Apply sets it.
    void Fill(const TLogChart& chart, int places, char separator);
    void Apply(TLogChart& chart) const;

    void EdtXaxisExit(QLineEdit* edit);
    void EdtYaxisExit(QLineEdit* edit);
    void BtnAutoClick();
    void BtnOkClick();

    // The field rules, without a window.
    static QString WholePart(const QString& text);
    static QString ReformatWeight(const QString& text, int places, char separator);
    static qint64 DigitsValue(const QString& text);
    // An optional "-", digits, and the separator followed by the fraction.
    static std::optional<double> ToReal(const QString& text, char separator);
    static QString Fixed2(double value, char separator);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsTimeField(const QObject* o) const;
    bool IsWeightField(const QObject* o) const;
    bool FShowingBox = false;
};
