/*
 * Works out payment states and balances for the accounting agendas and writes pairing signs back
 * to the documents that settled them. The balance functions sum the stored rows afresh on each
 * call and keep nothing in between. A payment state comes purely from the amounts passed in, while
 * a pairing sign goes to the source document first and then to its journal lines.
 */
#include "ledger/posting/AgendaServices.h"

#include "data/SharedCalc.h"
#include "ledger/DoklCislo.h"
#include "ledger/FieldValues.h"
#include "lib/util/Rounding.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

namespace {
double r2(double x)
{
    return double(RoundEx(-2, x));
}

double sumOf(TDatabase &db, const QString &sql, const QVariantList &params)
{
    return db.SelectValue(sql, params).toDouble();
}
} // namespace

void GetStavUhrad(const QString &typDokladu, bool uhrazenoVse, QString &stav, double uhrazeno, double zbyvaUhradit)
{
    stav.clear();
    if (uhrazenoVse || r2(zbyvaUhradit) == 0) {
        stav = QStringLiteral("U");
    } else if (r2(uhrazeno) == 0) {
        stav = QStringLiteral("N");
    } else if (typDokladu != u"D") {
        // The remainder cannot round to zero here, so its sign decides: 400 paid with 600 left
        // gives "C", 1050 paid with -50 left gives "V".
        if (r2(zbyvaUhradit) > 0)
            stav = QStringLiteral("C");
        else if (zbyvaUhradit < 0)
            stav = QStringLiteral("V");
    } else {
        // For type "D" the sign of the remainder is read the other way round: -600 left gives "C"
        // and 50 left gives "V".
        if (r2(zbyvaUhradit) < 0)
            stav = QStringLiteral("C");
        else if (zbyvaUhradit > 0)
            stav = QStringLiteral("V");
    }
}

double SoucetCastek(double a, double b, double c)
{
    return a + b + c;
}

double RozdilCastek(double a, double b)
{
    return a - b;
}

double GetZustatekPokladny(TDatabase &db, const QString &rada, const QDate &datum)
{
    const QString sql = QStringLiteral("SELECT SUM(Castka) FROM CPOKL WHERE DoklRada = ? AND KdyUcPripad <= ? "
                                       "AND SmerPlatby = ?");
    return sumOf(db, sql, {rada, datum, QStringLiteral("P")}) -
           sumOf(db, sql, {rada, datum, QStringLiteral("V")});
}

double GetZustatekBanky(TDatabase &db, const QString &rada, const QDate &datum)
{
    TSqlStatement st(db, QStringLiteral("SELECT SUM(CelkemKredit), SUM(CelkemDebet) FROM CBANKA "
                                        "WHERE DoklRada = ? AND KdyVystaveno <= ?"));
    st.bind(1, rada);
    st.bind(2, datum);
    if (!st.step())
        return 0;
    return st.column(0).toDouble() - st.column(1).toDouble();
}

double GetZustatekUctu(TDatabase &db, const QString &ucet, const QDate &datum)
{
    const double md = sumOf(db, QStringLiteral("SELECT SUM(Celkem) FROM CDENIK WHERE UcetMD = ? AND KdyUcPripad <= ?"),
                            {ucet, datum});
    const double d = sumOf(db, QStringLiteral("SELECT SUM(Celkem) FROM CDENIK WHERE UcetD = ? AND KdyUcPripad <= ?"),
                           {ucet, datum});
    TSqlStatement st(db, QStringLiteral("SELECT TypUctu, COALESCE(PSMD, 0), COALESCE(ObratMD, 0), COALESCE(PSD, 0), "
                                        "COALESCE(ObratD, 0) FROM LROZVRH WHERE Ucet = ?"));
    st.bind(1, ucet);
    int sign = 1;
    if (st.step())
        sign = GetZnamenkoUctu(st.column(0).toString(), st.column(1).toDouble(), st.column(2).toDouble(),
                               st.column(3).toDouble(), st.column(4).toDouble());
    // With 300 on the debit side and 500 on the credit side, a sign of 1 gives -200 and a sign of
    // -1 gives 200.
    return sign * (md - d);
}

void SetParZnakDokladu(TDatabase &db, const QString &agenda, const QString &doklad, int klic, const QString &parZnak)
{
    QStringList series;
    {
        // The inner scope ends this statement before the updates below begin.
        TSqlStatement st(db, QStringLiteral("SELECT Rada FROM LDOKLADY"));
        while (st.step())
            series << st.column(0).toString();
    }
    QString rada, cislo;
    if (!SplitDokladBySeries(doklad, series, rada, cislo))
        return;
    // An empty sign clears the field to null instead of storing an empty text.
    const QVariant sign = parZnak.isEmpty() ? QVariant() : QVariant(parZnak);
    if (agenda == u"P")
        db.ExecSQL(QStringLiteral("UPDATE CPOKL SET ParZnak = ? WHERE DoklRada = ? AND DoklCislo = ?"),
                   {sign, rada, cislo});
    else if (agenda == u"B")
        db.ExecSQL(QStringLiteral("UPDATE CBANKAP SET ParZnak = ? WHERE DoklRada = ? AND DoklCislo = ? AND Klic = ?"),
                   {sign, rada, cislo, klic});
    else if (agenda == u"ID")
        db.ExecSQL(QStringLiteral("UPDATE CINTDOKL SET ParZnak = ? WHERE DoklRada = ? AND DoklCislo = ?"),
                   {sign, rada, cislo});
    // Runs whatever the agenda, so the journal lines take the sign even when no branch above
    // matched. Klic narrows it to one document line, as in the statement update.
    db.ExecSQL(QStringLiteral("UPDATE CDENIK SET ParZnak = ? WHERE DoklRada = ? AND DoklCislo = ? AND Klic = ?"),
               {sign, rada, cislo, klic});
}
