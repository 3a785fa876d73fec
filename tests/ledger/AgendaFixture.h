#pragma once

#include "AccountingFixture.h"

#include "platform/db/TDataSource.h"
#include "platform/db/TTable.h"
#include "platform/ui/TForm.h"
#include "tests/support/RefusedWrite.h"

#include <QDate>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>

// A typed value that the record check refuses, with the entry it shows.
struct TypedValueRow
{
    const char *name;
    const char *field;
    const char *value;
    const char *error;
};

// What a row types before the save, the entry the check shows, and whether the save goes on (a
// warning alone lets it, "Ignorovat").
struct SaveCheckRow
{
    const char *name;
    std::function<void()> type;
    const char *entry;
    bool saved;
};

// An amount in a foreign currency at a rate for a number of units, and the own amount it converts to.
struct CurrencyRow
{
    const char *name;
    double kurz;
    int mnozstvi;
    double castka;
    double vlastni;
};

// An advance with VAT at both rates dated DatumDph: the journal lines it posts, the amount of the first.
struct AdvanceRow
{
    const char *name;
    QDate datumDph;
    int lines;
    double base;
};

// A step of a save that fails after the record's row is written: the table whose write is refused.
struct ZAgendFailureRow
{
    const char *name;
    const char *table;
    RefusedWrite::Kind kind;
};

// A field and the value the default-value key proposes for it.
struct ProposedValueRow
{
    const char *name;
    const char *field;
    QVariant expected;
};

// An agenda of accounting documents with the program's posting engine behind them, on a double-entry
// company in the own currency CZK whose opening-balance kind is "PS" and whose VAT is rounded up to
// tenths, with the VAT rates in force from 2013; each agenda's fixture adds its series, accounts, kinds and rules.
class AgendaFixture : public AccountingFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    TDatabase &db() { return *dmC->dbS(); }
    QVariant value(const QString &sql, const QVariantList &params = {});

    // Goes to the stored document of Table with the given designation.
    void locate(TFTable &table, const QString &rada, const QString &cislo);
    // A stored turnover of a series (Prijem, Vydej, PS); 0 when empty.
    double seriesTurnover(const QString &rada, const char *field);
    // The journal lines of a document, and the sum of their amounts.
    int journalLines(const QString &rada, const QString &cislo);
    double journalTotal(const QString &rada, const QString &cislo);
    // The journal lines whose column Field holds Value, in their order, each "debit|credit|amount|agenda"
    // (the amount with Decimals places; -1: as short as it reads), joined by ";"; the same on both engines.
    QString journalText(const char *field, const QString &value, int decimals);
    // Every row of the tables, each after its table's name, for a before-and-after comparison.
    QStringList snapshot(std::initializer_list<const char *> tables);
    // The series' stored turnovers are the given sums of its documents' shares.
    void expectSeriesTurnovers(const QString &rada, double prijem, double vydej, double ps);
    // Types a value that the field's check refuses: the field keeps what it had; the discrepancy window
    // shown last (its caption, then its lines).
    QStringList refusedValue(TField &field, const char *value);

    // The VAT type "U" of supplies made, its VAT posted to the liability account 343000.
    void vatTypeU();
    // The advance accounts 324000 (received and given) beside the VAT type "U".
    void advanceAccounts();
    // An advance of 121.00 with VAT at both rates typed into the current row of Table: 95 + 19 and 6 + 1.
    static void typeAdvanceVat(TFTable &table, const QDate &datumDph);
    // The journal of the advance, the only document posted: its first line's amount and, when its VAT
    // is split off, the VAT line from the advance account.
    void expectAdvanceLines(const AdvanceRow &row);

    // The agenda's form stands on the series Rada: Table follows its series navigator, so that a new
    // document takes the navigator's series. The link goes before the agenda's rules, the form after.
    void linkNavigator(TFTable &table, const QString &rada);
    void unlinkNavigator();

    std::unique_ptr<TForm> form;
    std::unique_ptr<TTable> seriesTable;
    std::unique_ptr<TDataSource> navigator;
    TFTable *navigated = nullptr;
};
