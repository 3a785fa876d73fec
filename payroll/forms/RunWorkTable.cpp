/*
 * Makes and removes the temporary tables behind payroll windows and prints; the caller owns the
 * table through the unique_ptr.
 */
#include "payroll/forms/RunWorkTable.h"

#include "payroll/DataModM.h"

#include "data/ProgramFolders.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TFieldDefs.h"

std::unique_ptr<TFTable> CreateRunWorkTable(TdmM &dm, const QString &name,
                                            const std::function<void(TFieldDefs &)> &define)
{
    auto work = std::make_unique<TFTable>(dm.dbS());
    work->SetDatabaseName(GetRunWorkDir());
    work->SetTableName(name);
    work->ConfirmUsrPost = false;
    work->ConfirmUsrDelete = false;
    work->InitNullValues = false;
    define(work->FieldDefs());
    // A table left by an earlier use of the same name would carry old rows and perhaps other
    // columns.
    if (work->Exists())
        work->DeleteTable();
    work->CreateTable();
    work->Open();
    return work;
}

void DropRunWorkTable(std::unique_ptr<TFTable> &table)
{
    if (!table)
        return;
    try {
        table->Close();
        table->DeleteTable();
    } catch (const std::exception &) {
        // the run's work folder goes when the program ends
    }
    // The object goes even when closing or deleting failed, so a second call finds null and does
    // nothing.
    table.reset();
}
