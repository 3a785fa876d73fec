#include "ledger/posting/PostingEngine.h"

#include "ledger/FieldValues.h"

#include "data/Cascade.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TBatchedWrites.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"

#include <QDateTime>

#include <algorithm>

namespace {
const QString &keyCondition()
{
    static const QString text = QStringLiteral("DoklRada = ? AND DoklCislo = ? AND Klic = ?");
    return text;
}

QVariantList keyParams(const TPostingKey &k)
{
    return {k.Rada, k.Cislo, k.Klic};
}

struct TVatAccounts
{
    QString UcetDPHz, UcetDPHs, UcetProtiDPHz, UcetProtiDPHs, Plneni;
};

// The VAT line's accounts for one rate: the VAT account on the side of the supply, its counter account
// (when the type names one) on the other; a reduced-rate row that names no account keeps the standard one.
void applyVatAccounts(const QString &plneni, const QString &ucetDph, const QString &ucetProti, bool keepEmpty,
                      QString &md, QString &d)
{
    const auto set = [keepEmpty](QString &target, const QString &value) {
        if (!keepEmpty || !value.isEmpty())
            target = value;
    };
    if (plneni == u"U") {
        set(d, ucetDph);
        if (!ucetProti.isEmpty())
            md = ucetProti;
    } else if (plneni == u"P") {
        set(md, ucetDph);
        if (!ucetProti.isEmpty())
            d = ucetProti;
    }
}
} // namespace

TPostingEngine::TPostingEngine(TDatabase &db, TPostingSettings settings)
    : m_db(db)
    , m_settings(std::move(settings))
    , m_totals(std::make_unique<TJournalTotals>(db, m_settings))
{}

TPostingEngine::~TPostingEngine() = default;

TSqlStatement &TPostingEngine::statement(const QString &sql)
{
    std::shared_ptr<TSqlStatement> &st = m_statements[sql];
    if (!st)
        st = std::make_shared<TSqlStatement>(m_db, sql);
    st->reset();
    return *st;
}

QString TPostingEngine::AgendaName(const QString &agenda)
{
    if (AgendaNames)
        return AgendaNames(agenda);
    try {
        return m_db.SelectValue(QStringLiteral("SELECT Nazev FROM LAGENDY WHERE Agenda = ?"), {agenda}).toString();
    } catch (const Exception &) {
        return {}; // the list of agendas is out of reach: the question goes without a caption
    }
}

TPostResult TPostingEngine::run(bool batch, const std::function<void(QString &)> &work)
{
    // The caller tells the user why: the engine never asks, it returns or throws.
    if (JournalInEdit && JournalInEdit())
        return TPostResult::Refused;
    QString context;
    if (batch) {
        try {
            // the batch goes on after a refused document, which leaves nothing
            TBatchedWrites writes(m_db, TBatchFailure::UndoesTheBatch);
            work(context);
            writes.Finish();
            return TPostResult::Posted;
        } catch (const EAbort &) {
            throw;
        } catch (const Exception &e) {
            if (!Protocol)
                throw;
            *Protocol << (context.isEmpty() ? e.Message() : context + QStringLiteral(": ") + e.Message());
            return TPostResult::Refused;
        }
    }
    // A unit of work the caller holds is joined; else the engine's own is committed.
    try {
        TUnitOfWork unit(m_db);
        // a failure reaches the caller, whose unit is undone
        TBatchedWrites writes(m_db, TBatchFailure::EndsTheUnit);
        TJournalTotals::TGathering totals(*m_totals);
        work(context);
        // within a run's gathering, its end writes the totals and the stamp
        if (totals.Flush(context))
            StampJournalChange();
        writes.Finish();
        unit.Commit();
        return TPostResult::Posted;
    } catch (const EAbort &) {
        throw;
    } catch (const EPostingFailed &) {
        throw;
    } catch (const Exception &e) {
        throw EPostingFailed(context, e.Message());
    }
}

void TPostingEngine::StampJournalChange()
{
    TSqlStatement &st = statement(QStringLiteral("UPDATE LFIRMA SET DatumCasZmenyDeniku = ?"));
    st.bind(1, ChangeStamp());
    st.exec();
}

TDenikLine TPostingEngine::lineOf(const TPostingLineData &a) const
{
    TDenikLine l;
    l.DoklRada = a.Key.Rada;
    l.DoklCislo = a.Key.Cislo;
    l.Klic = a.Key.Klic;
    l.KdyUcPripad = a.KdyUcPripad;
    l.Agenda = a.Agenda;
    l.Doklad = a.Doklad;
    l.DokladS = a.DokladS;
    l.DoklSRada = a.DoklSRada;
    l.DoklSCislo = a.DoklSCislo;
    l.TypDokladuS = a.TypDokladuS;
    l.VarSym = a.VarSym;
    l.ParZnak = a.ParZnak;
    l.Text = FitText(a.Text, 40);
    l.Druh = a.Druh;
    l.SmerPlatby = a.SmerPlatby;
    l.Firma = a.Firma;
    l.Stredisko = a.Stredisko;
    l.Vykon = a.Vykon;
    l.Zakazka = a.Zakazka;
    l.Poznamka = a.Poznamka;
    l.Uhrada = a.Uhrada;
    l.UID = UID;
    return l;
}

std::vector<TDenikLine> TPostingEngine::Lines(const TPostingKey &k)
{
    static const QString sql =
        QStringLiteral("SELECT %1 FROM CDENIK WHERE %2 ORDER BY Poradi").arg(DenikColumnList(), keyCondition());
    TSqlStatement &st = statement(sql);
    const QVariantList params = keyParams(k);
    st.bindAll(params);
    std::vector<TDenikLine> lines;
    while (st.step())
        lines.push_back(ReadDenikLine(st));
    st.reset();
    return lines;
}

std::optional<TDenikLine> TPostingEngine::Line(const TPostingKey &k, int poradi)
{
    static const QString sql =
        QStringLiteral("SELECT %1 FROM CDENIK WHERE %2 AND Poradi = ?").arg(DenikColumnList(), keyCondition());
    TSqlStatement &st = statement(sql);
    st.bindAll(keyParams(k) << poradi);
    std::optional<TDenikLine> line;
    if (st.step())
        line = ReadDenikLine(st);
    st.reset();
    return line;
}

void TPostingEngine::InsertLine(const TDenikLine &line, bool withTotals, QString &context)
{
    context = m_settings.NazevDeniku;
    static const QString sql = [] {
        QStringList marks;
        for (int i = 0; i < DenikColumnCount(); ++i)
            marks << QStringLiteral("?");
        return QStringLiteral("INSERT INTO CDENIK (%1) VALUES (%2)")
            .arg(DenikColumnList(), marks.join(QLatin1Char(',')));
    }();
    TSqlStatement &st = statement(sql);
    BindDenikLine(st, line);
    st.step();
    st.reset();
    if (withTotals) {
        const TDenikSnapshot after = m_totals->Snapshot(line, SkipUhrady);
        m_totals->Update(nullptr, &after, context);
    }
}

void TPostingEngine::RewriteLine(const TDenikSnapshot &before, const TDenikLine &after, bool withTotals,
                                 QString &context)
{
    context = m_settings.NazevDeniku;
    static const QString sql = [] {
        QStringList sets;
        for (const QString &c : DenikColumnList().split(QLatin1Char(',')))
            sets << c + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE CDENIK SET %1 WHERE %2 AND Poradi = ?")
            .arg(sets.join(QLatin1Char(',')), keyCondition());
    }();
    TSqlStatement &st = statement(sql);
    BindDenikLine(st, after);
    int i = DenikColumnCount() + 1;
    for (const QVariant &v : keyParams({before.Line.DoklRada, before.Line.DoklCislo, before.Line.Klic}))
        st.bind(i++, v);
    st.bind(i, before.Line.Poradi);
    st.step();
    st.reset();
    if (!withTotals)
        return;
    const TDenikSnapshot now = m_totals->Snapshot(after, SkipUhrady);
    m_totals->Update(&before, &now, context);
}

namespace {
// The statements that read (what the totals need of them) and then remove the lines of one condition,
// built once.
struct TDeleteSql
{
    explicit TDeleteSql(const QString &condition)
        : Select(QStringLiteral("SELECT %1 FROM CDENIK WHERE %2").arg(DenikTotalsColumnList(), condition))
        , Delete(QStringLiteral("DELETE FROM CDENIK WHERE %1").arg(condition))
    {}
    QString Select, Delete;
};

const TDeleteSql &byKey()
{
    static const TDeleteSql sql(keyCondition());
    return sql;
}

const TDeleteSql &byLine()
{
    static const TDeleteSql sql(keyCondition() + QStringLiteral(" AND Poradi = ?"));
    return sql;
}

const TDeleteSql &allocationLines()
{
    static const TDeleteSql sql(keyCondition() + QStringLiteral(" AND Poradi > 0"));
    return sql;
}
} // namespace

void TPostingEngine::RemoveLine(const TDenikLine &line, QString &context)
{
    deleteWhere(byLine().Select, byLine().Delete, keyParams({line.DoklRada, line.DoklCislo, line.Klic}) << line.Poradi,
                context);
}

void TPostingEngine::deleteWhere(const QString &selectSql, const QString &deleteSql, const QVariantList &params,
                                 QString &context)
{
    context = m_settings.NazevDeniku;
    // the totals of a company not open move by nothing: the lines go unread
    std::vector<TDenikSnapshot> removed;
    if (m_settings.FirmaOpen) {
        TSqlStatement &read = statement(selectSql);
        read.bindAll(params);
        while (read.step())
            removed.push_back(m_totals->Snapshot(ReadDenikTotalsLine(read), SkipUhrady));
        read.reset();
        if (removed.empty())
            return;
    }
    TSqlStatement &del = statement(deleteSql);
    del.bindAll(params);
    del.step();
    del.reset();
    for (const TDenikSnapshot &snapshot : removed)
        m_totals->Update(&snapshot, nullptr, context);
    context = m_settings.NazevDeniku;
}

void TPostingEngine::DeleteDenikByKey(const TPostingKey &k, QString &context)
{
    deleteWhere(byKey().Select, byKey().Delete, keyParams(k), context);
}

void TPostingEngine::DeleteRozuctovani(const TPostingKey &k, QString &context)
{
    deleteWhere(allocationLines().Select, allocationLines().Delete, keyParams(k), context);
}

void TPostingEngine::DeleteDenikLine(const TPostingKey &k, int poradi, QString &context)
{
    deleteWhere(byLine().Select, byLine().Delete, keyParams(k) << poradi, context);
}

void TPostingEngine::writeDenikLines(const TPostToDenikArgs &a, QString &context, bool removeOld)
{
    if (!a.Batch && removeOld) {
        if (a.ReplaceAll)
            DeleteDenikByKey(a.OldKey, context);
        else
            DeleteDenikLine(a.OldKey, a.Poradi, context);
    }
    const TDenikLine base = lineOf(a);
    const auto write = [&](int poradi, const QString &md, const QString &d, double amount, bool vat) {
        TDenikLine line = base;
        line.Poradi = poradi;
        line.UcetMD = md;
        line.UcetD = d;
        line.Celkem = amount;
        if (vat)
            line.Text = FitText(QStringLiteral("DPH ") + a.Text, 40);
        InsertLine(line, !a.Batch, context);
    };
    if (!(m_settings.FirmaOpen && m_settings.PlatDPH && a.ZpracovatDPH)) {
        write(a.Poradi, a.UcetMD, a.UcetD, a.Castka, false);
        return;
    }
    write(a.Poradi, a.UcetMD, a.UcetD, a.Castka - a.DPHz - a.DPHs, false);
    if (a.DPHz == 0 && a.DPHs == 0)
        return;
    TVatAccounts vat;
    TSqlStatement &st = statement(
        QStringLiteral("SELECT UcetDPHz, UcetDPHs, UcetProtiDPHz, UcetProtiDPHs, Plneni FROM LSDPH WHERE TypDPH = ?"));
    st.bind(1, a.TypDPH);
    if (st.step())
        vat = {st.column(0).toString(), st.column(1).toString(), st.column(2).toString(), st.column(3).toString(),
               st.column(4).toString()};
    st.reset();
    QString md = a.UcetMD, d = a.UcetD;
    applyVatAccounts(vat.Plneni, vat.UcetDPHz, vat.UcetProtiDPHz, false, md, d);
    if (vat.UcetDPHz == vat.UcetDPHs) {
        write(a.Poradi + 1, md, d, a.DPHz + a.DPHs, true);
        return;
    }
    if (a.DPHz != 0)
        write(a.Poradi + 1, md, d, a.DPHz, true);
    applyVatAccounts(vat.Plneni, vat.UcetDPHs, vat.UcetProtiDPHs, true, md, d);
    if (a.DPHs != 0)
        write(a.Poradi + 2, md, d, a.DPHs, true);
}

void TPostingEngine::writePenezniLine(const TPostToPenezniDenikArgs &a, QString &context)
{
    if (!a.Batch)
        DeleteRozuctovani(a.OldKey, context);
    TDenikLine line = lineOf(a);
    line.ParZnak.clear();
    line.Sloupec = a.Sloupec;
    line.Celkem = a.Celkem;
    if (m_settings.FirmaOpen && m_settings.PlatDPH && a.DPH != 0)
        line.DPH = a.DPH;
    const std::vector<TDenikLine> old = Lines(a.OldKey);
    if (old.empty()) {
        InsertLine(line, !a.Batch, context);
        return;
    }
    // Edited in place: what the journal added by hand stays.
    const TDenikLine &was = old.front();
    line.ParZnak = was.ParZnak;
    line.UcetMD = was.UcetMD;
    line.UcetD = was.UcetD;
    line.PoznKlic = was.PoznKlic;
    RewriteLine(m_totals->Snapshot(was, SkipUhrady), line, !a.Batch, context);
}

TPostResult TPostingEngine::PostToDenik(const TPostToDenikArgs &args)
{
    return run(args.Batch, [&](QString &context) {
        writeDenikLines(args, context);
        context.clear();
    });
}

TPostResult TPostingEngine::RepostToDenik(const std::vector<TPostingKey> &removed,
                                          const std::vector<TPostToDenikArgs> &calls)
{
    const auto isRemoved = [&removed](const TPostingKey &k) {
        return std::any_of(removed.begin(), removed.end(), [&k](const TPostingKey &r) {
            return r.Rada == k.Rada && r.Cislo == k.Cislo && r.Klic == k.Klic;
        });
    };
    return run(false, [&](QString &context) {
        for (const TPostingKey &k : removed)
            DeleteDenikByKey(k, context);
        // the lines of a removed key are gone already
        for (const TPostToDenikArgs &a : calls)
            writeDenikLines(a, context, !isRemoved(a.OldKey));
        context.clear();
    });
}

TPostResult TPostingEngine::PostToPenezniDenik(const TPostToPenezniDenikArgs &args)
{
    return run(args.Batch, [&](QString &context) {
        writePenezniLine(args, context);
        context.clear();
    });
}

TPostResult TPostingEngine::UnpostFromDenik(const TPostingKey &k, bool wholeKey, int poradi, bool)
{
    return run(false, [&](QString &context) {
        if (wholeKey)
            DeleteDenikByKey(k, context);
        else
            DeleteDenikLine(k, poradi, context);
        context.clear();
    });
}
