#include "ledger/posting/UpkeepPayments.h"

#include "ledger/PZStavUhrad.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

TUpkeepPayments::TUpkeepPayments(TDatabase &db, const TPostingSettings &settings)
    : m_db(db)
    , m_settings(settings)
{
    m_find = std::make_unique<TSqlStatement>(
        db, QStringLiteral("SELECT SmerPlatby, Mena FROM CPZ WHERE DoklSRada = ? AND DoklSCislo = ?"));
    // The payment dates only move outwards.
    m_add = std::make_unique<TSqlStatement>(
        db, QStringLiteral("UPDATE CPZ SET Uhrazeno = COALESCE(Uhrazeno, 0) + ?, "
                           "UhrazVlastni = COALESCE(UhrazVlastni, 0) + ?, "
                           "DatumPrvniUhrady = CASE WHEN ? IS NOT NULL AND (DatumPrvniUhrady IS NULL OR "
                           "DatumPrvniUhrady > ?) THEN ? ELSE DatumPrvniUhrady END, "
                           "DatumPoslUhrady = CASE WHEN ? IS NOT NULL AND (DatumPoslUhrady IS NULL OR "
                           "DatumPoslUhrady < ?) THEN ? ELSE DatumPoslUhrady END "
                           "WHERE DoklSRada = ? AND DoklSCislo = ?"));
    m_order = std::make_unique<TSqlStatement>(
        db, QStringLiteral("UPDATE CPZ SET UhrazenoPrevPrik = COALESCE(UhrazenoPrevPrik, 0) + ?, "
                           "DatumPrevPrik = CASE WHEN ? IS NOT NULL AND (DatumPrevPrik IS NULL OR DatumPrevPrik < ?) "
                           "THEN ? ELSE DatumPrevPrik END WHERE DoklSRada = ? AND DoklSCislo = ?"));
}

TUpkeepPayments::~TUpkeepPayments() = default;

void TUpkeepPayments::Apply(const QString &rada, const QString &cislo, const QString &smer,
                            const std::vector<std::pair<QString, double>> &amounts, double vlastni,
                            const QDate &datum)
{
    if (rada.trimmed().isEmpty())
        return;
    m_find->bindAll({rada, cislo});
    if (!m_find->step()) {
        m_find->reset();
        return;
    }
    const double sign = m_find->column(0).toString() == smer ? 1.0 : -1.0;
    const QString mena = OwnMena(m_find->column(1).toString());
    m_find->reset();
    double castka = 0;
    for (const auto &[recordMena, amount] : amounts)
        if (OwnMena(recordMena) == mena) {
            castka = amount;
            break;
        }
    const QVariant d = datum.isValid() ? QVariant(datum) : QVariant();
    m_add->bindAll({sign * castka, sign * vlastni, d, d, d, d, d, d, rada, cislo});
    m_add->exec();
}

void TUpkeepPayments::ApplyOrder(const QString &rada, const QString &cislo, const QString &mena, double castka,
                                 const QDate &datumSpl)
{
    if (rada.trimmed().isEmpty())
        return;
    m_find->bindAll({rada, cislo});
    const bool found = m_find->step();
    const QString rowMena = found ? OwnMena(m_find->column(1).toString()) : QString();
    m_find->reset();
    if (!found || rowMena != OwnMena(mena))
        return;
    const QVariant d = datumSpl.isValid() ? QVariant(datumSpl) : QVariant();
    m_order->bindAll({castka, d, d, d, rada, cislo});
    m_order->exec();
}

void TUpkeepPayments::ApplyJournal()
{
    struct TPayment
    {
        QString Rada, Cislo, Smer;
        double Celkem;
        QDate Datum;
    };
    std::vector<TPayment> payments;
    {
        TSqlStatement st(m_db, QStringLiteral("SELECT DoklSRada, DoklSCislo, SmerPlatby, COALESCE(Celkem, 0), "
                                              "KdyUcPripad FROM CDENIK WHERE Uhrada = 1"));
        while (st.step())
            payments.push_back({st.column(0).toString(), st.column(1).toString(), st.column(2).toString(),
                                st.column(3).toDouble(), st.column(4).toDate()});
    }
    for (const TPayment &p : payments)
        Apply(p.Rada, p.Cislo, p.Smer, {{m_settings.Mena, p.Celkem}}, p.Celkem, p.Datum);
}

void TUpkeepPayments::ClearOwnRows()
{
    m_db.ExecSQL(QStringLiteral(
        "UPDATE CPZ SET SmerPlatby = CASE WHEN COALESCE(SmerPlatby, '') = '' THEN 'P' ELSE SmerPlatby END, "
        "Uhrazeno = 0, UhrazVlastni = 0, DatumPrvniUhrady = NULL, DatumPoslUhrady = NULL, UhrazenoPrevPrik = 0, "
        "DatumPrevPrik = NULL, ZpracovatDPH = COALESCE(ZpracovatDPH, 0), Stornovano = COALESCE(Stornovano, 0), "
        "DovozVyvoz = COALESCE(DovozVyvoz, 0), UhrazenoVse = COALESCE(UhrazenoVse, 0) "
        "WHERE COALESCE(Agenda, '') NOT IN ('PF', 'VF')"));
}

void TUpkeepPayments::UpdateStavUhrad(const std::function<void(const QString &)> &step)
{
    struct TRow
    {
        QString Rada, Cislo, Smer, Mena;
        TPZUhrady Uhrady;
    };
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
        stav.bindAll({letter.isEmpty() ? QVariant() : QVariant(letter), r.Rada, r.Cislo});
        stav.exec();
    }
}
