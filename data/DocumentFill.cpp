#include "data/DocumentFill.h"

#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "platform/db/TUnitOfWork.h"

namespace {

bool fillEditing(const TFTable &table)
{
    return table.State() == dsEdit || table.State() == dsInsert;
}

// Back to what is stored; the header the user was editing takes what was typed again.
void showStored(TFTable &header, TFTable &items, bool wasEditing, const QVariantList &typed)
{
    if (fillEditing(items))
        items.Cancel();
    if (fillEditing(header))
        header.Cancel();
    header.Refresh();
    items.Refresh();
    if (!wasEditing)
        return;
    header.Edit();
    WithoutFieldChanges(header, [&] { SetRecordFromVariant(header, typed); });
}

} // namespace

void FillInOneUnit(TDatabase &db, TFTable &header, TFTable &items, const std::function<void()> &fill)
{
    const bool wasEditing = header.State() == dsEdit;
    const QVariantList typed = GetRecordAsVariant(header);
    try {
        TUnitOfWork unit(db);
        fill();
        unit.Commit();
    } catch (...) {
        try {
            showStored(header, items, wasEditing, typed);
        } catch (...) {
            // the fill's own failure is the one to report; the tables show what is stored at the latest view
        }
        throw;
    }
}
