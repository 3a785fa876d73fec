#include "ledger/forms/TfmLFirmaUct.h"

#include "ledger/DataModL.h"

#include "lib/controls/FDBGrid.h"
#include "platform/ui/TGridColumns.h"

TfmLFirmaUct::TfmLFirmaUct(TdmL &dm, QWidget *parent)
    : TfmLCodeList(dm, *dm.taFirmaUct, 7010, parent)
{
    setObjectName(QStringLiteral("fmLFirmaUct"));
    SetCaption(QStringLiteral("Bankovní účty vlastní"));
    FDBGrid1->Columns().BeginUpdate();
    for (const auto &[field, title, width] :
         {std::tuple{"NazevUctu", "Název", 66}, std::tuple{"BaUcet", "Číslo účtu", 84},
          std::tuple{"KodBanky", "Kód banky", 41}, std::tuple{"CaNazevBanky", "Banka", 82},
          std::tuple{"Misto", "Místo", 84}, std::tuple{"SpecSym", "Spec. symbol", 72},
          std::tuple{"Hlavni", "Hlavní", 39}, std::tuple{"DoklRada", "Řada", 63}, std::tuple{"IBAN", "IBAN", 160},
          std::tuple{"SWIFT", "SWIFT", 80}, std::tuple{"AdresaBanky", "Adresa banky", 200}})
        FDBGrid1->Columns().Add(QString::fromLatin1(field), QString::fromUtf8(title), width);
    FDBGrid1->Columns().EndUpdate();
    resize(563, 289);
}
