/*
 * Lets the user pick one row of a table from a sorted list of "code - name" lines and returns the
 * code, or an empty text without a choice.
 */
#include "reports/framework/ReportPickLists.h"

#include "app/dialogs/TfmMsgList.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/ui/TForm.h"

#include <QStringList>

QString AskSloupecCaption(bool singleEntry, bool household)
{
    // `singleEntry` outweighs `household`.
    if (!singleEntry && household)
        return QStringLiteral("Vyberte skupinu");
    return QStringLiteral("Vyberte sloupec");
}

QString AskSloupec(TDatabase &database, const QString &tableRef, bool singleEntry, bool household)
{
    TQuery query(&database);
    query.SetSQL(QStringLiteral("SELECT Sloupec, Nazev FROM %1").arg(tableRef));
    query.Open();
    QStringList lines;
    for (; !query.Eof(); query.Next())
        lines << query.Fields(0)->AsString() + QStringLiteral(" - ") + query.Fields(1)->AsString();
    query.Close();
    lines.sort();
    int index = -1;
    if (ChooseFromMsgList(AskSloupecCaption(singleEntry, household), lines, index) != mrOk || index < 0 ||
        index >= lines.size())
        return {};
    // Cuts at the first separator, so a name may contain " - ": "A - B - C" gives "A".
    return lines.at(index).section(QStringLiteral(" - "), 0, 0);
}
