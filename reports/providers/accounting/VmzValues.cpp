/*
 * Computes opening and closing money, claims and assets for the statement of assets and
 * liabilities. Cash and bank balances are sums over vouchers, while claims are rebuilt from the
 * payments dated up to each of the two days. Assets are valued one by one from their price,
 * improvements and write-offs. ComputeVmzValues clears the result first, because the claim and
 * asset steps add to the fields they fill. An opening or closing date may be invalid, and each
 * step has its own rule for that.
 */
#include "reports/providers/accounting/VmzValues.h"

#include "ledger/PZStavUhrad.h"
#include "lib/util/SqlText.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "reports/framework/ReportLookups.h"
#include "reports/framework/ReportPreparation.h"

#include <QHash>

#include <optional>
#include <vector>

namespace {

// `before` must open the bracket that `after` closes. A caller that opens two has to pass its own
// ending, as the test for cancelled documents does.
TSqlText boundCondition(const QString &before, const QVariant &value, const QString &after = QStringLiteral(")"))
{
    TSqlText text{before, {}};
    return text.append(SqlParam(value)).append(after);
}

double sumOf(TDatabase &db, const QString &table, const TSqlText &condition)
{
    TSqlText sql{QStringLiteral("SELECT SUM(CastkaVlastni) AS Hodnota FROM %1").arg(table), {}};
    if (!condition.isEmpty())
        sql.append(QStringLiteral(" WHERE ")).append(condition);
    return QueryScalar(db, sql, 0.0).toDouble();
}

// A null field becomes an invalid QDate, which the callers test with isValid.
QDate dateOf(const TDataSet &rows, const char *field)
{
    const TField *f = rows.FieldByName(QLatin1String(field));
    return f->IsNull() ? QDate() : f->AsDateTime().date();
}

double numberOf(const TDataSet &rows, const char *field)
{
    return rows.FieldByName(QLatin1String(field))->AsFloat();
}

QString textOf(const TDataSet &rows, const char *field)
{
    return rows.FieldByName(QLatin1String(field))->AsString().trimmed();
}

// One receivable or payable with what its payments settled by the start and by the end.
struct TClaim
{
    TPZUhrady Uhrady;
    QDate KdyUcPripad;
    QString SmerPlatby;
    double CelkemVlastni = 0;
    double UhrazZac = 0, UhrazKonec = 0;     // in the claim's currency
    double UhrazVlZac = 0, UhrazVlKonec = 0; // in the own currency
};

// The claim's own-currency amount still open with `paid` settled in its currency and `paidOwn` in the own
// currency; none when it is paid or overpaid.
std::optional<double> openAmount(const TClaim &claim, double paid, double paidOwn)
{
    // Works on a copy in which the paid amount is replaced by the one for the wanted day, so the
    // state is judged as of that day and the claim can be used again for the other one.
    TPZUhrady at = claim.Uhrady;
    at.Uhrazeno = paid;
    const QString state = GetStavUhrad(at);
    if (state != u"N" && state != u"C")
        return std::nullopt;
    // With CelkemVlastni 1000, advances of 200, 100 paid earlier and `paidOwn` 300, the open
    // amount is 400.
    return claim.CelkemVlastni - (at.ZalohyVlastni + at.UhrazenoDriveVlastni + paidOwn);
}

} // namespace

// Income less expenses in the own currency: vouchers before the day for an opening balance, up to
// and including it for a closing one. An invalid closing date sets no upper limit.
double CashBalance(TDatabase &db, const QString &table, bool atStart, const QDate &date, const QString &druhPS)
{
    // Without a kind of opening balances no voucher is one (an empty kind would take every voucher
    // without a kind).
    const bool openings = !druhPS.trimmed().isEmpty();
    const TSqlText opening = boundCondition(QStringLiteral("(Druh="), druhPS);
    // Without a start date nothing can lie before the period, so the opening balance is made of
    // the opening vouchers alone.
    if (atStart && !date.isValid())
        return openings ? sumOf(db, table, opening) : 0.0;
    TSqlText dated;
    if (date.isValid())
        dated = boundCondition(atStart ? QStringLiteral("(KdyUcPripad<") : QStringLiteral("(KdyUcPripad<="), date);
    const auto direction = [&](const char *smer) {
        return JoinCondition(boundCondition(QStringLiteral("(SmerPlatby="), QString::fromLatin1(smer)),
                             QStringLiteral("and"), dated);
    };
    double balance = sumOf(db, table, direction("P")) - sumOf(db, table, direction("V"));
    // Opening vouchers dated before the start are already in the sums above; only those from the
    // start day on are added, so none counts twice. With 500 received and 200 paid before the
    // start and an opening voucher of 1000 on the start day, the balance is 300 + 1000 = 1300. The
    // date is valid here, since the early return took the other case.
    if (atStart && openings)
        balance += sumOf(db, table,
                         JoinCondition(opening, QStringLiteral("and"), boundCondition(QStringLiteral("(KdyUcPripad>="), date)));
    return balance;
}

// Adds to the asset fields, so the caller must have cleared them. The result is that of the
// preparation run over the assets.
bool AssetValues(TDatabase &db, const QDate &start, const QDate &end, TVmzValues &values)
{
    TQuery assets(&db);
    assets.SetSQL(QStringLiteral("SELECT InvCislo, Typ, DatumZarazeni, DanovaVstupniCena FROM JMAJETEK t1 "
                                 "WHERE Typ IN ('H', 'N') ORDER BY InvCislo"));
    assets.Open();
    // The asset's rows of `table` dated up to the day that meet `condition` too, summed.
    const auto sumUpTo = [&](const char *table, const TSqlText &condition, const QString &invCislo, const QDate &day) {
        TSqlText sql{QStringLiteral("SELECT SUM(Castka) AS Hodnota FROM %1 t1 WHERE ").arg(QLatin1String(table)), {}};
        const TSqlText own = JoinCondition(boundCondition(QStringLiteral("(InvCislo="), invCislo), QStringLiteral("and"),
                                           boundCondition(QStringLiteral("(Datum<="), day));
        sql.append(JoinCondition(condition, QStringLiteral("and"), own));
        return QueryScalar(db, sql, 0.0).toDouble();
    };
    const TSqlText inPrice = boundCondition(QStringLiteral("(ZahrnoutDoCeny="), true);
    // An asset has no value before it is put into use or when the day is missing. Otherwise a
    // price of 100000 with improvements of 20000 and write-offs of 30000 up to and including the
    // day gives 90000. Only improvements flagged as part of the price are counted; write-offs have
    // no extra condition.
    const auto valueAt = [&](const QString &invCislo, const QDate &inUse, double price, const QDate &day) {
        if (!day.isValid() || !inUse.isValid() || inUse > day)
            return 0.0;
        return price + sumUpTo("JTECHZHOD", inPrice, invCislo, day) - sumUpTo("JDANODPISY", {}, invCislo, day);
    };
    TReportPreparation preparation;
    preparation.Total = assets.RecordCount();
    assets.First();
    return RunReportPreparation(preparation, [&](int &, int &) {
        const QString invCislo = assets.FieldByName(QStringLiteral("InvCislo"))->AsString();
        const QDate inUse = dateOf(assets, "DatumZarazeni");
        const double price = numberOf(assets, "DanovaVstupniCena");
        // The query admits only "H" and "N", so whatever is not "H" is intangible.
        const bool tangible = textOf(assets, "Typ") == u"H";
        (tangible ? values.DlHmMajZac : values.DlNhmMajZac) += valueAt(invCislo, inUse, price, start);
        (tangible ? values.DlHmMajKon : values.DlNhmMajKon) += valueAt(invCislo, inUse, price, end);
        assets.Next();
        return true;
    });
}

// Loads the claims, spreads the payments over them, then values each claim at both days. Payments
// are matched through the claims' document keys, so the claims must be loaded first. The results
// are added to `values`.
void OpenClaims(TDatabase &db, const QDate &start, const QDate &end, const QString &ownCurrency, TVmzValues &values)
{
    const auto currency = [&](const QString &mena) { return mena.isEmpty() ? ownCurrency : mena; };
    const TSqlText notCancelled = boundCondition(QStringLiteral("((Stornovano IS NULL) OR (Stornovano="), false,
                                                 QStringLiteral("))"));
    const TSqlText upToEnd = end.isValid() ? boundCondition(QStringLiteral("(KdyUcPripad<="), end) : TSqlText{};
    std::vector<TClaim> claims;
    QHash<QString, int> byDocument; // series and number joined by a tab
    // The tab keeps different pairs apart: without it, series "A" with number "12" and series "A1"
    // with number "2" would give the same key.
    const auto key = [](const QString &rada, const QString &cislo) { return QString(rada.trimmed() + u'\t' + cislo.trimmed()); };
    {
        TQuery pz(&db);
        TSqlText sql{QStringLiteral("SELECT * FROM CPZ t1 WHERE (KdyUcPripad IS NOT NULL) AND "), {}};
        sql.append(JoinCondition(upToEnd, QStringLiteral("and"), notCancelled));
        pz.SetSQL(sql.Sql);
        for (int i = 0; i < sql.Params.size(); ++i)
            pz.ParamByName(QStringLiteral("p%1").arg(i + 1)) = sql.Params[i];
        pz.Open();
        for (pz.First(); !pz.Eof(); pz.Next()) {
            TClaim claim;
            claim.Uhrady = PZUhradyOf(pz);
            // The stored totals cover payments of any date, so they are reset and counted again
            // from the payment rows below.
            claim.Uhrady.Uhrazeno = 0;
            claim.Uhrady.UhrazVlastni = 0;
            claim.Uhrady.Mena = currency(claim.Uhrady.Mena.trimmed());
            claim.KdyUcPripad = dateOf(pz, "KdyUcPripad");
            claim.SmerPlatby = textOf(pz, "SmerPlatby");
            claim.CelkemVlastni = numberOf(pz, "CelkemVlastni");
            // Stores an index, not a pointer, because the vector may move its elements while it
            // grows. If two claims share a key, the later one receives the payments.
            byDocument.insert(key(textOf(pz, "DoklSRada"), textOf(pz, "DoklSCislo")), int(claims.size()));
            claims.push_back(claim);
        }
    }
    // Payment rows are read without a currency of their own; it is looked up by their document
    // series.
    QHash<QString, QString> seriesCurrency;
    {
        TQuery series(&db);
        series.SetSQL(QStringLiteral("SELECT Rada, Mena FROM LDOKLADY"));
        series.Open();
        for (series.First(); !series.Eof(); series.Next())
            seriesCurrency.insert(textOf(series, "Rada"), currency(textOf(series, "Mena")));
    }
    // The payments of the cash desk, the internal documents and the bank, each by the document it pays.
    for (const char *table : {"CPOKL", "CINTDOKL", "CBANKAP"}) {
        TQuery payments(&db);
        TSqlText sql{QStringLiteral("SELECT DoklRada, DoklSRada, DoklSCislo, SmerPlatby, Castka, CastkaVlastni, "
                                    "KdyUcPripad FROM %1 t1 WHERE (KdyUcPripad IS NOT NULL)")
                         .arg(QLatin1String(table)),
                     {}};
        if (!upToEnd.isEmpty())
            sql.append(QStringLiteral(" AND ")).append(upToEnd);
        payments.SetSQL(sql.Sql);
        for (int i = 0; i < sql.Params.size(); ++i)
            payments.ParamByName(QStringLiteral("p%1").arg(i + 1)) = sql.Params[i];
        payments.Open();
        for (payments.First(); !payments.Eof(); payments.Next()) {
            const auto found = byDocument.constFind(key(textOf(payments, "DoklSRada"), textOf(payments, "DoklSCislo")));
            if (found == byDocument.constEnd())
                continue;
            TClaim &claim = claims[size_t(*found)];
            // A payment in the claim's direction settles it, one in the opposite direction takes
            // settlement back. For a receivable, 600 received and 100 returned leave 500 settled.
            const double sign = textOf(payments, "SmerPlatby") == claim.SmerPlatby ? 1 : -1;
            const double own = sign * numberOf(payments, "CastkaVlastni");
            // The amount counts in the claim's currency only when the payment's series has the
            // same one; a series not found is taken to be in the own currency. The own-currency
            // amount is counted in either case.
            const double inCurrency =
                seriesCurrency.value(textOf(payments, "DoklRada"), ownCurrency) == claim.Uhrady.Mena
                    ? sign * numberOf(payments, "Castka")
                    : 0;
            const QDate paid = dateOf(payments, "KdyUcPripad");
            // Payments before the start count towards both days, later ones only towards the end.
            // A payment on the start day itself belongs to the period.
            if (start.isValid() && paid < start) {
                claim.UhrazZac += inCurrency;
                claim.UhrazVlZac += own;
            }
            claim.UhrazKonec += inCurrency;
            claim.UhrazVlKonec += own;
        }
    }
    for (const TClaim &claim : claims) {
        const bool receivable = claim.SmerPlatby == u"P";
        // A claim enters the opening figures only if it arose before the start. The closing ones
        // need no date test, because the query has already applied the end date.
        if (start.isValid() && claim.KdyUcPripad < start)
            if (const auto open = openAmount(claim, claim.UhrazZac, claim.UhrazVlZac))
                (receivable ? values.PohZac : values.ZavazZac) += *open;
        if (const auto open = openAmount(claim, claim.UhrazKonec, claim.UhrazVlKonec))
            (receivable ? values.PohKon : values.ZavazKon) += *open;
    }
}

bool ComputeVmzValues(TDatabase &db, const QDate &start, const QDate &end, const QString &druhPS,
                      const QString &ownCurrency, TVmzValues &values)
{
    // The claim and asset steps add to the fields, so figures left from an earlier call would be
    // counted again without this reset.
    values = {};
    values.PokZac = CashBalance(db, QStringLiteral("CPOKL"), true, start, druhPS);
    values.PokKon = CashBalance(db, QStringLiteral("CPOKL"), false, end, druhPS);
    values.BankZac = CashBalance(db, QStringLiteral("CBANKAP"), true, start, druhPS);
    values.BankKon = CashBalance(db, QStringLiteral("CBANKAP"), false, end, druhPS);
    OpenClaims(db, start, end, ownCurrency, values);
    return AssetValues(db, start, end, values);
}
