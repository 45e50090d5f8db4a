#pragma once
// TRatioPanel keeps the one widget it holds (the front-panel mimic) at the panel picture's
// proportions, as large as fits and centred, so the picture is never squashed.
#include <QWidget>

class TRatioPanel : public QWidget
{
    Q_OBJECT
public:
    TRatioPanel(int ratioWidth, int ratioHeight, QWidget* parent = nullptr);

    // The largest rectangle of the ratio inside area, centred in it.
    static QRect Fitted(const QRect& area, int ratioWidth, int ratioHeight);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void PlaceChild();

    int FRatioWidth;
    int FRatioHeight;
};
