/*
 * Turns domestic VAT numbers from the dash and slash notations into the form with a country
 * prefix. The rows are read to the end and the changes collected first, then written in one unit
 * of work, so no row is updated under the open select.
 */
#include "ledger/AddressBookDic.h"

#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"

#include <QList>
#include <QPair>

QString DicNaEvropsky(const QString &dic)
{
    if (dic.size() >= 4 && dic.at(3) == u'-')
        return QStringLiteral("CZ") + dic.mid(4, 20);
    if (dic.size() >= 4 && dic.at(dic.size() - 4) == u'/')
        return QStringLiteral("SK") + dic.left(dic.size() - 4);
    return dic;
}

int UpravDICNaEvropsky(TDatabase &db, const QString &adresyTable)
{
    static const QStringList domestic = {QStringLiteral("CR"), QStringLiteral("ČR"), QStringLiteral("CZ"),
                                         QStringLiteral("SR"), QStringLiteral("SK")};
    QList<QPair<QString, QString>> changes;
    {
        TSqlStatement select(db, QStringLiteral("SELECT Firma, Stat, DIC FROM %1").arg(adresyTable));
        while (select.step()) {
            const QString stat = select.column(1).toString().toUpper();
            const QString dic = select.column(2).toString();
            if (!stat.isEmpty() && !domestic.contains(stat))
                continue;
            // A number that is converted already comes back unchanged and is not written again:
            // "CZ45678901" has no dash at index 3 and no slash fourth from its end.
            const QString converted = DicNaEvropsky(dic);
            if (converted != dic)
                changes.append({select.column(0).toString(), converted});
        }
    }
    TUnitOfWork unit(db);
    for (const auto &[firma, dic] : changes)
        db.ExecSQL(QStringLiteral("UPDATE %1 SET DIC = ? WHERE Firma = ?").arg(adresyTable), {dic, firma});
    unit.Commit();
    return int(changes.size());
}
