/*
 * Runs the partner's receivables and payables code, and the rewriting of VAT numbers, against a
 * filled database. SetUp stores five records of three partners in the table that the queries read
 * as CPZ. The totals read by ReadPartnerPZSums go straight into PartnerPZCaption, so one text
 * comparison checks both the sums and the wording. The list query is run by hand with its two
 * named parameters. The VAT number check is independent of those records and fills LADRESY itself.
 */
#include "AccountingFixture.h"

#include "ledger/AddressBookDic.h"
#include "ledger/PartnerPZ.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"

#include <QLocale>

namespace {

class PartnerPZ : public AccountingFixture
{
protected:
    void SetUp() override
    {
        AccountingFixture::SetUp();
        // The expected captions use a decimal comma (1500,00), so the default locale has to be
        // Czech. It is process-wide state, which is why TearDown puts the C locale back.
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        // Two receivables and one payable of the bakery's mill, one receivable of someone else.
        add("PZ0001", "MLYN", "P", 1000, 400, 100, QDate(2026, 3, 1));
        // Due ten days after the 10 March the totals are asked for: its 500 counts as unpaid but
        // not as overdue.
        add("PZ0002", "MLYN", "P", 500, 0, 0, QDate(2026, 3, 20));
        add("PZ0003", "MLYN", "V", 300, 300, 0, QDate(2026, 2, 1));
        // The apostrophe would end a quoted SQL literal early, so the partner code has to reach
        // the query as a value.
        add("PZ0004", "O'HARA", "P", 7000, 0, 0, QDate(2026, 1, 1));
        // written by another module without its paid amounts
        addRow(*dmC->taPZ, {{"DokladS", QStringLiteral("PZ0005")},
                            {"DoklSRada", QStringLiteral("PZ")},
                            {"DoklSCislo", QStringLiteral("0005")},
                            {"Firma", QStringLiteral("VODA")},
                            {"SmerPlatby", QStringLiteral("V")},
                            {"CelkemVlastni", 120.0},
                            {"DatumSpl", QDate(2026, 3, 9)}});
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        AccountingFixture::TearDown();
    }

    // The record number is the designation after its first two characters, so "PZ0001" gives
    // "0001" and the designation must start with a two-letter series. The issue date is set 14
    // days before the due date.
    void add(const char *doklad, const char *firma, const char *smer, double celkem, double uhrazeno, double zalohy,
             const QDate &splatnost)
    {
        addRow(*dmC->taPZ, {{"DokladS", QString::fromLatin1(doklad)},
                            {"DoklSRada", QStringLiteral("PZ")},
                            {"DoklSCislo", QString::fromLatin1(doklad).mid(2)},
                            {"Firma", QString::fromLatin1(firma)},
                            {"SmerPlatby", QString::fromLatin1(smer)},
                            {"CelkemVlastni", celkem},
                            {"UhrazVlastni", uhrazeno},
                            {"ZalohyVlastni", zalohy},
                            {"DatumSpl", splatnost},
                            {"KdyVystaveno", splatnost.addDays(-14)}});
    }
};

struct TSumsRow
{
    const char *name;
    const char *firma;
    const char *smer;
    const char *caption;
};

// For MLYN's receivables the total is 1000 + 500 = 1500. Unpaid is 1000 - 400 - 100 = 500 plus the
// untouched 500, and of that the first 500 was due on 1 March.
const TSumsRow kSumsRows[] = {
    {"ReceivablesWithOneOverdue", "MLYN", "P",
     "Pohledávky (celkem: 1500,00 neuhrazené: 1000,00 po splatnosti: 500,00 CZK)"},
    {"PaidPayables", "MLYN", "V", "Závazky (celkem: 300,00 neuhrazené: 0,00 po splatnosti: 0,00 CZK)"},
    {"APartnerWithoutReceivables", "PEKAR", "P", "Pohledávky (celkem: 0,00 neuhrazené: 0,00 po splatnosti: 0,00 CZK)"},
    {"ARecordWithoutPaidAmountsIsUnpaid", "VODA", "V",
     "Závazky (celkem: 120,00 neuhrazené: 120,00 po splatnosti: 120,00 CZK)"},
    {"ACodeWithAnApostrophe", "O'HARA", "P",
     "Pohledávky (celkem: 7000,00 neuhrazené: 7000,00 po splatnosti: 7000,00 CZK)"},
};

TEST_F(PartnerPZ, TheCaptionCarriesTheThreeTotals)
{
    for (const TSumsRow &row : kSumsRows) {
        SCOPED_TRACE(row.name);
        // The last argument is the day that decides what is overdue. VODA's record, due on 9
        // March, is one day late.
        const TPartnerPZSums sums =
            ReadPartnerPZSums(*dmC->dbS(), QStringLiteral("CPZ"), QString::fromLatin1(row.firma),
                              QString::fromLatin1(row.smer), QDate(2026, 3, 10));
        EXPECT_EQ(PartnerPZCaption(QString::fromLatin1(row.smer), sums, QStringLiteral("CZK")),
                  QString::fromUtf8(row.caption));
    }
}

TEST_F(PartnerPZ, TheListIsThePartnersRecordsOldestFirst)
{
    TQuery q(dmC->dbS());
    q.SetSQL(PartnerPZListSql(QStringLiteral("CPZ")));
    q.ParamByName(QStringLiteral("Firma")) = QStringLiteral("MLYN");
    q.ParamByName(QStringLiteral("Smer")) = QStringLiteral("P");
    q.Open();
    QStringList rows;
    QList<double> unpaid;
    for (; !q.Eof(); q.Next()) {
        rows << q.FieldByName(QStringLiteral("DokladS"))->AsString();
        unpaid << q.FieldByName(QStringLiteral("CaKUhradeVlastni"))->AsFloat();
    }
    EXPECT_EQ(rows, (QStringList{QStringLiteral("PZ0001"), QStringLiteral("PZ0002")}));
    // Paid amounts and advances are both taken off: 1000 - 400 - 100 and 500 - 0 - 0.
    EXPECT_EQ(unpaid, (QList<double>{500, 500}));
}

struct TDicRow
{
    const char *name;
    const char *stat;
    const char *dic;
    const char *expected;
};

// The Czech form drops what precedes the dash, the Slovak one what follows the slash. An empty
// country counts as Czech.
const TDicRow kDicRows[] = {
    {"Czech", "CZ", "123-45678901", "CZ45678901"},
    {"CzechWithoutCountry", "", "123-45678901", "CZ45678901"},
    {"CzechWrittenWithCaron", "čr", "123-4567890123", "CZ4567890123"},
    {"Slovak", "SK", "1234567890/123", "SK1234567890"},
    {"AlreadyEuropean", "CZ", "CZ45678901", "CZ45678901"},
    {"AForeignPartnerIsSkipped", "D", "123-45678901", "123-45678901"},
};

TEST_F(PartnerPZ, DomesticVatNumbersTakeTheEuropeanForm)
{
    int i = 0;
    for (const TDicRow &row : kDicRows)
        storeRow(QStringLiteral("LADRESY"), {{QStringLiteral("Firma"), QStringLiteral("F%1").arg(++i)},
                                             {QStringLiteral("Stat"), QString::fromUtf8(row.stat)},
                                             {QStringLiteral("DIC"), QString::fromLatin1(row.dic)}});
    // The count covers changed rows: the first four, not the one already in European form nor the
    // foreign one.
    EXPECT_EQ(UpravDICNaEvropsky(*dm->dbS(), QStringLiteral("LADRESY")), 4);
    // Numbering starts again so that F1, F2 and so on meet the same rows as when they were stored.
    i = 0;
    for (const TDicRow &row : kDicRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(dm->dbS()
                      ->SelectValue(QStringLiteral("SELECT DIC FROM LADRESY WHERE Firma = ?"),
                                    {QStringLiteral("F%1").arg(++i)})
                      .toString(),
                  QString::fromLatin1(row.expected));
    }
}

} // namespace
