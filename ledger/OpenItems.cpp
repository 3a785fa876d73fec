#include "ledger/OpenItems.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TTable.h"
#include "platform/sys/Exception.h"
#include "reports/framework/ReportWorkTables.h"

namespace {

// A column of the items typed as a field of a company table, without the field's rules.
TFieldDef itemColumn(TFTable &table, const QString &field, const QString &name)
{
    if (!table.Active())
        table.Open();
    const TFieldDef *def = table.FieldDefs().Find(field);
    if (!def)
        throw Exception(QStringLiteral("Tabulka %1 nemá pole %2, saldokonto nelze připravit.").arg(table.TableName(), field));
    TFieldDef column(name, def->DataType, def->Size, false);
    column.Collation = def->Collation;
    return column;
}

// The columns of the split journal (one row per side or opening balance) and of the items, each typed and
// ordered as its source field: the rows of the journal and of the opening balances meet in one table, so
// that they group alike on every engine.
TFieldDefs splitFields(TdmC &dm, bool items)
{
    TFTable &denik = *dm.taDenik;
    TFTable &adresy = *dm.dmL().taAdresy;
    TFieldDefs fields;
    const auto add = [&fields](const TFieldDef &def) { fields.Add(def); };
    add(itemColumn(denik, QStringLiteral("UcetMD"), QStringLiteral("Ucet")));
    for (const char *name : {"ParZnak", "VarSym", "Doklad", "DoklRada", "Klic", "DoklCislo", "KdyUcPripad"})
        add(itemColumn(denik, QLatin1String(name), QLatin1String(name)));
    add(itemColumn(denik, QStringLiteral("Celkem"), QStringLiteral("CelkemMD")));
    add(itemColumn(denik, QStringLiteral("Celkem"), QStringLiteral("CelkemD")));
    add(itemColumn(*dm.dmL().taRozvrh, QStringLiteral("TypUctu"), QStringLiteral("TypUctu")));
    add(itemColumn(denik, QStringLiteral("Firma"), QStringLiteral("Firma")));
    add(itemColumn(adresy, QStringLiteral("Nazev"), items ? QStringLiteral("NazevFirmy") : QStringLiteral("Nazev")));
    add(itemColumn(adresy, QStringLiteral("KrestniJmeno"), QStringLiteral("KrestniJmeno")));
    add(itemColumn(adresy, QStringLiteral("Prijmeni"), QStringLiteral("Prijmeni")));
    add(itemColumn(denik, QStringLiteral("Text"), QStringLiteral("Text")));
    if (!items) {
        add(itemColumn(denik, QStringLiteral("Poradi"), QStringLiteral("Poradi")));
        add(itemColumn(denik, QStringLiteral("Druh"), QStringLiteral("Druh")));
    }
    return fields;
}

// Read from the stored company record, not from an open table that may not have seen a change.
QString openingKind(TdmC &dm)
{
    TSqlStatement read(*dm.dbS(), QStringLiteral("SELECT DruhPS FROM %1").arg(GetSqlTableName(*dm.dmL().taFirma)));
    return read.step() ? read.column(0).toString().trimmed() : QString();
}

// A line of the opening-balance kind is no item (a line without a kind always is one).
TSqlText notOpeningKind(TdmC &dm)
{
    // Without an opening-balance kind every line is one; an empty text is bound as a missing value, which
    // no comparison would let through.
    const QString kind = openingKind(dm);
    if (kind.isEmpty())
        return {};
    TSqlText condition{QStringLiteral("((COALESCE(Druh,'')<>"), {}};
    return condition.append(SqlParam(kind)).append(QStringLiteral(")OR(COALESCE(Druh,'')=''))"));
}

TSqlText dateBounds(const QDate &from, const QDate &to)
{
    TSqlText where;
    if (from.isValid()) {
        TSqlText bound{QStringLiteral("(KdyUcPripad>="), {}};
        where = bound.append(SqlParam(from)).append(QStringLiteral(")"));
    }
    if (to.isValid()) {
        TSqlText bound{QStringLiteral("(KdyUcPripad<="), {}};
        where = JoinCondition(where, QStringLiteral("and"), bound.append(SqlParam(to)).append(QStringLiteral(")")));
    }
    return where;
}

TSqlText subledgerOnly()
{
    TSqlText condition{QStringLiteral(" WHERE (tR.Saldokontni="), {}};
    return condition.append(SqlParam(true)).append(QStringLiteral(")"));
}

const QString kSplitColumns = QStringLiteral("KdyUcPripad, DoklRada, DoklCislo, Klic, Poradi, Doklad, ParZnak, VarSym, "
                                             "TypUctu, Ucet, Druh, Text, Firma, Nazev, KrestniJmeno, Prijmeni, "
                                             "CelkemMD, CelkemD");

void execInto(TReportWorkTables &tables, const TSqlText &sql)
{
    TSqlStatement statement(tables.Database(), sql.Sql);
    statement.bindAll(sql.Params);
    statement.exec();
    tables.Database().AnyTableChanged();
}

// One side of the journal lines that meet `lines`, on the side's account when it is a subledger account.
TSqlText journalSide(TdmC &dm, const QString &split, bool debit, const TSqlText &lines)
{
    const QString account = debit ? QStringLiteral("UcetMD") : QStringLiteral("UcetD");
    TSqlText sql{QStringLiteral("INSERT INTO %1 (%2) SELECT t1.KdyUcPripad, t1.DoklRada, t1.DoklCislo, t1.Klic, "
                                "t1.Poradi, t1.Doklad, t1.ParZnak, t1.VarSym, tR.TypUctu, t1.%3, t1.Druh, t1.Text, "
                                "t1.Firma, tA.Nazev, tA.KrestniJmeno, tA.Prijmeni, %4, %5 FROM (SELECT * FROM %6")
                     .arg(split, kSplitColumns, account, debit ? QStringLiteral("t1.Celkem") : QStringLiteral("0.0"),
                          debit ? QStringLiteral("0.0") : QStringLiteral("t1.Celkem"), GetSqlTableName(*dm.taDenik)),
                 {}};
    if (!lines.isEmpty())
        sql.append(QStringLiteral(" WHERE ")).append(lines);
    sql.append(QStringLiteral(") t1 LEFT OUTER JOIN %1 tA ON (t1.Firma=tA.Firma COLLATE BINARY) INNER JOIN %2 tR ON "
                              "(t1.%3=tR.Ucet COLLATE BINARY)")
                   .arg(GetSqlTableName(*dm.dmL().taAdresy), GetSqlTableName(*dm.dmL().taRozvrh), account));
    return sql.append(subledgerOnly());
}

// The opening subledger balances up to `to`: each on its side, with key and order 0.
TSqlText openingBalances(TdmC &dm, const QString &split, const QDate &to)
{
    TSqlText sql{QStringLiteral("INSERT INTO %1 (%2) SELECT p.KdyUcPripad, p.DoklRada, p.DoklCislo, 0, 0, p.Doklad, "
                                "p.ParZnak, '', tR.TypUctu, p.Ucet, '', p.Text, p.Firma, tA.Nazev, tA.KrestniJmeno, "
                                "tA.Prijmeni, CASE WHEN p.Strana='M' THEN p.Castka ELSE 0.0 END, "
                                "CASE WHEN p.Strana='M' THEN 0.0 ELSE p.Castka END "
                                "FROM %3 p LEFT OUTER JOIN %4 tA ON (p.Firma=tA.Firma COLLATE BINARY) INNER JOIN %5 tR ON "
                                "(p.Ucet=tR.Ucet COLLATE BINARY)")
                     .arg(split, kSplitColumns, GetSqlTableName(*dm.taPSSaldo), GetSqlTableName(*dm.dmL().taAdresy),
                          GetSqlTableName(*dm.dmL().taRozvrh)),
                 {}};
    sql.append(subledgerOnly());
    if (to.isValid()) {
        sql.append(QStringLiteral(" AND (p.KdyUcPripad<="));
        sql.append(SqlParam(to)).append(QStringLiteral(")"));
    }
    return sql;
}

// The group of an item and the same group in the settled list.
QString groupColumn(TSaldoGroups groups)
{
    return groups == TSaldoGroups::ByAccount ? QStringLiteral("Ucet") : QStringLiteral("Firma");
}

} // namespace

TTable &PrepareSaldoItems(TdmC &dm, TReportWorkTables &tables, const TOpenItemsSelection &selection)
{
    const TSqlText period = dateBounds(selection.From, selection.To);
    const TSqlText chosen =
        JoinCondition(JoinCondition(notOpeningKind(dm), QStringLiteral("and"), period), QStringLiteral("and"),
                      selection.Range);
    // Either the journal lines are chosen (the opening balances by the period's end alone), or the sides
    // and opening balances alike once they are split.
    const TSqlText lines = selection.RangeOnItems ? TSqlText{} : chosen;
    TTable &split = tables.Create(QStringLiteral("SaldoStrany"), splitFields(dm, false));
    const QString splitRef = tables.SqlName(split);
    execInto(tables, journalSide(dm, splitRef, true, lines));
    execInto(tables, journalSide(dm, splitRef, false, lines));
    execInto(tables, openingBalances(dm, splitRef, selection.To));

    TTable &items = tables.Create(QStringLiteral("Saldo"), splitFields(dm, true));
    TSqlText sql{QStringLiteral("INSERT INTO %1 (Ucet, ParZnak, VarSym, Doklad, DoklRada, Klic, DoklCislo, "
                                "KdyUcPripad, CelkemMD, CelkemD, TypUctu, Firma, NazevFirmy, KrestniJmeno, Prijmeni, "
                                "Text) SELECT Ucet, ParZnak, VarSym, Doklad, DoklRada, Klic, DoklCislo, KdyUcPripad, "
                                "SUM(CelkemMD), SUM(CelkemD), TypUctu, Firma, Nazev, KrestniJmeno, Prijmeni, MIN(Text) "
                                "FROM %2")
                     .arg(tables.SqlName(items), splitRef),
                 {}};
    if (selection.RangeOnItems && !chosen.isEmpty())
        sql.append(QStringLiteral(" WHERE ")).append(chosen);
    sql.append(QStringLiteral(" GROUP BY Ucet, ParZnak, VarSym, Doklad, DoklRada, DoklCislo, Klic, KdyUcPripad, TypUctu, "
                              "Firma, Nazev, KrestniJmeno, Prijmeni"));
    execInto(tables, sql);
    return items;
}

TSqlText SaldoItemsSql(TTable &items, TSaldoGroups groups, bool settled)
{
    // An empty pairing symbol or firm is one group whether it is stored empty or missing. The tolerance is
    // strict: a difference of exactly 0.001 (within the binary error of the sums) keeps the group open.
    const QString group = groupColumn(groups);
    const QString ref = GetSqlTableName(items);
    TSqlText sql{QStringLiteral("SELECT * FROM %1 tS WHERE %2EXISTS (SELECT * FROM (SELECT COALESCE(%3,'') AS G, "
                                "COALESCE(ParZnak,'') AS P FROM %1 GROUP BY COALESCE(%3,''), COALESCE(ParZnak,'') "
                                "HAVING (SUM(CelkemMD-CelkemD)<")
                     .arg(ref, settled ? QString() : QStringLiteral("NOT "), group),
                 {}};
    const double tolerance = 0.001 - 1e-9;
    sql.append(SqlParam(tolerance)).append(QStringLiteral(" AND SUM(CelkemMD-CelkemD)>"));
    sql.append(SqlParam(-tolerance));
    sql.append(QStringLiteral(")) tV WHERE (tV.G=COALESCE(tS.%1,'')) AND (tV.P=COALESCE(tS.ParZnak,''))) "
                              "ORDER BY %1, ParZnak, KdyUcPripad, Doklad")
                   .arg(group));
    return sql;
}

TTable &PrepareSaldoByUcet(TdmC &dm, TReportWorkTables &tables, const TOpenItemsSelection &selection, bool settled)
{
    TTable &items = PrepareSaldoItems(dm, tables, selection);
    return tables.CreateFromQuery(QStringLiteral("SaldoUcty"), SaldoItemsSql(items, TSaldoGroups::ByAccount, settled));
}
