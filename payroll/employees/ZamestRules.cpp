#include "payroll/employees/ZamestRules.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollDefaultValues.h"
#include "payroll/PayrollLookups.h"
#include "payroll/PayrollTableService.h"
#include "payroll/checks/PayrollChecks.h"
#include "payroll/employees/ZamestDefaults.h"

#include "ledger/DataModL.h"
#include "ledger/DocumentRowRules.h"
#include "ledger/LedgerLookups.h"

#include "data/Cascade.h"
#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "data/Nesrovnalosti.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <QDate>
#include <QRegularExpression>

#include <utility>

namespace {

const QString kZamestCaption = QStringLiteral("Zaměstnanci");
const QString kZamestDeleteCaption = QStringLiteral("Smazání pracovníka");

} // namespace

TZamestRules::TZamestRules(TdmM &dm, std::function<TForm *()> form)
    : m_dm(dm)
    , m_form(std::move(form))
    , m_checks(std::make_unique<TPayrollChecks>(dm))
{
    bind();
}

TZamestRules::~TZamestRules()
{
    TFTable &t = *m_dm.taZamest;
    t.BeforePost = nullptr;
    t.BeforeCommit = nullptr;
    t.AfterPost = nullptr;
    for (const char *name : {"Prac", "PSC"})
        if (TField *field = t.FindField(QLatin1String(name)))
            field->OnChange = nullptr;
    const TCompanyContext &company = m_dm.Company();
    GuardByRights(company, t, kEntityZamest);
    for (TFTable *child : m_dm.ZamestChildren()) {
        child->BeforePost = nullptr;
        GuardByRights(company, *child, kEntityZamest);
    }
}

void TZamestRules::bind()
{
    TFTable &t = *m_dm.taZamest;
    t.BeforeInsert = [this](TDataSet &) {
        m_dm.Company().RequireAppend(kEntityZamest);
        m_editPrac.clear();
    };
    t.BeforeEdit = [this](TDataSet &) { beforeEdit(); };
    t.BeforePost = [this](TDataSet &) { beforePost(); };
    t.BeforeCommit = [this] { beforeCommit(); };
    t.AfterPost = [this](TDataSet &) { afterPost(); };
    t.BeforeDelete = [this](TDataSet &) { beforeDelete(); };
    t.FieldByName(QStringLiteral("Prac"))->OnChange = [this](TField &) { pracChanged(); };
    t.FieldByName(QStringLiteral("PSC"))->OnChange = [this](TField &) { pscChanged(); };
    for (TFTable *child : m_dm.ZamestChildren()) {
        const QString caption = m_dm.Caption(child);
        child->BeforePost = [this, child, caption](TDataSet &) { childBeforePost(*child, caption); };
    }
}

void TZamestRules::beforeEdit()
{
    m_dm.Company().RequireEdit(kEntityZamest, *m_dm.taZamest);
    m_editPrac = m_dm.taZamest->FieldByName(QStringLiteral("Prac"))->AsString();
}

bool TZamestRules::refusedByChecks(const TFTable &table, const QString &caption)
{
    TCheckLists lists;
    m_checks->CheckTableFull(table, lists);
    return IsCascadeIdle() &&
           ShowAgendaNesrovnalosti(m_form ? m_form() : nullptr, caption, lists.Errors, lists.Warnings);
}

// The checks, then the unit the card's write joins: a changed code follows into the dependent tables
// before the commit (beforeCommit), so that the card and its rows never stand under two codes.
// A new card asks for its standing items before the unit (no station waits on the box), which then
// writes them with the card.
void TZamestRules::beforePost()
{
    TFTable &t = *m_dm.taZamest;
    if (refusedByChecks(t, kZamestCaption))
        Abort();
    m_createItems = false;
    if (t.State() == dsInsert && m_dm.Interactive) {
        const bool prohlaseni = t.FieldByName(QStringLiteral("Prohlaseni"))->AsBoolean();
        const QString jmeno = QStringList{t.FieldByName(QStringLiteral("Titul"))->AsString().trimmed(),
                                          t.FieldByName(QStringLiteral("KrestniJmeno"))->AsString().trimmed(),
                                          t.FieldByName(QStringLiteral("Prijmeni"))->AsString().trimmed()}
                                  .filter(QRegularExpression(QStringLiteral(".")))
                                  .join(QLatin1Char(' '));
        const QString zaPrijmenim = t.FieldByName(QStringLiteral("ZaPrijmenim"))->AsString().trimmed();
        const QString cele = zaPrijmenim.isEmpty() ? jmeno : jmeno + QStringLiteral(", ") + zaPrijmenim;
        const QString question =
            prohlaseni ? QStringLiteral("Vytvořit pracovníkovi %1 obvyklé složky mzdy, opakované srážky ze mzdy, "
                                        "nezdanitelné částky a dovolenou")
                       : QStringLiteral("Vytvořit pracovníkovi %1 obvyklé složky mzdy, opakované srážky ze mzdy a "
                                        "dovolenou");
        m_createItems = ShowQuestionMsg(kZamestCaption, question.arg(cele), MB_YESNO | MB_DEFBUTTON2) == IDYES;
    }
    t.BeginUnit();
}

void TZamestRules::beforeCommit()
{
    TFTable &t = *m_dm.taZamest;
    const QString prac = t.FieldByName(QStringLiteral("Prac"))->AsString();
    if (!m_editPrac.isEmpty() && m_editPrac != prac)
        CascadePracChange(m_dm, m_editPrac, prac);
    m_itemsCreated = std::exchange(m_createItems, false);
    if (m_itemsCreated)
        CreateDefaultZamestItems(m_dm, prac, t.FieldByName(QStringLiteral("Prohlaseni"))->AsBoolean(),
                                 QDate::currentDate().year());
    m_editPrac = prac;
}

// The standing items were written beside the lists that show them: the lists read them again.
void TZamestRules::afterPost()
{
    if (!std::exchange(m_itemsCreated, false))
        return;
    for (TFTable *child : m_dm.ZamestChildren())
        if (child->Active() && child->State() == dsBrowse)
            child->Refresh();
}

// An employee with wages stays; otherwise the card goes with its child rows in one unit.
void TZamestRules::beforeDelete()
{
    TFTable &t = *m_dm.taZamest;
    m_dm.Company().RequireFull(kEntityZamest);
    const QString prac = t.FieldByName(QStringLiteral("Prac"))->AsString();
    if (HasZamestMzdy(m_dm, prac)) {
        ShowInfoMsg(kZamestDeleteCaption, QStringLiteral("Pracovníka lze smazat až po zrušení všech jeho měsíčních mezd"));
        Abort();
    }
    if (m_dm.Interactive && ShowQuestionMsg(kZamestDeleteCaption,
                                            QStringLiteral("Chcete opravdu zrušit pracovníka %1 v personalistice")
                                                .arg(t.FieldByName(QStringLiteral("Prijmeni"))->AsString()),
                                            MB_YESNO | MB_DEFBUTTON2) != IDYES)
        Abort();
    t.BeginUnit();
    DeleteZamestChildren(m_dm, prac);
}

void TZamestRules::pracChanged()
{
    TFTable &t = *m_dm.taZamest;
    const TField *prac = t.FieldByName(QStringLiteral("Prac"));
    auto *ledger = dynamic_cast<TdmL *>(m_dm.Company().Module(TCompanyModule::L));
    if (prac->IsNull() || !ledger || (t.State() != dsEdit && t.State() != dsInsert))
        return;
    const QString firma = prac->AsString();
    if (GetAdresyField(*ledger, firma, QStringLiteral("Firma")).isEmpty())
        return;
    for (const char *name : {"Titul", "KrestniJmeno", "Prijmeni", "ZaPrijmenim", "Telefon", "Mobil", "Email", "BaUcet",
                             "KodBanky", "SpecSym", "Ulice", "PSC", "Misto"})
        t.FieldByName(QLatin1String(name))->SetAsString(GetAdresyField(*ledger, firma, QLatin1String(name)));
}

void TZamestRules::pscChanged()
{
    TFTable &t = *m_dm.taZamest;
    if (t.FieldByName(QStringLiteral("PSC"))->AsString().trimmed().isEmpty() ||
        (t.State() != dsEdit && t.State() != dsInsert))
        return;
    TField &misto = *t.FieldByName(QStringLiteral("Misto"));
    misto.SetValue(GetZamestDefaultValue(m_dm, misto));
}

void TZamestRules::childBeforePost(TFTable &child, const QString &caption)
{
    if (TField *klic = child.FindField(QStringLiteral("Klic")); klic && klic->AsInteger() == 0)
        klic->SetAsInteger(NextItemKey(*m_dm.dbS(), child, m_dm.Company().Lsys()));
    if (refusedByChecks(child, caption))
        Abort();
}
