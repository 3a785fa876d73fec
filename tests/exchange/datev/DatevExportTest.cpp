/*
 * Checks the export of the accounting journal to DATEV files, from rows in the ledger's tables to
 * the exact bytes. The fixture sets up a chart of four accounts and names one of them as the
 * opening account. ReadDatevData collects lines, accounts and that setting into one structure,
 * from which the opening file and the journal file are then made.
 */
#include "exchange/datev/DatevExport.h"

#include "tests/ledger/AccountingFixture.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TField.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The company's own journal and chart read for the export.
class DatevExportTest : public AccountingFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure inside the base SetUp returns only from that function, so it has to be
        // checked here before the tables are used.
        AccountingFixture::SetUp();
        if (HasFatalFailure())
            return;
        addAccounts({"211000", "311000", "602000", "701000"});
        TFTable &firma = *dm->taFirma;
        if (!firma.Active())
            firma.Open();
        // The company's table may or may not have its record yet; an existing one is edited so
        // that no second one is added.
        if (firma.IsEmpty())
            firma.Append();
        else
            firma.Edit();
        firma.FieldByName(QStringLiteral("UcetPocatecniRozvazny"))->SetAsString(QStringLiteral("701000"));
        firma.Post();
    }

    // The document number is split after two characters: FV0015 gives the series FV and the number
    // 0015.
    void journalLine(const char *md, const char *d, double celkem, const char *doklad, QDate date)
    {
        addRow(*dmC->taDenik, {{"UcetMD", QString::fromLatin1(md)},
                               {"UcetD", QString::fromLatin1(d)},
                               {"Celkem", celkem},
                               {"Doklad", QString::fromLatin1(doklad)},
                               {"DoklRada", QString::fromLatin1(doklad).left(2)},
                               {"DoklCislo", QString::fromLatin1(doklad).mid(2)},
                               {"KdyUcPripad", date},
                               {"Text", QStringLiteral("řádek; s oddělovačem")}});
    }
};

} // namespace

TEST_F(DatevExportTest, AnEmptyJournalGivesEmptyFiles)
{
    const TDatevData data = ReadDatevData(*dmC, QStringLiteral("1.0.0"), QDate(2026, 12, 14));
    EXPECT_TRUE(data.Lines.isEmpty());
    EXPECT_EQ(data.OpeningAccount, QStringLiteral("701000"));
    EXPECT_EQ(data.Accounts.size(), 4);
}

TEST_F(DatevExportTest, TheJournalAsItStands)
{
    journalLine("211000", "701000", 1500, "ID0001", QDate(2026, 1, 1));
    journalLine("311000", "602000", 12100.5, "FV0015", QDate(2026, 3, 5));
    dmC->taDenik->Refresh();
    dmC->taDenik->Last();
    const QString current = dmC->taDenik->FieldByName(QStringLiteral("Doklad"))->AsString();
    const TDatevData data = ReadDatevData(*dmC, QStringLiteral("1.0.0"), QDate(2026, 12, 14));
    ASSERT_EQ(data.Lines.size(), 2);
    // Reading walks the journal but must leave the cursor on the record where it stood.
    EXPECT_EQ(dmC->taDenik->FieldByName(QStringLiteral("Doklad"))->AsString(), current);
    // The line against 701000 goes to the opening file and not to the journal. Amounts are in
    // hundredths, so 1500 is written as 150000.
    EXPECT_EQ(DatevOpeningFile(data), QByteArray("211000;;150000;0;0;0\r\n"));
    // The date 5 March becomes 0503, and the semicolon in the text becomes a space so that it
    // cannot split the field. The literal is broken after E1 and E8 because the letters that
    // follow are hexadecimal digits and would be read into the escape.
    EXPECT_EQ(DatevJournalFile(data),
              QByteArray("1210050;M;;602000;0015;0;0503;311000;;;;;\xF8\xE1" "dek  s odd\xEClova\xE8" "em;;;;;;;FV0015;;\r\n"));
}
