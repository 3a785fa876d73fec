#pragma once

#include <QDate>
#include <QString>

// Captions of the payroll codes and the period and text routines. A caption routine looks at the first
// character of its code (where said, the whole code) and gives an empty text for any other value.

// A caption with its unit ("%", the company currency or nothing).
struct TNazevJednotka
{
    QString Nazev;
    QString Jednotka;
};

QString GetTypDanNazev(const QString &typ);           // whole code
QString GetNezdCTypNazev(const QString &typ);
QString GetPracPravVztahNazev(const QString &kod);
QString GetDuchodDruhNazev(const QString &kod);
QString GetDruhSkladbyNazev(const QString &druh);     // whole code
TNazevJednotka GetPriplatekTypNazev(const QString &typ, const QString &mena);
TNazevJednotka GetSlozkaTypNazev(const QString &typ, const QString &mena);
TNazevJednotka GetNahradaTypNazev(const QString &typ);
TNazevJednotka GetNepritomnostTypNazev(const QString &typ);
QString GetZaokrouhleniTypNazev(int typ);
QString GetZaokrouhleniRadNazev(int rad);

// The caption of a component kind, the caption of its type and the unit; three empty texts for another kind.
struct TSkladbaDruhInfo
{
    QString Druh, Typ, Jednotka;
};
TSkladbaDruhInfo GetSkladbaDruhInfo(const QString &druh, const QString &typ, const QString &mena);
// "Chybně vybraný druh mzdy. …" for a component of the kind and type given.
QString GetChybaDruhuMzdy(const QString &druhSkladby, const QString &typSkladby, const QString &mena);

// The first day of the month; a null date when either is 0.
QDate EncodeMzOb(int rok, int mesic);
// "5.2006" with the date separator given.
QString FormatMzOb(int rok, int mesic, QChar separator = u'.');
// "5.06".
QString FormatMzObKratce(const QDate &datum, QChar separator = u'.');
// "mo" and the month in two digits, then the suffix when above 0.
QString FormatMesicColumnName(int suffix, int mesic);
QString FormatPracovnikID(const QString &prijmeni, const QString &krestniJmeno, const QString &kod);
// The birth-number prefix of a birth date: two digits each of year, month (plus 50 for a woman) and day
// and "/"; empty for a null date.
QString FormatRodneCisloZData(bool zena, const QDate &datum);
// "Ž" for a third character 5 or 6, "0" for none or a blank, else "M".
QString GetPohlaviZRodnehoCisla(const QString &rc);
// The street and the house number of an address line: the texts before and after its last blank. A line
// without a blank is all number; a line ending in a blank gives neither.
QString ExtractUliceNazev(const QString &ulice);
QString ExtractCisloDomu(const QString &ulice);
bool IsDovolena(const QString &typ);
// From ≤ value ≤ to; a null bound is open on its side.
bool IsDateInRange(const QDate &od, const QDate &doDne, const QDate &hodnota);
// Calendar days from the first to the last date inclusive; 0 when either is null.
int CountKalDny(const QDate &od, const QDate &doDne);
int CalcDnyOdDo(const QDate &od, const QDate &doDne);
QDate CalcDatumDo(const QDate &od, double dny);
// Days of the month (of DnyMesice days) the employee is employed, by the entry and leaving dates.
int GetDnyZamestnaniVMesici(const QDate &nastup, const QDate &ukonceni, int rok, int mesic, int dnyMesice);
