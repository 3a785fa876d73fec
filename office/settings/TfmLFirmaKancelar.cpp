#include "office/settings/TfmLFirmaKancelar.h"

#include "office/DataModK.h"

#include "lib/controls/FDBGrid.h"
#include "office/forms/OfficeModule.h"

TfmLFirmaKancelar::TfmLFirmaKancelar(QWidget *parent)
    : TfmFirmaCodeListPage(parent)
{
    setObjectName(QStringLiteral("fmLFirmaKancelar"));
    AddText(QStringLiteral("Vozidla a opakované cesty se nabízejí při zápisu jízd do knihy jízd."));
    TdmK *dm = OfficeModule();
    AddCodeList(QStringLiteral("Auta"), QStringLiteral("Vozidla"), dm ? dm->taAuta : nullptr,
                dm ? dm->DataSourceOf(dm->taAuta) : nullptr,
                {"Vozidlo", "Nazev", "SPZ", "Kategorie", "PrumSpotreba", "PocStavKm"}, QStringLiteral("TfmKAuta"),
                6110);
    AddCodeList(QStringLiteral("Cesty"), QStringLiteral("Opakované cesty"), dm ? dm->taCesty : nullptr,
                dm ? dm->DataSourceOf(dm->taCesty) : nullptr, {"Cesta", "Odkud", "Kam", "Vzdalenost"},
                QStringLiteral("TfmKCesty"), 6120);
}

QWidget *TfmLFirmaKancelar::GetFirstControl() const
{
    const TCodeListBlock *block = Block(QStringLiteral("Auta"));
    return block ? block->Grid : nullptr;
}
