#include "ledger/posting/JournalTotals.h"

#include "data/Cascade.h"
#include "ledger/AnalytickyUcet.h"
#include "ledger/FieldValues.h"
#include "ledger/posting/AgendaServices.h"
#include "ledger/posting/PostingSettings.h"
#include "platform/db/TSqlStatement.h"

namespace {
[[noreturn]] void missingMaster(const QString &component)
{
    throw ECascadeError(QStringLiteral("Neexistuje nadřízený záznam - %1").arg(component));
}

} // namespace

TJournalTotals::TJournalTotals(TDatabase &db, const TPostingSettings &settings)
    : m_db(db)
    , m_settings(settings)
{}
TJournalTotals::~TJournalTotals() = default;

TSqlStatement &TJournalTotals::statement(const QString &sql)
{
    std::shared_ptr<TSqlStatement> &st = m_statements[sql];
    if (!st)
        st = std::make_shared<TSqlStatement>(m_db, sql);
    st->reset();
    return *st;
}

std::optional<TPZDirection> TJournalTotals::PZDirection(const QString &rada, const QString &cislo)
{
    TSqlStatement &st = statement(PZDirectionSql());
    st.bindAll(PZDirectionParams(rada, cislo));
    if (!st.step())
        return std::nullopt;
    TPZDirection d{st.column(0).toString(), st.column(1).toString()};
    st.reset();
    return d;
}

TDenikSnapshot TJournalTotals::Snapshot(const TDenikLine &line, bool skipUhrady)
{
    return {line, CalcDenikAmounts(
                      line, m_settings, [this](const QString &r, const QString &c) { return PZDirection(r, c); },
                      skipUhrady)};
}

void TJournalTotals::addRozvrh(const QString &ucet, bool debit, double ps, double obrat, QString &context)
{
    if (m_gathered.empty()) {
        writeRozvrh(ucet, debit, ps, obrat, context);
        return;
    }
    auto &sums = m_gathered.back().Rozvrh[{ucet, debit}];
    sums.first += ps;
    sums.second += obrat;
}

void TJournalTotals::addSloupec(const QString &sloupec, double obrat, QString &context)
{
    if (m_gathered.empty()) {
        writeSloupec(sloupec, obrat, context);
        return;
    }
    m_gathered.back().Sloupce[sloupec] += obrat;
}

void TJournalTotals::addDruh(const QString &druh, double obrat)
{
    if (m_gathered.empty()) {
        writeDruh(druh, obrat);
        return;
    }
    m_gathered.back().Druhy[druh] += obrat;
}

void TJournalTotals::writeRozvrh(const QString &ucet, bool debit, double ps, double obrat, QString &context)
{
    context = QStringLiteral("Účtový rozvrh");
    static const QString debitSql = QStringLiteral("UPDATE LROZVRH SET PSMD = COALESCE(PSMD, 0) + ?, "
                                                   "ObratMD = COALESCE(ObratMD, 0) + ? WHERE Ucet = ?");
    static const QString creditSql = QStringLiteral("UPDATE LROZVRH SET PSD = COALESCE(PSD, 0) + ?, "
                                                    "ObratD = COALESCE(ObratD, 0) + ? WHERE Ucet = ?");
    TSqlStatement &st = statement(debit ? debitSql : creditSql);
    st.bind(1, ps);
    st.bind(2, obrat);
    st.bind(3, ucet);
    st.step();
    if (st.changes() == 0)
        missingMaster(QStringLiteral("taRozvrh"));
    // The synthetic account holds the sums of its analytics: it moves by the same amounts (a rebuild
    // sums them afresh, a missing synthetic row takes nothing).
    if (IsAnalytickyUcet(ucet)) {
        st.reset();
        st.bind(1, ps);
        st.bind(2, obrat);
        st.bind(3, ucet.left(3));
        st.step();
    }
}

void TJournalTotals::writeSloupec(const QString &sloupec, double obrat, QString &context)
{
    context = m_settings.NazevSloupcu;
    TSqlStatement &st =
        statement(QStringLiteral("UPDATE LSLOUPCE SET Obrat = COALESCE(Obrat, 0) + ? WHERE Sloupec = ?"));
    st.bind(1, obrat);
    st.bind(2, sloupec);
    st.step();
    if (st.changes() == 0)
        missingMaster(QStringLiteral("taSloupce"));
}

void TJournalTotals::writeDruh(const QString &druh, double obrat)
{
    TSqlStatement &st = statement(QStringLiteral("UPDATE LDRUHY SET Obrat = COALESCE(Obrat, 0) + ? WHERE Druh = ?"));
    st.bind(1, obrat);
    st.bind(2, druh);
    st.step();
}

TJournalTotals::TGathering::TGathering(TJournalTotals &totals)
    : m_totals(totals)
    , m_level(totals.m_gathered.size())
{
    m_totals.m_gathered.emplace_back();
}

TJournalTotals::TGathering::~TGathering()
{
    if (!m_flushed)
        m_totals.m_gathered.resize(m_level);
}

// Every row a move touched is written, also by a sum of zero: a missing account or column still fails.
bool TJournalTotals::TGathering::Flush(QString &context)
{
    if (m_flushed)
        return false;
    m_flushed = true;
    const TGathered sums = std::move(m_totals.m_gathered[m_level]);
    m_totals.m_gathered.resize(m_level);
    if (m_level > 0) {
        TGathered &outer = m_totals.m_gathered.back();
        for (const auto &[key, amounts] : sums.Rozvrh) {
            auto &to = outer.Rozvrh[key];
            to.first += amounts.first;
            to.second += amounts.second;
        }
        for (const auto &[sloupec, obrat] : sums.Sloupce)
            outer.Sloupce[sloupec] += obrat;
        for (const auto &[druh, obrat] : sums.Druhy)
            outer.Druhy[druh] += obrat;
        return false;
    }
    for (const auto &[key, amounts] : sums.Rozvrh)
        m_totals.writeRozvrh(key.first, key.second, amounts.first, amounts.second, context);
    for (const auto &[sloupec, obrat] : sums.Sloupce)
        m_totals.writeSloupec(sloupec, obrat, context);
    context = m_totals.m_settings.NazevDruhu;
    for (const auto &[druh, obrat] : sums.Druhy)
        m_totals.writeDruh(druh, obrat);
    context.clear();
    return true;
}

void TJournalTotals::addPZ(const QString &rada, const QString &cislo, double zn, double vlastniZn)
{
    TSqlStatement &st = statement(QStringLiteral("UPDATE CPZ SET Uhrazeno = COALESCE(Uhrazeno, 0) + ?, "
                                                 "UhrazVlastni = COALESCE(UhrazVlastni, 0) + ? "
                                                 "WHERE DoklSRada = ? AND DoklSCislo = ?"));
    st.bind(1, zn);
    st.bind(2, vlastniZn);
    st.bind(3, rada);
    st.bind(4, cislo);
    st.step();
}

void TJournalTotals::setPZDate(const QString &rada, const QString &cislo, const QDate &date)
{
    TSqlStatement &st =
        statement(QStringLiteral("UPDATE CPZ SET DatumPoslUhrady = ? WHERE DoklSRada = ? AND DoklSCislo = ?"));
    st.bind(1, date);
    st.bind(2, rada);
    st.bind(3, cislo);
    st.step();
}

void TJournalTotals::UpdateSyntetickyUcet(const QString &ucet)
{
    if (!IsAnalytickyUcet(ucet))
        return;
    const QString su = ucet.left(3);
    // Codes compare equal under the Czech collation exactly when they are the same characters, so the
    // byte-wise comparison finds the same rows without the collation's cost.
    TSqlStatement &st = statement(
        QStringLiteral("UPDATE LROZVRH SET (PSMD, PSD, ObratMD, ObratD, PocetAU) = "
                       "(SELECT COALESCE(SUM(a.PSMD), 0), COALESCE(SUM(a.PSD), 0), COALESCE(SUM(a.ObratMD), 0), "
                       "COALESCE(SUM(a.ObratD), 0), COUNT(*) FROM LROZVRH a "
                       "WHERE substr(a.Ucet, 1, 3) = ? COLLATE BINARY AND length(trim(a.Ucet)) > 3) "
                       "WHERE Ucet = ?"));
    st.bind(1, su);
    st.bind(2, su);
    st.step();
}

void TJournalTotals::UpdatePZStavUhrad(const QString &rada, const QString &cislo)
{
    if (rada.isEmpty())
        return;
    TSqlStatement &read = statement(QStringLiteral(
        "SELECT TypDokladu, UhrazenoVse, COALESCE(Celkem, 0), COALESCE(Uhrazeno, 0), COALESCE(Zalohy, 0), "
        "COALESCE(UhrazenoDrive, 0) FROM CPZ WHERE DoklSRada = ? AND DoklSCislo = ?"));
    read.bind(1, rada);
    read.bind(2, cislo);
    if (!read.step())
        return;
    const QString typ = read.column(0).toString();
    const bool vse = read.column(1).toInt() != 0;
    const double celkem = read.column(2).toDouble();
    const double vyrovnano = read.column(3).toDouble() + read.column(4).toDouble() + read.column(5).toDouble();
    read.reset();
    QString stav;
    GetStavUhrad(typ, vse, stav, vyrovnano, celkem - vyrovnano);
    TSqlStatement &write =
        statement(QStringLiteral("UPDATE CPZ SET StavUhrad = ? WHERE DoklSRada = ? AND DoklSCislo = ?"));
    write.bind(1, stav);
    write.bind(2, rada);
    write.bind(3, cislo);
    write.step();
}

void TJournalTotals::Update(const TDenikSnapshot *before, const TDenikSnapshot *after, QString &context)
{
    context.clear();
    if (!m_settings.FirmaOpen || (!before && !after))
        return;
    const TDenikLine *ob = before ? &before->Line : nullptr;
    const TDenikLine *nw = after ? &after->Line : nullptr;
    const TDenikAmounts *oa = before ? &before->Amounts : nullptr;
    const TDenikAmounts *na = after ? &after->Amounts : nullptr;

    if (m_settings.IsPU) {
        // Each side: one update when the account stays, else out of the old and into the new.
        const auto side = [&](const QString TDenikLine::*ucet, bool debit) {
            if (ob && nw && ob->*ucet == nw->*ucet) {
                addRozvrh(nw->*ucet, debit, na->CastkaPS - oa->CastkaPS, na->CastkaObrat - oa->CastkaObrat,
                          context);
                return;
            }
            if (ob)
                addRozvrh(ob->*ucet, debit, -oa->CastkaPS, -oa->CastkaObrat, context);
            if (nw)
                addRozvrh(nw->*ucet, debit, na->CastkaPS, na->CastkaObrat, context);
        };
        side(&TDenikLine::UcetMD, true);
        side(&TDenikLine::UcetD, false);
    } else {
        if (ob && nw && ob->Sloupec == nw->Sloupec) {
            addSloupec(nw->Sloupec, na->CastkaMinusDPH - oa->CastkaMinusDPH, context);
        } else {
            if (ob)
                addSloupec(ob->Sloupec, -oa->CastkaMinusDPH, context);
            if (nw)
                addSloupec(nw->Sloupec, na->CastkaMinusDPH, context);
        }
        // The VAT columns take only what a line's VAT moves.
        if (oa && oa->CastkaDPH != 0)
            addSloupec(oa->SloupecDPH, -oa->CastkaDPH, context);
        if (na && na->CastkaDPH != 0)
            addSloupec(na->SloupecDPH, na->CastkaDPH, context);
    }

    context = m_settings.NazevPZ;
    const bool payOld = ob && oa->Uhrada;
    const bool payNew = nw && na->Uhrada;
    const bool samePZ = payOld && payNew && ob->DoklSRada == nw->DoklSRada && ob->DoklSCislo == nw->DoklSCislo;
    if (payOld)
        addPZ(ob->DoklSRada, ob->DoklSCislo, -oa->CastkaZn, -oa->CastkaVlastniZn);
    if (payOld && !samePZ)
        setPZDate(ob->DoklSRada, ob->DoklSCislo, QDate());
    if (payNew) {
        addPZ(nw->DoklSRada, nw->DoklSCislo, na->CastkaZn, na->CastkaVlastniZn);
        setPZDate(nw->DoklSRada, nw->DoklSCislo, nw->KdyUcPripad);
    }
    if (payOld && !samePZ)
        UpdatePZStavUhrad(ob->DoklSRada, ob->DoklSCislo);
    if (payNew)
        UpdatePZStavUhrad(nw->DoklSRada, nw->DoklSCislo);

    context = m_settings.NazevDruhu;
    if (ob && nw && ob->Druh == nw->Druh) {
        addDruh(nw->Druh, na->CastkaObrat - oa->CastkaObrat);
    } else {
        if (ob)
            addDruh(ob->Druh, -oa->CastkaObrat);
        if (nw)
            addDruh(nw->Druh, na->CastkaObrat);
    }
    context.clear();
}
