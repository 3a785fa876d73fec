/*
 * Serves posting requests of the accounting module through one TPostingEngine that lives as long
 * as the service. Each posting call first reloads the settings, then passes its arguments on and
 * turns the engine's result into a bool: false means refused, while a failure leaves as an
 * exception. The module is held by reference and must outlive the service.
 */
#include "ledger/posting/PostingEngineService.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/posting/PostingEngine.h"
#include "lib/datasets/FDBTable.h"

namespace {
class TPostingEngineService : public TPostingService
{
public:
    explicit TPostingEngineService(TdmC &dm) : m_dm(dm)
    {
        if (!dm.dbS())
            throw Exception(QStringLiteral("Vnitřní chyba programu: účetní data nejsou připojena."));
        // These default settings are only a placeholder, since each posting call runs refresh
        // before it reaches the engine.
        m_engine = std::make_unique<TPostingEngine>(*dm.dbS(), TPostingSettings());
        // Evaluated at the time of a call, not here; a module without a journal table counts as
        // having no unsaved line.
        m_engine->JournalInEdit = [&dm] {
            return dm.taDenik && (dm.taDenik->State() == dsEdit || dm.taDenik->State() == dsInsert);
        };
    }

    bool PostToDenik(const TDenikPosting &posting) override
    {
        refresh();
        return m_engine->PostToDenik(posting) != TPostResult::Refused;
    }
    bool PostToPenezniDenik(const TPenezniDenikPosting &posting) override
    {
        refresh();
        return m_engine->PostToPenezniDenik(posting) != TPostResult::Refused;
    }
    bool UnpostFromDenik(const TDenikKey &key, bool wholeKey, int poradi, bool inTransaction) override
    {
        refresh();
        return m_engine->UnpostFromDenik(key, wholeKey, poradi, inTransaction) != TPostResult::Refused;
    }

private:
    // The open company's books, period and names as they stand at this call.
    void refresh()
    {
        // The names are set after loading, so the module's texts replace the default ones.
        TPostingSettings settings = LoadPostingSettings(*m_dm.dbS());
        const TdmL &l = m_dm.dmL();
        settings.NazevDeniku = l.TextDenik;
        settings.NazevSloupcu = l.TextSloupce;
        settings.NazevPZ = l.TextPZ;
        settings.NazevDruhu = l.TextDruhy;
        m_engine->SetSettings(settings);
    }

    TdmC &m_dm;
    std::unique_ptr<TPostingEngine> m_engine;
};
}

std::unique_ptr<TPostingService> MakePostingEngineService(TdmC &dm)
{
    return std::make_unique<TPostingEngineService>(dm);
}
