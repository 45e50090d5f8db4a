/*
 * Builds a fixed-size about box by hand and fills it from a TCEVersionInfo. The constructor must
 * call BuildControls before ShowInfo, which writes into the labels made there. ShowInfo can run
 * again with other information, since it replaces the caption and all three texts. Each time the
 * box is shown, it is centred on the primary screen and Ok gets the focus.
 */
#include "about.h"

#include "AppIcon.h"
#include "CEVersionInfo.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace
{

constexpr int kWidth = 352;
constexpr int kHeight = 144;
constexpr int kImageSize = 57;

QFont DescriptionFont()
{
    QFont font(QStringLiteral("Arial"));
    // Where Arial is not installed, a sans font of the same kind stands in.
    font.setStyleHint(QFont::SansSerif);
    // Replaces the family list, so the two substitutes are tried in this order before the style
    // hint decides.
    if (!QFontDatabase::hasFamily(QStringLiteral("Arial")))
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    // In pixels, like the label's fixed height of 26, so the text does not outgrow it at another
    // font resolution.
    font.setPixelSize(19);
    font.setBold(true);
    return font;
}

} // namespace

// CustomizeWindowHint drops the default title bar buttons, so the ones wanted are named one by
// one.
TfrmAbout::TfrmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    BuildControls();
    ShowInfo(TCEVersionInfo());
}

void TfrmAbout::BuildControls()
{
    setFixedSize(kWidth, kHeight);
    setWindowIcon(kx::appIcon());

    ImageAbout = new QLabel(this);
    ImageAbout->setObjectName(QStringLiteral("ImageAbout"));
    ImageAbout->setGeometry(16, 16, kImageSize, kImageSize);
    ImageAbout->setPixmap(kx::appIconPixmap(kImageSize));

    // The text column starts at 16 + 57 + 16 = 89 and is 352 - 89 - 12 = 251 wide.
    const int textLeft = 16 + kImageSize + 16;
    const int textWidth = kWidth - textLeft - 12;
    lblDescription = new QLabel(this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setFont(DescriptionFont());
    lblDescription->setGeometry(textLeft, 14, textWidth, 26);
    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(textLeft, 46, textWidth, 18);
    lblCopyright = new QLabel(this);
    lblCopyright->setObjectName(QStringLiteral("lblCopyright"));
    lblCopyright->setGeometry(textLeft, 68, textWidth, 34);
    lblCopyright->setWordWrap(true);

    BtnOk = new QPushButton(QStringLiteral("Ok"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnOk->setGeometry(kWidth - 12 - 75, kHeight - 12 - 25, 75, 25);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmAbout::ShowInfo(const TCEVersionInfo& info)
{
    setWindowTitle(QStringLiteral("About ") + info.FileDescription());
    lblDescription->setText(info.FileDescription());
    lblVersion->setText(VersionLine(info));
    lblCopyright->setText(info.LegalCopyright());
}

QString TfrmAbout::VersionLine(const TCEVersionInfo& info)
{
    return QStringLiteral("Version: ") + info.MajorVersion() + QLatin1Char('.') + info.MinorVersion() +
           info.Release();
}

void TfrmAbout::showEvent(QShowEvent* event)
{
    // The base class may place the dialog itself, so the move comes after it. Without a primary
    // screen that place is kept.
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Styles draw the focus of a button only once the keyboard has moved it.
    BtnOk->setFocus(Qt::TabFocusReason);
    setAttribute(Qt::WA_KeyboardFocusChange);
}
