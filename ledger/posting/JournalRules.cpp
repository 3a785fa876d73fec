#include "ledger/posting/JournalRules.h"

#include "ledger/FieldValues.h"
#include "ledger/posting/PostingEngine.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

namespace {
struct TSourceTable
{
    const char *table;
    const char *condition;
    bool withKlic;
};

// The table and key of the document a journal line was posted from.
std::optional<TSourceTable> sourceOf(const QString &agenda, int klic)
{
    if (agenda == u"P")
        return klic == 0 ? TSourceTable{"CPOKL", "DoklRada = ? AND DoklCislo = ?", false}
                         : TSourceTable{"CPOKLSD", "DoklRada = ? AND DoklCislo = ? AND Klic = ?", true};
    if (agenda == u"B")
        return TSourceTable{"CBANKAP", "DoklRada = ? AND DoklCislo = ? AND Klic = ?", true};
    if (agenda == u"ID")
        return klic == 0 ? TSourceTable{"CINTDOKL", "DoklRada = ? AND DoklCislo = ?", false}
                         : TSourceTable{"CINTDOKLSD", "DoklRada = ? AND DoklCislo = ? AND Klic = ?", true};
    if (agenda == u"PZ")
        return TSourceTable{"CPZ", "DoklSRada = ? AND DoklSCislo = ?", false};
    if (agenda == u"PF")
        return TSourceTable{"SPFH", "DoklSRada = ? AND DoklSCislo = ?", false};
    if (agenda == u"VF")
        return TSourceTable{"SVFH", "DoklSRada = ? AND DoklSCislo = ?", false};
    return std::nullopt;
}
} // namespace

TJournalRules::TJournalRules(TPostingEngine &engine)
    : m_engine(engine)
{}

bool TJournalRules::SetPrvotniDokladUctovano(const TDenikLine &line, const QString &value)
{
    const std::optional<TSourceTable> source = sourceOf(line.Agenda, line.Klic);
    if (!source)
        return false;
    QVariantList params{value, line.DoklRada, line.DoklCislo};
    if (source->withKlic)
        params << line.Klic;
    m_engine.Database().ExecSQL(QStringLiteral("UPDATE %1 SET Uctovano = ? WHERE %2")
                                    .arg(QLatin1String(source->table), QLatin1String(source->condition)),
                                params);
    return true;
}

bool TJournalRules::HasRozuctovani(const TDenikLine &line)
{
    return m_engine.Database()
        .SelectValue(
            QStringLiteral("SELECT 1 FROM CDENIK WHERE DoklRada = ? AND DoklCislo = ? AND Klic = ? AND Poradi > 0"),
            {line.DoklRada, line.DoklCislo, line.Klic})
        .isValid();
}

int TJournalRules::NextPoradi(const TDenikLine &line)
{
    return m_engine.Database()
               .SelectValue(QStringLiteral("SELECT COALESCE(MAX(Poradi), 0) FROM CDENIK "
                                           "WHERE DoklRada = ? AND DoklCislo = ? AND Klic = ?"),
                            {line.DoklRada, line.DoklCislo, line.Klic})
               .toInt() +
           1;
}

bool TJournalRules::BalanceRozuctovani(const TDenikLine &allocation, const std::optional<TDenikLine> &snapshot,
                                       bool isDelete)
{
    if (allocation.Poradi == 0)
        return false;
    const std::optional<TDenikLine> base =
        m_engine.Line({allocation.DoklRada, allocation.DoklCislo, allocation.Klic}, 0);
    if (!base)
        return false;
    double f = isDelete ? -1 : 1;
    if (!allocation.SmerPlatby.isEmpty() && !base->SmerPlatby.isEmpty() && allocation.SmerPlatby != base->SmerPlatby)
        f = -f;
    if (!isDelete && snapshot && !snapshot->SmerPlatby.isEmpty() && snapshot->SmerPlatby != allocation.SmerPlatby)
        f = -f;
    const double oldAmount = isDelete || !snapshot ? 0 : snapshot->Celkem;
    const double change = (allocation.Celkem - oldAmount) * f;
    double vatChange = 0;
    if (m_engine.Settings().FirmaOpen && !m_engine.Settings().IsPU && m_engine.Settings().IsJU) {
        const double oldDph = isDelete || !snapshot ? 0 : snapshot->DPH.value_or(0);
        vatChange = (allocation.DPH.value_or(0) - oldDph) * f;
    }
    TDenikLine balanced = *base;
    balanced.Celkem -= change;
    if (vatChange != 0)
        balanced.DPH = balanced.DPH.value_or(0) - vatChange;
    QString context;
    m_engine.RewriteLine(m_engine.Totals().Snapshot(*base, m_engine.SkipUhrady), balanced, true, context);
    return true;
}

void TJournalRules::SaveLine(const std::optional<TDenikLine> &before, const TDenikLine &after)
{
    TUnitOfWork unit(m_engine.Database());
    QString context;
    const TDenikLine &line = after;
    if (before) {
        m_engine.RewriteLine(m_engine.Totals().Snapshot(*before, m_engine.SkipUhrady), line, true, context);
    } else {
        m_engine.InsertLine(line, true, context);
    }
    SetPrvotniDokladUctovano(line, QStringLiteral("R"));
    BalanceRozuctovani(line, before, false);
    m_engine.StampJournalChange();
    unit.Commit();
}

void TJournalRules::DeleteLine(const TDenikLine &line)
{
    TUnitOfWork unit(m_engine.Database());
    QString context;
    const int count =
        m_engine.Database()
            .SelectValue(QStringLiteral("SELECT COUNT(*) FROM CDENIK WHERE DoklRada = ? AND DoklCislo = ? "
                                        "AND Klic = ?"),
                         {line.DoklRada, line.DoklCislo, line.Klic})
            .toInt();
    m_engine.RemoveLine(line, context);
    SetPrvotniDokladUctovano(line, count <= 1 ? QStringLiteral("N") : QStringLiteral("R"));
    BalanceRozuctovani(line, line, true);
    m_engine.StampJournalChange();
    unit.Commit();
}
