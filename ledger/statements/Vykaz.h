#pragma once

#include "ledger/statements/StatementParser.h"
#include "ledger/statements/StatementSymbols.h"
#include "ledger/statements/StatementValue.h"

#include <QMap>

#include <memory>
#include <vector>

class TDatabase;
class TUcRozvrh;

// One row of a statement with its formula and values.
struct TRadekVykazu
{
    int Radek = 0;
    QString Letter; // the column letter, empty for a one-column statement
    QString Oznaceni, Text;
    QString Vzorec;
    TStatementValue Value; // as stored, then as computed
    TStatementValue PreviousValue;
    QStringList Dependencies;
    std::unique_ptr<TEvalNode> Tree;
    bool RefersToRows = false;

    QString Symbol() const; // "R10", "RB10"
};

// "R", the column and the number.
QString FormatRadekSymbol(int radek, const QString &letter);
// After the "R" a letter is the column and the rest the number; a rest that is no number throws.
void ParseRadekSymbol(const QString &symbol, int &radek, QString &letter);

// A statement computed from account balances: its rows are read from the statement rows table,
// checked, put in an order in which each row follows those it needs (a cycle is refused), evaluated
// and written back as one unit of work.
class TVykaz : public TRowSymbols
{
public:
    TVykaz(TDatabase &db, const TUcRozvrh &balances, const QString &statementId, bool thousands);
    ~TVykaz() override;

    // False when a formula fails or the rows form a cycle; the messages to show are in Errors.
    bool Calculate();
    // Warnings of the check, one line each ("RP5.R10: ..."), joined by CR LF.
    QString Warnings() const { return m_warnings.join(QStringLiteral("\r\n")); }
    // What the user is to be shown as errors, in order.
    const QStringList &Errors() const { return m_errors; }
    // The row last processed: after a failure the row to show.
    QString LastRow() const { return m_lastRow; }

    // The stored or computed values of a row, looked up exactly as written; false when there is none.
    bool GetRadekHodnoty(const QString &symbol, TStatementValue &value, TStatementValue &previous) const;
    bool GetRadekTexty(const QString &symbol, QString &oznaceni, QString &text) const;

    QString StatementId() const override { return m_id; }
    void CheckRadekRef(const QString &statementId, const QString &row, bool last, QStringList &deps) override;
    void CheckRadekRange(const QString &statementId, const QString &row, bool last, QStringList &deps,
                         const QString &toText) override;
    double GetRadekValue(const QString &statementId, const QString &row, bool last) override;
    double GetRadekRangeSum(const QString &statementId, const QString &row, bool last, const QString &toText) override;

private:
    struct External
    {
        double Value = 0, Previous = 0;
    };
    void loadRows();
    bool sortRows();
    bool writeValues();
    QString withColumn(const QString &row) const;
    int indexOf(const QString &symbol) const;
    bool readExternal(const QString &statementId, const QString &row);
    QString fullName(const TRadekVykazu &row) const { return m_id + QLatin1Char('.') + row.Symbol(); }

    TDatabase &m_db;
    TStatementScope m_scope;
    QString m_id;
    bool m_thousands;
    std::vector<std::unique_ptr<TRadekVykazu>> m_rows;
    QMap<QString, External> m_external; // "RP5.R10"
    QString m_lastRow;
    QString m_column;
    QStringList m_warnings;
    QStringList m_errors;
};
