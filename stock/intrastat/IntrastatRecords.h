#pragma once

#include <QDate>
#include <QString>

#include <functional>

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

// The access entity of the Intrastat records.
constexpr int kEntityIntrastat = 2030;

// The rules of the module's records table (taIntra): a new record takes its key and the only warehouse; a
// typed designation is split into series and number; a save is refused while the goods code lacks its
// statistical sign. While the records window is open, adding a record needs the append right and a
// direction chosen in the window, and a new record takes that direction.
class TIntraRecordRules
{
public:
    explicit TIntraRecordRules(TdmS &dm);
    TIntraRecordRules(const TIntraRecordRules &) = delete;
    TIntraRecordRules &operator=(const TIntraRecordRules &) = delete;

    // The direction chosen in the open records window (1 arrival, 2 dispatch); empty while it is closed.
    std::function<int()> WindowDirection;

private:
    void newRecord();
    void beforeInsert();
    void beforePost();

    TdmS &m_dm;
};

// What the calculated column CaDovoz shows for a direction.
QString IntraDirectionText(int dovozVyvoz);
