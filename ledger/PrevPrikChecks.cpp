#include "ledger/PrevPrikChecks.h"

#include "ledger/DataModC.h"
#include "ledger/RecordChecks.h"
#include "ledger/RowCheck.h"

#include "data/LegalLookups.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/BankAccounts.h"

namespace {

using TPrevPrikCheck = TRowCheck;

// The prefix and the number of an account pass the weighted-digit test each on its own.
void checkBaUcet(TPrevPrikCheck &c)
{
    if (!c.forField("BaUcet"))
        return;
    const QString ucet = c.s("BaUcet");
    if (!IsValidBankAccount(ucet))
        c.add(QStringLiteral("Chybný bankovní účet, není splněna kontrola na modulo 11. Zkontrolujte bankovní účet."),
              "BaUcet");
    if (ucet.contains(QLatin1Char('/')))
        c.add(QStringLiteral("Nepovolený znak (/) v čísle účtu. Odtraňte lomítko z čísla účtu, kód banky zadejte do "
                             "samostatného údaje."),
              "BaUcet");
}

// The bank list is the program-wide one; without it (the program data not connected) no code is judged.
void checkKodBanky(TPrevPrikCheck &c, TFTable *banky)
{
    const QString kod = c.s("KodBanky");
    if (c.forField("KodBanky") && !kod.isEmpty() && banky && !BankaExists(*banky, kod))
        c.add(QStringLiteral("Neznámý kód banky %1. Opravte kód banky, nebo jej doplňte do seznamu bank.").arg(kod),
              "KodBanky");
}

// An empty date compares as the first day of the old calendar, a Saturday before every real date.
QDate dateOrEpoch(const TField *field)
{
    static const QDate epoch(1899, 12, 30);
    return field->IsNull() ? epoch : field->AsDateTime().date();
}

} // namespace

bool CheckPrevPrikErrors(TdmC &dm, TCheckList &list, TField *field)
{
    TPrevPrikCheck c(*dm.taPrevPrik, list, field);
    if (c.record()) {
        for (const char *name : {"Datum", "BaUcet", "KodBanky"})
            c.required(name);
        CheckDokladMatchesKey(*c.f("Doklad"), *c.f("DoklRada"), *c.f("DoklCislo"), c.list(), c.count());
        CheckDokladEntered(c);
        const bool ucet = !c.s("BaUcet").isEmpty();
        const bool kod = !c.s("KodBanky").isEmpty();
        if (ucet && !kod)
            c.add(QStringLiteral("Neúplné číslo bankovního účtu - chybí kód banky. Zadejte kód banky do odpovídajícího "
                                 "údaje."),
                  "KodBanky");
        if (!ucet && kod)
            c.add(
                QStringLiteral("Neúplné číslo bankovního účtu - chybí číslo účtu. Zadejte číslo účtu do odpovídajícího "
                               "údaje."),
                "BaUcet");
    }
    c.digits("SpecSym");
    c.digits("KonSym");
    return c.added();
}

bool CheckPrevPrikWarnings(TdmC &dm, TCheckList &list, TField *field, const QDate &today)
{
    TPrevPrikCheck c(*dm.taPrevPrik, list, field);
    if (c.record())
        c.required("DatumSpl");
    if (c.forField("DatumSpl")) {
        const QDate splatnost = dateOrEpoch(c.f("DatumSpl"));
        if (c.row().State() == dsInsert && today > splatnost)
            c.add(QStringLiteral("Prošlé datum splatnosti."), "DatumSpl");
        if (dateOrEpoch(c.f("Datum")) > splatnost)
            c.add(QStringLiteral("Datum splatnosti je starší než datum (okamžik) vystavení. Nastavte správně datum "
                                 "vystavení a splatnosti."),
                  "DatumSpl");
        if (IsNonWorkingDay(splatnost))
            c.add(QStringLiteral("Datum splatnosti připadá na volný den (sobota, neděle nebo svátek). Pokud vaše banka "
                                 "provádí příkazy k úhradě jen v pracovní dny, upravte datum splatnosti."),
                  "DatumSpl");
    }
    checkBaUcet(c);
    checkKodBanky(c, dm.Company().Banky());
    return c.added();
}

bool CheckPrevPrikPErrors(TdmC &dm, TCheckList &list, TField *field)
{
    TPrevPrikCheck c(*dm.taPrevPrikP, list, field);
    if (c.record())
        for (const char *name : {"BaUcet", "KodBanky", "VarSym", "KonSym"})
            c.required(name);
    // An unknown bank code stops an item: the bank could not carry out the payment.
    checkKodBanky(c, dm.Company().Banky());
    c.digits("VarSym");
    c.digits("SpecSym");
    c.digits("KonSym");
    return c.added();
}

bool CheckPrevPrikPWarnings(TdmC &dm, TCheckList &list, TField *field)
{
    TPrevPrikCheck c(*dm.taPrevPrikP, list, field);
    checkBaUcet(c);
    if (c.forField("Castka") && !(c.f("Castka")->AsFloat() > 0))
        c.add(QStringLiteral("Nulová nebo záporná častka."), "Castka");
    return c.added();
}
