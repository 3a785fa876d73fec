/*
 * Keeps the serial numbers of one document item: counts how many it needs, reads those stored,
 * prepares a choice from the card's pieces and writes what was entered. A piece is one row with a
 * receipt half and an issue half, and side picks the column of the half that the item's Prijem
 * selects, so the same code serves both directions. The stored Klic read by UlozenaVyrobniCisla
 * travels with each number back to UlozVyrobniCisla, which uses it to update the same row. The
 * warranty end is worked out from the card once per save.
 */
#include "stock/serials/SerialEntry.h"

#include "stock/DataModS.h"

#include "data/DataModLsys.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QDateTime>

#include <cmath>

namespace {

// The side's columns: receipt ...P, issue ...V.
QString side(const TVyrCislaPolozky &polozka, const char *name)
{
    return QLatin1String(name) + (polozka.Prijem ? QLatin1Char('P') : QLatin1Char('V'));
}

// A receipt uses the card's ObvyklaZaruka, an issue its ZarukaProdej. A missing card and an empty
// field both give an empty text, which ZarukaDo turns into null.
QString cardWarranty(TdmS &dm, const TVyrCislaPolozky &polozka)
{
    const QVariant zaruka = dm.dbS()->SelectValue(
        QStringLiteral("SELECT %1 FROM %2 WHERE Sklad = ? AND PolozkaSkladu = ?")
            .arg(polozka.Prijem ? QStringLiteral("ObvyklaZaruka") : QStringLiteral("ZarukaProdej"),
                 GetSqlTableName(*dm.taCenik)),
        {polozka.Sklad, polozka.PolozkaSkladu});
    return zaruka.isNull() ? QString() : zaruka.toString();
}

} // namespace

int PocetVyrobnichCisel(double mnozstvi, double zaklJednVJedn)
{
    // Rounding each factor differs from rounding the product: 2.5 units of 3 give 2 * 3 = 6, while
    // the product 7.5 would round to 8.
    return static_cast<int>(std::nearbyint(mnozstvi) * std::nearbyint(zaklJednVJedn));
}

QVariant ZarukaDo(const QString &zaruka, const QDate &datum)
{
    if (zaruka.trimmed().isEmpty())
        return {};
    QString cislo;
    for (const QChar c : zaruka) {
        if (c.isDigit())
            cislo += c;
        else if (c == u',' || c == u'.')
            cislo += u'.';
    }
    bool ok = false;
    // A text such as "24 m" leaves 24 and adds 24 months; "1,5" becomes 1.5 and the cast below
    // cuts it to 1. A text without digits fails the conversion and, like "0,5", is returned
    // unchanged.
    const double mesice = cislo.toDouble(&ok);
    if (!ok || mesice < 1)
        return zaruka;
    return datum.addMonths(static_cast<int>(mesice)).toString(QStringLiteral("dd.MM.yyyy"));
}

QList<TZadaneVyrCislo> UlozenaVyrobniCisla(TdmS &dm, const TVyrCislaPolozky &polozka)
{
    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT Klic, VyrCislo FROM %1 WHERE Sklad = :Sklad AND PolozkaSkladu = :Polozka "
                            "AND %2 = :Doklad AND %3 = :KlicPol ORDER BY Klic")
                 .arg(GetSqlTableName(*dm.taVyrCis), side(polozka, "Doklad"), side(polozka, "KlicPol")));
    q.ParamByName(QStringLiteral("Sklad")) = polozka.Sklad;
    q.ParamByName(QStringLiteral("Polozka")) = polozka.PolozkaSkladu;
    // The document is matched by series and number joined without a separator, the same form
    // UlozVyrobniCisla writes; the two must change together.
    q.ParamByName(QStringLiteral("Doklad")) = QString(polozka.DoklRada + polozka.DoklCislo);
    q.ParamByName(QStringLiteral("KlicPol")) = polozka.KlicPol;
    q.Open();
    QList<TZadaneVyrCislo> cisla;
    for (; !q.Eof(); q.Next())
        cisla << TZadaneVyrCislo{q.Fields(1)->AsString(), q.Fields(0)->AsInteger()};
    return cisla;
}

// Returns the query and its parameters without running it; what it does itself is prepare the
// empty work table in the folder. The work table's columns are added from the same list, in the
// same order, as the query selects.
TVyberVyrCisel VyberVyrobnichCisel(TdmS &dm, const TVyrCislaPolozky &polozka, const QString &folder)
{
    const QStringList columns{QStringLiteral("Klic"), side(polozka, "Datum"), QStringLiteral("VyrCislo"),
                              QLatin1String("ZarukaDo") + (polozka.Prijem ? QLatin1Char('V') : QLatin1Char('P'))};
    TTable work(dm.dbS());
    work.SetDatabaseName(folder);
    work.SetTableName(kVyberVyrCiselTable);
    // The definitions are copied from the serial number table, so types and sizes agree with it. A
    // missing column raises here, before an existing work table is deleted.
    const TFieldDefs &defs = dm.taVyrCis->FieldDefs();
    for (const QString &column : columns) {
        const TFieldDef *def = defs.Find(column);
        if (!def)
            throw Exception(QStringLiteral("Seznam výrobních čísel nemá sloupec %1.").arg(column));
        work.FieldDefs().Add(*def);
    }
    if (work.Exists())
        work.DeleteTable();
    work.CreateTable();
    // The second branch tests the side's date, so a piece counts as free while that date is null.
    // Sklad and Polozka stand in both branches but are bound once, by name.
    return {QStringLiteral("SELECT %1 FROM %2 WHERE ((Sklad = :Sklad AND PolozkaSkladu = :Polozka AND %3 = :Rada "
                           "AND %4 = :Cislo) OR (Sklad = :Sklad AND PolozkaSkladu = :Polozka AND %5 IS NULL)) "
                           "ORDER BY VyrCislo")
                .arg(columns.join(QStringLiteral(", ")), GetSqlTableName(*dm.taVyrCis), side(polozka, "DoklRada"),
                     side(polozka, "DoklCislo"), side(polozka, "Datum")),
            {{QStringLiteral("Sklad"), polozka.Sklad},
             {QStringLiteral("Polozka"), polozka.PolozkaSkladu},
             {QStringLiteral("Rada"), polozka.DoklRada},
             {QStringLiteral("Cislo"), polozka.DoklCislo}}};
}

bool UlozVyrobniCisla(TdmS &dm, const TVyrCislaPolozky &polozka, const QList<TZadaneVyrCislo> &cisla, QString &error)
{
    error.clear();
    try {
        TDatabase &db = *dm.dbS();
        const QString table = GetSqlTableName(*dm.taVyrCis);
        TUnitOfWork unit(db);
        const QVariant zarukaDo = ZarukaDo(cardWarranty(dm, polozka), polozka.Datum);
        // Columns and values are paired by position: an added column needs its value at the same
        // place in the list built for each number.
        QStringList columns{QStringLiteral("VyrCislo"),         side(polozka, "Doklad"), side(polozka, "DoklRada"),
                            side(polozka, "DoklCislo"),         side(polozka, "Agenda"), side(polozka, "Datum"),
                            side(polozka, "KlicPol"),           QStringLiteral("UID"),   QStringLiteral("Zmeneno")};
        // Without a warranty text the column is left out altogether, so an updated piece keeps its
        // stored end. The test must match the one that appends the value, or the parameters would
        // no longer fit.
        if (!zarukaDo.isNull())
            columns << side(polozka, "ZarukaDo");
        for (const TZadaneVyrCislo &cislo : cisla) {
            QVariantList values{cislo.VyrCislo,        QString(polozka.DoklRada + polozka.DoklCislo),
                                polozka.DoklRada,      polozka.DoklCislo,
                                polozka.Agenda,        polozka.Datum,
                                polozka.KlicPol,       dm.Context().UserId(),
                                QDateTime::currentDateTime()};
            if (!zarukaDo.isNull())
                values << zarukaDo;
            QVariant klic;
            // The key is looked up again because the piece may have been deleted since it was
            // read. In that case klic stays null and the number is treated like a new one.
            if (cislo.Klic != 0)
                klic = db.SelectValue(QStringLiteral("SELECT Klic FROM %1 WHERE Klic = ?").arg(table), {cislo.Klic});
            // a new number of a piece known from its other side is that piece: it takes this side too
            if (klic.isNull())
                klic = db.SelectValue(QStringLiteral("SELECT MIN(Klic) FROM %1 WHERE Sklad = ? AND PolozkaSkladu = ? "
                                                     "AND VyrCislo = ? AND COALESCE(%2, '') = ''")
                                          .arg(table, side(polozka, "Doklad")),
                                      {polozka.Sklad, polozka.PolozkaSkladu, cislo.VyrCislo});
            if (!klic.isNull()) {
                QStringList sets;
                for (const QString &column : columns)
                    sets << column + QStringLiteral(" = ?");
                db.ExecSQL(QStringLiteral("UPDATE %1 SET %2 WHERE Klic = ?").arg(table, sets.join(QStringLiteral(", "))),
                           values << klic);
                continue;
            }
            TdmLsys *lsys = dm.Company().Lsys();
            if (!lsys || !lsys->IsConnected())
                throw Exception(QStringLiteral("Systémová chyba KeyGenNext\nData nejsou připojena."));
            // A new piece needs its key, warehouse and item code ahead of the shared columns; the
            // values below are put together in the same order.
            QStringList all = QStringList{QStringLiteral("Klic"), QStringLiteral("Sklad"), QStringLiteral("PolozkaSkladu")}
                              + columns;
            QStringList marks;
            for (int i = 0; i < all.size(); ++i)
                marks << QStringLiteral("?");
            db.ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(table, all.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                       QVariantList{lsys->KeyGenNext(dm.taVyrCis->TableName()), polozka.Sklad, polozka.PolozkaSkladu}
                           + values);
        }
        // Reached only when every number was written; an exception leaves the block before it, so
        // no part of the list is committed.
        unit.Commit();
    } catch (const Exception &e) {
        error = e.Message();
        return false;
    }
    // The writes went past the table, so an open list is refreshed to show them, after the commit.
    if (dm.taVyrCis->Active())
        dm.taVyrCis->Refresh();
    return true;
}
