#include "DbTestSupport.h"

#include "platform/db/DbErrors.h"
#include "platform/db/TSqlStatement.h"

namespace {

using SqlStatement = DbFixture;

TEST_F(SqlStatement, RunsAgainWithOtherValuesAndDescribesItsColumns)
{
    createPeople();
    auto t = makeTable();
    t->Open();
    addPerson(*t, 1, QStringLiteral("Novák"), QStringLiteral("Brno"), 100.5);
    addPerson(*t, 2, QStringLiteral("O'Brien"), QStringLiteral("Kolín"), 20);

    TSqlStatement st(*db, QStringLiteral("SELECT Jmeno, Castka, Castka * 2 FROM main.OSOBY WHERE Kod=?"));
    const struct
    {
        int kod;
        QString jmeno;
    } rows[] = {{2, QStringLiteral("O'Brien")}, {1, QStringLiteral("Novák")}, {3, QString()}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.kod);
        st.bindAll({row.kod});
        EXPECT_EQ(st.step(), !row.jmeno.isEmpty());
        if (!row.jmeno.isEmpty())
            EXPECT_EQ(st.column(0).toString(), row.jmeno);
        st.reset();
    }
    ASSERT_EQ(st.columnCount(), 3);
    EXPECT_EQ(st.columnDef(0).DataType, ftString);
    EXPECT_EQ(st.columnDef(0).Size, 20);
    EXPECT_EQ(st.columnDef(1).DataType, ftCurrency);
    EXPECT_EQ(st.columnDef(2).DataType, ftFloat); // computed: a number

    TSqlStatement update(*db, QStringLiteral("UPDATE main.OSOBY SET Mesto=? WHERE Kod>?"));
    update.bindAll({QStringLiteral("Praha"), 0});
    update.exec();
    EXPECT_EQ(update.changes(), 2);
}

TEST_F(SqlStatement, TableChecksAndIndexesWithoutTheEngine)
{
    createPeople();
    EXPECT_EQ(db->IndexNames(QStringLiteral("main"), QStringLiteral("Osoby.DB")),
              (QStringList{QStringLiteral("OSOBY$"), QStringLiteral("OSOBY$ixJmeno"), QStringLiteral("OSOBY$ixKodD"),
                           QStringLiteral("OSOBY$ixJmeno$exact")}));
    EXPECT_EQ(db->CheckTable(QStringLiteral("main"), QStringLiteral("Osoby")), QStringList());
    EXPECT_NO_THROW(db->RebuildIndex(QStringLiteral("main"), QStringLiteral("OSOBY$ixJmeno")));
}

} // namespace

// A statement the engine refuses gives the engine's reason; the statement itself is never in the message.
TEST_F(SqlStatement, ARefusedStatementIsNotShownInTheMessage)
{
    createPeople();
    const struct
    {
        const char *name;
        const char *sql;
    } rows[] = {
        {"UnknownColumn", "SELECT Nikde FROM main.OSOBY WHERE Kod = ?"},
        {"UnknownTable", "UPDATE main.NIKDE SET Kod = ? WHERE Kod = 1"},
        {"BrokenSyntax", "SELECT Kod FROM main.OSOBY WHERE (Kod = ?"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        try {
            TSqlStatement st(*db, QString::fromLatin1(row.sql));
            st.bindAll({1});
            st.step();
            ADD_FAILURE() << "the statement ran";
        } catch (const EDBEngineError &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Chyba databáze: "))) << e.what();
            EXPECT_FALSE(e.Message().contains(QLatin1String("OSOBY"), Qt::CaseInsensitive)) << e.what();
            EXPECT_FALSE(e.Message().contains(QLatin1String("WHERE"), Qt::CaseInsensitive)) << e.what();
        }
    }
}

// A field holds a blank text and an invalid date as null; a bound parameter does the same, so a rule may
// bind what it read: a blank compares as a missing value and an empty date writes no date.
TEST_F(SqlStatement, BindsABlankTextAndAnInvalidDateAsNull)
{
    createPeople();
    auto t = makeTable();
    t->Open();
    addPerson(*t, 1, QStringLiteral("Novák"));
    t->Close();
    const struct
    {
        const char *name;
        QVariant value;
        bool null;
    } cases[] = {
        {"blank text", QString(), true},
        {"empty text", QStringLiteral(""), true},
        {"invalid date", QDate(), true},
        {"text", QStringLiteral("Brno"), false},
        {"date", QDate(2026, 3, 31), false},
        {"zero", 0, false},
    };
    TSqlStatement isNull(*db, QStringLiteral("SELECT CASE WHEN ? IS NULL THEN 1 ELSE 0 END"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        isNull.bindAll({c.value});
        ASSERT_TRUE(isNull.step());
        EXPECT_EQ(isNull.column(0).toInt(), c.null ? 1 : 0);
        isNull.reset();
    }

    // Written through SQL, the blank and the invalid date read back as a field's blank does.
    db->ExecSQL(QStringLiteral("UPDATE main.OSOBY SET Mesto = ?, Datum = ? WHERE Kod = 1"), {QString(""), QDate()});
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT COUNT(*) FROM main.OSOBY WHERE Mesto IS NULL AND Datum IS NULL"))
                  .toInt(),
              1);
    db->ExecSQL(QStringLiteral("UPDATE main.OSOBY SET Datum = ? WHERE Kod = 1"), {QDate(2026, 3, 31)});
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT COUNT(*) FROM main.OSOBY WHERE Datum = ?"),
                              {QStringLiteral("2026-03-31")})
                  .toInt(),
              1);
}
