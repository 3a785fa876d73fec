#pragma once

#include "ledger/PZPayments.h"
#include "ledger/posting/PostingSettings.h"

#include <QDate>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TDatabase;
class TSqlStatement;

// The paid amounts of the receivables and payables rebuilt from their paying records: each record adds
// itself to the row it names by series and number, signed by the row's direction.
class TUpkeepPayments
{
public:
    TUpkeepPayments(TDatabase &db, const TPostingSettings &settings);
    ~TUpkeepPayments();

    // A payment of the row Rada + Cislo in direction Smer: Amounts are the record's amount in each
    // currency it knows, the first whose currency is the row's counts (blank: the own currency);
    // Vlastni is the own-currency amount. A row that does not exist takes nothing.
    void Apply(const QString &rada, const QString &cislo, const QString &smer,
               const std::vector<std::pair<QString, double>> &amounts, double vlastni, const QDate &datum);
    // A payment-order item: an order to pay, not a payment; only in the order's currency.
    void ApplyOrder(const QString &rada, const QString &cislo, const QString &mena, double castka,
                    const QDate &datumSpl);
    // Every paying record of the kind, as the one definition of a receivable's payments gives them.
    void ApplyRecords(TPZPaymentKind kind);
    // Writes what the payments applied since the last call add to each row. Payments are summed per
    // row in memory, so that a pass over many documents writes each paid row once.
    void Flush();

    // The receivables' own rows made ready: direction defaulted, paid amounts and dates cleared, empty
    // flags false (rows of invoices are left to their copy).
    void ClearOwnRows();
    // Each row's work entry and its payment state, from its settled and remaining amounts.
    // Step names each row's designation before its work, so that a failure can name it.
    void UpdateStavUhrad(const std::function<void(const QString &)> &step);

    QString OwnMena(const QString &mena) const { return mena.trimmed().isEmpty() ? m_settings.Mena : mena.trimmed(); }

private:
    struct TRow
    {
        QString Smer, Mena;
    };
    struct TSum
    {
        double Uhrazeno = 0, Vlastni = 0;
        QDate Prvni, Posledni;
    };
    const TRow *row(const QString &rada, const QString &cislo);

    TDatabase &m_db;
    TPostingSettings m_settings;
    std::unique_ptr<TSqlStatement> m_add, m_order;
    std::optional<std::map<std::pair<QString, QString>, TRow>> m_rows; // read at the first payment
    std::map<std::pair<QString, QString>, TSum> m_sums;
};
