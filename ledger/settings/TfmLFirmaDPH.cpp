#include "ledger/settings/TfmLFirmaDPH.h"

#include "ledger/DataModL.h"
#include "ledger/ObdobiDPHLock.h"
#include "ledger/forms/LedgerForms.h"

#include "data/company/TBoFirma.h"
#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FCheckBox.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FDBRadioGroup.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TGridColumns.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int VatTypesEntity = 7120;
constexpr int ZaokrouhleniDleZakona = 9;

void SetFirmaField(const QString &name, const QVariant &value)
{
    TFTable *firma = TfmFirmaAbsPage::CompanyRecord();
    if (!firma || !firma->Active())
        return;
    if (firma->State() != dsEdit && firma->State() != dsInsert)
        firma->Edit();
    firma->FieldByName(name)->SetValue(value);
}

} // namespace

TfmLFirmaDPH::TfmLFirmaDPH(QWidget *parent)
    : TfmFirmaAbsPage(parent)
{
    setObjectName(QStringLiteral("fmLFirmaDPH"));
    QWidget *content = PageContent();
    auto *layout = new QVBoxLayout(content);
    layout->addWidget(
        new QLabel(QStringLiteral("Příznak plátce DPH mění jen tisk dokladů, pořízení a zpracování DPH zůstává "
                                  "možné. Typy DPH určují, do kterých řádků přiznání DPH se daň dostane. "
                                  "Sazby DPH se nastavují v části \"Legislativní nastavení\"."),
                   content));

    fcbPlatceDPH = new TFCheckBox(content);
    fcbPlatceDPH->setObjectName(QStringLiteral("fcbPlatceDPH"));
    fcbPlatceDPH->setText(QStringLiteral("&Firma je plátce DPH"));
    fcbCtvrtletniPlatceDPH = new TFCheckBox(content);
    fcbCtvrtletniPlatceDPH->setObjectName(QStringLiteral("fcbCtvrtletniPlatceDPH"));
    fcbCtvrtletniPlatceDPH->setText(QStringLiteral("Čt&vrtletní zdaňovací období"));
    layout->addWidget(fcbPlatceDPH);
    layout->addWidget(fcbCtvrtletniPlatceDPH);

    auto *period = new QWidget(content);
    auto *periodGrid = new QGridLayout(period);
    fedObdobiDPHOd = new TFDBEdit(period);
    fedObdobiDPHOd->setObjectName(QStringLiteral("fedObdobiDPHOd"));
    fedObdobiDPHOd->SetDataField(QStringLiteral("ObdobiDPHOd"));
    fedObdobiDPHDo = new TFDBEdit(period);
    fedObdobiDPHDo->setObjectName(QStringLiteral("fedObdobiDPHDo"));
    fedObdobiDPHDo->SetDataField(QStringLiteral("ObdobiDPHDo"));
    auto *periodLabel = new QLabel(QStringLiteral("&Období zpracování DPH"), period);
    periodLabel->setBuddy(fedObdobiDPHOd);
    periodGrid->addWidget(periodLabel, 0, 0);
    periodGrid->addWidget(fedObdobiDPHOd, 0, 1);
    periodGrid->addWidget(new QLabel(QStringLiteral("-"), period), 0, 2);
    periodGrid->addWidget(fedObdobiDPHDo, 0, 3);
    laObdobiDPHLocked = new QLabel(QStringLiteral("Období pro zpracování DPH je zamčeno uživatelem %s"), period);
    laObdobiDPHLocked->setObjectName(QStringLiteral("laObdobiDPHLocked"));
    btObdobiDPHUnlock = new QPushButton(QStringLiteral("O&demknout"), period);
    btObdobiDPHUnlock->setObjectName(QStringLiteral("btObdobiDPHUnlock"));
    btObdobiDPHUnlock->setToolTip(QStringLiteral("Odemknout období zpracování DPH"));
    periodGrid->addWidget(laObdobiDPHLocked, 1, 0, 1, 3);
    periodGrid->addWidget(btObdobiDPHUnlock, 1, 3);
    layout->addWidget(period);

    fcbDPHSlovensko = new TFDBCheckBox(content);
    fcbDPHSlovensko->setObjectName(QStringLiteral("fcbDPHSlovensko"));
    fcbDPHSlovensko->setText(QStringLiteral("Zpracování DPH dle slovenské legislativy"));
    fcbDPHSlovensko->SetDataField(QStringLiteral("DPHSlovensko"));
    fcbZaokrouhlovatDan = new TFDBCheckBox(content);
    fcbZaokrouhlovatDan->setObjectName(QStringLiteral("fcbZaokrouhlovatDan"));
    fcbZaokrouhlovatDan->setText(
        QStringLiteral("&Zaokrouhlovat DPH na desetihaléře nahoru (pouze do konce roku 2004)"));
    fcbZaokrouhlovatDan->SetDataField(QStringLiteral("ZaokDPHNahoru"));
    rbgZaokMist = new TFDBRadioGroup(content);
    rbgZaokMist->setObjectName(QStringLiteral("rbgZaokMist"));
    rbgZaokMist->setTitle(QStringLiteral("Zaukrouhlovat DPH na "));
    rbgZaokMist->SetItems({QStringLiteral("haléře (0,01)"), QStringLiteral("desetihaléře (0,1)"),
                           QStringLiteral("padesátihaléře (0,5)")});
    rbgZaokMist->SetValues({QStringLiteral("-2"), QStringLiteral("-1"), QStringLiteral("-5")});
    rbgZaokMist->SetDataField(QStringLiteral("DPHZaokMist"));
    layout->addWidget(fcbDPHSlovensko);
    layout->addWidget(fcbZaokrouhlovatDan);
    layout->addWidget(rbgZaokMist);

    auto *types = new QWidget(content);
    auto *typesGrid = new QGridLayout(types);
    fdbgSDPH = new TFDBGrid(types);
    fdbgSDPH->setObjectName(QStringLiteral("fdbgSDPH"));
    laSDPH = new QLabel(QStringLiteral("&Typy zdanitelných plnění"), types);
    laSDPH->setBuddy(fdbgSDPH);
    sbtSDPH = new QToolButton(types);
    sbtSDPH->setObjectName(QStringLiteral("sbtSDPH"));
    sbtSDPH->setText(QStringLiteral("..."));
    sbtSDPH->setToolTip(QStringLiteral("Otevře seznam v samostatném okně"));
    typesGrid->addWidget(laSDPH, 0, 0);
    typesGrid->addWidget(sbtSDPH, 0, 1, Qt::AlignRight);
    typesGrid->addWidget(fdbgSDPH, 1, 0, 1, 2);
    layout->addWidget(types, 1);

    if (TdmL *dm = Ledger()) {
        TDataSource *source = dm->DataSourceOf(dm->taFirma);
        fedObdobiDPHOd->SetDataSource(source);
        fedObdobiDPHDo->SetDataSource(source);
        fcbDPHSlovensko->SetDataSource(source);
        fcbZaokrouhlovatDan->SetDataSource(source);
        rbgZaokMist->SetDataSource(source);
        fdbgSDPH->SetDataSource(dm->DataSourceOf(dm->taSDph));
        for (const char *field :
             {"TypDPH", "Nazev", "Plneni", "Zahranicni", "TypDokladuDPH", "UcetDPHz", "UcetDPHs", "RadekV11Zaklad0",
              "RadekV11ZakladS", "RadekV11DanS", "RadekV11ZakladZ", "RadekV11DanZ", "RadekZaklad0", "RadekZakladS",
              "RadekDanS", "RadekZakladZ", "RadekDanZ"})
            fdbgSDPH->Columns().Add(QString::fromLatin1(field));
    }
    connect(fcbPlatceDPH, &QCheckBox::clicked, this, &TfmLFirmaDPH::OnInputControlChange);
    connect(fcbCtvrtletniPlatceDPH, &QCheckBox::clicked, this, &TfmLFirmaDPH::OnInputControlChange);
    connect(fcbDPHSlovensko, &QCheckBox::toggled, this, [this] { SlovenskoChanged(false); });
    connect(fcbDPHSlovensko, &QCheckBox::clicked, this, [this] { SlovenskoChanged(true); });
    connect(fcbZaokrouhlovatDan, &QCheckBox::toggled, this, [this] { ZaokrouhlovatChanged(false); });
    connect(fcbZaokrouhlovatDan, &QCheckBox::clicked, this, [this] { ZaokrouhlovatChanged(true); });
    connect(btObdobiDPHUnlock, &QPushButton::clicked, this, &TfmLFirmaDPH::UnlockObdobi);
    connect(sbtSDPH, &QToolButton::clicked, this, [] { OpenLSDph(); });
    ShowLockState();
}

void TfmLFirmaDPH::ShowLockState()
{
    TdmL *dm = Ledger();
    QString info;
    const bool locked = dm && dm->GetObdobiDPHLockInfo(info);
    if (locked)
        laObdobiDPHLocked->setText(QStringLiteral("Období zpracování DPH bylo zamčeno uživatelem %1").arg(info));
    laObdobiDPHLocked->setVisible(locked);
    btObdobiDPHUnlock->setVisible(locked);
    fedObdobiDPHOd->setEnabled(!locked && CurrentUser().HasRight(AccessEntityId(), frChange));
    fedObdobiDPHDo->setEnabled(fedObdobiDPHOd->isEnabled());
}

void TfmLFirmaDPH::SlovenskoChanged(bool byUser)
{
    const bool slovensko = fcbDPHSlovensko->isChecked();
    if (byUser && slovensko && !IsLoading()) {
        SetFirmaField(QStringLiteral("ZaokDPHNahoru"), false);
        SetFirmaField(QStringLiteral("DPHZaokMist"), ZaokrouhleniDleZakona);
    }
    const bool allowed = CurrentUser().HasRight(AccessEntityId(), frChange);
    fcbZaokrouhlovatDan->setEnabled(allowed && !slovensko);
    rbgZaokMist->setEnabled(allowed && !slovensko && !fcbZaokrouhlovatDan->isChecked());
}

void TfmLFirmaDPH::ZaokrouhlovatChanged(bool byUser)
{
    if (byUser && fcbZaokrouhlovatDan->isChecked() && !IsLoading())
        SetFirmaField(QStringLiteral("DPHZaokMist"), ZaokrouhleniDleZakona);
    const bool allowed = CurrentUser().HasRight(AccessEntityId(), frChange);
    rbgZaokMist->setEnabled(allowed && !fcbDPHSlovensko->isChecked() && !fcbZaokrouhlovatDan->isChecked());
}

void TfmLFirmaDPH::UnlockObdobi()
{
    TdmL *dm = Ledger();
    if (!dm)
        return;
    // The button is disabled without the right; a refusal here guards any other way to press it.
    if (!CurrentUser().HasRight(AccessEntityId(), frChange)) {
        ShowErrorMsg(Caption(), QStringLiteral("Nemáte oprávnění měnit nastavení firmy."));
        return;
    }
    if (ShowQuestionMsg(Caption(),
                        QStringLiteral("Odemknutí období zpracování DPH může znehodnotit výsledky zpracování DPH.\n\n"
                                       "Opravdu chcete odemknout období zpracování DPH?"),
                        MB_YESNO | MB_DEFBUTTON2) == IDYES) {
        try {
            ReleaseObdobiDPHLock(*dm);
        } catch (const Exception &e) {
            ShowSaveError(e.Message());
        }
    }
    ReloadPage();
}

void TfmLFirmaDPH::ApplyFormAccess()
{
    TfmFirmaAbsPage::ApplyFormAccess();
    fdbgSDPH->SetReadOnly(!CurrentUser().HasRight(AccessEntityId(), frChange));
    const bool typesShown = !CurrentUser().HasRight(VatTypesEntity, rlNoAccess);
    for (QWidget *w : std::initializer_list<QWidget *>{fdbgSDPH, laSDPH, sbtSDPH})
        w->setVisible(typesShown);
    sbtSDPH->setEnabled(true);
    laSDPH->setEnabled(true);
    ShowLockState();
    SlovenskoChanged(false);
}

void TfmLFirmaDPH::LoadControls()
{
    const TBoFirma *firma = WorkingCopy();
    fcbPlatceDPH->setChecked(firma && firma->PlatDPH);
    fcbCtvrtletniPlatceDPH->setChecked(firma && firma->CtvrtletniPlatceDPH);
    ShowLockState();
    SlovenskoChanged(false);
}

void TfmLFirmaDPH::StoreControls()
{
    if (TBoFirma *firma = WorkingCopy()) {
        firma->PlatDPH = fcbPlatceDPH->isChecked();
        firma->CtvrtletniPlatceDPH = fcbCtvrtletniPlatceDPH->isChecked();
    }
}

bool TfmLFirmaDPH::SavePage()
{
    const bool firmaSaved = SaveWorkingCopy();
    TdmL *dm = Ledger();
    const bool typesSaved = dm && SaveTables({{dm->taSDph, true}});
    return firmaSaved && typesSaved && !IsWorkingCopyModified();
}

bool TfmLFirmaDPH::CancelPage()
{
    TdmL *dm = Ledger();
    return CancelTables({{CompanyRecord(), false}, {dm ? dm->taSDph : nullptr, true}});
}

bool TfmLFirmaDPH::IsPageModified() const
{
    TdmL *dm = Ledger();
    return IsWorkingCopyModified() || (dm && IsEditing(dm->taSDph) && !FindLForm(QStringLiteral("TfmLSDph")));
}
