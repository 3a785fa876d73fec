#include "ledger/settings/TfmFirmaTablesPage.h"

#include "ledger/settings/FirmaPageControls.h"

#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "platform/sys/Exception.h"

TfmFirmaTablesPage::TfmFirmaTablesPage(QWidget *parent)
    : TfmFirmaAbsPage(parent)
{}

void TfmFirmaTablesPage::AddPageTable(TFTable *table, bool list, const QString &listForm, bool showErrors)
{
    if (table)
        m_tables.append({table, list, listForm, showErrors});
}

void TfmFirmaTablesPage::ResetPageTables(std::initializer_list<TFTable *> lists)
{
    m_tables.clear();
    for (TFTable *table : lists)
        AddPageTable(table, true);
}

bool TfmFirmaTablesPage::SavePage()
{
    bool saved = true;
    for (const TTableEntry &entry : std::as_const(m_tables)) {
        if (entry.ShowErrors) {
            saved = SaveTables({{entry.Table, entry.List}}) && saved;
            continue;
        }
        // The list's rules have explained a refused row; the page only stays.
        try {
            if (IsEditing(entry.Table))
                PostWithoutConfirm(*entry.Table);
        } catch (const Exception &) {
        }
        saved = saved && !IsEditing(entry.Table);
    }
    return saved;
}

bool TfmFirmaTablesPage::CancelPage()
{
    QList<TPageTable> tables;
    for (const TTableEntry &entry : std::as_const(m_tables))
        tables.append({entry.Table, entry.List});
    return CancelTables(tables);
}

bool TfmFirmaTablesPage::IsPageModified() const
{
    for (const TTableEntry &entry : m_tables)
        if (IsEditing(entry.Table) && (entry.ListForm.isEmpty() || !IsListFormOpen(entry.ListForm)))
            return true;
    return false;
}
