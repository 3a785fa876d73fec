#include "ledger/settings/RegisterFirmaNastaveni.h"

#include "ledger/DataModL.h"
#include "ledger/forms/TfmCSledovaneObdobi.h"
#include "ledger/settings/FirmaPages.h"
#include "ledger/settings/RegisterFirmaPages.h"
#include "ledger/settings/TfmFirmaNastaveni.h"
#include "ledger/settings/TfmLFirmaBaUcty.h"
#include "ledger/settings/TfmLFirmaDPH.h"
#include "ledger/settings/TfmLFirmaHomebanking.h"
#include "ledger/settings/TfmLFirmaObdobi.h"
#include "ledger/settings/TfmLFirmaZakladni.h"

#include "app/AgendaRegistry.h"
#include "app/MenuStates.h"
#include "lib/datasets/FDBTable.h"

namespace {

const QString DialogClass = QStringLiteral("TfmFirmaNastaveni");
const QString ZakladniClass = QStringLiteral("TfmLFirmaZakladni");
const QString DPHClass = QStringLiteral("TfmLFirmaDPH");
const QString ObdobiClass = QStringLiteral("TfmLFirmaObdobi");
const QString BaUctyClass = QStringLiteral("TfmLFirmaBaUcty");
const QString HomebankingClass = QStringLiteral("TfmLFirmaHomebanking");
const QString SledovaneObdobiClass = QStringLiteral("TfmCSledovaneObdobi");
const QString IntrastatSetting = QStringLiteral("Intrastat");

QVariant readIntrastat()
{
    const TFTable *firma = TfmFirmaAbsPage::CompanyRecord();
    const TField *field = firma && firma->Active() ? firma->FindField(IntrastatSetting) : nullptr;
    return field && field->AsBoolean();
}

} // namespace

void RegisterFirmaNastaveni()
{
    RegisterAgenda(
        DialogClass, [] { OpenFirmaNastaveni(); }, TRestorePlace{100});
    FirmaPageFactories().Register(ZakladniClass,
                                  [] { return FormPtr<TfmFirmaAbsPage>(TForm::Create<TfmLFirmaZakladni>()); });
    FirmaPageFactories().Register(DPHClass, [] { return FormPtr<TfmFirmaAbsPage>(TForm::Create<TfmLFirmaDPH>()); });
    FirmaPageFactories().Register(ObdobiClass,
                                  [] { return FormPtr<TfmFirmaAbsPage>(TForm::Create<TfmLFirmaObdobi>()); });
    FirmaPageFactories().Register(BaUctyClass,
                                  [] { return FormPtr<TfmFirmaAbsPage>(TForm::Create<TfmLFirmaBaUcty>()); });
    FirmaPageFactories().Register(HomebankingClass,
                                  [] { return FormPtr<TfmFirmaAbsPage>(TForm::Create<TfmLFirmaHomebanking>()); });
    RegisterAgenda(SledovaneObdobiClass, [] { ShowSledovaneObdobi(); });
    MenuSettingReaders().Register(IntrastatSetting, readIntrastat);
    RegisterFirmaPages();
}

void UnregisterFirmaNastaveni()
{
    UnregisterAgenda(DialogClass);
    FirmaPageFactories().Unregister(ZakladniClass);
    FirmaPageFactories().Unregister(DPHClass);
    FirmaPageFactories().Unregister(ObdobiClass);
    FirmaPageFactories().Unregister(BaUctyClass);
    FirmaPageFactories().Unregister(HomebankingClass);
    UnregisterAgenda(SledovaneObdobiClass);
    MenuSettingReaders().Unregister(IntrastatSetting);
    UnregisterFirmaPages();
}
