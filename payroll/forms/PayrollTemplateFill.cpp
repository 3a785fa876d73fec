/*
 * Copies into a payroll table the rows of its template whose keys it lacks. The template is read
 * through a connection of its own, while the key test and the new rows use the table's database.
 * Each row is posted before the next is read.
 */
#include "payroll/forms/PayrollTemplateFill.h"

#include "data/PostingRoutines.h"
#include "data/ProgramFolders.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/ui/Hourglass.h"

QString PayrollTemplateFolder()
{
    return JoinPath(JoinPath(GetNovaSpolecneDir(), QStringLiteral("MDATA")), QStringLiteral("S"));
}

int FillMissingFromTemplate(TFTable &table, const QString &keyField, const QString &templateFolder)
{
    HourglassScope hourglass;
    // The template on a connection of its own: it joins no unit of work of the company, and a missing
    // template is refused instead of made.
    TDatabase templateDb(templateFolder, TDatabase::OpenMode::Existing);
    TTable source(&templateDb);
    source.SetTableName(table.TableName());
    source.Open();
    TDatabase &db = *table.Database();
    // The table name and the key field become part of the SQL text, so they must be names from the
    // program; only the key value is a parameter.
    const QString existsSql =
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(GetSqlTableName(table), keyField);
    int added = 0;
    for (source.First(); !source.Eof(); source.Next()) {
        const QVariant key = source.FieldByName(keyField)->Value();
        if (db.SelectValue(existsSql, {key}).toInt() > 0)
            continue;
        table.Append();
        for (int i = 0; i < source.FieldCount(); ++i) {
            const TField *from = source.Fields(i);
            TField *to = table.FindField(from->FieldName());
            // Template columns the table lacks, calculated fields and empty values are passed
            // over, which leaves in place whatever Append put there.
            if (!to || to->Calculated() || from->IsNull())
                continue;
            to->SetValue(from->Value());
        }
        try {
            PostWithoutConfirm(table);
        } catch (...) {
            // Cancelling the unfinished row takes the table out of insert state before the error
            // goes on to the caller.
            if (table.State() == dsInsert)
                table.Cancel();
            throw;
        }
        ++added;
    }
    return added;
}
