/*
 * Detaches a table from its master, filter and prompts while a program fills it, and puts all of
 * it back on destruction, also when an exception ends the run.
 */
#include "ledger/AgendaBatchScope.h"

#include "ledger/DataModC.h"
#include "ledger/DataSetStates.h"

#include "lib/datasets/FDBTable.h"

#include <utility>

TAgendaBatchScope::TAgendaBatchScope(TdmC &dm, TFTable &table, std::initializer_list<TFTable *> refreshAfter)
    : m_dm(dm)
    , m_table(table)
    , m_refreshAfter(refreshAfter)
    , m_interactive(std::exchange(dm.Interactive, false))
    , m_source(table.MasterSource())
    , m_fields(table.MasterFields())
    , m_filtered(table.Filtered())
{
    m_table.SetFiltered(false);
    m_table.SetMasterFields(QString());
    m_table.SetMasterSource(nullptr);
}

TAgendaBatchScope::~TAgendaBatchScope()
{
    m_dm.Interactive = m_interactive;
    // A half-entered record is dropped before the link and filter return.
    if (IsEditing(m_table))
        m_table.Cancel();
    m_table.SetMasterSource(m_source);
    m_table.SetMasterFields(m_fields);
    m_table.SetFiltered(m_filtered);
    // Tables in edit are skipped.
    for (TFTable *t : m_refreshAfter)
        if (t->Active() && t->State() == dsBrowse)
            t->Refresh();
}
