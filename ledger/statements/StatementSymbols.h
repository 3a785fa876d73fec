#pragma once

#include <QString>
#include <QStringList>

class TUcRozvrh;

// The rows a formula may name: those of the statement being computed and stored rows of others.
class TRowSymbols
{
public:
    virtual ~TRowSymbols() = default;
    virtual QString StatementId() const = 0;
    // Raise when the row (or a bound of the range) does not exist; add the rows of this statement that
    // must be computed first to Dependencies.
    virtual void CheckRadekRef(const QString &statementId, const QString &row, bool last,
                               QStringList &dependencies) = 0;
    virtual void CheckRadekRange(const QString &statementId, const QString &row, bool last, QStringList &dependencies,
                                 const QString &toText) = 0;
    // Last: the previous period's value; 0 for an unknown row or an empty value.
    virtual double GetRadekValue(const QString &statementId, const QString &row, bool last) = 0;
    virtual double GetRadekRangeSum(const QString &statementId, const QString &row, bool last,
                                    const QString &toText) = 0;
};

// What a formula's names reach while a statement is computed; either may be absent.
struct TStatementScope
{
    const TUcRozvrh *Balances = nullptr;
    TRowSymbols *Rows = nullptr;
};
