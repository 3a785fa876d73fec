#include "ledger/SeriesProposal.h"

#include "ledger/DoklRady.h"

#include "data/Nesrovnalosti.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDataSet.h"
#include "platform/ui/MessageService.h"

#include <utility>

TSeriesProposal::TSeriesProposal(QString radaField, QString cisloField, QString dokladField)
    : m_radaField(std::move(radaField))
    , m_cisloField(std::move(cisloField))
    , m_dokladField(std::move(dokladField))
{
}

void TSeriesProposal::Offer(const QString &doklad)
{
    m_offered = doklad;
    m_first = doklad;
}

bool TSeriesProposal::Kept(const TDataSet &record) const
{
    return record.State() == dsInsert && !m_offered.isEmpty() &&
           record.FieldByName(m_dokladField)->AsString() == m_offered;
}

void TSeriesProposal::Take(TdmL &dm, TTable &record)
{
    m_offered = TakeProposedNumber(dm, record, m_radaField, m_cisloField, m_dokladField);
}

void TSeriesProposal::TellAfterSave(const QString &caption)
{
    const QString first = std::exchange(m_first, {}), taken = std::exchange(m_offered, {});
    if (first.isEmpty() || taken.isEmpty() || taken == first)
        return;
    ShowNotice(caption, QStringLiteral("Doklad %1 mezitím uložila jiná stanice. Tento doklad je uložen pod označením %2.")
                            .arg(first, taken));
}

bool AskRaiseUsedNumber(const QString &caption)
{
    return ShowErrorMsg(caption, QStringLiteral("Záznam nelze uložit, číslo dokladu je již použité. Zvýšit číslo dokladu?"),
                        MB_YESNO) == IDYES;
}

bool IsKeyViolation(EDatabaseError &e)
{
    const auto *engine = dynamic_cast<EDBEngineError *>(&e);
    return engine && engine->HasCode(DbErrorCode::KeyViolation);
}
