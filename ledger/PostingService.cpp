#include "ledger/PostingService.h"

#include "ledger/DataModC.h"
#include "ledger/LedgerLookups.h"

#include "lib/datasets/FDBTable.h"
#include "platform/sys/Exception.h"

namespace {

TPostingServiceFactory &Factory()
{
    static TPostingServiceFactory factory;
    return factory;
}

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

private:
    // Made for each call: the company, its kind of books and its settings may have changed meanwhile.
    TPostingEngine &engine()
    {
        if (!m_dm.dbS())
            throw Exception(QStringLiteral("Účetní datový modul není připojen k datům firmy."));
        m_engine = std::make_unique<TPostingEngine>(*m_dm.dbS(), LoadPostingSettings(*m_dm.dbS()));
        TFTable *denik = m_dm.taDenik;
        m_engine->JournalInEdit = [denik] { return denik->Active() && denik->State() != dsBrowse; };
        m_engine->UID = m_dm.Context().UserId();
        m_engine->AgendaNames = [this](const QString &agenda) { return GetAgendaNazev(m_dm.dmL(), agenda); };
        return *m_engine;
    }

    TdmC &m_dm;
    std::unique_ptr<TPostingEngine> m_engine;
};

} // namespace

QString PostingFailedText()
{
    return QStringLiteral("Nelze provést zaúčtování do deníku, zkontrolujte deník, uložte v deníku provedené změny. "
                          "Můžete také v prvotním dokladu nastavit způsob účtování P a zaúčtování provést později.");
}

void SetPostingServiceFactory(TPostingServiceFactory factory)
{
    Factory() = std::move(factory);
}

const TPostingServiceFactory &PostingServiceFactory()
{
    return Factory();
}

std::unique_ptr<TPostingService> MakeEnginePosting(TdmC &dm)
{
    return std::make_unique<TEnginePosting>(dm);
}
