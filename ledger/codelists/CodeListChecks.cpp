/*
 * Runs a caller's rules into the company's shared check lists and decides whether the findings
 * stop the user. RunRecordCheck empties and refills those lists, and both the check before a store
 * and the check of a typed field read them back afterwards, so findings last only until the next
 * run. The lookups at the end ask the database directly, which lets rules test a code in another
 * table whatever row that table stands on.
 */
#include "ledger/codelists/CodeListChecks.h"

#include "ledger/WaitCursor.h"

#include "data/AgendaForms.h"
#include "data/Cascade.h"
#include "data/CompanyContext.h"
#include "data/Nesrovnalosti.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TTable.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TForm.h"

namespace {

const QString kSettingsDialog = QStringLiteral("TfmFirmaNastaveni");

TForm *openForm(const QString &className)
{
    bool activated = false;
    bool known = false;
    return GetAgendaForm(className, activated, false, known);
}

} // namespace

bool RunRecordCheck(const TCompanyContext &company, const std::function<void(TCheckLists &)> &rules)
{
    TWaitCursor wait;
    TCheckLists &lists = company.CheckLists();
    lists.Clear();
    rules(lists);
    return !lists.Errors.isEmpty() || !lists.Warnings.isEmpty() || !lists.Tips.isEmpty();
}

bool RefuseAfterRecordCheck(const TCompanyContext &company, const QString &formClass, const QString &caption,
                            const std::function<void(TCheckLists &)> &rules)
{
    // The returned flag also counts tips, which are not handed to the display calls below, so it
    // does not decide anything here.
    RunRecordCheck(company, rules);
    // The rules have filled the lists even during a cascade; only the display and the refusal are
    // left out.
    if (!IsCascadeIdle())
        return false;
    const TCheckLists &lists = company.CheckLists();
    // A run nobody watches needs no form to be refused by the errors.
    if (TUnattendedChecks::Current())
        return ShowNesrovnalosti(caption, lists.Errors, lists.Warnings);
    TForm *form = openForm(formClass);
    if (!form)
        form = openForm(kSettingsDialog);
    if (!form)
        return false;
    return ShowNesrovnalostiForm(*form, caption, lists.Errors, lists.Warnings);
}

void ValidateTypedField(const TCompanyContext &company, TField &field, const QString &caption,
                        const std::function<void(TCheckLists &)> &rules)
{
    const TDataSet *dataSet = field.DataSet();
    if (!dataSet)
        return;
    const TDataSetState state = dataSet->State();
    // dsSetKey is included, so a value typed as a search key is checked like an edited one.
    if (state != dsEdit && state != dsInsert && state != dsSetKey)
        return;
    if (field.AsString().isEmpty())
        return;
    RunRecordCheck(company, rules);
    // Only errors stop the change; warnings and tips found by the same run stay in the lists.
    const TCheckList &errors = company.CheckLists().Errors;
    if (errors.isEmpty())
        return;
    ShowNesrovnalostiList(caption, errors);
    Abort();
}

bool AskKeepKey(const QString &caption)
{
    // The question is about keeping, so Yes gives true, and it is the caller who must then leave
    // the key as it was.
    return ShowWarningMsg(caption,
                          QStringLiteral("Změna klíčového údaje může způsobit problémy při výpočtech součtovaných "
                                         "údajů. Doporučujeme jej neměnit. Chcete ponechat klíčový údaj beze změny?"),
                          MB_YESNO) == IDYES;
}

bool AskKeepRecord(const QString &caption)
{
    return ShowWarningMsg(caption,
                          QStringLiteral("Smazání záznamu může způsobit problémy při výpočtech součtovaných údajů. "
                                         "Doporučujeme nemazat záznamy, jejichž klíč byl jinde použit. Chcete záznam "
                                         "ponechat?"),
                          MB_YESNO) == IDYES;
}

bool CodeExists(TTable &table, const QString &field, const QString &value)
{
    return RowExists(table, {field}, {value});
}

QVariant CodeValue(TTable &table, const QString &field, const QString &value, const QString &result)
{
    // Table and column names cannot be bound as parameters, so they are put into the text, the
    // columns quoted. If several rows match, the first one returned decides.
    TSqlStatement select(*table.Database(),
                         QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                             .arg(QuoteIdentifier(result), GetSqlTableName(table), QuoteIdentifier(field)));
    select.bind(1, value);
    return select.step() ? select.column(0) : QVariant();
}
