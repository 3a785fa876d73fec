#include "ledger/settings/TfmLFirmaPoznamka.h"

#include "data/company/TBoFirma.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TfmLFirmaPoznamka::TfmLFirmaPoznamka(QWidget *parent)
    : TfmFirmaAbsPage(parent)
{
    setObjectName(QStringLiteral("fmLFirmaPoznamka"));
    QWidget *content = PageContent();
    auto *layout = new QVBoxLayout(content);
    mePoznamka = new QPlainTextEdit(content);
    mePoznamka->setObjectName(QStringLiteral("mePoznamka"));
    auto *label = new QLabel(QStringLiteral("P&oznámka"), content);
    label->setBuddy(mePoznamka);
    layout->addWidget(label);
    layout->addWidget(mePoznamka, 1);
    connect(mePoznamka, &QPlainTextEdit::textChanged, this, &TfmLFirmaPoznamka::OnInputControlChange);
}

void TfmLFirmaPoznamka::LoadControls()
{
    const TBoFirma *firma = WorkingCopy();
    mePoznamka->setPlainText(firma ? firma->Poznamka : QString());
}

void TfmLFirmaPoznamka::StoreControls()
{
    if (TBoFirma *firma = WorkingCopy())
        firma->Poznamka = mePoznamka->toPlainText();
}

bool TfmLFirmaPoznamka::SavePage()
{
    return SaveWorkingCopy() && !IsWorkingCopyModified();
}

bool TfmLFirmaPoznamka::IsPageModified() const
{
    return IsWorkingCopyModified();
}
