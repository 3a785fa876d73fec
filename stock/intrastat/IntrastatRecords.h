#pragma once

#include <QDate>
#include <QString>

class TdmS;

// The Intrastat records (SINTRASTAT) of goods lines moved across the border, and their generation from
// the stock items of a received or an issued invoice or a stock operation.

// What the defaults dialog gives the generated records.
struct TIntraDefaults
{
    QString ZemeOdPrij, ZemePuvodu, KrajOdPrij, DodPodminky, DruhDopravy, Transakce, ZvlPohyb;
};

// The document the records come from: its agenda ("PF", "VF" or "SO"), direction, designation and date.
struct TIntraDocument
{
    QString Agenda;
    bool Arrival = false;
    QString Doklad;
    QDate Datum;
};

// The quantity in the supplementary unit and the net mass of an item: Mnozstvi of units holding
// ZaklJednVJedn base units each, a card with KoefMJ supplementary units per base unit (0: none) and a
// net mass of VlHmMJ kg per supplementary unit (per base unit without one).
struct TIntraAmounts
{
    double MnozstviMJ = 0;
    double VlHmotnost = 0;
};
TIntraAmounts IntraAmounts(double mnozstvi, double zaklJednVJedn, double koefMJ, double vlHmMJ);

// The error of a record whose goods code requires a statistical sign it lacks; empty when it is fine.
QString IntraStatZnakError(const QString &kodPol, const QString &statZnak);

// The document's records of its agenda made anew from its stock items (items with a price-list item),
// with the card's goods data and the defaults; the earlier records go. One unit of work: a failure leaves
// the earlier records as they were, and throws. The number of records made.
int RegenerateIntrastatRecords(TdmS &dm, const TIntraDocument &document, const TIntraDefaults &defaults);

// Binds the records' rules to the module's table: a new record takes its key and the only warehouse; a
// save is refused while the goods code lacks its statistical sign.
void HookIntrastatRecords(TdmS &dm);
