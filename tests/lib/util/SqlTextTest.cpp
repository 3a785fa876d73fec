/*
 * Checks the helpers that build SQL statements, filter texts and table names, first as plain
 * strings and then against a real database. A TSqlText pairs a statement with its parameter list,
 * and placeholders are numbered by position in that list, so joining two pieces renumbers the
 * second. Filters have no parameters, so there the values go in as quoted literals. The database
 * tests share five documents whose names contain apostrophes and condition syntax.
 */
#include "tests/support/DbToolsFixture.h"

#include "lib/util/FilterLiterals.h"
#include "lib/util/PrimaryKeyConditions.h"
#include "lib/util/SqlTables.h"
#include "lib/util/SqlText.h"
#include "platform/db/TFilterExpression.h"

// Only table and column names enter the text. Values travel in Params, so the apostrophe in x'y
// needs no escaping.
TEST(SqlText, BuildersKeepValuesOutOfTheText)
{
    const TSqlText insert =
        BuildInsertSql(QStringLiteral("T"), {{QStringLiteral("A"), 1}, {QStringLiteral("B"), QStringLiteral("x'y")}});
    EXPECT_EQ(insert.Sql, QStringLiteral("insert into T (A,B) values (:p1,:p2)"));
    EXPECT_EQ(insert.Params, (QVariantList{1, QStringLiteral("x'y")}));

    const TSqlText update = BuildUpdateSql(QStringLiteral("T"), {{QStringLiteral("A"), 1}});
    EXPECT_EQ(update.Sql, QStringLiteral("update T set A=:p1"));

    // The condition brings its own :p1 and :p2. Two assigned columns take those numbers first, so
    // they shift to :p3 and :p4, and the values 7 and 8 follow 1 and 2.
    TSqlText where{QStringLiteral("K=:p1 or L=:p2"), {7, 8}};
    const TSqlText both =
        BuildUpdateSql(QStringLiteral("T"), {{QStringLiteral("A"), 1}, {QStringLiteral("B"), 2}}, where);
    EXPECT_EQ(both.Sql, QStringLiteral("update T set A=:p1,B=:p2 where K=:p3 or L=:p4"));
    EXPECT_EQ(both.Params, (QVariantList{1, 2, 7, 8}));

    EXPECT_EQ(BuildDeleteSql(QStringLiteral("T")).Sql, QStringLiteral("delete from T"));
    // An insert without columns is refused instead of producing a broken statement.
    EXPECT_THROW(BuildInsertSql(QStringLiteral("T"), {}), Exception);
}

// An empty side is left out along with the operator, and the other side stays bare. When both are
// present each gets parentheses, so an "or" inside one cannot regroup with the joining operator.
TEST(SqlText, JoinCondition)
{
    EXPECT_EQ(JoinCondition(QString(), QStringLiteral(" and "), QStringLiteral("Y=2")), QStringLiteral("Y=2"));
    EXPECT_EQ(JoinCondition(QStringLiteral("X=1"), QStringLiteral(" and "), QString()), QStringLiteral("X=1"));
    EXPECT_EQ(JoinCondition(QStringLiteral("X=1"), QStringLiteral(" and "), QStringLiteral("Y=2")),
              QStringLiteral("(X=1) and (Y=2)"));
    EXPECT_EQ(JoinCondition(QString(), QStringLiteral("or"), QString()), QString());
    // Both sides start at :p1. Without renumbering, the second would read the value of the first.
    const TSqlText joined = JoinCondition(TSqlText{QStringLiteral("X=:p1"), {1}}, QStringLiteral(" or "),
                                          TSqlText{QStringLiteral("Y=:p1"), {2}});
    EXPECT_EQ(joined.Sql, QStringLiteral("(X=:p1) or (Y=:p2)"));
    EXPECT_EQ(joined.Params, (QVariantList{1, 2}));
}

TEST(FilterLiterals, Forms)
{
    EXPECT_EQ(StrToFilter(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
    // Filter dates put the day first, unlike the month-first dates in record key texts.
    EXPECT_EQ(DateToFilter(QDate(2004, 3, 5)), QStringLiteral("'05.03.2004'"));
    EXPECT_EQ(DateTimeToFilter(QDateTime(QDate(2004, 3, 5), QTime(14, 7, 9))), QStringLiteral("'05.03.2004 14:07:09'"));
    EXPECT_EQ(TimeToFilter(QTime(14, 7, 9)), QStringLiteral("'14:07:09'"));
    EXPECT_EQ(BoolToFilter(true), QStringLiteral("'TRUE'"));
    EXPECT_EQ(FormatFloatFilter(1234.5), QStringLiteral("1234.5"));
    // The sum is stored as slightly more than 0.3, and the filter text must not show that excess.
    EXPECT_EQ(FormatFloatFilter(0.1 + 0.2), QStringLiteral("0.3"));
}

class SqlTextDb : public DbToolsFixture
{
protected:
    void SetUp() override
    {
        DbToolsFixture::SetUp();
        createDocuments();
        docs = table(QStringLiteral("Doklady"));
        docs->Open();
        // RecordCount is read before each row is added, so the documents are numbered 1 to 5 in
        // the order of names.
        for (const QString &name : names)
            addDocument(*docs, QStringLiteral("PF"), QString::number(docs->RecordCount() + 1), name);
    }
    // Brien, x and 1 are fragments of the two awkward names. If a value were cut at its
    // apostrophes, these rows could match by mistake.
    const QStringList names{QStringLiteral("O'Brien"), QStringLiteral("x' or '1'='1"), QStringLiteral("Brien"),
                            QStringLiteral("x"), QStringLiteral("1")};
    std::unique_ptr<TTable> docs;
};

// A value that carries apostrophes and SQL or filter syntax stays one value and matches one row.
TEST_F(SqlTextDb, HostileValuesMatchExactlyOneRow)
{
    for (const QString &name : {QStringLiteral("O'Brien"), QStringLiteral("x' or '1'='1")}) {
        SCOPED_TRACE(name.toStdString());
        TSqlText count{QStringLiteral("SELECT COUNT(*) FROM ") + GetSqlTableName(*docs) + QStringLiteral(" WHERE "),
                       {}};
        // The placeholder is numbered against the empty list of count, so it stays :p1.
        count.append(TSqlText{QStringLiteral("Jmeno=:p1"), {name}});
        EXPECT_EQ(db->SelectValue(count.Sql, count.Params).toInt(), 1);

        // The same value now goes the other way, as an escaped literal that the filter parser has
        // to read back as one value.
        const TFilterExpression parsed =
            TFilterExpression::parse(QStringLiteral("Jmeno=") + StrToFilter(name), false, true);
        QStringList matching;
        // Every row is tested by hand against the parsed expression, with the callback supplying
        // field values from the current record.
        for (docs->First(); !docs->Eof(); docs->Next())
            if (parsed.matches([&](const QString &field) { return docs->FieldByName(field)->Value(); }))
                matching << current(*docs, QStringLiteral("Jmeno"));
        // Comparing the whole list proves that no other row matched.
        EXPECT_EQ(matching, QStringList{name});
    }
}

// A row exists only when every named column holds its value; what a data set shows does not matter.
TEST_F(SqlTextDb, ARowExistsWhenEveryColumnMatches)
{
    // The filter shows just the row named x, so most rows looked for below are hidden and can only
    // be found in the database.
    docs->SetFilter(QStringLiteral("Jmeno='x'"));
    docs->SetFiltered(true);
    const QString jmeno = QStringLiteral("Jmeno"), rada = QStringLiteral("Rada"), cislo = QStringLiteral("Cislo");
    // Columns and values pair by position, and one row has to satisfy them all. Brien is document
    // 3 and number 1 belongs to O'Brien, so that pair does not exist although each value does.
    struct Case
    {
        const char *name;
        QStringList columns;
        QVariantList values;
        bool exists;
    } cases[] = {
        {"one column", {jmeno}, {QStringLiteral("Brien")}, true},
        {"a row the filter hides", {jmeno}, {QStringLiteral("O'Brien")}, true},
        {"a value like a condition", {jmeno}, {QStringLiteral("x' or '1'='1")}, true},
        {"a condition's text is no wildcard", {jmeno}, {QStringLiteral("' or 1=1 --")}, false},
        {"two columns of one row", {rada, cislo}, {QStringLiteral("PF"), QStringLiteral("3")}, true},
        {"two columns of different rows", {jmeno, cislo}, {QStringLiteral("Brien"), QStringLiteral("1")}, false},
        {"no such value", {rada}, {QStringLiteral("VF")}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RowExists(*docs, c.columns, c.values), c.exists);
        // The second form takes the database and a table name instead of an open data set, and
        // must agree with the first.
        EXPECT_EQ(RowExists(*db, GetSqlTableName(*docs), c.columns, c.values), c.exists);
    }
    // Two columns with one value cannot be paired, which raises an error and does not count as a
    // miss.
    EXPECT_THROW(RowExists(*docs, {jmeno, rada}, {QStringLiteral("x")}), Exception);
}

TEST_F(SqlTextDb, StatementsRunWithTheirValues)
{
    const QString ref = GetSqlTableName(*docs);
    ASSERT_TRUE(
        TryExecSql(*db, BuildUpdateSql(ref, {{QStringLiteral("Castka"), 12.5}},
                                       TSqlText{QStringLiteral("Jmeno=:p1"), {QStringLiteral("x' or '1'='1")}})));
    // Exactly one row was updated, since 12.5 in all five would add up to 62.5.
    EXPECT_DOUBLE_EQ(SelectSum(QStringLiteral("Castka"), *docs), 12.5);
    ASSERT_TRUE(TryExecSql(*db, BuildInsertSql(ref, {{QStringLiteral("Rada"), QStringLiteral("ID")},
                                                     {QStringLiteral("Cislo"), QStringLiteral("9")},
                                                     {QStringLiteral("Datum"), QDate(2004, 3, 5)}})));
    EXPECT_EQ(SelectMaxDate(QStringLiteral("Datum"), *docs), QDate(2004, 3, 5));
    // A failing statement is reported by the return value, not by an exception.
    EXPECT_FALSE(TryExecSql(*db, TSqlText{QStringLiteral("insert into nowhere values (1)"), {}}));
    // Removes the row inserted above, which brings the count back to the five documents of the
    // fixture.
    ASSERT_TRUE(TryExecSql(*db, BuildDeleteSql(ref, TSqlText{QStringLiteral("Rada=:p1"), {QStringLiteral("ID")}})));
    docs->Refresh();
    EXPECT_EQ(SqlRecordCount(*docs), 5);
}

TEST_F(SqlTextDb, PrimaryKeyConditionsSelectTheCurrentRecord)
{
    // Cislo is left unset, so the key contains a null. An equals sign would not match it, hence IS
    // NULL in the expected text.
    docs->Append();
    docs->FieldByName(QStringLiteral("Rada"))->SetAsString(QStringLiteral("PF"));
    docs->Post();
    EXPECT_EQ(GetPrimaryKeyFilterText(*docs), QStringLiteral("(Rada='PF')and(Cislo IS NULL)"));

    ASSERT_TRUE(docs->Locate(QStringLiteral("Jmeno"), QStringLiteral("O'Brien")));
    EXPECT_EQ(GetPrimaryKeyFilterText(*docs), QStringLiteral("(Rada='PF')and(Cislo='1')"));
    // The SQL form differs from the filter: columns carry the alias and quotes, and values become
    // parameters. The alias d has to be repeated in the FROM clause below.
    const TSqlText condition = GetPrimaryKeySqlCondition(QStringLiteral("d"), *docs);
    EXPECT_EQ(condition.Sql, QStringLiteral("(d.\"Rada\"=:p1)and(d.\"Cislo\"=:p2)"));
    TSqlText select{QStringLiteral("SELECT Jmeno FROM ") + GetSqlTableName(*docs) + QStringLiteral(" d WHERE "), {}};
    select.append(condition);
    EXPECT_EQ(db->SelectValue(select.Sql, select.Params).toString(), QStringLiteral("O'Brien"));
}

// The schema is main for the database's own folder and the lower-case alias for an added one. The
// table name is written in upper case without its .DB ending.
TEST_F(SqlTextDb, TableNamesFollowTheDatabase)
{
    EXPECT_EQ(GetSqlTableName(*docs), QStringLiteral("\"main\".\"DOKLADY\""));
    const QString other = dir.filePath(QStringLiteral("other"));
    db->AddAlias(QStringLiteral("TovrelCS"), other);
    auto aliased = table(QStringLiteral("Cdenik.DB"));
    aliased->SetDatabaseName(QStringLiteral("TovrelCS"));
    EXPECT_EQ(GetSqlTableName(*aliased), QStringLiteral("\"tovrelcs\".\"CDENIK\""));
    EXPECT_EQ(GetTableFolder(*aliased), QDir::cleanPath(other));
    // A folder inside the table name wins over DatabaseName. Since that folder is registered as
    // TovrelCS, the result is the same schema.
    auto withFolder = table(other + QStringLiteral("/Cdenik.DB"));
    withFolder->SetDatabaseName(QStringLiteral("Ignored"));
    EXPECT_EQ(GetSqlTableName(*withFolder), QStringLiteral("\"tovrelcs\".\"CDENIK\""));
    // Takes the folder from the first argument and only the table name from docs.
    EXPECT_EQ(GetSqlTableNameIn(other, *docs), QStringLiteral("\"tovrelcs\".\"DOKLADY\""));

    // An empty name counts as a path, as do Windows and Unix forms on any platform. A bare word is
    // an alias.
    EXPECT_TRUE(IsDatabasePath(QString()));
    EXPECT_TRUE(IsDatabasePath(QStringLiteral("C:\\Data")));
    EXPECT_TRUE(IsDatabasePath(QStringLiteral("/srv/data")));
    EXPECT_FALSE(IsDatabasePath(QStringLiteral("TovrelCS")));
}

// A field name that holds a quote stays one name in the statements built around it.
TEST_F(SqlTextDb, FieldNamesWithQuotesAreQuotedWhole)
{
    // Inside a quoted SQL name each quote has to be doubled, otherwise the name would end before s
    // DPH.
    auto priced = table(QStringLiteral("Ceny"));
    priced->FieldDefs().AddCode(QStringLiteral("Cena \"s DPH\""), QStringLiteral("$"));
    priced->CreateTable();
    priced->Open();
    priced->Append();
    priced->Fields(0)->SetAsFloat(121.5);
    priced->Post();
    EXPECT_DOUBLE_EQ(SelectSum(QStringLiteral("Cena \"s DPH\""), *priced), 121.5);
}

// SQL returns null for the maximum or sum of no rows. The helpers turn that into 0, an invalid
// date or 0.0, so an empty table looks the same as one whose maximum is zero.
TEST_F(SqlTextDb, MaximaOfAnEmptyTableAreZeroAndTablesComeFromQueries)
{
    auto empty = table(QStringLiteral("Prazdna"));
    empty->FieldDefs().AddCode(QStringLiteral("N"), QStringLiteral("I"));
    empty->CreateTable();
    empty->Open();
    EXPECT_EQ(SelectMaxInteger(QStringLiteral("N"), *empty), 0);
    EXPECT_EQ(SelectMaxDate(QStringLiteral("N"), *empty), QDate());
    EXPECT_EQ(SelectSum(QStringLiteral("N"), *empty), 0.0);

    const int copied = CreateTableFromQuery(*db, QString(), QStringLiteral("Prac"),
                                            TSqlText{QStringLiteral("SELECT Rada, Jmeno FROM ") +
                                                         GetSqlTableName(*docs) + QStringLiteral(" WHERE Jmeno<>:p1"),
                                                     {QStringLiteral("x")}});
    // The result is the number of rows copied: five documents less the one named x.
    EXPECT_EQ(copied, 4);
    auto prac = table(QStringLiteral("Prac"));
    prac->Open();
    EXPECT_EQ(prac->RecordCount(), 4);
    // The text width has to carry over to the new table, not just the values.
    EXPECT_EQ(prac->FieldByName(QStringLiteral("Jmeno"))->Size(), 30);
}
