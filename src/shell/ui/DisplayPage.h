#pragma once
// TDisplayPage: the Display page: the live front-panel mimic with working keys above a filler
// panel whose height keeps the mimic at the panel's proportions.
#include <QWidget>

class TPexMimicDisp;

class TDisplayPage : public QWidget
{
    Q_OBJECT

public:
    explicit TDisplayPage(QWidget* parent = nullptr);

    TPexMimicDisp* Mimic;
    QWidget* pnlDispFill;

    void SetFillHeight(int height);
};
