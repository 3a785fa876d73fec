#pragma once

#include <QString>

class TdmL;

// One value of a ledger list for a code, for reports and other modules; an unknown code gives an empty
// text. The lists keep their current records, filters and master links.
QString GetDoklRadaAgenda(TdmL &dm, const QString &rada);
// A field of the partner Firma in the address book (KodBanky, Email, Ulice, ...).
QString GetAdresyField(TdmL &dm, const QString &firma, const QString &fieldName);
QString GetAdresyKodBanky(TdmL &dm, const QString &firma);
QString GetAdresyKrestniJmeno(TdmL &dm, const QString &firma);
QString GetAdresyPrijmeni(TdmL &dm, const QString &firma);
QString GetAdresyZaPrijmenim(TdmL &dm, const QString &firma);
QString GetAdresyTelefon(TdmL &dm, const QString &firma);
QString GetAdresyMobil(TdmL &dm, const QString &firma);
QString GetAdresyEmail(TdmL &dm, const QString &firma);
QString GetAdresyBaUcet(TdmL &dm, const QString &firma);
QString GetAdresyUlice(TdmL &dm, const QString &firma);
QString GetAdresyPSC(TdmL &dm, const QString &firma);
QString GetAdresyMisto(TdmL &dm, const QString &firma);
QString GetAdresyTitul(TdmL &dm, const QString &firma);
QString GetAdresySpecSym(TdmL &dm, const QString &firma);
QString GetAdresyNazevInformativni(TdmL &dm, const QString &firma);
// The partner's full name as the address book shows it: title, first name, surname, after the surname.
QString GetAdresyCeleJmeno(TdmL &dm, const QString &firma);
QString GetStredNazev(TdmL &dm, const QString &stredisko);
QString GetZakazkaNazev(TdmL &dm, const QString &zakazka);
QString GetVykonNazev(TdmL &dm, const QString &vykon);
QString GetDruhSloupec(TdmL &dm, const QString &druh);
QString GetDruhNazev(TdmL &dm, const QString &druh);
QString GetSloupecNazev(TdmL &dm, const QString &sloupec);
QString GetAgendaNazev(TdmL &dm, const QString &agenda);
QString GetUcetNazev(TdmL &dm, const QString &ucet);
// The accounts of a posting kind; false and both empty for an unknown kind.
bool GetDruhyUcty(TdmL &dm, const QString &druh, QString &ucetMD, QString &ucetD);
