#pragma once

#include <QString>

class TdmM;

// One look-up per payroll table and field: the field of the stored record with the given key, read past
// the table's master link and filter without moving it. A missing record or an empty field gives the
// empty text, 0 or false; a date comes as its day number.

// name, table of TdmM, key field, field
#define TOVREL_PAYROLL_TEXT_LOOKUPS(X)                                                                          \
    X(LookupPojistNazev, taPojist, "Pojistovna", "Nazev")                                                       \
    X(LookupPojistKodZP, taPojist, "Pojistovna", "KodZP")                                                       \
    X(LookupPojistOrgJednotka, taPojist, "Pojistovna", "OrgJednotka")                                           \
    X(GetPojistAU, taPojist, "Pojistovna", "AU")                                                                \
    X(GetPojistVarSym, taPojist, "Pojistovna", "VarSym")                                                        \
    X(GetPojistKonSym, taPojist, "Pojistovna", "KonSym")                                                        \
    X(GetPojistBaUcet, taPojist, "Pojistovna", "BaUcet")                                                        \
    X(GetPojistKodBanky, taPojist, "Pojistovna", "KodBanky")                                                    \
    X(GetPojistSpecSym, taPojist, "Pojistovna", "SpecSym")                                                      \
    X(GetPojistMisto, taPojist, "Pojistovna", "Misto")                                                          \
    X(GetPojistKlient, taPojist, "Pojistovna", "Klient")                                                        \
    X(GetOdvodyNazev, taOdvody, "Odvod", "Nazev")                                                               \
    X(LookupOdvodyDruh, taOdvody, "Odvod", "Druh")                                                              \
    X(GetOdvodyZdrPoj, taOdvody, "Odvod", "ZdrPoj")                                                             \
    X(GetOdvodySocPoj, taOdvody, "Odvod", "SocPoj")                                                             \
    X(GetOdvodyNem, taOdvody, "Odvod", "Nem")                                                                   \
    X(GetOdvodyOSSZ, taOdvody, "Odvod", "OSSZ")                                                                 \
    X(LookupStavNazev, taStav, "Stav", "Nazev")                                                                 \
    X(GetFunkceNazev, taFunkce, "Funkce", "Nazev")                                                              \
    X(LookupPracovNazev, taPracov, "Pracoviste", "Nazev")                                                       \
    X(GetZamestRC, taZamest, "Prac", "RC")                                                                      \
    X(GetZamestMisto, taZamest, "Prac", "Misto")                                                                \
    X(GetZamestUlice, taZamest, "Prac", "Ulice")                                                                \
    X(GetZamestPSC, taZamest, "Prac", "PSC")                                                                    \
    X(GetZamestRodnePrijmeni, taZamest, "Prac", "RodnePrijmeni")                                                \
    X(GetZamestMistoNarozeni, taZamest, "Prac", "MistoNarozeni")                                                \
    X(LookupZamestPrijmeni, taZamest, "Prac", "Prijmeni")                                                       \
    X(LookupZamestKrestniJmeno, taZamest, "Prac", "KrestniJmeno")                                               \
    X(LookupZamestTitul, taZamest, "Prac", "Titul")                                                             \
    X(GetZamestOdvod, taZamest, "Prac", "Odvod")                                                                \
    X(GetZamestAU, taZamest, "Prac", "AU")                                                                      \
    X(GetZamestPojistovna, taZamest, "Prac", "Pojistovna")                                                      \
    X(GetZamestBaUcet, taZamest, "Prac", "BaUcet")                                                              \
    X(GetZamestKodBanky, taZamest, "Prac", "KodBanky")                                                          \
    X(GetZamestSpecSym, taZamest, "Prac", "SpecSym")                                                            \
    X(GetZamestVarSym, taZamest, "Prac", "VarSym")                                                              \
    X(GetZamestKonSym, taZamest, "Prac", "KonSym")                                                              \
    X(GetZamestZakazka, taZamest, "Prac", "Zakazka")                                                            \
    X(GetZamestVykon, taZamest, "Prac", "Vykon")                                                                \
    X(GetZamestStredisko, taZamest, "Prac", "Stredisko")                                                        \
    X(GetZamestRodinnyStav, taZamest, "Prac", "RodinnyStav")                                                    \
    X(GetZamestZdanitPrijemT, taZamest, "Prac", "ZdanitPrijemT")                                                \
    X(GetPraceNazev, taPrace, "Prace", "Nazev")                                                                 \
    X(GetVzdelNazev, taVzdel, "Vzdelani", "Nazev")                                                              \
    X(GetSkladbyNazev, taSkladby, "Skladba", "Nazev")                                                           \
    X(GetSkladbyTypSkladby, taSkladby, "Skladba", "TypSkladby")                                                 \
    X(GetSkladbyDruhSkladby, taSkladby, "Skladba", "DruhSkladby")

#define TOVREL_PAYROLL_NUMBER_LOOKUPS(X)                                                                        \
    X(GetStavDnyOCR, taStav, "Stav", "DnyOCR")                                                                  \
    X(GetZamestNarozeni, taZamest, "Prac", "Narozeni")                                                          \
    X(GetZamestDatumNastupu, taZamest, "Prac", "DatumNastupu")                                                  \
    X(GetZamestDatumUkonceni, taZamest, "Prac", "DatumUkonceni")                                                \
    X(GetZamestMesTarif, taZamest, "Prac", "MesTarif")                                                          \
    X(GetZamestHodTarif, taZamest, "Prac", "HodTarif")                                                          \
    X(GetZamestNaUcet, taZamest, "Prac", "NaUcet")                                                              \
    X(GetZamestPrumerNemoc, taZamest, "Prac", "PrumerNemoc")                                                    \
    X(GetZamestZaklDanZv, taZamest, "Prac", "ZaklDanZv")                                                        \
    X(GetZamestZaklPrVyd, taZamest, "Prac", "ZaklPrVyd")                                                        \
    X(GetZamestTydUvazHod, taZamest, "Prac", "TydUvazHod")                                                      \
    X(GetZamestPrumVydelek, taZamest, "Prac", "PrumVydelek")                                                    \
    X(GetZamestZaloha, taZamest, "Prac", "Zaloha")                                                              \
    X(GetZamestZdanitPrijem, taZamest, "Prac", "ZdanitPrijem")                                                  \
    X(GetPraceSazba, taPrace, "Prace", "Sazba")                                                                 \
    X(GetPlTridyHodTarif, taPlTridy, "Trida", "HodTarif")                                                       \
    X(GetPlTridyMesTarif, taPlTridy, "Trida", "MesTarif")                                                       \
    X(GetSkladbySazba, taSkladby, "Skladba", "Sazba")

#define TOVREL_PAYROLL_FLAG_LOOKUPS(X)                                                                          \
    X(GetZamestMzdaNaUcet, taZamest, "Prac", "MzdaNaUcet")                                                      \
    X(GetZamestProhlaseni, taZamest, "Prac", "Prohlaseni")                                                      \
    X(GetZamestZamestnanec, taZamest, "Prac", "Zamestnanec")                                                    \
    X(GetZamestVyrazen, taZamest, "Prac", "Vyrazen")                                                            \
    X(GetZamestPrehlOSSZ, taZamest, "Prac", "PrehlOSSZ")                                                        \
    X(GetSkladbyVyloucDoby, taSkladby, "Skladba", "VyloucDoby")                                                 \
    X(GetSkladbyOmluvAbs, taSkladby, "Skladba", "OmluvAbs")

// The month of the planning calendar: name, key Rok and Mesic.
#define TOVREL_PAYROLL_PLANKAL_LOOKUPS(X)                                                                       \
    X(GetPlankalKalDny, "KalDny")                                                                               \
    X(GetPlankalPracDny, "PracDny")                                                                             \
    X(GetPlankalSvatek, "Svatek")

// The holiday of an employee and year: name, key Prac and Rok.
#define TOVREL_PAYROLL_DOVOL_LOOKUPS(X)                                                                         \
    X(GetDovolNarok, "Narok")                                                                                   \
    X(GetDovolZMinRoku, "ZMinRoku")

// The statutory accident insurance of the posting parameters (the row with ID 3090), as text.
#define TOVREL_PAYROLL_PARUCT_ZP_LOOKUPS(X)                                                                     \
    X(GetParUctZPKonSym, "KonSym")                                                                              \
    X(GetParUctZPVarSym, "VarSym")                                                                              \
    X(GetParUctZPDruh, "Druh")                                                                                  \
    X(GetParUctZPText, "Text")                                                                                  \
    X(GetParUctZPStredisko, "Stredisko")                                                                        \
    X(GetParUctZPVykon, "Vykon")                                                                                \
    X(GetParUctZPZakazka, "Zakazka")                                                                            \
    X(GetParUctZPBaUcet, "BaUcet")                                                                              \
    X(GetParUctZPKodBanky, "KodBanky")                                                                          \
    X(GetParUctZPSpecSym, "SpecSym")                                                                            \
    X(GetParUctZPFirma, "Firma")

#define TOVREL_DECLARE_TEXT(name, table, key, field) QString name(TdmM &dm, const QString &keyValue);
#define TOVREL_DECLARE_NUMBER(name, table, key, field) double name(TdmM &dm, const QString &keyValue);
#define TOVREL_DECLARE_FLAG(name, table, key, field) bool name(TdmM &dm, const QString &keyValue);
#define TOVREL_DECLARE_PLANKAL(name, field) double name(TdmM &dm, int rok, int mesic);
#define TOVREL_DECLARE_DOVOL(name, field) double name(TdmM &dm, const QString &prac, int rok);
#define TOVREL_DECLARE_PARUCT_ZP(name, field) QString name(TdmM &dm);
TOVREL_PAYROLL_TEXT_LOOKUPS(TOVREL_DECLARE_TEXT)
TOVREL_PAYROLL_NUMBER_LOOKUPS(TOVREL_DECLARE_NUMBER)
TOVREL_PAYROLL_FLAG_LOOKUPS(TOVREL_DECLARE_FLAG)
TOVREL_PAYROLL_PLANKAL_LOOKUPS(TOVREL_DECLARE_PLANKAL)
TOVREL_PAYROLL_DOVOL_LOOKUPS(TOVREL_DECLARE_DOVOL)
TOVREL_PAYROLL_PARUCT_ZP_LOOKUPS(TOVREL_DECLARE_PARUCT_ZP)
#undef TOVREL_DECLARE_TEXT
#undef TOVREL_DECLARE_NUMBER
#undef TOVREL_DECLARE_FLAG
#undef TOVREL_DECLARE_PLANKAL
#undef TOVREL_DECLARE_DOVOL
#undef TOVREL_DECLARE_PARUCT_ZP

// The name of a month of the planning calendar.
QString GetPlankalNazev(TdmM &dm, int rok, int mesic);
// The type of a wage component, or the default given when there is none.
QString GetSkladbyTypSkladbyDef(TdmM &dm, const QString &skladba, const QString &defaultTyp);
