#include "reports/providers/ledger/JournalColumns.h"

#include "data/company/TBoFirma.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportConditions.h"
#include "reports/framework/ReportPickLists.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

namespace {

// What the company is: whether it pays VAT, which VAT columns carry a name and what kind of books it keeps.
struct TColumnBooks
{
    bool PlatDPH = false;
    bool TypJ = false;
    bool SingleEntry = true;
    bool Household = false;
    QString C18, C25; // the names of the VAT columns, each only where the company's kind shows it
};

QString columnName(const TrppInfo &info, const char *column)
{
    TQuery query(AccountingReportModule(info).dbS());
    TSqlText sql = Sql(QStringLiteral("SELECT Nazev FROM ") + AgendaTable(info, QStringLiteral("LSLOUPCE")) +
                       QStringLiteral(" WHERE Sloupec="));
    OpenSqlText(query, sql.append(SqlParam(QLatin1String(column))));
    const QString name = query.Eof() ? QString() : query.Fields(0)->AsString();
    query.Close();
    return name;
}

TColumnBooks columnBooks(const TrppInfo &info)
{
    TColumnBooks books;
    if (const TBoFirma *firma = RunCompany(info).OpenFirma()) {
        books.PlatDPH = firma->PlatDPH;
        books.TypJ = firma->IsTypJ();
        books.SingleEntry = !firma->IsPU();
        books.Household = firma->IsDomacnost();
        if (books.TypJ)
            books.C18 = columnName(info, "18");
        if (firma->IsJU())
            books.C25 = columnName(info, "25");
    }
    return books;
}

// Every journal line with its column's name, type and budget (empty for a line without a column or with one
// missing from the list) and, when asked, its posting kind's name; joined inside, so that the report's
// conditions name the columns of one relation.
TSqlText journalRows(const TrppInfo &info, bool kinds = false)
{
    return Sql(QStringLiteral("SELECT t2.*, COALESCE(t1.Nazev,'') AS Nazev, COALESCE(t1.Typ,'') AS Typ, "
                              "t1.Rozpocet AS Rozpocet") +
               (kinds ? QStringLiteral(", COALESCE(t3.Nazev,'') AS NazevDruhu") : QString()) +
               QStringLiteral(" FROM ") + AgendaTable(info, QStringLiteral("CDENIK")) +
               QStringLiteral(" t2 LEFT OUTER JOIN ") + AgendaTable(info, QStringLiteral("LSLOUPCE")) +
               QStringLiteral(" t1 ON (t1.Sloupec=t2.Sloupec)") +
               (kinds ? QStringLiteral(" LEFT OUTER JOIN ") + AgendaTable(info, QStringLiteral("LDRUHY")) +
                            QStringLiteral(" t3 ON (t2.Druh=t3.Druh)")
                      : QString()));
}

TSqlText fromRows(const TrppInfo &info, const QString &select, const TSqlText &where, bool kinds = false)
{
    TSqlText sql = Sql(QStringLiteral("SELECT ") + select + QStringLiteral(" FROM ("));
    return sql.append(journalRows(info, kinds)).append(QStringLiteral(") t2")).append(WhereClause(where));
}

// A line's amount: without its VAT for a VAT payer (a line without VAT takes none off).
QString amount(const TColumnBooks &books)
{
    return books.PlatDPH ? QStringLiteral("COALESCE(Celkem,0)-COALESCE(DPH,0)") : QStringLiteral("COALESCE(Celkem,0)");
}

TSqlText direction(const char *smer)
{
    TSqlText side = Sql(QStringLiteral("(SmerPlatby="));
    return side.append(SqlParam(QLatin1String(smer))).append(QStringLiteral(")"));
}

// The VAT column of a direction: "18" for income, "25" for expense.
struct TVatColumn
{
    const char *Sloupec, *Typ, *Smer;
    QString Name;
};

QList<TVatColumn> vatColumns(const TColumnBooks &books)
{
    return {{"18", "OP", "P", books.C18}, {"25", "OV", "V", books.C25}};
}

// The rows of the selects gathered in a work table of the run with the columns' own types, which a union
// does not keep on every engine; the statement that reads them in `order`.
TSqlText gathered(TrppInfo &info, const TFieldDefs &fields, const QList<TSqlText> &selects, const QString &order)
{
    TReportWorkTables &tables = info.Report->WorkTables();
    TTable &work = tables.Create(QStringLiteral("Sloupce"), fields);
    QStringList names;
    for (int i = 0; i < fields.Count(); ++i)
        names << fields.Items(i).Name;
    for (const TSqlText &select : selects) {
        TSqlText insert = Sql(QStringLiteral("INSERT INTO %1 (%2) ").arg(tables.SqlName(work), names.join(u',')));
        insert.append(select);
        TSqlStatement statement(tables.Database(), insert.Sql);
        statement.bindAll(insert.Params);
        statement.exec();
    }
    tables.Database().AnyTableChanged();
    return Sql(QStringLiteral("SELECT * FROM ") + tables.SqlName(work) + QStringLiteral(" ORDER BY ") + order);
}

TFieldDefs columnsLike(const std::initializer_list<std::pair<TFTable *, const char *>> &columns)
{
    TFieldDefs fields;
    for (const auto &[table, name] : columns)
        fields.Add(ColumnLike(*table, QLatin1String(name)));
    return fields;
}

// 10100 and 10105: the lines by column with the column's budget; a VAT payer of type J also lists each
// line's VAT under its VAT column, with that column's budget.
bool prepareLines(TrppInfo &info, const TColumnBooks &books)
{
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    const TSqlText where = ApplyReportParamFilter(info, query);
    const QString rest = QStringLiteral("KdyUcPripad, Doklad, Druh, Text, Firma");
    QList<TSqlText> selects{fromRows(info,
                                     QStringLiteral("COALESCE(Sloupec,''), Nazev, Typ, Rozpocet, SmerPlatby, ") +
                                         amount(books) + QStringLiteral(", ") + rest,
                                     where)};
    if (books.PlatDPH && books.TypJ)
        for (const TVatColumn &vat : vatColumns(books)) {
            TSqlText select = Sql(QStringLiteral("SELECT '%1', ").arg(QLatin1String(vat.Sloupec)));
            select.append(SqlParam(vat.Name));
            select.append(QStringLiteral(", '%1', (SELECT MAX(Rozpocet) FROM %2 WHERE Sloupec='%3'), SmerPlatby, "
                                         "COALESCE(DPH,0), ")
                              .arg(QLatin1String(vat.Typ), AgendaTable(info, QStringLiteral("LSLOUPCE")),
                                   QLatin1String(vat.Sloupec)) +
                          rest + QStringLiteral(" FROM ("));
            select.append(journalRows(info)).append(QStringLiteral(") t2"));
            selects << select.append(WhereClause(JoinCondition(where, QStringLiteral("and"), direction(vat.Smer))));
        }
    TdmC &dm = AccountingReportModule(info);
    TFTable *denik = dm.taDenik, *sloupce = dm.dmL().taSloupce;
    const TFieldDefs fields =
        columnsLike({{denik, "Sloupec"}, {sloupce, "Nazev"}, {sloupce, "Typ"}, {sloupce, "Rozpocet"}, {denik, "SmerPlatby"},
                     {denik, "Celkem"}, {denik, "KdyUcPripad"}, {denik, "Doklad"}, {denik, "Druh"}, {denik, "Text"},
                     {denik, "Firma"}});
    const TSqlText sql =
        gathered(info, fields, selects, QStringLiteral("Typ, Sloupec, Nazev, SmerPlatby, KdyUcPripad, Doklad"));
    if (!OpenReportQuery(info, *query, sql))
        return false;
    SetStdReportLoaded(info);
    return true;
}

// What income against expense counts: not the opening balances and, in single-entry books, not the
// columns of type X.
TSqlText countedCondition(TrppInfo &info, TQuery *income, const TColumnBooks &books)
{
    TSqlText condition = ApplyReportParamFilter(info, income);
    if (books.SingleEntry)
        condition = JoinCondition(condition, QStringLiteral("and"), Sql(QStringLiteral("(COALESCE(Typ,'')<>'X')")));
    return JoinCondition(condition, QStringLiteral("and"), NotOpeningBalance(AccountingReportModule(info)));
}

// The two lists of income and expense, each by `list`; the expense list is the report's data set.
bool prepareIncomeAndExpense(TrppInfo &info, const char *incomeName, const char *expenseName,
                             const std::function<TSqlText(TQuery &income, const char *smer)> &list)
{
    TQuery *income = CreateAgendaQuery(info, QLatin1String(incomeName));
    if (!income)
        return false;
    if (!OpenReportQuery(info, *income, list(*income, "P")))
        return false;
    TQuery *expense = CreateAgendaQuery(info, QLatin1String(expenseName));
    if (!expense)
        return false;
    ApplyReportParamFilter(info, expense);
    if (!OpenReportQuery(info, *expense, list(*expense, "V")))
        return false;
    SetStdReportLoaded(info);
    return true;
}

// 10101: income and expense per column, gathered line by line in a work table of the run: each line
// under its column and, for a VAT payer, its VAT under "18" (income) or "25" (expense).
bool prepareColumnSums(TrppInfo &info, const TColumnBooks &books)
{
    TdmC &dm = AccountingReportModule(info);
    TReportWorkTables &tables = info.Report->WorkTables();
    TTable *work = nullptr;
    return prepareIncomeAndExpense(
        info, "SloupcePrehlPVSPrijem", "SloupcePrehlPVSVydaje", [&](TQuery &query, const char *smer) {
            if (!work) {
                TFieldDefs fields;
                fields.Add(ColumnLike(*dm.taDenik, QStringLiteral("Sloupec")));
                fields.Add(ColumnLike(*dm.dmL().taSloupce, QStringLiteral("Nazev")));
                fields.Add(ColumnLike(*dm.taDenik, QStringLiteral("SmerPlatby")));
                fields.Add(ColumnLike(*dm.taDenik, QStringLiteral("Celkem")));
                work = &tables.Create(QStringLiteral("Sloupce"), fields);
                const TSqlText counted = countedCondition(info, &query, books);
                TSqlText insert = Sql(QStringLiteral("INSERT INTO ") + tables.SqlName(*work) +
                                      QStringLiteral(" (Sloupec, Nazev, SmerPlatby, Celkem) "));
                insert.append(fromRows(
                    info, QStringLiteral("COALESCE(Sloupec,''), Nazev, SmerPlatby, ") + amount(books), counted));
                if (books.PlatDPH) {
                    TSqlText vat = Sql(QStringLiteral(" UNION ALL SELECT CASE WHEN COALESCE(SmerPlatby,'')<>'P' THEN "
                                                      "'25' ELSE '18' END, CASE WHEN COALESCE(SmerPlatby,'')<>'P' THEN "));
                    vat.append(SqlParam(books.C25)).append(QStringLiteral(" ELSE "));
                    vat.append(SqlParam(books.C18)).append(QStringLiteral(" END, SmerPlatby, COALESCE(DPH,0) FROM ("));
                    vat.append(journalRows(info)).append(QStringLiteral(") t2")).append(WhereClause(counted));
                    insert.append(vat);
                }
                TSqlStatement statement(tables.Database(), insert.Sql);
                statement.bindAll(insert.Params);
                statement.exec();
                tables.Database().AnyTableChanged();
            }
            TSqlText sql = Sql(QStringLiteral("SELECT Sloupec, Nazev, SmerPlatby, SUM(Celkem) AS Celkem FROM ") +
                               tables.SqlName(*work) + QStringLiteral(" WHERE "));
            return sql.append(direction(smer))
                .append(QStringLiteral(" GROUP BY Sloupec, Nazev, SmerPlatby ORDER BY Sloupec, Nazev, SmerPlatby"));
        });
}

// 10102: one column the user chooses, by posting kind.
bool prepareColumnByKind(TrppInfo &info, const TColumnBooks &books)
{
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    TSqlText where = ApplyReportParamFilter(info, query);
    const QString column =
        AskSloupec(*AccountingReportModule(info).dbS(), AgendaTable(info, QStringLiteral("LSLOUPCE")),
                   books.SingleEntry, books.Household);
    if (column.isEmpty())
        return false;
    TSqlText chosen = Sql(QStringLiteral("(Sloupec="));
    where = JoinCondition(where, QStringLiteral("and"), chosen.append(SqlParam(column)).append(QStringLiteral(")")));
    const QString group = QStringLiteral("Sloupec, Nazev, COALESCE(Druh,''), NazevDruhu, SmerPlatby");
    TSqlText sql = fromRows(info,
                            QStringLiteral("Sloupec, Nazev, COALESCE(Druh,'') AS Druh, NazevDruhu, SmerPlatby, SUM(") +
                                amount(books) + QStringLiteral(") AS Celkem"),
                            where, true);
    sql.append(QStringLiteral(" GROUP BY ") + group + QStringLiteral(" ORDER BY ") + group);
    if (!OpenReportQuery(info, *query, sql))
        return false;
    SetStdReportLoaded(info);
    return true;
}

// 10103: the columns by day with the amounts and, for a VAT payer, their VAT beside them; a VAT payer of
// type J also sums the VAT of each day under its VAT column.
bool prepareColumnsByDay(TrppInfo &info, const TColumnBooks &books)
{
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    const TSqlText where = ApplyReportParamFilter(info, query);
    TSqlText lines = fromRows(info,
                              QStringLiteral("Typ, SmerPlatby, COALESCE(Sloupec,''), Nazev, KdyUcPripad, "
                                             "SUM(COALESCE(Celkem,0)), ") +
                                  (books.PlatDPH ? QStringLiteral("SUM(COALESCE(DPH,0))") : QStringLiteral("0.0")),
                              where);
    QList<TSqlText> selects{
        lines.append(QStringLiteral(" GROUP BY Typ, COALESCE(Sloupec,''), Nazev, KdyUcPripad, SmerPlatby"))};
    if (books.PlatDPH && books.TypJ)
        for (const TVatColumn &vat : vatColumns(books)) {
            TSqlText select = Sql(QStringLiteral("SELECT '%1', '%2', '%3', ")
                                      .arg(QLatin1String(vat.Typ), QLatin1String(vat.Smer), QLatin1String(vat.Sloupec)));
            select.append(SqlParam(vat.Name));
            select.append(QStringLiteral(", KdyUcPripad, 0.0, SUM(COALESCE(DPH,0)) FROM ("));
            select.append(journalRows(info)).append(QStringLiteral(") t2"));
            select.append(WhereClause(JoinCondition(where, QStringLiteral("and"), direction(vat.Smer))));
            selects << select.append(QStringLiteral(" GROUP BY KdyUcPripad"));
        }
    TdmC &dm = AccountingReportModule(info);
    TFTable *denik = dm.taDenik, *sloupce = dm.dmL().taSloupce;
    const TFieldDefs fields = columnsLike({{sloupce, "Typ"}, {denik, "SmerPlatby"}, {denik, "Sloupec"}, {sloupce, "Nazev"},
                                          {denik, "KdyUcPripad"}, {denik, "Celkem"}, {denik, "DPH"}});
    const TSqlText sql = gathered(info, fields, selects, QStringLiteral("Typ, Sloupec, Nazev, SmerPlatby, KdyUcPripad"));
    if (!OpenReportQuery(info, *query, sql))
        return false;
    SetStdReportLoaded(info);
    return true;
}

// 10104: income and expense summed by day, the opening balances and (single-entry) the columns of type X
// left out.
bool prepareDailyDevelopment(TrppInfo &info, const TColumnBooks &books)
{
    TSqlText counted;
    return prepareIncomeAndExpense(info, "SloupceVyvojPVDenPrijmy", "SloupceVyvojPVDenVydaje",
                                   [&](TQuery &query, const char *smer) {
                                       if (counted.isEmpty())
                                           counted = countedCondition(info, &query, books);
                                       TSqlText sql = fromRows(
                                           info, QStringLiteral("KdyUcPripad, SUM(COALESCE(Celkem,0)) AS Celkem"),
                                           JoinCondition(counted, QStringLiteral("and"), direction(smer)));
                                       return sql.append(
                                           QStringLiteral(" GROUP BY KdyUcPripad ORDER BY KdyUcPripad"));
                                   });
}

} // namespace

bool PrepareJournalColumns(TrppInfo &info, int id)
{
    JournalPeriod(info);
    const TColumnBooks books = columnBooks(info);
    switch (id) {
    case 10100:
    case 10105:
        return prepareLines(info, books);
    case 10101:
        return prepareColumnSums(info, books);
    case 10102:
        return prepareColumnByKind(info, books);
    case 10103:
        return prepareColumnsByDay(info, books);
    case 10104:
        return prepareDailyDevelopment(info, books);
    default:
        return false;
    }
}

void RegisterJournalColumns()
{
    for (int id = 10100; id <= 10105; ++id)
        ReportTypes().Register(id, [id](TrppInfo &info) { return PrepareJournalColumns(info, id); });
}
