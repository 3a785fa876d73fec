/*
 * Changes many cards of the price list at once through SQL on the stock database. The three
 * commands run in InPriceListUnit, so they commit or fail as a whole and refresh taCenik
 * afterwards. The copy builds its column list from the fields of taCenik; the other two update the
 * given cards one by one. UcetKartyLzeUctovat is a separate question for the caller to ask, as
 * NaplneniUctu does not ask it.
 */
#include "stock/rules/PriceListCopy.h"

#include "stock/DataModS.h"
#include "stock/rules/PriceList.h"

#include "ledger/DataModL.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"

#include <QSet>

namespace {

// What a copied card starts with instead of the source card's value.
const QSet<QString> kCopyZero{QStringLiteral("MNOZSTVI"),  QStringLiteral("SKLADOVACENA"), QStringLiteral("BLOKACE"),
                              QStringLiteral("REZERVACE"), QStringLiteral("OBJEDNANO"),    QStringLiteral("POSNAKCENA"),
                              QStringLiteral("POSPRODCENA")};
// Names in both sets must be in upper case, since KopieCeniku looks up name.toUpper().
const QSet<QString> kCopyNull{QStringLiteral("DATPOSPRODEJE"), QStringLiteral("DATPOSNAKUPU")};

} // namespace

bool KopieCeniku(TdmS &dm, const QString &zdroj, const QString &cil, int &copied, QString &error)
{
    copied = 0;
    return InPriceListUnit(dm, error, [&] {
        TFTable &cenik = *dm.taCenik;
        QStringList columns;
        QStringList values;
        QVariantList params;
        // A stored column is copied unless it is named in one of the sets, so a new column that
        // must not carry over has to be added there.
        for (int i = 0; i < cenik.FieldCount(); ++i) {
            const TField *field = cenik.Fields(i);
            // Calculated fields have no column in the table and would break the INSERT.
            if (field->Calculated())
                continue;
            const QString name = field->FieldName();
            const QString upper = name.toUpper();
            columns << QuoteIdentifier(name);
            if (upper == u"SKLAD") {
                values << QStringLiteral("?");
                params << cil;
            } else if (kCopyZero.contains(upper)) {
                values << QStringLiteral("0");
            } else if (kCopyNull.contains(upper)) {
                values << QStringLiteral("NULL");
            } else {
                values << QStringLiteral("z.") + QuoteIdentifier(name);
            }
        }
        // Values follow the order of the question marks in the SQL: the target in the SELECT list,
        // then the source, then the target again in NOT EXISTS.
        params << zdroj << cil;
        const QString table = GetSqlTableName(cenik);
        TDatabase &db = *dm.dbS();
        const int before = db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Sklad = ?").arg(table), {cil}).toInt();
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 z WHERE z.Sklad = ? AND NOT EXISTS "
                                  "(SELECT 1 FROM %1 t WHERE t.Sklad = ? AND t.PolozkaSkladu = z.PolozkaSkladu)")
                       .arg(table, columns.join(u','), values.join(u',')),
                   params);
        // The difference of the two counts is the number added: 40 cards before and 55 after make
        // 15.
        copied = db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Sklad = ?").arg(table), {cil}).toInt() - before;
    });
}

bool ZmenaSazbyDPH(TdmS &dm, const QList<QPair<QString, QString>> &karty, double sazba, QString &error)
{
    return InPriceListUnit(dm, error, [&] {
        const QString table = GetSqlTableName(*dm.taCenik);
        // A pair that matches no card updates nothing and is not an error; an empty list still
        // commits and refreshes.
        for (const auto &[sklad, polozka] : karty)
            dm.dbS()->ExecSQL(
                QStringLiteral("UPDATE %1 SET ESazbaDPHn = ?, ESazbaDPHp = ? WHERE Sklad = ? AND PolozkaSkladu = ?")
                    .arg(table),
                {sazba, sazba, sklad, polozka});
    });
}

bool UcetKartyLzeUctovat(TdmS &dm, const QString &ucet)
{
    const QVariant pocetAU = dm.dbS()->SelectValue(
        QStringLiteral("SELECT PocetAU FROM %1 WHERE Ucet = ?").arg(GetSqlTableName(*dm.dmL().taRozvrh)), {ucet});
    // Null means the account is not in the chart, which must not pass as zero analytical accounts.
    return !pocetAU.isNull() && pocetAU.toInt() == 0;
}

bool NaplneniUctu(TdmS &dm, const QList<QPair<QString, QString>> &karty, const QString &ucet, QString &error)
{
    return InPriceListUnit(dm, error, [&] {
        const QString table = GetSqlTableName(*dm.taCenik);
        for (const auto &[sklad, polozka] : karty)
            dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Ucet = ? WHERE Sklad = ? AND PolozkaSkladu = ?").arg(table),
                              {ucet, sklad, polozka});
    });
}
