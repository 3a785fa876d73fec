/*
 * Sets the strike-out and text colour of one grid row from the movement record behind it, which
 * need not be the table's current record.
 */
#include "stock/forms/MovementColours.h"

#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "platform/ui/TDataSetModel.h"

void ColourMovementRow(TFDBGrid &grid, TFTable &movements, int dataRow, TCellColors &colors)
{
    if (!movements.Active() || movements.IsEmpty())
        return;
    const int position = grid.DataModel()->PositionOfRow(dataRow);
    bool stornovano = false, red = false;
    // A field the table lacks counts as not set, so it adds no marking.
    const auto look = [&] {
        const TField *storno = movements.FindField(QStringLiteral("Stornovano"));
        const TField *stav = movements.FindField(QStringLiteral("AktStavSkl"));
        const TField *poradi = movements.FindField(QStringLiteral("PorusCasPosl"));
        stornovano = storno && storno->AsBoolean();
        red = (stav && stav->AsFloat() < 0) || (poradi && poradi->AsBoolean());
        return true;
    };
    // The current record, or a row without a position, is read directly; another record is read
    // through TestRecord.
    if (position < 0 || movements.BookmarkAt(position) == movements.GetBookmark())
        look();
    else
        movements.TestRecord(position, look);
    colors.Font.setStrikeOut(stornovano);
    if (red)
        colors.Text = QColor(Qt::red);
}
