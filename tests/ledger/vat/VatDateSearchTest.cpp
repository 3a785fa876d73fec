#include "VatFixture.h"

#include "ledger/vat/ZazPvDPH.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/ScanGuard.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "tests/support/TestServer.h"

// The VAT return reads each agenda's records of the period by their VAT date: out of many years of them,
// a month is found by an index that leads by the date, which a company made before that index gets when
// it opens.
namespace {

const QStringList kVatDateTables{"SVFH", "SPFH", "CPZ", "CPOKL", "CPOKLSD", "CBANKAP", "CINTDOKL", "CINTDOKLSD"};

QString vatDateIndex(const QString &table)
{
    return QStringLiteral("search$%1$DatumDPH").arg(table);
}

bool hasIndex(TDatabase &db, const QString &table, const QString &index)
{
    return db.IndexNames(db.SchemaFor(QString()), table).contains(index, Qt::CaseInsensitive);
}

} // namespace

using VatDateSearch = VatFixture;

TEST_F(VatDateSearch, ACompanyOfAnEarlierVersionGetsTheIndexesWhenItOpens)
{
    inCompany("P", [&] {
        for (const QString &table : kVatDateTables) {
            ASSERT_TRUE(hasIndex(db(), table, vatDateIndex(table))) << table.toStdString();
            db().ExecSQL(QStringLiteral("DROP INDEX %1.%2")
                             .arg(QuoteIdentifier(db().SchemaFor(QString())), QuoteIdentifier(vatDateIndex(table))));
            ASSERT_FALSE(hasIndex(db(), table, vatDateIndex(table))) << table.toStdString();
        }
        openCompany(firmaId);
        for (const QString &table : kVatDateTables)
            EXPECT_TRUE(hasIndex(db(), table, vatDateIndex(table))) << table.toStdString();
    });
}

TEST_F(VatDateSearch, AMonthIsCollectedWithoutReadingAnAgendaWhole)
{
    if (TestServer::Active())
        GTEST_SKIP() << "the plans read here are the local engine's";
    inCompany("P", [&] {
        addVatTypes();
        addDocuments();
        auto work = CreateZazPvDPHTable(db(), workFolder());
        ASSERT_TRUE(work);
        work->Open();
        TScanGuard guard(db(), 0); // every table that holds a row counts
        ASSERT_TRUE(CollectZazPvDPH(db(), *work, {QStringLiteral("13"), {day(1), day(31)}, false}));
        EXPECT_FALSE(workRows(*work).isEmpty());
        for (const TPlanScan &scan : guard.Scans())
            EXPECT_FALSE(kVatDateTables.contains(scan.Table, Qt::CaseInsensitive))
                << scan.Sql.toStdString() << "\n" << scan.Plan.toStdString();
        EXPECT_TRUE(guard.Unplanned().isEmpty()) << guard.Unplanned().join(QLatin1Char('\n')).toStdString();
    });
}
