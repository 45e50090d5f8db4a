/*
 * Stacks the panel mimic above a filler band, whose height the main window sets after a resize.
 */
#include "DisplayPage.h"

#include "pexMimicDisp.h"

#include <QVBoxLayout>

TDisplayPage::TDisplayPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsDisplay"));
    Mimic = new TPexMimicDisp(this);
    Mimic->setObjectName(QStringLiteral("DisplayMimic"));
    // With its size hint ignored, the mimic takes whatever the layout gives and does not hold the
    // window large.
    Mimic->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    pnlDispFill = new QWidget(this);
    pnlDispFill->setObjectName(QStringLiteral("pnlDispFill"));
    pnlDispFill->setFixedHeight(0);
    // The plain window colour, so the band below the panel reads as empty space, not as page.
    pnlDispFill->setBackgroundRole(QPalette::Window);
    pnlDispFill->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Mimic, 1);
    layout->addWidget(pnlDispFill);
}

void TDisplayPage::SetFillHeight(int height)
{
    // A negative height counts as 0, which hides the band.
    pnlDispFill->setFixedHeight(std::max(0, height));
}
