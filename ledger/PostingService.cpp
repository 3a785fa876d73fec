#include "ledger/PostingService.h"

#include "ledger/DataModC.h"
#include "ledger/LedgerLookups.h"

#include "lib/datasets/FDBTable.h"
#include "platform/sys/Exception.h"

namespace {

class TEnginePosting : public TPostingService
{
public:
    explicit TEnginePosting(TdmC &dm)
        : m_dm(dm)
    {}

    TPostResult PostToDenik(const TPostToDenikArgs &args) override { return engine().PostToDenik(args); }
    TPostResult PostToPenezniDenik(const TPostToPenezniDenikArgs &args) override
    {
        return engine().PostToPenezniDenik(args);
    }
    TPostResult UnpostFromDenik(const TPostingKey &key, bool wholeKey, int poradi, bool inTransaction) override
    {
        return engine().UnpostFromDenik(key, wholeKey, poradi, inTransaction);
    }
    TPostResult RepostToDenik(const std::vector<TPostingKey> &removed,
                              const std::vector<TPostToDenikArgs> &calls) override
    {
        return engine().RepostToDenik(removed, calls);
    }
    TPostingEngine &Engine() override { return engine(); }
    void SettingsChanged() override { m_settingsRead = false; }
    void Disconnected() override
    {
        m_engine.reset();
        m_db = nullptr;
    }

private:
    // Made again only for another company connection: its prepared statements stay between calls.
    TPostingEngine &engine()
    {
        TDatabase *db = m_dm.dbS();
        if (!db)
            throw Exception(QStringLiteral("Účetní datový modul není připojen k datům firmy."));
        if (!m_engine || m_db != db) {
            m_engine = std::make_unique<TPostingEngine>(*db, LoadPostingSettings(m_dm.Company(), *db));
            m_db = db;
            m_settingsRead = true;
            TFTable *denik = m_dm.taDenik;
            m_engine->JournalInEdit = [denik] { return denik->Active() && denik->State() != dsBrowse; };
            m_engine->AgendaNames = [this](const QString &agenda) { return GetAgendaNazev(m_dm.dmL(), agenda); };
        } else if (!m_settingsRead) {
            m_engine->SetSettings(LoadPostingSettings(m_dm.Company(), *db));
            m_settingsRead = true;
        }
        // The user may log on anew without the company's data changing.
        m_engine->UID = m_dm.Context().UserId();
        return *m_engine;
    }

    TdmC &m_dm;
    TDatabase *m_db = nullptr;
    bool m_settingsRead = false;
    std::unique_ptr<TPostingEngine> m_engine;
};

} // namespace

TPostResult TPostingService::RepostToDenik(const std::vector<TPostingKey> &removed,
                                           const std::vector<TPostToDenikArgs> &calls)
{
    for (const TPostingKey &key : removed)
        if (UnpostFromDenik(key, true, 0, true) != TPostResult::Posted)
            return TPostResult::Refused;
    for (const TPostToDenikArgs &call : calls)
        if (PostToDenik(call) != TPostResult::Posted)
            return TPostResult::Refused;
    return TPostResult::Posted;
}

QString PostingFailedText()
{
    return QStringLiteral("Nelze provést zaúčtování do deníku, zkontrolujte deník, uložte v deníku provedené změny. "
                          "Můžete také v prvotním dokladu nastavit způsob účtování P a zaúčtování provést později.");
}

std::unique_ptr<TPostingService> MakeEnginePosting(TdmC &dm)
{
    return std::make_unique<TEnginePosting>(dm);
}
