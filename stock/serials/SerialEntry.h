#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class TdmS;

// Serial numbers entered for one item of a receipt or an issue: the pieces of that item on its side of the
// document, and the numbers the user wrote for them.

// How many numbers an item of Mnozstvi units, each of ZaklJednVJedn base units, carries: each factor is
// rounded to a whole number first, halves to even.
int PocetVyrobnichCisel(double mnozstvi, double zaklJednVJedn);

// The warranty end kept with a piece: Datum plus the whole months the warranty text names (its digits and
// decimal separator, other characters ignored), as a date text; a text naming less than one month stands
// as it is. An empty text gives null: the piece keeps what it had.
QVariant ZarukaDo(const QString &zaruka, const QDate &datum);

// The item and the document side the numbers belong to.
struct TVyrCislaPolozky
{
    bool Prijem = true; // the receipt side (...P), else the issue side (...V)
    QString Sklad, PolozkaSkladu;
    int KlicPol = 0;
    QString Agenda, DoklRada, DoklCislo;
    QDate Datum;
};

// One entered number; Klic names the stored piece it was read from, 0 for a new one.
struct TZadaneVyrCislo
{
    QString VyrCislo;
    int Klic = 0;
};

// The pieces stored for the item on its side, in the order they were entered.
QList<TZadaneVyrCislo> UlozenaVyrobniCisla(TdmS &dm, const TVyrCislaPolozky &polozka);

// The pieces of the card the item may take on its side: those this document holds on that side and those
// whose side has no date yet. The query selects Klic, the side's date, VyrCislo and the other side's warranty
// end; the work table of that name made anew in Folder has those four columns for the multi-select list.
struct TVyberVyrCisel
{
    QString Sql;
    QVariantMap Params;
};
inline const QString kVyberVyrCiselTable = QStringLiteral("SSelTbl");
TVyberVyrCisel VyberVyrobnichCisel(TdmS &dm, const TVyrCislaPolozky &polozka, const QString &folder);

// Writes the numbers in one unit of work: a stored piece takes the item's side again (and a changed number);
// a new number of a piece of the card whose side is still empty (received and not yet issued, or the
// reverse) is that piece; any other is added with the item's warehouse and code. Each takes the warranty end of the card's usual
// warranty for its side. All or none; false with the reason in Error.
bool UlozVyrobniCisla(TdmS &dm, const TVyrCislaPolozky &polozka, const QList<TZadaneVyrCislo> &cisla, QString &error);
