#include "ledger/forms/TfmLMeny.h"

#include "ledger/DataModL.h"
#include "ledger/codelists/MenyRules.h"

TfmLMeny::TfmLMeny(TdmL &dm, QWidget *parent)
    : TfmLCodeList(dm, *dm.taMeny, 7130, parent)
{
    setObjectName(QStringLiteral("fmLMeny"));
    SetCaption(QStringLiteral("Měny"));
    SetColumns({{"Mena", "Měna", 45},
                {"Nazev", "Název", 160},
                {"Kurz", "Kurz", 80},
                {"Mnozstvi", "Množství", 60},
                {"CaKurz1", "Kurz za 1", 80},
                {"Stat", "Stát", 45},
                {"NazevStatu", "Název státu", 160},
                {"EMU", "EMU", 40, true},
                {"PrepKoef", "Přepočítací koeficient", 80}});
}

void TfmLMeny::GetDefaultValue(const TField &field, QVariant &value)
{
    GetMenyDefaultValue(field, value);
}
