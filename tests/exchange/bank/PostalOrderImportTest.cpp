/*
 * Checks the import of a file of paid postal orders into a bank statement that already holds the
 * collective transfer for them. Two builders write the fixed-width records, the fixture stores
 * statement BU0001 with one transfer line, and import() writes the records to a file and runs the
 * importer on that statement. One test follows a good file through to statement lines, payment,
 * totals and journal. The other feeds files that must be refused and compares the database state
 * before and after.
 */
#include "BankFileRecords.h"
#include "ImportFixture.h"

#include "exchange/bank/PostalOrderImport.h"

#include "ledger/DataModC.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

namespace {

QString Txt(const char *text)
{
    return QString::fromUtf8(text);
}

// Builds a record of type 1, which opens a group of orders. Columns count from 1: the variable
// symbol starts at 16, the fee's crowns at 64 and its hellers at 70, so "00025" and "50" make a
// fee of 25.50. The amount is fixed at 1500.00, the same as the fixture's statement line, so only
// the symbol decides whether a transfer is found.
QString transferRecord(const QString &vs, const QString &feeCrowns, const QString &feeHellers)
{
    return FixedRecord({{1, Txt("1")}, {16, vs}, {52, Txt("000001500")}, {62, Txt("00")}, {64, feeCrowns}, {70, feeHellers}},
                       80);
}

// Builds a record of type 2, one paid order. The variable symbol fills columns 37 to 46, and 46 is
// the length the importer demands when it refuses a short line.
QString orderRecord(const QString &number, const QString &crowns, const QString &hellers, const QString &vs)
{
    return FixedRecord({{1, Txt("2")},
                        {8, Txt("01.03.2026")},
                        {18, number},
                        {23, crowns},
                        {31, hellers},
                        {33, Txt("0308")},
                        {37, vs},
                        {47, Txt("0000000000")}},
                       60);
}

// Statement BU0001 of 2 March 2026 holding the post office's collective transfer of 1500.00 with
// variable symbol 0000012345; the postal fee is posted by kind "POP" (501000/221000).
class PostalOrders : public ImportFixture
{
protected:
    void SetUp() override
    {
        ImportFixture::SetUp();
        // A failed ASSERT in the base SetUp() only leaves that function, so without this check the
        // code below would go on with a data module that may not exist.
        if (HasFatalFailure())
            return;
        // The kind carries direction V and the accounts 501000/221000. The company setting below
        // names it as the one for postal fees, which is how the importer finds it.
        addKind(Txt("POP"), Txt("V"), Txt("501000"), Txt("221000"));
        db().ExecSQL(Txt("UPDATE LFIRMA SET DruhProPostPoplatky = 'POP'"));
        TFTable &h = *dmC->taBanka;
        h.Append();
        h.FieldByName(Txt("Doklad"))->SetAsString(Txt("BU0001"));
        h.FieldByName(Txt("KdyVystaveno"))->SetValue(QDate(2026, 3, 2));
        h.Post();
        // The line added below is given no document number, so the new header has to be the
        // current record first.
        locate(h, Txt("BU"), Txt("0001"));
        TFTable &t = *dmC->taBankaP;
        t.Refresh();
        t.Append();
        t.FieldByName(Txt("Druh"))->SetAsString(Txt("PRI"));
        t.FieldByName(Txt("CastkaVlastni"))->SetAsFloat(1500);
        t.FieldByName(Txt("VarSym"))->SetAsString(Txt("0000012345"));
        t.Post();
        // as in the program: a save asks before it stores, which an import must not wait for
        dmC->SetConfirmUsr(true, true);
    }

    TPostalOrderImport import(const QStringList &lines)
    {
        return ImportPostalOrderFile(*dmC, Txt("BU"), Txt("0001"), writeFile(Txt("poukazky.txt"), lines));
    }
};

TEST_F(PostalOrders, TheTransferBecomesTheFeeAndEachOrderALineSettlingItsReceivable)
{
    // Transfer 0000012345 is in the statement, so its orders 42 (1000.00) and 43 (474.50) are
    // taken. Transfer 0000099999 is not, so order 44 is dropped with it. The record starting with
    // 9 lies between known ones and must not stop the reading.
    const TPostalOrderImport result =
        import({transferRecord(Txt("0000012345"), Txt("00025"), Txt("50")),
                orderRecord(Txt("00042"), Txt("0001000"), Txt("00"), Txt("0002026001")),
                orderRecord(Txt("00043"), Txt("0000474"), Txt("50"), Txt("0000000777")), Txt("9 another record"),
                transferRecord(Txt("0000099999"), Txt("00010"), Txt("00")),
                orderRecord(Txt("00044"), Txt("0000100"), Txt("00"), Txt("0000000888"))});
    ASSERT_TRUE(result.Ok) << result.Message.toStdString();
    EXPECT_EQ(result.Added, 2) << "the orders of a transfer the statement does not hold are left out";

    // The fee line keeps the transfer's symbol with its leading zeros, while the orders' symbols
    // lose theirs: 0002026001 is stored as 2026001.
    EXPECT_DOUBLE_EQ(number(Txt("SELECT Castka FROM CBANKAP WHERE VarSym = '0000012345'")), 25.5);
    EXPECT_EQ(text(Txt("SELECT SmerPlatby FROM CBANKAP WHERE VarSym = '0000012345'")), Txt("V"))
        << "the fee is an expense";
    EXPECT_EQ(text(Txt("SELECT Text FROM CBANKAP WHERE VarSym = '0000012345'")), Txt("Poplatek za poštovní služby"));
    EXPECT_EQ(text(Txt("SELECT Druh FROM CBANKAP WHERE VarSym = '0000012345'")), Txt("POP"));

    EXPECT_EQ(text(Txt("SELECT DokladS FROM CBANKAP WHERE VarSym = '2026001'")), Txt("FV001"));
    EXPECT_EQ(text(Txt("SELECT Poznamka FROM CBANKAP WHERE VarSym = '2026001'")), Txt("Poukázka AV podací číslo 42"));
    // The debit date comes from the order's own record, the accounting date from the statement's
    // date of issue.
    EXPECT_EQ(value(Txt("SELECT DatumOdepsani FROM CBANKAP WHERE VarSym = '2026001'")).toDate(), QDate(2026, 3, 1));
    EXPECT_EQ(value(Txt("SELECT KdyUcPripad FROM CBANKAP WHERE VarSym = '2026001'")).toDate(), QDate(2026, 3, 2));
    EXPECT_DOUBLE_EQ(number(Txt("SELECT Uhrazeno FROM CPZ WHERE DokladS = 'FV001'")), 1000.0);
    // No receivable has symbol 777, so this line stays unposted.
    EXPECT_EQ(text(Txt("SELECT ZpusobUctovani FROM CBANKAP WHERE VarSym = '777'")), Txt("P"));

    // the statement's totals follow its lines: the fee is a debit
    EXPECT_DOUBLE_EQ(number(Txt("SELECT CelkemKredit FROM CBANKA")), 1474.5);
    EXPECT_DOUBLE_EQ(number(Txt("SELECT CelkemDebet FROM CBANKA")), 25.5);
    // The fee and two orders make three lines: the original 1500.00 line is not kept beside them.
    EXPECT_EQ(number(Txt("SELECT PocetPolozek FROM CBANKA")), 3.0);
    expectTotalsOfLines();
    expectChartMatchesJournal();
    EXPECT_DOUBLE_EQ(number(Txt("SELECT SUM(Celkem) FROM CDENIK WHERE UcetMD = '501000' AND UcetD = '221000'")), 25.5);
}

TEST_F(PostalOrders, AFileThatCannotBePlacedImportsNothing)
{
    struct Row
    {
        const char *name;
        QStringList lines;
        QString message;
    };
    // The message quotes crowns and hellers joined by a comma with their padding, so "    NaN"
    // keeps its four spaces. Each bad amount fills its field exactly, seven characters for an
    // order and five for the fee, so the other fields stay in their columns.
    const Row rows[] = {
        {"no transfer of the file is in the statement",
         {transferRecord(Txt("0000099999"), Txt("00010"), Txt("00")),
          orderRecord(Txt("00044"), Txt("0000100"), Txt("00"), Txt("0000000888"))},
         Txt("Nenalezen soubor s odpovídajícím variabilním symbolem a částkou")},
        {"the symbol compared as written: without its leading zeros it is another one",
         {transferRecord(Txt("12345"), Txt("00010"), Txt("00")),
          orderRecord(Txt("00044"), Txt("0000100"), Txt("00"), Txt("0000000888"))},
         Txt("Nenalezen soubor s odpovídajícím variabilním symbolem a částkou")},
        {"a file beginning with an order",
         {orderRecord(Txt("00044"), Txt("0000100"), Txt("00"), Txt("0000000888"))},
         Txt("Importovaný soubor nemá požadovanou strukturu, patrně se nejedná o soubor realizovaných poštovních "
             "poukázek A-V")},
        {"letters in an order's amount",
         {transferRecord(Txt("0000012345"), Txt("00025"), Txt("50")),
          orderRecord(Txt("00042"), Txt("00010x0"), Txt("00"), Txt("0002026001"))},
         Txt("Chybná částka \"00010x0,00\" na řádku 2.")},
        {"an order's amount that is not a number",
         {transferRecord(Txt("0000012345"), Txt("00025"), Txt("50")),
          orderRecord(Txt("00042"), Txt("    NaN"), Txt("00"), Txt("0002026001"))},
         Txt("Chybná částka \"    NaN,00\" na řádku 2.")},
        {"a negative order",
         {transferRecord(Txt("0000012345"), Txt("00025"), Txt("50")),
          orderRecord(Txt("00042"), Txt("-000100"), Txt("00"), Txt("0002026001"))},
         Txt("Chybná částka \"-000100,00\" na řádku 2.")},
        {"a fee with an exponent",
         {transferRecord(Txt("0000012345"), Txt("1e309"), Txt("00")),
          orderRecord(Txt("00042"), Txt("0000100"), Txt("00"), Txt("0002026001"))},
         Txt("Chybná částka \"1e309,00\" na řádku 1.")},
        {"an order cut short",
         {transferRecord(Txt("0000012345"), Txt("00025"), Txt("50")), Txt("2      01.03.2026")},
         Txt("Řádek 2 je kratší, než formát souboru předepisuje (17 znaků místo 46).")},
        {"an empty file", {}, Txt("Soubor neobsahuje data")},
    };
    // Taken once for all rows, which share one database without a reset, so a row that left
    // something behind would fail the later ones too.
    const QStringList before = state();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TPostalOrderImport result = import(row.lines);
        EXPECT_FALSE(result.Ok);
        EXPECT_EQ(result.Message, row.message);
        EXPECT_EQ(state(), before);
    }
}

} // namespace
