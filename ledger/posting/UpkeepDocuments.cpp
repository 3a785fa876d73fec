/*
 * Recomputes what document headers store about their items, and adds cash and bank movements to
 * the totals of their series in LDOKLADY. Each pass loads its records, reports them one by one to
 * step and writes the results; depending on the kind of record it also settles the posting flag
 * and passes payments to m_payments. Payments taken from stored records are applied at the end of
 * a pass, once its updates are written. Series totals are added to, not set, so they must be
 * cleared before a pass is repeated.
 */
#include "ledger/posting/UpkeepDocuments.h"

#include "ledger/posting/UpkeepPayments.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

#include <array>
#include <map>
#include <vector>

namespace {
// The whole result is read into memory, so the query is finished before the callers update the
// same tables while walking the rows.
std::vector<QVariantList> upkeepRows(TDatabase &db, const QString &sql, const QVariantList &params = {})
{
    std::vector<QVariantList> rows;
    TSqlStatement st(db, sql);
    st.bindAll(params);
    while (st.step()) {
        QVariantList row;
        for (int i = 0; i < st.columnCount(); ++i)
            row << st.column(i);
        rows.push_back(row);
    }
    return rows;
}

// An invalid date is stored as NULL.
QVariant orNull(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}
} // namespace

// The payments object is held by reference and must outlive this one. With judgePosting false no
// posting flag is changed and nothing is reposted; with an empty repost only the records posted
// automatically are left alone.
TUpkeepDocuments::TUpkeepDocuments(TDatabase &db, const TPostingSettings &settings, TUpkeepPayments &payments,
                                   bool judgePosting, TRepost repost)
    : m_db(db)
    , m_settings(settings)
    , m_payments(payments)
    , m_judgePosting(judgePosting)
    , m_repost(std::move(repost))
{}

// A table name cannot be bound as a parameter, so it goes into the SQL text as given and must be a
// fixed name from the code.
int TUpkeepDocuments::Count(const char *table) const
{
    return m_db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
}

// The amounts are increments, and a NULL total counts as zero. A series missing from LDOKLADY is
// passed over silently, because the update then matches no row.
void TUpkeepDocuments::addToSeries(const QString &rada, double ps, double prijem, double vydej)
{
    m_db.ExecSQL(QStringLiteral("UPDATE LDOKLADY SET PS = COALESCE(PS, 0) + ?, Prijem = COALESCE(Prijem, 0) + ?, "
                                "Vydej = COALESCE(Vydej, 0) + ? WHERE Rada = ?"),
                 {ps, prijem, vydej, rada});
}

// A record that is not posted automatically is marked by what the journal holds of it: lines made by
// hand ("R") or none ("N"). One posted automatically is posted again unless its lines were made by
// hand; a header is then marked posted, an item keeps its flag.
void TUpkeepDocuments::postingState(const char *table, const QString &rada, const QString &cislo, int klic,
                                    const QString &zpusob, const QString &uctovano)
{
    if (!m_judgePosting)
        return;
    // Headers are keyed by series and number alone, items also by Klic; this decides both the
    // WHERE clause and whether a repost sets the flag.
    const bool header = QLatin1String(table) == u"CPOKL" || QLatin1String(table) == u"CINTDOKL";
    if (zpusob == u"A") {
        if (uctovano == u"R" || !m_repost)
            return;
        // The repost stands first in the condition so that it also runs for items; the header test
        // only decides whether the flag is written.
        if (m_repost(QLatin1String(table), rada, cislo, klic) && header)
            m_db.ExecSQL(QStringLiteral("UPDATE %1 SET Uctovano = 'A' WHERE DoklRada = ? AND DoklCislo = ?")
                             .arg(QLatin1String(table)),
                         {rada, cislo});
        return;
    }
    // Callers pass Klic 0 for a header, so lines posted by its items under their own Klic do not
    // count as the header's.
    const bool lines = m_db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CDENIK WHERE DoklRada = ? AND "
                                                       "DoklCislo = ? AND Klic = ?"),
                                        {rada, cislo, klic})
                           .toInt() > 0;
    const QString where = header ? QStringLiteral("DoklRada = ? AND DoklCislo = ?")
                              : QStringLiteral("DoklRada = ? AND DoklCislo = ? AND Klic = ?");
    // The values follow the order of the placeholders: the flag first, then the key, with Klic
    // last when the clause has it.
    QVariantList params{lines ? QStringLiteral("R") : QStringLiteral("N"), rada, cislo};
    if (where.contains(QLatin1String("Klic")))
        params << klic;
    m_db.ExecSQL(QStringLiteral("UPDATE %1 SET Uctovano = ? WHERE %2").arg(QLatin1String(table), where), params);
}

// The header of a summary document takes the sums of its items and their posting is judged; a document
// without items only stops being a summary document. The items' payments are applied after the pass.
void TUpkeepDocuments::summaryItems(const char *header, const char *items, const QString &rada, const QString &cislo,
                                    const QString &mena, bool cash)
{
    const QString h = QLatin1String(header);
    const QString it = QLatin1String(items);
    // Columns are read by position below, so the order of this list must not change on its own.
    // Sorting by Klic also decides which item gives the header its VAT date and type.
    const std::vector<QVariantList> list = upkeepRows(
        m_db,
        QStringLiteral("SELECT Klic, COALESCE(Castka, 0), COALESCE(CastkaVlastni, 0), COALESCE(ZpracovatDPH, 0), "
                       "DatumDPH, TypDPH, COALESCE(ZaklDPHz, 0), COALESCE(ZaklDPHs, 0), COALESCE(DPHz, 0), "
                       "COALESCE(DPHs, 0), COALESCE(BezDane, 0), DoklSRada, DoklSCislo, SmerPlatby, KdyUcPripad, "
                       "ZpusobUctovani, COALESCE(Kurz, 0), Uctovano FROM %1 WHERE DoklRada = ? AND DoklCislo = ? ORDER BY Klic")
            .arg(it),
        {rada, cislo});
    if (list.empty()) {
        m_db.ExecSQL(QStringLiteral("UPDATE %1 SET SlozenyDokl = 0 WHERE DoklRada = ? AND DoklCislo = ?").arg(h),
                     {rada, cislo});
        return;
    }
    double castka = 0, vlastni = 0, zz = 0, zs = 0, dz = 0, ds = 0, bez = 0;
    QVariant datumDph, typDph;
    for (const QVariantList &r : list) {
        castka += r[1].toDouble();
        vlastni += r[2].toDouble();
        // Both amounts above take in all items, the VAT sums only those marked for VAT that have a
        // VAT date. Items of 1210 (base 1000, tax 210) and 500 without VAT give the header Castka
        // 1710, ZaklDPHz 1000 and DPHz 210, if the first is at that rate.
        if (r[3].toInt() != 0 && !r[4].isNull()) {
            zz += r[6].toDouble();
            zs += r[7].toDouble();
            dz += r[8].toDouble();
            ds += r[9].toDouble();
            bez += r[10].toDouble();
            // The last VAT item by Klic wins; the dates and types of the items are not compared.
            datumDph = r[4];
            typDph = r[5];
        }
        postingState(items, rada, cislo, r[0].toInt(), r[15].toString(), r[17].toString());
    }
    // Tells a document without VAT items from one whose VAT sums are zero: the first gets NULL in
    // the VAT columns, the second gets zeros.
    const bool vat = !datumDph.isNull();
    m_db.ExecSQL(QStringLiteral("UPDATE %1 SET SlozenyDokl = 1, PocetPolozek = ?, Castka = ?, CastkaVlastni = ?, "
                                "DatumDPH = ?, TypDPH = ?, ZaklDPHz = ?, ZaklDPHs = ?, DPHz = ?, DPHs = ?, BezDane = ?, "
                                "ZpracovatDPH = 0 WHERE DoklRada = ? AND DoklCislo = ?")
                     .arg(h),
                 {int(list.size()), castka, vlastni, datumDph, typDph, vat ? QVariant(zz) : QVariant(),
                  vat ? QVariant(zs) : QVariant(), vat ? QVariant(dz) : QVariant(), vat ? QVariant(ds) : QVariant(),
                  vat ? QVariant(bez) : QVariant(), rada, cislo});
    // Fills gaps in the items only. Cash items with no rate take Kurz and KurzMn of their voucher,
    // the others keep both; internal items with no currency take the document's, and an empty
    // currency is stored as NULL.
    if (cash)
        m_db.ExecSQL(QStringLiteral("UPDATE CPOKLSD SET Kurz = (SELECT h.Kurz FROM CPOKL h WHERE h.DoklRada = "
                                    "CPOKLSD.DoklRada AND h.DoklCislo = CPOKLSD.DoklCislo), KurzMn = (SELECT h.KurzMn "
                                    "FROM CPOKL h WHERE h.DoklRada = CPOKLSD.DoklRada AND h.DoklCislo = "
                                    "CPOKLSD.DoklCislo) WHERE DoklRada = ? AND DoklCislo = ? AND COALESCE(Kurz, 0) = 0"),
                     {rada, cislo});
    else
        m_db.ExecSQL(QStringLiteral("UPDATE CINTDOKLSD SET Mena = ? WHERE DoklRada = ? AND DoklCislo = ? AND "
                                    "COALESCE(Mena, '') = ''"),
                     {mena.isEmpty() ? QVariant() : QVariant(mena), rada, cislo});
}

// Brings vouchers up to date in an order that matters: items are summed before the voucher's
// amount goes into the series totals, and payments come after all vouchers. A NULL SlozenyDokl is
// treated as set in the first update, so it too becomes 0 when there are no items.
void TUpkeepDocuments::Pokladna(const TStep &step)
{
    // a voucher without items only stops being a summary voucher
    m_db.ExecSQL(QStringLiteral("UPDATE CPOKL SET SlozenyDokl = 0 WHERE COALESCE(SlozenyDokl, 1) <> 0 AND NOT EXISTS "
                                "(SELECT 1 FROM CPOKLSD i WHERE i.DoklRada = CPOKL.DoklRada AND i.DoklCislo = "
                                "CPOKL.DoklCislo)"));
    // The left join keeps vouchers whose series has no row in LDOKLADY; their currency is then
    // empty. The last column tells whether the voucher has items.
    const std::vector<QVariantList> list = upkeepRows(
        m_db, QStringLiteral("SELECT p.DoklRada, p.DoklCislo, p.Druh, p.SmerPlatby, p.DoklSRada, p.DoklSCislo, "
                             "p.KdyUcPripad, p.ZpusobUctovani, p.Uctovano, COALESCE(p.Castka, 0), "
                             "COALESCE(p.CastkaVlastni, 0), r.Mena, EXISTS (SELECT 1 FROM CPOKLSD i WHERE "
                             "i.DoklRada = p.DoklRada AND i.DoklCislo = p.DoklCislo) "
                             "FROM CPOKL p LEFT JOIN LDOKLADY r ON r.Rada = p.DoklRada ORDER BY p.DoklRada, p.DoklCislo"));
    // the series' totals summed here and written once per series
    std::map<QString, std::array<double, 3>> series;
    for (const QVariantList &r : list) {
        const QString rada = r[0].toString(), cislo = r[1].toString();
        step(rada + cislo);
        const QString mena = r[11].toString();
        double castka = r[9].toDouble();
        if (r[12].toBool()) {
            summaryItems("CPOKL", "CPOKLSD", rada, cislo, mena, true);
            // The amount in the list was read before the items were summed, so the new one is
            // fetched again.
            castka = m_db.SelectValue(QStringLiteral("SELECT COALESCE(Castka, 0) FROM CPOKL WHERE DoklRada = ? AND "
                                                     "DoklCislo = ?"),
                                      {rada, cislo})
                         .toDouble();
        }
        const QString smer = r[3].toString();
        const bool ps = m_settings.IsDruhPS(r[2].toString());
        // A direction other than P or V gives zero on both sides, so such a voucher does not move
        // the series.
        const double in = smer == u"P" ? castka : 0, out = smer == u"V" ? castka : 0;
        std::array<double, 3> &sum = series[rada];
        // An opening voucher moves only PS, by receipts less payments; the others move Prijem or
        // Vydej. An opening V of 300 adds -300 to PS, while an ordinary V of 300 adds 300 to
        // Vydej. A series met for the first time starts from zeros.
        sum[0] += ps ? in - out : 0;
        sum[1] += ps ? 0 : in;
        sum[2] += ps ? 0 : out;
        // The voucher is judged after its items and after its sums are stored, so a repost finds
        // the new amounts in the table.
        postingState("CPOKL", rada, cislo, 0, r[7].toString(), r[8].toString());
    }
    for (const auto &[rada, sum] : series)
        addToSeries(rada, sum[0], sum[1], sum[2]);
    // the vouchers and their items pay with the amounts summed above
    m_payments.ApplyRecords(TPZPaymentKind::Pokladna);
    m_payments.ApplyRecords(TPZPaymentKind::PokladnaPolozky);
}

void TUpkeepDocuments::BankaP(const TStep &step)
{
    // The inner join passes over lines whose statement is missing in CBANKA.
    const std::vector<QVariantList> list = upkeepRows(
        m_db, QStringLiteral("SELECT p.DoklRada, p.DoklCislo, p.Klic, p.KdyUcPripad, b.KdyVystaveno, p.ZpusobUctovani, "
                             "p.Uctovano FROM CBANKAP p JOIN CBANKA b ON b.DoklRada = p.DoklRada AND b.DoklCislo = p.DoklCislo "
                             "ORDER BY p.DoklRada, p.DoklCislo, p.Klic"));
    for (const QVariantList &r : list) {
        const QString rada = r[0].toString(), cislo = r[1].toString();
        const int klic = r[2].toInt();
        step(QStringLiteral("%1%2/%3").arg(rada, cislo).arg(klic));
        // A line without a posting date takes the issue date of its statement, and stays NULL when
        // that is missing too. This comes before the posting is judged, so that a repost finds the
        // date in the row.
        if (r[3].isNull())
            m_db.ExecSQL(QStringLiteral("UPDATE CBANKAP SET KdyUcPripad = ? WHERE DoklRada = ? AND DoklCislo = ? AND "
                                        "Klic = ?"),
                         {orNull(r[4].toDate()), rada, cislo, klic});
        postingState("CBANKAP", rada, cislo, klic, r[5].toString(), r[6].toString());
    }
    m_payments.ApplyRecords(TPZPaymentKind::BankaP);
}

// Sums the lines of each statement into its header and its series. A statement without lines is
// written too, with a count and totals of zero.
void TUpkeepDocuments::Banka(const TStep &step)
{
    const std::vector<QVariantList> list =
        upkeepRows(m_db, QStringLiteral("SELECT DoklRada, DoklCislo FROM CBANKA ORDER BY DoklRada, DoklCislo"));
    for (const QVariantList &r : list) {
        const QString rada = r[0].toString(), cislo = r[1].toString();
        step(rada + cislo);
        int count = 0;
        double kredit = 0, debet = 0;
        bool ps = false;
        for (const QVariantList &line :
             upkeepRows(m_db,
                        QStringLiteral("SELECT SmerPlatby, COALESCE(Castka, 0), Druh FROM CBANKAP WHERE DoklRada = ? "
                                       "AND DoklCislo = ?"),
                        {rada, cislo})) {
            ++count;
            const QString smer = line[0].toString();
            const double castka = line[1].toDouble();
            // A negative amount changes sides, so both totals grow by absolute values: P 500 adds
            // 500 to the credit, P -200 adds 200 to the debit and V -50 adds 50 to the credit. A
            // direction other than P or V goes to the debit whatever its sign.
            const bool credit = (smer == u"P" && castka >= 0) || (smer == u"V" && castka < 0);
            (credit ? kredit : debet) += std::abs(castka);
            // One line of the opening-balance kind makes the whole statement an opening one.
            ps = ps || m_settings.IsDruhPS(line[2].toString());
        }
        m_db.ExecSQL(QStringLiteral("UPDATE CBANKA SET PocetPolozek = ?, CelkemKredit = ?, CelkemDebet = ?, "
                                    "ZaznamPS = ? WHERE DoklRada = ? AND DoklCislo = ?"),
                     {count, kredit, debet, ps, rada, cislo});
        // An opening statement with a credit of 1000 and a debit of 300 adds 700 to PS and nothing
        // to the other two totals.
        addToSeries(rada, ps ? kredit - debet : 0, ps ? 0 : kredit, ps ? 0 : debet);
    }
}

void TUpkeepDocuments::IntDokl(const TStep &step)
{
    const std::vector<QVariantList> list =
        upkeepRows(m_db, QStringLiteral("SELECT DoklRada, DoklCislo, Mena, SmerPlatby, DoklSRada, DoklSCislo, "
                                        "KdyUcPripad, ZpusobUctovani, Uctovano FROM CINTDOKL ORDER BY DoklRada, DoklCislo"));
    for (const QVariantList &r : list) {
        const QString rada = r[0].toString(), cislo = r[1].toString(), mena = r[2].toString();
        step(rada + cislo);
        // Runs for each document, with or without items, since an empty item list is what clears
        // SlozenyDokl here. No series total is moved in this pass.
        summaryItems("CINTDOKL", "CINTDOKLSD", rada, cislo, mena, false);
        postingState("CINTDOKL", rada, cislo, 0, r[7].toString(), r[8].toString());
    }
    // the documents and their items pay with the amounts summed above
    m_payments.ApplyRecords(TPZPaymentKind::IntDokl);
    m_payments.ApplyRecords(TPZPaymentKind::IntDoklPolozky);
}

// Counts and sums the items of each payment order and reports each item as ordered. No posting
// flag or series total is involved.
void TUpkeepDocuments::PrevPrik(const TStep &step)
{
    const std::vector<QVariantList> list = upkeepRows(
        m_db, QStringLiteral("SELECT DoklRada, DoklCislo, Mena, DatumSpl FROM CPREPR ORDER BY DoklRada, DoklCislo"));
    for (const QVariantList &r : list) {
        const QString rada = r[0].toString(), cislo = r[1].toString();
        step(rada + cislo);
        int count = 0;
        double celkem = 0;
        for (const QVariantList &item : upkeepRows(m_db,
                                                   QStringLiteral("SELECT DoklSRada, DoklSCislo, COALESCE(Castka, 0) "
                                                                  "FROM CPREPRP WHERE DoklRada = ? AND DoklCislo = ?"),
                                                   {rada, cislo})) {
            // The item gives the settled document and the amount, the order gives the currency and
            // due date; a NULL due date is passed as an invalid one.
            m_payments.ApplyOrder(item[0].toString(), item[1].toString(), r[2].toString(), item[2].toDouble(),
                                  r[3].toDate());
            ++count;
            celkem += item[2].toDouble();
        }
        // Written for orders without items as well, so an old count or sum does not survive there.
        m_db.ExecSQL(
            QStringLiteral("UPDATE CPREPR SET PocetPolozek = ?, Celkem = ? WHERE DoklRada = ? AND DoklCislo = ?"),
            {count, celkem, rada, cislo});
    }
}
