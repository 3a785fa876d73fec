/*
 * Rebuilds the paid amounts, payment dates and payment state of CPZ rows. Payments are matched to
 * their row through a cached map of directions and currencies, summed in memory and added to the
 * table by Flush, while payment orders are written at once. ClearOwnRows has to come before the
 * first payment, since the sums are added to what the row holds and the cache takes over the
 * direction it defaults. UpdateStavUhrad reads the amounts back from CPZ, so it has to follow the
 * last Flush.
 */
#include "ledger/posting/UpkeepPayments.h"

#include "ledger/PZStavUhrad.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

TUpkeepPayments::TUpkeepPayments(TDatabase &db, const TPostingSettings &settings)
    : m_db(db)
    , m_settings(settings)
{
    // The payment dates only move outwards.
    m_add = std::make_unique<TSqlStatement>(
        db, QStringLiteral("UPDATE CPZ SET Uhrazeno = COALESCE(Uhrazeno, 0) + ?, "
                           "UhrazVlastni = COALESCE(UhrazVlastni, 0) + ?, "
                           "DatumPrvniUhrady = CASE WHEN ? IS NOT NULL AND (DatumPrvniUhrady IS NULL OR "
                           "DatumPrvniUhrady > ?) THEN ? ELSE DatumPrvniUhrady END, "
                           "DatumPoslUhrady = CASE WHEN ? IS NOT NULL AND (DatumPoslUhrady IS NULL OR "
                           "DatumPoslUhrady < ?) THEN ? ELSE DatumPoslUhrady END "
                           "WHERE DoklSRada = ? AND DoklSCislo = ?"));
    // The same date is bound to all three date placeholders. DatumPrevPrik ends as the latest due
    // date among the orders; a NULL date leaves it as it is.
    m_order = std::make_unique<TSqlStatement>(
        db, QStringLiteral("UPDATE CPZ SET UhrazenoPrevPrik = COALESCE(UhrazenoPrevPrik, 0) + ?, "
                           "DatumPrevPrik = CASE WHEN ? IS NOT NULL AND (DatumPrevPrik IS NULL OR DatumPrevPrik < ?) "
                           "THEN ? ELSE DatumPrevPrik END WHERE DoklSRada = ? AND DoklSCislo = ?"));
}

// Defined here because the header only declares TSqlStatement, and destroying the unique_ptr
// members needs the complete type.
TUpkeepPayments::~TUpkeepPayments() = default;

// The whole of CPZ is read once and kept until Flush, so a row added or a direction changed in
// between is not seen. The returned pointer must not be used after Flush drops the map; null means
// there is no such row.
const TUpkeepPayments::TRow *TUpkeepPayments::row(const QString &rada, const QString &cislo)
{
    if (!m_rows) {
        m_rows.emplace();
        TSqlStatement st(m_db, QStringLiteral("SELECT DoklSRada, DoklSCislo, SmerPlatby, Mena FROM CPZ"));
        while (st.step())
            (*m_rows)[{st.column(0).toString(), st.column(1).toString()}] = {st.column(2).toString(),
                                                                             OwnMena(st.column(3).toString())};
    }
    const auto it = m_rows->find({rada, cislo});
    return it == m_rows->end() ? nullptr : &it->second;
}

void TUpkeepPayments::Apply(const QString &rada, const QString &cislo, const QString &smer,
                            const std::vector<std::pair<QString, double>> &amounts, double vlastni,
                            const QDate &datum)
{
    if (rada.trimmed().isEmpty())
        return;
    const TRow *r = row(rada, cislo);
    if (!r)
        return;
    // A record in the row's direction adds and one in another direction takes away: on a row with
    // direction P, 100 with P and 30 with another direction leave 70 paid.
    const double sign = r->Smer == smer ? 1.0 : -1.0;
    double castka = 0;
    // For a row in EUR, the amounts 2500 CZK and 100 EUR count as 100. When no currency matches,
    // castka stays 0, while the own-currency amount and the date still count.
    for (const auto &[recordMena, amount] : amounts)
        if (OwnMena(recordMena) == r->Mena) {
            castka = amount;
            break;
        }
    TSum &sum = m_sums[{rada, cislo}];
    sum.Uhrazeno += sign * castka;
    sum.Vlastni += sign * vlastni;
    // A record without a valid date adds its amounts only. Payments of 5, 2 and 9 March give 2
    // March as the first and 9 March as the last.
    if (datum.isValid()) {
        if (!sum.Prvni.isValid() || datum < sum.Prvni)
            sum.Prvni = datum;
        if (!sum.Posledni.isValid() || datum > sum.Posledni)
            sum.Posledni = datum;
    }
}

void TUpkeepPayments::Flush()
{
    for (const auto &[key, sum] : m_sums) {
        // A missing date is bound as NULL, which makes the CASE in the statement keep the stored
        // date.
        const QVariant first = sum.Prvni.isValid() ? QVariant(sum.Prvni) : QVariant();
        const QVariant last = sum.Posledni.isValid() ? QVariant(sum.Posledni) : QVariant();
        m_add->bindAll({sum.Uhrazeno, sum.Vlastni, first, first, first, last, last, last, key.first, key.second});
        m_add->exec();
    }
    // The sums are dropped once written, since a second Flush would otherwise add them again. The
    // row cache goes too, so the next payment reads CPZ afresh.
    m_sums.clear();
    m_rows.reset();
}

// Writes straight to the table, so it needs no Flush. The amount is added as given, without regard
// to direction, and an order in another currency than the row's changes nothing.
void TUpkeepPayments::ApplyOrder(const QString &rada, const QString &cislo, const QString &mena, double castka,
                                 const QDate &datumSpl)
{
    if (rada.trimmed().isEmpty())
        return;
    const TRow *r = row(rada, cislo);
    if (!r || r->Mena != OwnMena(mena))
        return;
    const QVariant d = datumSpl.isValid() ? QVariant(datumSpl) : QVariant();
    m_order->bindAll({castka, d, d, d, rada, cislo});
    m_order->exec();
}

void TUpkeepPayments::ApplyRecords(TPZPaymentKind kind)
{
    // The records are read to the end before any is applied. Their values are picked by position,
    // so the enum below must keep the column order of the query.
    std::vector<QVariantList> records;
    {
        TSqlStatement st(m_db, PZPaymentRecordsSql(kind));
        while (st.step()) {
            QVariantList r;
            for (int i = 0; i < st.columnCount(); ++i)
                r << st.column(i);
            records.push_back(r);
        }
    }
    // the columns as the definition names them
    enum { Rada, Cislo, Smer, Datum, KdyUcPripad, Castka, Mena, CastkaCizi, MenaCizi, Cizi, CastkaVlastni };
    for (const QVariantList &r : records) {
        std::vector<std::pair<QString, double>> amounts{{r[Mena].toString(), r[Castka].toDouble()}};
        // The foreign amount comes second, so Castka wins if both are in the row's currency.
        if (r[Cizi].toInt() != 0)
            amounts.emplace_back(r[MenaCizi].toString(), r[CastkaCizi].toDouble());
        Apply(r[Rada].toString(), r[Cislo].toString(), r[Smer].toString(), amounts, r[CastkaVlastni].toDouble(),
              r[Datum].toDate());
    }
}

void TUpkeepPayments::ClearOwnRows()
{
    // COALESCE on Agenda matters: a NULL would make NOT IN yield NULL, and such rows would be left
    // uncleared. A direction already set is kept; only a missing or empty one becomes P.
    m_db.ExecSQL(QStringLiteral(
        "UPDATE CPZ SET SmerPlatby = CASE WHEN COALESCE(SmerPlatby, '') = '' THEN 'P' ELSE SmerPlatby END, "
        "Uhrazeno = 0, UhrazVlastni = 0, DatumPrvniUhrady = NULL, DatumPoslUhrady = NULL, UhrazenoPrevPrik = 0, "
        "DatumPrevPrik = NULL, ZpracovatDPH = COALESCE(ZpracovatDPH, 0), Stornovano = COALESCE(Stornovano, 0), "
        "DovozVyvoz = COALESCE(DovozVyvoz, 0), UhrazenoVse = COALESCE(UhrazenoVse, 0) "
        "WHERE COALESCE(Agenda, '') NOT IN ('PF', 'VF')"));
}

void TUpkeepPayments::UpdateStavUhrad(const std::function<void(const QString &)> &step)
{
    // Hides the class's TRow inside this function; this one also carries the amounts from which
    // the state is worked out.
    struct TRow
    {
        QString Rada, Cislo, Smer, Mena;
        TPZUhrady Uhrady;
    };
    // Read in full first, because the loop below updates the same table.
    std::vector<TRow> rows;
    {
        TSqlStatement st(m_db, QStringLiteral("SELECT DoklSRada, DoklSCislo, SmerPlatby, Mena, TypDokladu, "
                                              "COALESCE(UhrazenoVse, 0), COALESCE(Celkem, 0), COALESCE(Zalohy, 0), "
                                              "COALESCE(Uhrazeno, 0), COALESCE(UhrazenoDrive, 0) FROM CPZ"));
        while (st.step()) {
            TRow r{st.column(0).toString(), st.column(1).toString(), st.column(2).toString(),
                   st.column(3).toString(), {}};
            r.Uhrady.TypDokladu = st.column(4).toString();
            r.Uhrady.UhrazenoVse = st.column(5).toInt() != 0;
            r.Uhrady.Celkem = st.column(6).toDouble();
            r.Uhrady.Zalohy = st.column(7).toDouble();
            r.Uhrady.Uhrazeno = st.column(8).toDouble();
            r.Uhrady.UhrazenoDrive = st.column(9).toDouble();
            rows.push_back(r);
        }
    }
    // Deleting before inserting leaves one CPZZ entry per key however often this runs. The new
    // entry is given only key, direction and currency, so other values of the old one are not
    // carried over.
    TSqlStatement pzz(m_db, QStringLiteral("DELETE FROM CPZZ WHERE DoklSRada = ? AND DoklSCislo = ?"));
    TSqlStatement addPzz(m_db,
                         QStringLiteral("INSERT INTO CPZZ (DoklSRada, DoklSCislo, SmerPlatby, Mena) VALUES (?, ?, ?, ?)"));
    TSqlStatement stav(m_db, QStringLiteral("UPDATE CPZ SET StavUhrad = ? WHERE DoklSRada = ? AND DoklSCislo = ?"));
    for (const TRow &r : rows) {
        step(r.Rada + r.Cislo);
        pzz.bindAll({r.Rada, r.Cislo});
        pzz.exec();
        addPzz.bindAll({r.Rada, r.Cislo, r.Smer, r.Mena});
        addPzz.exec();
        // the settled and remaining amounts computed here from the rebuilt payments, not read from a
        // calculated field that batch work does not refresh
        const QString letter = GetStavUhrad(r.Uhrady);
        // An empty state is stored as NULL rather than as an empty string, which also removes a
        // letter left from an earlier run.
        stav.bindAll({letter.isEmpty() ? QVariant() : QVariant(letter), r.Rada, r.Cislo});
        stav.exec();
    }
}
