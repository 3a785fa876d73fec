/*
 * Runs the ledger's query helpers on tables of the fixture and checks the result for found,
 * missing and ambiguous rows. Table helpers take their condition as a TSqlText, SQL text to which
 * bound parameters are appended; the account and payment kind helpers take the data module, so the
 * tests first post rows through its tables and then ask. Statements that write past an open table
 * are followed by a Refresh before the test reads the fields. The CSV and file name tests need no
 * fixture.
 */
#include "LedgerFixture.h"

#include "ledger/CompanyQueries.h"
#include "ledger/CsvFields.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"

#include <QFile>

namespace {

using CompanyQueries = LedgerFixture;

// Pasted into a statement unbound, its first quote would end the string literal. MaxIntegerWhere
// stores it in the row with key 12.
const QString kApostrophes = QStringLiteral("O'Brien's 'x' OR '1'='1");
// Fits the five characters of a series code.
const QString kShort = QStringLiteral("'x'--");

// Every statement takes its values bound: texts with apostrophes neither break it nor change its meaning.
TEST_F(CompanyQueries, ValuesWithApostrophesThroughEveryStatement)
{
    auto docs = documentTable(dm->dbS());
    // Both rows get the number 7 and the same text, so only the series tells them apart and a
    // condition that matched too much would show in the counts.
    for (const QString &rada : {kShort, QStringLiteral("P")}) {
        docs->Append();
        docs->FieldByName(QStringLiteral("DoklRada"))->SetAsString(rada);
        docs->FieldByName(QStringLiteral("DoklCislo"))->SetAsString(QStringLiteral("7"));
        docs->FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("původní"));
        docs->Post();
    }
    TSqlText where = {QStringLiteral("\"DoklRada\" = "), {}};
    where.append(SqlParam(kShort));
    // The condition finds only the row of series kShort; an empty TSqlText sets no condition and
    // counts both rows.
    EXPECT_EQ(CountTableRecordsWhere(*docs, where), 1);
    EXPECT_EQ(CountTableRecordsWhere(*docs, {}), 2);

    TSqlText set = {QStringLiteral("\"Text\" = "), {}};
    set.append(SqlParam(QStringLiteral("nový 'text'")));
    ExecUpdateTable(*docs, set, where);
    // The condition here is the series, which ExecUpdateTable left alone, so the same row gets the
    // new number as well. Its key is then kShort with 8', while the row of series P must keep 7
    // and its old text.
    UpdateFieldWhere(*docs, QStringLiteral("DoklCislo"), QStringLiteral("8'"), QStringLiteral("DoklRada"), kShort);
    // The updates ran as statements, so the open table has to read the rows again before FindKey
    // can find the new number.
    docs->Refresh();
    ASSERT_TRUE(docs->FindKey({kShort, QStringLiteral("8'")}));
    EXPECT_EQ(docs->FieldByName(QStringLiteral("Text"))->AsString(), QStringLiteral("nový 'text'"));
    ASSERT_TRUE(docs->FindKey({QStringLiteral("P"), QStringLiteral("7")}));
    EXPECT_EQ(docs->FieldByName(QStringLiteral("Text"))->AsString(), QStringLiteral("původní"));

    // The table has no such column. The failed statement gives -1, which a caller can tell from 0,
    // the count of a condition that matches nothing.
    TSqlText bad = {QStringLiteral("Chybi = "), {}};
    bad.append(SqlParam(1));
    EXPECT_EQ(CountTableRecordsWhere(*docs, bad), -1);

    // The dates of the rows kept in the text column for this test.
    UpdateFieldWhere(*docs, QStringLiteral("Text"), QStringLiteral("2005-01-10"), QStringLiteral("DoklRada"),
                     QStringLiteral("P"));
    // Series P has one row, with number 7 and the date 2005-01-10, which is before 2005-02-01, so
    // 7 is returned. The row of kShort holds a text that is no earlier date, and with no row left
    // the result is null.
    EXPECT_EQ(GetMaxFieldValueBefore(*docs, QStringLiteral("DoklCislo"), QStringLiteral("DoklRada"),
                                     QStringLiteral("P"), QStringLiteral("Text"), QDate(2005, 2, 1))
                  .toString(),
              QStringLiteral("7"));
    EXPECT_TRUE(GetMaxFieldValueBefore(*docs, QStringLiteral("DoklCislo"), QStringLiteral("DoklRada"), kShort,
                                       QStringLiteral("Text"), QDate(2005, 2, 1))
                    .isNull());
}

TEST_F(CompanyQueries, MaxIntegerWhere)
{
    TFTable &texty = *dm->taTexty;
    EXPECT_EQ(GetMaxIntWhere(QStringLiteral("Klic"), texty, {}), 0);
    // Keys 3 and 7 get one text and key 12 the other, so the highest key is 7 under the condition
    // below and 12 without one.
    for (int klic : {3, 12, 7}) {
        texty.Append();
        texty.FieldByName(QStringLiteral("Klic"))->SetAsInteger(klic);
        texty.FieldByName(QStringLiteral("Text"))->SetAsString(klic == 12 ? kApostrophes : QStringLiteral("jiný"));
        texty.Post();
    }
    TSqlText where = {QStringLiteral("\"Text\" = "), {}};
    where.append(SqlParam(QStringLiteral("jiný")));
    EXPECT_EQ(GetMaxIntWhere(QStringLiteral("Klic"), texty, where), 7);
    TSqlText none = {QStringLiteral("\"Text\" = "), {}};
    none.append(SqlParam(QStringLiteral("nic")));
    // No matching row gives 0, the same as the empty table above, so the result alone does not
    // tell the two apart.
    EXPECT_EQ(GetMaxIntWhere(QStringLiteral("Klic"), texty, none), 0);
    EXPECT_EQ(GetMaxIntWhere(QStringLiteral("Klic"), texty, {}), 12);
}

TEST_F(CompanyQueries, MainBankAccount)
{
    THlavniUcet ucet;
    // Without an account the text query gives an empty string and the record query gives false.
    EXPECT_EQ(GetUctFyBaUcet(*dm), QString());
    EXPECT_FALSE(GetHlavniUcetAktualniFirmy(*dm, ucet));
    TFTable &u = *dm->taFirmaUct;
    // Written past the account rules, which keep a single main account: the queries are tested here.
    TStoreEvents events(u);
    events.DetachAll();
    for (const auto &[nazev, cislo, hlavni] : {std::tuple{"KB", "123'45", true}, std::tuple{"CS", "999", false}}) {
        u.Append();
        u.FieldByName(QStringLiteral("NazevUctu"))->SetAsString(QString::fromLatin1(nazev));
        u.FieldByName(QStringLiteral("BaUcet"))->SetAsString(QString::fromLatin1(cislo));
        u.FieldByName(QStringLiteral("KodBanky"))->SetAsString(QStringLiteral("0100"));
        u.FieldByName(QStringLiteral("DoklRada"))->SetAsString(QStringLiteral("B"));
        u.FieldByName(QStringLiteral("Hlavni"))->SetAsBoolean(hlavni);
        u.Post();
    }
    EXPECT_EQ(GetUctFyBaUcet(*dm), QStringLiteral("123'45"));
    EXPECT_EQ(GetUctFyKodBanky(*dm), QStringLiteral("0100"));
    EXPECT_EQ(GetUctFyNazevBaUctu(*dm), QStringLiteral("KB"));
    {
        // The program-wide bank list names the bank of the main account's code.
        TFTable banky(dm->dbL());
        banky.SetTableName(QStringLiteral("GBANKY.DB"));
        banky.FieldDefs().AddCode(QStringLiteral("Kod"), QStringLiteral("A4"));
        banky.FieldDefs().AddCode(QStringLiteral("Nazev"), QStringLiteral("A55"));
        banky.IndexDefs().Add(QString(), QStringLiteral("Kod"), ixPrimary | ixUnique);
        banky.CreateTable();
        // Keeps Post from asking for a confirmation.
        banky.ConfirmUsrPost = false;
        banky.Open();
        EXPECT_EQ(GetUctFyNazevBanky(*dm, banky), QString()); // a code the list does not know
        banky.Append();
        banky.FieldByName(QStringLiteral("Kod"))->SetAsString(QStringLiteral("0100"));
        banky.FieldByName(QStringLiteral("Nazev"))->SetAsString(QStringLiteral("Komerční banka, a.s."));
        banky.Post();
        EXPECT_EQ(GetUctFyNazevBanky(*dm, banky), QStringLiteral("Komerční banka, a.s."));
    }
    ASSERT_TRUE(GetHlavniUcetAktualniFirmy(*dm, ucet));
    EXPECT_EQ(ucet.BaUcet, QStringLiteral("123'45"));
    EXPECT_EQ(ucet.DoklRada, QStringLiteral("B"));

    // Two accounts marked main: the first one's field, but no single main account.
    ASSERT_TRUE(u.FindKey({QStringLiteral("CS")}));
    u.Edit();
    u.FieldByName(QStringLiteral("Hlavni"))->SetAsBoolean(true);
    u.Post();
    EXPECT_FALSE(GetUctFyBaUcet(*dm).isEmpty());
    EXPECT_FALSE(GetHlavniUcetAktualniFirmy(*dm, ucet));
    events.AttachAll();
}

TEST_F(CompanyQueries, PaymentKindOfAnInvoice)
{
    // The four kinds are stored before the company record refers to them.
    for (const char *druh : {"UFAP", "UZFAP", "UFAV", "UZFAV"})
        storeRow(QStringLiteral("LDRUHY.DB"), {{QStringLiteral("Druh"), QString::fromLatin1(druh)}});
    TFTable &f = *dm->taFirma;
    f.Edit();
    f.FieldByName(QStringLiteral("DruhFAP"))->SetAsString(QStringLiteral("UFAP"));
    f.FieldByName(QStringLiteral("DruhZFAP"))->SetAsString(QStringLiteral("UZFAP"));
    f.FieldByName(QStringLiteral("DruhFAV"))->SetAsString(QStringLiteral("UFAV"));
    f.FieldByName(QStringLiteral("DruhZFAV"))->SetAsString(QStringLiteral("UZFAV"));
    f.Post();
    // For PF, types F and D take DruhFAP and Z takes DruhZFAP, while J gives no kind at all. For
    // VF, type P takes DruhZFAV and F takes DruhFAV. Agenda P is no invoice agenda, so the default
    // passed by the caller comes back.
    const struct
    {
        const char *agenda, *typ, *expected;
    } rows[] = {{"PF", "F", "UFAP"},  {"PF", "D", "UFAP"}, {"PF", "Z", "UZFAP"}, {"PF", "J", ""},
                {"VF", "P", "UZFAV"}, {"VF", "F", "UFAV"}, {"P", "F", "VYCHOZI"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.agenda) + row.typ);
        EXPECT_EQ(GetDruhUhradyDokladu(*dm, QString::fromLatin1(row.agenda), QString::fromLatin1(row.typ),
                                       QStringLiteral("VYCHOZI")),
                  QString::fromLatin1(row.expected));
    }
}

TEST_F(CompanyQueries, JournalStamp)
{
    // One second of slack lets the test pass even if the stamp is stored without fractions:
    // 10:00:05 is still not before 10:00:04.7.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    SetFirmaDatumCasZmenyDeniku(*dm);
    dm->taFirma->Refresh();
    EXPECT_GE(dm->taFirma->FieldByName(QStringLiteral("DatumCasZmenyDeniku"))->AsDateTime(), before);
}

TEST(CsvFields, FieldsOfALine)
{
    // Fields count from 1 and lose their quotes, typographic ones included; a field past the end
    // is empty.
    const QString line = QStringLiteral("a,\"b\",c");
    EXPECT_EQ(GetCsvField(line, 2), QStringLiteral("b"));
    EXPECT_EQ(GetCsvField(line, 4), QString());
    EXPECT_EQ(GetCsvField(QStringLiteral("x,\u201Dy\u201D"), 2), QStringLiteral("y"));
    EXPECT_EQ(GetCsvFloat(QStringLiteral("1,12.50,z"), 2), 12.5);
    // A field that is not a number gives 0, not an error.
    EXPECT_EQ(GetCsvFloat(QStringLiteral("1,abc"), 2), 0);
    // The occurrence counts from 0 but the position from 1: the commas of the line stand at 2 and
    // 6, and 0 means there is no such comma.
    EXPECT_EQ(PosOfNth(QLatin1Char(','), line, 0), 2);
    EXPECT_EQ(PosOfNth(QLatin1Char(','), line, 1), 6);
    EXPECT_EQ(PosOfNth(QLatin1Char(','), line, 2), 0);
    EXPECT_EQ(BoolToText(true), QStringLiteral("true"));
}

TEST(CsvFields, NumberedFileNames)
{
    QTemporaryDir folder;
    // The folder is empty, yet the name gets a number: counting starts at 1 even when the plain
    // name is free.
    EXPECT_EQ(MakeNumberedFileName(folder.path(), QStringLiteral("vykaz.pdf")),
              folder.filePath(QStringLiteral("vykaz(1).pdf")));
    // Once vykaz(1).pdf exists, the next free number is 2.
    QFile existing(folder.filePath(QStringLiteral("vykaz(1).pdf")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    EXPECT_EQ(MakeNumberedFileName(folder.path(), QStringLiteral("vykaz.pdf")),
              folder.filePath(QStringLiteral("vykaz(2).pdf")));
}

} // namespace
