#include "app/FirmaSwitch.h"
#include "data/DataModG.h"
#include "lib/datasets/FDBTable.h"
#include "tests/support/StatementCount.h"
#include "tests/support/StockProgram.h"

#include <gtest/gtest.h>

namespace {

class CatalogueReads : public StockProgram
{};

// Opening a company labels each table of every module from the field and table catalogues of the
// station's program data. Read for each table, that was some seven hundred statements, each a round trip
// to a server; the opening reads each catalogue once.
TEST_F(CatalogueReads, OpeningACompanyReadsTheCataloguesOnceNotForEachTable)
{
    inCompany("P", [&] {
        CloseFirma();
        StatementCount programData(*dmG().taFields->Database());
        openCompany(firmaId);
        // A read of each catalogue, with room for another read or two of the station's program data.
        EXPECT_LE(programData(), 4u) << programData.texts().join(QLatin1Char('\n')).toStdString();
    });
}

// A close with no company open changes nothing: it reads neither catalogue, which every case of a program
// run did twice (at the start without a company to open, and at the end after the case closed its own).
TEST_F(CatalogueReads, ClosingWithNoCompanyOpenReadsNothing)
{
    inCompany("P", [&] {
        CloseFirma();
        StatementCount programData(*dmG().taFields->Database());
        CloseFirma();
        EXPECT_EQ(programData(), 0u) << programData.texts().join(QLatin1Char('\n')).toStdString();
    });
}

// A company's close labels the tables for no company: the table catalogue alone, not the field catalogue
// of some three thousand rows that only the labels of fields read.
TEST_F(CatalogueReads, ClosingACompanyReadsTheTableCatalogueAlone)
{
    inCompany("P", [&] {
        StatementCount programData(*dmG().taFields->Database());
        CloseFirma();
        const QString texts = programData.texts().join(QLatin1Char('\n'));
        EXPECT_FALSE(texts.contains(QLatin1String("GZFIELDS"), Qt::CaseInsensitive)) << texts.toStdString();
    });
}

} // namespace
