/*
 * Keeps statement rows in a map and builds account records, so formulas can be checked and
 * evaluated without a database. The check methods throw for a row the map lacks and collect the
 * rows to compute first; the value methods read the same map and give 0 for a missing key.
 */
#pragma once

#include "ledger/statements/StatementEvaluator.h"
#include "ledger/statements/UcRozvrh.h"
#include "platform/sys/Exception.h"

#include <QMap>

// Rows of a statement kept in memory, for the language's tests: values by "statement.row".
class MemoryRows : public TRowSymbols
{
public:
    QString Id = QStringLiteral("RP5");
    QMap<QString, double> Values; // "RP5.R10", "RP5.R10.LAST"

    QString StatementId() const override { return Id; }
    void CheckRadekRef(const QString &s, const QString &row, bool last, QStringList &deps) override
    {
        if (!Values.contains(s + QLatin1Char('.') + row))
            throw Exception(QStringLiteral("Odkaz na neexistující řádek %1.").arg(row));
        if (!last && s == Id && !deps.contains(row))
            deps << row;
    }
    void CheckRadekRange(const QString &s, const QString &row, bool last, QStringList &deps, const QString &to) override
    {
        // Only the two bounds are looked up and recorded; rows between them are neither required
        // nor added to deps.
        CheckRadekRef(s, row, last, deps);
        CheckRadekRef(s, QStringLiteral("R") + to, last, deps);
    }
    double GetRadekValue(const QString &s, const QString &row, bool last) override
    {
        return Values.value(s + QLatin1Char('.') + row + (last ? QStringLiteral(".LAST") : QString()));
    }
    double GetRadekRangeSum(const QString &s, const QString &row, bool last, const QString &to) override
    {
        double sum = 0;
        // Both bounds count, mid(1) drops the leading R, and an upper bound below the lower one
        // gives 0.
        for (int n = row.mid(1).toInt(); n <= to.toInt(); ++n)
            sum += GetRadekValue(s, QStringLiteral("R%1").arg(n), last);
        return sum;
    }
};

inline TUcRozvrhRec Account(const char *typ, int sign, double psmd, double psd, double omd, double od)
{
    TUcRozvrhRec r;
    r.Typ = QString::fromLatin1(typ);
    r.Sign = sign;
    r.PSMD = psmd;
    r.PSD = psd;
    r.ObratMD = omd;
    r.ObratD = od;
    // Each side closes at its opening plus its turnover: 100 + 50 and 0 + 30 give 150 and 30.
    r.ZustatekMD = psmd + omd;
    r.ZustatekD = psd + od;
    return r;
}
