#include "ledger/settings/TfmLFirmaLogo.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/util/FSysUtils.h"
#include "platform/ui/DialogService.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSaveFile>

namespace {

const QString LogoError = QStringLiteral("Chyba při čtení obrázku loga");

} // namespace

TfmLFirmaLogo::TfmLFirmaLogo(QWidget *parent)
    : TfmFirmaAbsPage(parent)
{
    setObjectName(QStringLiteral("fmLFirmaLogo"));
    QWidget *content = PageContent();
    auto *layout = new QGridLayout(content);
    Image1 = new QLabel(content);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(140, 110);
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    layout->addWidget(Image1, 0, 0, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("doporučená maximální velikost 140 x 110 bodů"), content), 2, 0);
    btNacist = new QPushButton(QStringLiteral("&Načíst logo"), content);
    btNacist->setObjectName(QStringLiteral("btNacist"));
    btSmazat = new QPushButton(QStringLiteral("S&mazat logo"), content);
    btSmazat->setObjectName(QStringLiteral("btSmazat"));
    layout->addWidget(btNacist, 0, 1, Qt::AlignTop);
    layout->addWidget(btSmazat, 1, 1, Qt::AlignTop);
    auto *text = new QLabel(QStringLiteral("Logo se tiskne na fakturách, dodacích listech, pokladních dokladech "
                                           "a interních dokladech. Připravte jej jako obrázek ve formátu BMP."),
                            content);
    text->setWordWrap(true);
    layout->addWidget(text, 3, 0, 1, 2);
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(2, 1);
    connect(btNacist, &QPushButton::clicked, this, &TfmLFirmaLogo::NactiLogo);
    connect(btSmazat, &QPushButton::clicked, this, &TfmLFirmaLogo::SmazLogo);
    ShowLogoFile();
}

QString TfmLFirmaLogo::LogoFileName()
{
    return IsFirmaOpen() ? CurrentFirma()->GetLogoFileName() : QString();
}

void TfmLFirmaLogo::ShowLogoFile()
{
    const QString file = LogoFileName();
    QImage image;
    if (!file.isEmpty() && QFileInfo::exists(file))
        image.load(file);
    Image1->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

void TfmLFirmaLogo::NactiLogo()
{
    const QString target = LogoFileName();
    if (target.isEmpty())
        return;
    FileDialogRequest request;
    request.Directory = QFileInfo(target).absolutePath();
    request.Filter = QStringLiteral("Bitmapy (*.bmp);;Všechny soubory (*)");
    const QString chosen = Dialogs().OpenFileName(request);
    if (chosen.isEmpty())
        return;
    QImageReader reader(chosen);
    const QImage image = reader.read();
    // The old logo stays until the new picture is written whole.
    QSaveFile file(target);
    if (image.isNull() || !file.open(QIODevice::WriteOnly) || !image.save(&file, "BMP") || !file.commit()) {
        ShowErrorMsg(Caption(), LogoError);
        return;
    }
    Image1->setPixmap(QPixmap::fromImage(image));
}

void TfmLFirmaLogo::SmazLogo()
{
    Image1->setPixmap(QPixmap());
    const QString target = LogoFileName();
    if (!target.isEmpty())
        QFile::remove(target);
}
