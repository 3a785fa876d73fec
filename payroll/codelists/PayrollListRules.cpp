#include "payroll/codelists/PayrollListRules.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollDefaultValues.h"
#include "payroll/PayrollRoutines.h"
#include "payroll/checks/PayrollChecks.h"

#include "ledger/DataModL.h"
#include "ledger/DocumentRowRules.h"
#include "ledger/LedgerLookups.h"

#include "data/Cascade.h"
#include "data/SettingsRight.h"
#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "data/Nesrovnalosti.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TField.h"
#include "platform/sys/Exception.h"

// The table's own handlers as the rules found them, put back when the rules go.
struct TPayrollListRules::TKept
{
    TFTable *Table;
    TDataSet::TDataSetNotifyEvent BeforeInsert;
    TDataSet::TDataSetNotifyEvent BeforeEdit;
    TDataSet::TDataSetNotifyEvent BeforePost;
};

namespace {

// The posting rows' fields that a row does not use: whatever is typed becomes dashes as long as the
// field, which the checks and the transfers read as empty.
struct TUnusedParUctFields
{
    bool (*Unused)(int id);
    std::initializer_list<const char *> Fields;
};

const TUnusedParUctFields kUnusedParUctFields[] = {
    {IsParUctBezFirmy, {"Firma"}},
    {IsParUctBezUctu, {"BaUcet", "KodBanky"}},
    {IsParUctBezSymbolu, {"VarSym", "KonSym", "SpecSym"}},
};

} // namespace

TPayrollListRules::TPayrollListRules(TdmM &dm)
    : m_dm(dm)
    , m_checks(std::make_unique<TPayrollChecks>(dm))
{
    bind();
}

TPayrollListRules::~TPayrollListRules()
{
    for (const TKept &kept : m_kept) {
        kept.Table->BeforeInsert = kept.BeforeInsert;
        kept.Table->BeforeEdit = kept.BeforeEdit;
        kept.Table->BeforePost = kept.BeforePost;
    }
    for (const TUnusedParUctFields &unused : kUnusedParUctFields)
        for (const char *name : unused.Fields)
            if (TField *field = m_dm.taMParUct->FindField(QLatin1String(name)))
                field->OnSetText = nullptr;
    for (const char *name : {"Pojistovna", "PSC"})
        if (TField *field = m_dm.taPojist->FindField(QLatin1String(name)))
            field->OnChange = nullptr;
}

void TPayrollListRules::bind()
{
    for (TFTable *table : {m_dm.taMParZpr, m_dm.taMParUct, m_dm.taOdvody, m_dm.taPlankal, m_dm.taPojist,
                           m_dm.taPracov, m_dm.taStav, m_dm.taSkladby, m_dm.taDoch})
        m_kept.push_back({table, table->BeforeInsert, table->BeforeEdit, table->BeforePost});
    for (TKept &kept : m_kept) {
        TFTable *table = kept.Table;
        const TDataSet::TDataSetNotifyEvent post = kept.BeforePost;
        const QString caption = m_dm.Caption(table);
        const bool isDoch = table == m_dm.taDoch;
        table->BeforePost = [this, table, post, caption, isDoch](TDataSet &ds) {
            if (post)
                post(ds);
            if (isDoch) {
                if (TField *klic = table->FieldByName(QStringLiteral("Klic")); klic->AsInteger() == 0)
                    klic->SetAsInteger(NextItemKey(*m_dm.dbS(), *table, m_dm.Company().Lsys()));
                return;
            }
            checkBeforePost(*table, caption);
        };
    }
    m_dm.taPojist->FieldByName(QStringLiteral("Pojistovna"))->OnChange = [this](TField &) { pojistovnaChanged(); };
    m_dm.taPojist->FieldByName(QStringLiteral("PSC"))->OnChange = [this](TField &) { pscChanged(); };
    bindParameters();
}

// The processing parameters are one row and the posting rows a given set: a user changes their values
// only, and only with the right to change the company's settings.
void TPayrollListRules::bindParameters()
{
    TFTable &zpr = *m_dm.taMParZpr;
    zpr.BeforeInsert = [&zpr](TDataSet &) {
        if (!zpr.IsEmpty())
            Abort();
    };
    m_dm.taMParUct->BeforeInsert = [](TDataSet &) { Abort(); };
    for (TFTable *table : {m_dm.taMParZpr, m_dm.taMParUct})
        table->BeforeEdit = [this, table](TDataSet &) { RequireSettingsChange(m_dm.Company(), m_dm.Caption(table)); };
    for (const TUnusedParUctFields &unused : kUnusedParUctFields)
        for (const char *name : unused.Fields)
            m_dm.taMParUct->FieldByName(QLatin1String(name))->OnSetText = [unused](TField &field, const QString &text) {
                const int id = field.DataSet()->FieldByName(QStringLiteral("ID"))->AsInteger();
                field.SetAsString(unused.Unused(id) ? QString(field.Size(), QLatin1Char('-')) : text);
            };
}

void TPayrollListRules::checkBeforePost(TFTable &table, const QString &caption)
{
    TCheckLists lists;
    m_checks->CheckTableFull(table, lists);
    if (IsCascadeIdle() && ShowAgendaNesrovnalosti(m_dm.AgendaForm(table), caption, lists.Errors, lists.Warnings))
        Abort();
}

void TPayrollListRules::pojistovnaChanged()
{
    TFTable &t = *m_dm.taPojist;
    const TField *code = t.FieldByName(QStringLiteral("Pojistovna"));
    auto *ledger = dynamic_cast<TdmL *>(m_dm.Company().Module(TCompanyModule::L));
    if (code->IsNull() || !ledger || (t.State() != dsEdit && t.State() != dsInsert))
        return;
    const QString firma = code->AsString();
    if (GetAdresyField(*ledger, firma, QStringLiteral("Firma")).isEmpty())
        return;
    for (const char *name : {"Nazev", "Ulice", "PSC", "Misto", "Stat", "ICO", "DIC", "BaUcet", "KodBanky", "SpecSym",
                             "Telefon", "Mobil", "Fax", "Email", "WWW"})
        if (TField *field = t.FindField(QLatin1String(name)))
            field->SetAsString(GetAdresyField(*ledger, firma, QLatin1String(name)));
}

void TPayrollListRules::pscChanged()
{
    TFTable &t = *m_dm.taPojist;
    if (t.FieldByName(QStringLiteral("PSC"))->AsString().trimmed().isEmpty() ||
        (t.State() != dsEdit && t.State() != dsInsert))
        return;
    TField &misto = *t.FieldByName(QStringLiteral("Misto"));
    misto.SetValue(GetPojistDefaultValue(m_dm, misto));
}
