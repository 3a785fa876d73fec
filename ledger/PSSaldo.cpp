#include "ledger/PSSaldo.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DocumentRowRules.h"
#include "ledger/DoklRady.h"
#include "ledger/UzavOpChecks.h"

#include "data/DataModLsys.h"
#include "data/SettingsRight.h"
#include "lib/datasets/FDBTable.h"
#include "platform/ui/MessageService.h"

namespace {

constexpr int kEntityNastaveni = 7010;

} // namespace

TPSSaldoRules::TPSSaldoRules(TdmC &dm)
    : m_dm(dm)
{
    TDocumentAgenda agenda;
    agenda.Entity = kEntityNastaveni;
    agenda.Caption = [] { return Caption(); };
    agenda.PeriodFields = {QStringLiteral("KdyUcPripad")};
    agenda.ZeroEmptyDph = false;
    // The checks show their list wherever the balances are typed: they have no agenda window of their own.
    agenda.Form = [&dm]() -> TForm * { return dm.AgendaForm(*dm.taPSSaldo); };
    agenda.ErrorCheck = [this](TCheckList &list, TField *f, bool) { return CheckPSSaldo(m_dm, list, f); };
    agenda.CheckedFields = {QStringLiteral("Doklad"), QStringLiteral("Ucet"), QStringLiteral("Strana")};
    agenda.RequireChangeRight = [this] { RequireChangeRight(); };
    agenda.RaisesSeries = false;
    agenda.SeriesFromNavigator = false;
    m_rules = std::make_unique<TDocumentRules>(AccountingDocuments(dm), *dm.taPSSaldo, std::move(agenda));
    bind();
}

TPSSaldoRules::~TPSSaldoRules()
{
    UnbindRowRules(*m_dm.taPSSaldo);
    if (TField *strana = m_dm.taPSSaldo->FindField(QStringLiteral("Strana")))
        strana->OnSetText = nullptr;
}

void TPSSaldoRules::bind()
{
    m_dm.taPSSaldo->OnNewRecord = [this](TDataSet &) { NewRecord(); };
    field("Doklad")->OnChange = [this](TField &) { DokladChange(); };
    field("Strana")->OnSetText = TdmL::UpCaseText;
}

QString TPSSaldoRules::Caption()
{
    return QStringLiteral("Počáteční stavy saldokonta");
}

TField *TPSSaldoRules::field(const char *name) const
{
    return m_dm.taPSSaldo->FieldByName(QString::fromLatin1(name));
}

void TPSSaldoRules::RequireChangeRight() const
{
    RequireSettingsChange(m_dm.Company(), Caption());
}

// The key comes from the generator: counting the rows would hand out a key still in use after any
// delete, and the same key to two stations at once.
void TPSSaldoRules::NewRecord()
{
    m_rules->NewRecord();
    field("Klic")->SetAsInteger(NextItemKey(*m_dm.dbS(), *m_dm.taPSSaldo, m_dm.Company().Lsys()));
}

void TPSSaldoRules::DokladChange()
{
    SetRadaCisloFromDoklad(m_dm.dmL(), *field("Doklad"), Caption(), *field("DoklRada"), *field("DoklCislo"));
}
