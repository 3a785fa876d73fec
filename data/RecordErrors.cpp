#include "data/RecordErrors.h"

#include "data/CheckLists.h"
#include "data/Nesrovnalosti.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/DatabaseInUse.h"
#include "platform/db/DbErrors.h"

void HandleKeyViolation(TDataSet &table, EDatabaseError &e, TDataAction &action)
{
    const auto *engine = dynamic_cast<const EDBEngineError *>(&e);
    if (!engine)
        return;
    auto *fTable = dynamic_cast<TFTable *>(&table);
    for (int i = 0; i < engine->ErrorCount(); ++i) {
        if (engine->Errors(i).ErrorCode != DbErrorCode::KeyViolation)
            continue;
        const TCheckList errors{{QStringLiteral("Hodnota klíčového údaje je již použitá v jiném záznamu. Zadejte "
                                                "jinou hodnotu klíčového údaje."),
                                 nullptr}};
        ShowNesrovnalosti(fTable ? fTable->DisplayLabel : QString(), errors, {});
        action = daAbort;
        auto *stored = dynamic_cast<TTable *>(&table);
        if (!stored)
            continue;
        if (stored->IndexDefs().Count() == 0)
            stored->UpdateIndexDefs();
        if (stored->IndexDefs().Count() == 0)
            continue;
        const QString first = stored->IndexDefs().Items(0).Fields.section(QLatin1Char(';'), 0, 0);
        if (TField *field = table.FindField(first); field)
            TNesrovnalostiServices::FocusField(*field);
    }
}

QString LockConflictMessage(const EDBEngineError &e)
{
    QString userName;
    if (!IsLockConflict(e, userName))
        return QString();
    return QStringLiteral("Záznam uzamčen uživatelem %1.").arg(userName);
}
