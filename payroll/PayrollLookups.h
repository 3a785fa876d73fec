#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "payroll/PayrollFieldLookups.h"

class TdmM;
class TFTable;

// Reading payroll records without moving a data set a window shows, also while it is being edited: each
// look-up reads the stored record by its key past the table's master link and filter. A missing record
// or an empty field gives the empty text, 0 or false.

QString PayrollText(TFTable &table, const QString &keyFields, const QVariant &keyValues, const QString &field);
double PayrollNumber(TFTable &table, const QString &keyFields, const QVariant &keyValues, const QString &field);
bool PayrollFlag(TFTable &table, const QString &keyFields, const QVariant &keyValues, const QString &field);

// The pay day of the processing parameters as two digits ("05").
QString GetParZprDenVyplaty(TdmM &dm);

// The display name of an employee: title, first name, surname and the suffix after ", "; empty when
// there is no card.
QString LookupZamestCeleJmeno(TdmM &dm, const QString &prac);
// The daily work load: weekly hours over weekly days; 0 without a card or days.
double GetZamestDenniUvazek(TdmM &dm, const QString &prac);
// The social-security office of the posting parameters (row 3010) and its town in the address book.
QString GetParUctSPFirma(TdmM &dm);
QString GetOsszMisto(TdmM &dm);
// The variable symbol the social-security office gave the company.
QString GetOsszVarSym(TdmM &dm);

// A whole stored record at once, its fields by name: the employee card, the insurer, the vacation of an
// employee and year. False (and an empty record) when there is none.
bool GetZamestInfo(TdmM &dm, const QString &prac, QVariantMap &record);
bool GetPojistInfo(TdmM &dm, const QString &pojistovna, QVariantMap &record);
bool GetDovolInfo(TdmM &dm, const QString &prac, int rok, QVariantMap &record);

// Views over those records: each false (and empty) when there is none.
struct TZamestJmeno
{
    QString KrestniJmeno, Prijmeni, Titul, ZaPrijmenim;
};
struct TZamestAdresa
{
    QString Titul, KrestniJmeno, Prijmeni, ZaPrijmenim, Ulice, PSC, Misto;
};
struct TZamestMzdoveUdaje
{
    double MesTarif = 0, HodTarif = 0;
    QString Pojistovna, Odvod;
    double ZaklDanZv = 0;
    QString ZdanitPrijemT;
    double ZdanitPrijem = 0;
    bool Prohlaseni = false;
    QString Stredisko, Vykon, Zakazka;
    double Zaloha = 0, NaUcet = 0;
};
struct TPojistAdresa
{
    QString Nazev, Ulice, PSC, Misto, Stat, ICO, DIC;
};
bool GetZamestJmeno(TdmM &dm, const QString &prac, TZamestJmeno &jmeno);
bool GetZamestAdresa(TdmM &dm, const QString &prac, TZamestAdresa &adresa);
bool GetZamestMzdoveUdaje(TdmM &dm, const QString &prac, TZamestMzdoveUdaje &udaje);
bool GetPojistAdresa(TdmM &dm, const QString &pojistovna, TPojistAdresa &adresa);

// Whether the employee has a monthly wage; whether the vacation record of the employee and year exists.
bool HasZamestMzdy(TdmM &dm, const QString &prac);
bool ExistsDovol(TdmM &dm, const QString &prac, int rok);

// The result fields of the record of a company module's table (by the module's class name, "TdmM", and
// the table's component name, "taZamest"). Only the open company's module tables are read; an unknown
// module or table gives an unassigned value.
QVariant LookupInDataModule(const QString &dataModuleName, const QString &tableName, const QString &keyFields,
                            const QVariant &keyValues, const QString &resultFields);
