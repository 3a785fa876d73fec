#include "ledger/settings/RegisterFirmaPages.h"

#include "ledger/forms/TfmLPSPruv.h"
#include "ledger/settings/FirmaPages.h"
#include "ledger/settings/TfmFirmaLegislativa.h"
#include "ledger/settings/TfmLFirmaCodeLists.h"
#include "ledger/settings/TfmLFirmaLogo.h"
#include "ledger/settings/TfmLFirmaPoznamka.h"
#include "ledger/settings/TfmLFirmaProdej.h"
#include "ledger/settings/TfmLFirmaTiskopisy.h"
#include "ledger/settings/TfmLFirmaUctyUzaverky.h"

#include "app/AgendaRegistry.h"

namespace {

template <class Page>
TFirmaPageFactory factory()
{
    return [] { return FormPtr<TfmFirmaAbsPage>(TForm::Create<Page>()); };
}

const struct
{
    const char *ClassName;
    TFirmaPageFactory Factory;
} Pages[] = {
    {"TfmLFirmaPoznamka", factory<TfmLFirmaPoznamka>()},
    {"TfmLFirmaTiskopisy", factory<TfmLFirmaTiskopisy>()},
    {"TfmLFirmaLogo", factory<TfmLFirmaLogo>()},
    {"TfmLFirmaProdej", factory<TfmLFirmaProdej>()},
    {"TfmLFirmaUctyUzaverky", factory<TfmLFirmaUctyUzaverky>()},
    {"TfmLFirmaDruhy", factory<TfmLFirmaDruhy>()},
    {"TfmLFirmaTexty", factory<TfmLFirmaTexty>()},
    {"TfmLFirmaAlgoritmy", factory<TfmLFirmaAlgoritmy>()},
    {"TfmLFirmaJednoduche", factory<TfmLFirmaJednoduche>()},
    {"TfmLFirmaPodvojne", factory<TfmLFirmaPodvojne>()},
    {"TfmLFirmaOrgStruktura", factory<TfmLFirmaOrgStruktura>()},
    {"TfmLFirmaMeny", factory<TfmLFirmaMeny>()},
    {"TfmLFirmaDoklRady", factory<TfmLFirmaDoklRady>()},
    {"TfmLFirmaPSSaldo", factory<TfmLFirmaPSSaldo>()},
    {"TfmFirmaSazbyDPH", factory<TfmFirmaSazbyDPH>()},
    {"TfmFirmaSazbyDani", factory<TfmFirmaSazbyDani>()},
    {"TfmFirmaOdecitatelne", factory<TfmFirmaOdecitatelne>()},
    {"TfmFirmaOdpSazby", factory<TfmFirmaOdpSazby>()},
};

const QString WizardClass = QStringLiteral("TfmLPSPruv");

} // namespace

void RegisterFirmaPages()
{
    for (const auto &page : Pages)
        FirmaPageFactories().Register(QString::fromLatin1(page.ClassName), page.Factory);
    RegisterAgenda(WizardClass, [] { OpenLPSPruv(); });
}

void UnregisterFirmaPages()
{
    for (const auto &page : Pages)
        FirmaPageFactories().Unregister(QString::fromLatin1(page.ClassName));
    UnregisterAgenda(WizardClass);
}
