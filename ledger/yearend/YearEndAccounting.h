#pragma once

#include "ledger/posting/PostingSettings.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <vector>

class TdmC;
class TDatabase;

// The accounting data of a company carried over the closing day D into its next period: old documents
// go, the cash and bank series and the balance-sheet accounts open with documents dated D + 1, the
// subledger opens with its open items, and unpaid receivables and payables stay with their payments of
// the closed period moved aside. The opening documents are stored without journal lines; the data
// maintenance that follows the closing posts them and rebuilds every total.
//
// Each operation is one unit of work: whole, or (after a failure, which it throws) not at all. A
// document whose journal lines cannot be removed stops the operation, named in the failure, instead of
// being deleted with its lines left behind.
class TYearEndAccounting
{
public:
    TYearEndAccounting(TdmC &dm, const QDate &closingDate);

    void YearEndPokladna();
    void YearEndBanka();
    void YearEndPrevPrik();
    void YearEndUzavOp();
    // Balances at D, the closing entries (CDENIKZO) and the opening internal documents in the series
    // Rada in double-entry books; in every kind but households the old internal documents.
    void YearEndIntDokl(const QString &rada);
    void YearEndPZ();
    void YearEndPSSaldo();

    // The number of a new opening document of the series: "0000", then "0000a", "0000b", … for cash
    // vouchers and bank statements (Letters), "0000", "0001", … for internal documents.
    static QString GetPSDoklCislo(TDatabase &db, const QString &sqlTable, const QString &rada, bool letters);

private:
    struct TKind
    {
        QString Nazev, SmerPlatby, UcetD, Sloupec;
    };
    struct TSeriesTotal
    {
        double Prijem = 0, Vydej = 0;
    };
    // The rows of the old documents are gathered by their keys as each document is decided and deleted
    // together after the loop over them: a statement for many documents, not one each.
    struct TJournalDeletes;
    struct TOldInvoices;

    bool isOld(const QVariant &date) const;
    void carryUhradaDrive(const QString &doklSRada, const QString &doklSCislo, const QString &mena, double castka,
                          double castkaVlastni, const QString &menaCizi = {}, double castkaCizi = 0);
    void deleteJournalLines(TJournalDeletes &journal, const QString &doklad, const QString &rada, const QString &cislo,
                            const QVariant &klic = {});
    void runJournalDeletes(TJournalDeletes &journal);
    void resetSeriesTotals();
    void addToSeries(const QString &rada, const QString &smer, double castka, double castkaVlastni);
    QString seriesMena(const QString &rada);
    void appendOpeningCashDocuments(const QString &agenda);
    void deleteOldFaktura(TOldInvoices &old, TJournalDeletes &journal, const QString &agenda, const QString &doklSRada,
                          const QString &doklSCislo);
    std::vector<QVariantList> rows(const QString &sql, const QVariantList &params = {});
    QString table(const char *name) const;

    TdmC &m_dm;
    TDatabase &m_db;
    QDate m_d;
    TPostingSettings m_settings;
    TKind m_kindPS;
};
