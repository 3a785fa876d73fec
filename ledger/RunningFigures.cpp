#include "ledger/RunningFigures.h"

#include "ledger/NamedFields.h"
#include "ledger/RelatedUpdates.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/SysErrors.h"

void KeepRunningFigures(TFTable &detail, const TRunningFigures &figures, QStringList codes)
{
    codes.removeAll(QString());
    codes.removeDuplicates();
    // the figures belong to the detail's save: its unit, its commit
    Assert(detail.InUnit(), QStringLiteral("Prubezne udaje mimo jednotku prace ukladaneho zaznamu"),
           QStringLiteral("ledger/RunningFigures.cpp"));
    const QString key = QuoteIdentifier(QString::fromLatin1(figures.KeyField));
    TSqlStatement hold(*figures.Master.Database(), QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %2 = ?")
                                                       .arg(GetSqlTableName(figures.Master), key));
    for (const QString &code : codes) {
        hold.bind(1, code);
        hold.exec();
    }
    detail.BeforeCommit = [&detail, figures, codes] {
        RunRelatedUpdates(
            figures.Caption, TUpdateFailure::Refuse,
            [&](QString &context) {
                context = figures.MasterName;
                for (const QString &code : codes)
                    figures.Rebuild(code);
            },
            [&detail] { detail.RollbackUnit(); });
    };
}

void ShowRunningFigures(TFTable &master)
{
    if (master.Active() && master.State() == dsBrowse)
        master.Refresh();
}

QString NarrowedTo(const TFTable &detail, const char *keyField)
{
    const TDataSource *master = detail.MasterSource();
    if (!master || !master->DataSet() ||
        detail.MasterFields().compare(QLatin1String(keyField), Qt::CaseInsensitive) != 0)
        return {};
    return FieldText(*master->DataSet(), keyField);
}
