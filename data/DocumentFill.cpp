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

// Back to what is stored; the header the user was editing or inserting takes what was typed again.
void showStored(TFTable &header, TFTable &items, TDataSetState was, const QVariantList &typed)
{
    if (fillEditing(items))
        items.Cancel();
    if (fillEditing(header))
        header.Cancel();
    header.Refresh();
    items.Refresh();
    if (was == dsEdit)
        header.Edit();
    else if (was == dsInsert)
        header.Append(); // a new header stored by the fill is gone with its unit
    else
        return;
    WithoutFieldChanges(header, [&] { SetRecordFromVariant(header, typed); });
}

} // namespace

void FillInOneUnit(TDatabase &db, TFTable &header, TFTable &items, const std::function<void()> &fill)
{
    const TDataSetState was = header.State();
    const QVariantList typed = GetRecordAsVariant(header);
    try {
        TUnitOfWork unit(db);
        fill();
        unit.Commit();
    } catch (...) {
        try {
            showStored(header, items, was, typed);
        } catch (...) {
            // the fill's own failure is the one to report; the tables show what is stored at the latest view
        }
        throw;
    }
}
