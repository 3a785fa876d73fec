#include "payroll/wages/MzdaItemRules.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollFieldLookups.h"
#include "payroll/checks/PayrollChecks.h"
#include "payroll/checks/WageCalcInputs.h"
#include "payroll/wages/HolidayAccount.h"
#include "payroll/wages/MzdaRules.h"
#include "payroll/wages/MzdyRules.h"

#include "ledger/DataSetStates.h"
#include "ledger/DocumentRules.h"
#include "ledger/RelatedUpdates.h"

#include "data/Cascade.h"
#include "data/CompanyContext.h"
#include "data/Nesrovnalosti.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/sys/Exception.h"

namespace {

const QString kMzdyLockCaption = QStringLiteral("Měsíční mzdy");

} // namespace

TMzdaItemRules::TMzdaItemRules(TdmM &dm, TMzdyRules &header, TFTable &items, QString caption, TCheck errors,
                               TCheck warnings, const TPayrollChecks &checks, std::function<TForm *()> form)
    : m_dm(dm)
    , m_header(header)
    , m_items(items)
    , m_caption(std::move(caption))
    , m_errors(errors)
    , m_warnings(warnings)
    , m_checks(checks)
    , m_form(std::move(form))
    , m_headerWrite(*dm.taMzdy, items)
{
    bind();
}

TMzdaItemRules::~TMzdaItemRules()
{
    UnbindRowRules(m_items);
    if (takesComponentType())
        if (TField *skladba = m_items.FindField(QStringLiteral("Skladba")))
            skladba->OnChange = nullptr;
    if (isNahr())
        if (TField *typ = m_items.FindField(QStringLiteral("TypSkladby")))
            typ->OnChange = nullptr;
    m_items.AfterPost = nullptr;
    m_items.AfterDelete = nullptr;
    m_items.AfterCancel = nullptr;
    m_items.BeforeCommit = nullptr;
}

void TMzdaItemRules::bind()
{
    BindItemRecordEvents(m_items, *this);
    if (takesComponentType())
        m_items.FieldByName(QStringLiteral("Skladba"))->OnChange = [this](TField &) { skladbaChanged(); };
    if (isNahr())
        m_items.FieldByName(QStringLiteral("TypSkladby"))->OnChange = [this](TField &) { nahrTypChanged(); };
    m_items.AfterPost = [this](TDataSet &) { afterWrite(); };
    m_items.AfterDelete = [this](TDataSet &) { afterWrite(); };
    m_items.AfterCancel = [this](TDataSet &) { afterCancel(); };
    m_items.BeforeCommit = [this] { saveHeader(); };
}

// Supplements, compensations, wage components and absences take their type from the chosen wage
// component; a code the list does not know leaves the type as it was.
bool TMzdaItemRules::takesComponentType() const
{
    return &m_items == m_dm.taMz2Pripl || &m_items == m_dm.taMz2Nahr || &m_items == m_dm.taMz2Slozky ||
           &m_items == m_dm.taMz2Neodpr;
}

void TMzdaItemRules::skladbaChanged()
{
    TField *typ = m_items.FieldByName(QStringLiteral("TypSkladby"));
    typ->SetAsString(
        GetSkladbyTypSkladbyDef(m_dm, m_items.FieldByName(QStringLiteral("Skladba"))->AsString(), typ->AsString()));
}

// A new compensation shortens the days worked when it is a holiday; a stored one keeps what it says.
void TMzdaItemRules::nahrTypChanged()
{
    if (m_items.State() == dsInsert)
        m_items.FieldByName(QStringLiteral("VlivNaOdpracD"))
            ->SetAsBoolean(m_items.FieldByName(QStringLiteral("TypSkladby"))->AsString().trimmed() == u"D");
}

// The wage the item belongs to is put into edit, which keeps another station from it until the item's
// unit stores it.
void TMzdaItemRules::lockHeader()
{
    m_headerWrite.Release();
    RefuseLockedMzda(*m_dm.taMzdy);
    LockItemHeader(*m_dm.taMzdy, kMzdyLockCaption);
}

void TMzdaItemRules::BeforeInsert()
{
    RefuseLockedMzda(*m_dm.taMzdy);
    m_dm.Company().RequireAppend(kEntityMzdy);
    lockHeader();
    m_nahrBefore.reset();
}

void TMzdaItemRules::NewRecord()
{
    m_lastNeodprProposal = 0;
    TFTable &mzdy = *m_dm.taMzdy;
    m_items.FieldByName(QStringLiteral("Klic"))->SetAsInteger(NextItemKey(*m_dm.dbS(), m_items, m_dm.Company().Lsys()));
    m_items.FieldByName(QStringLiteral("KlicMzdy"))->SetValue(mzdy.FieldByName(QStringLiteral("Klic"))->Value());
    const QString prac = mzdy.FieldByName(QStringLiteral("Prac"))->AsString();
    if (&m_items == m_dm.taMz2Nahr) {
        m_items.FieldByName(QStringLiteral("Prac"))->SetAsString(prac);
        m_items.FieldByName(QStringLiteral("Rok"))->SetValue(mzdy.FieldByName(QStringLiteral("Rok"))->Value());
        m_items.FieldByName(QStringLiteral("VlivNaOdpracD"))->SetAsBoolean(true);
    }
    if (&m_items == m_dm.taMz2Nahr || &m_items == m_dm.taMz2Pripl)
        m_items.FieldByName(QStringLiteral("PrumVydelek"))->SetAsFloat(GetZamestPrumVydelek(m_dm, prac));
}

void TMzdaItemRules::BeforeEdit()
{
    RefuseLockedMzda(*m_dm.taMzdy);
    m_dm.Company().RequireEdit(kEntityMzdy, m_items);
    lockHeader();
    m_nahrBefore.reset();
    if (isNahr())
        m_nahrBefore = NahrDaysOf(m_items);
    if (isNeodpr())
        m_lastNeodprProposal = neodprProposal();
}

bool TMzdaItemRules::isNeodpr() const
{
    return &m_items == m_dm.taMz2Neodpr;
}

double TMzdaItemRules::neodprProposal() const
{
    const TWageCalcInputs *calc = m_header.CalcInputs();
    if (!calc || m_dm.taMParZpr->FieldByName(QStringLiteral("MalaOrg"))->AsBoolean())
        return m_items.FieldByName(QStringLiteral("Castka"))->AsFloat();
    return calc->NeodprCastkaPr(m_dm);
}

// A small organisation computes no benefit: the amount entered stands.
void TMzdaItemRules::followNeodprProposal()
{
    if (m_dm.taMParZpr->FieldByName(QStringLiteral("MalaOrg"))->AsBoolean())
        return;
    TField *castka = m_items.FieldByName(QStringLiteral("Castka"));
    const double proposal = neodprProposal();
    if ((castka->IsNull() ? 0.0 : castka->AsFloat()) == m_lastNeodprProposal)
        castka->SetAsFloat(proposal);
    m_lastNeodprProposal = proposal;
}

bool TMzdaItemRules::isNahr() const
{
    return &m_items == m_dm.taMz2Nahr;
}

// A compensation's holiday days follow into the employee's holiday account in the item's unit. When the
// account cannot be changed, the user may save the compensation alone (the data maintenance's recount
// of the holidays mends the account later) or go back to it.
void TMzdaItemRules::moveHolidayAccount(bool deleting)
{
    std::optional<TNahrDays> after;
    if (!deleting)
        after = NahrDaysOf(m_items);
    const bool updated = RunRelatedUpdates(
        QStringLiteral("Mzda a náhrady"), m_dm.Interactive ? TUpdateFailure::AskSaveAlone : TUpdateFailure::Refuse,
        [&](QString &context) {
            context = m_caption;
            MoveHolidayAccount(m_dm, m_nahrBefore, after);
        },
        [this] { restoreAfterFailure(); });
    if (!updated)
        m_items.BeginUnit();
}

// The save of an item, top-down: 1. checks, 2. the unit of work on the item table; then TFTable's post:
// 3. the item's write, 4. the wage's totals of its stored items and the wage's write (saveHeader,
// before the commit), 5. the commit. A failure anywhere undoes all of it and leaves the item in edit.
void TMzdaItemRules::BeforePost()
{
    TFTable &mzdy = *m_dm.taMzdy;
    m_items.FieldByName(QStringLiteral("KlicMzdy"))->SetValue(mzdy.FieldByName(QStringLiteral("Klic"))->Value());
    if (m_items.FieldByName(QStringLiteral("Klic"))->AsInteger() == 0)
        m_items.FieldByName(QStringLiteral("Klic"))
            ->SetAsInteger(NextItemKey(*m_dm.dbS(), m_items, m_dm.Company().Lsys()));
    if (&m_items == m_dm.taMz2Nahr) {
        m_items.FieldByName(QStringLiteral("Prac"))->SetValue(mzdy.FieldByName(QStringLiteral("Prac"))->Value());
        m_items.FieldByName(QStringLiteral("Rok"))->SetValue(mzdy.FieldByName(QStringLiteral("Rok"))->Value());
    }
    if (isNeodpr())
        followNeodprProposal();
    TCheckLists lists;
    (m_checks.*m_errors)(lists.Errors, nullptr);
    (m_checks.*m_warnings)(lists.Warnings, nullptr);
    if (IsCascadeIdle() &&
        ShowAgendaNesrovnalosti(m_form ? m_form() : nullptr, m_caption, lists.Errors, lists.Warnings))
        Abort();
    m_header.Rules().AskBeforeItemUnit();
    m_items.BeginUnit();
    if (isNahr())
        moveHolidayAccount(false);
}

void TMzdaItemRules::BeforeDelete()
{
    RefuseLockedMzda(*m_dm.taMzdy);
    m_dm.Company().RequireFull(kEntityMzdy);
    lockHeader();
    m_header.Rules().AskBeforeItemUnit();
    m_items.BeginUnit();
    if (isNahr()) {
        m_nahrBefore = NahrDaysOf(m_items);
        moveHolidayAccount(true);
    }
}

// After the item's write, inside its unit: the wage takes the totals of its stored items and is written.
void TMzdaItemRules::saveHeader()
{
    RunRelatedUpdates(
        m_caption, TUpdateFailure::Refuse,
        [this](QString &context) {
            context = m_dm.Caption(m_dm.taMzdy);
            m_headerWrite.Save([this] { m_header.SaveHeaderFromItems(); });
        },
        [this] {
            // the wage's totals counted the item, which is gone with the unit
            if (IsEditing(*m_dm.taMzdy) && m_dm.taMzdy->State() == dsEdit)
                m_dm.taMzdy->Cancel();
            restoreAfterFailure();
        });
}

void TMzdaItemRules::afterWrite()
{
    m_headerWrite.Release();
    m_nahrBefore.reset();
    if (isNahr() && m_dm.taZa2Dovol->Active() && m_dm.taZa2Dovol->State() == dsBrowse)
        m_dm.taZa2Dovol->Refresh();
}

// A cancelled item change leaves its wage unchanged: the wage's edit ends, and with it the lock.
void TMzdaItemRules::afterCancel()
{
    m_headerWrite.Release();
    if (m_dm.taMzdy->State() == dsEdit)
        m_dm.taMzdy->Cancel();
}

void TMzdaItemRules::restoreAfterFailure()
{
    m_items.RollbackUnit();
    if (m_items.State() == dsBrowse)
        m_headerWrite.Release();
    for (TFTable *table : {m_dm.taMzdy, &m_items, m_dm.taMParZpr, m_dm.taZa2Dovol})
        if (table->Active() && table->State() == dsBrowse)
            table->Refresh();
}
