#include "tests/ledger/posting/PostingFixture.h"
#include "tests/support/RefusedWrite.h"
#include "tests/support/TestServer.h"

#include "ledger/posting/Preuctovani.h"

#include "data/schema/FolderBuilders.h"
#include "platform/sys/Exception.h"

#include <optional>

namespace {

// A company with ledger, accounting, stock and payroll tables; 311 and its new analytic 311001 in the
// chart, 311 held by a record of each kind.
class Preuctovani : public PostingFixture
{
protected:
    void SetUp() override
    {
        PostingFixture::SetUp();
        CreateSDataSTables(*db);
        CreateMDataSTables(*db);
        exec("INSERT INTO LROZVRH (Ucet, SU, AU, TypUctu, PSMD, PSD, ObratMD, ObratD, PocetAU) "
             "VALUES ('311001', '311', '001', 'A', 0, 0, 0, 0, 0)");
        journal("1", "311", "602", 1000, "2005-05-01");
        journal("2", "221", "311", 400, "2005-06-10");
        exec("UPDATE LFIRMA SET Filler1 = '311', UcetHV = '311'");
        exec("INSERT INTO LDOKLADY (Rada, Agenda, Ucet) VALUES ('FV', 'F', '311')");
        exec("UPDATE LDRUHY SET UcetMD = '311' WHERE Druh = 'PRI'");
        exec("UPDATE LDRUHY SET Obrat = 77 WHERE Druh = 'PRI'");
        exec("INSERT INTO LSDPH (TypDPH, Plneni, UcetDPHz, UcetProtiDPHz) VALUES ('X', 'U', '311', '311')");
        exec("INSERT INTO CPOKL (UcetMD, UcetD) VALUES ('311', '211')");
        exec("INSERT INTO CPZ (UcetMD) VALUES ('311')");
        exec("INSERT INTO SCENIK (Ucet) VALUES ('311')");
        exec("INSERT INTO SPOHYBY (UcetMD, UcetDal) VALUES ('504', '311')");
        exec("INSERT INTO MPARUCT (UcetMD, UcetD) VALUES ('311', '331')");
    }
    void exec(const char *sql) { db->ExecSQL(QString::fromUtf8(sql)); }
    void journal(const char *cislo, const char *md, const char *d, double castka, const char *datum)
    {
        db->ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, KdyUcPripad, UcetMD, "
                                   "UcetD, Druh, Celkem, SmerPlatby) VALUES ('PP', ?, 0, 0, ?, ?, ?, 'PRI', ?, 'P')"),
                    {QString::fromLatin1(cislo), QString::fromLatin1(datum), QString::fromLatin1(md),
                     QString::fromLatin1(d), castka});
    }
    int count(const QString &table, const QString &field, const QString &ucet)
    {
        return db->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, field), {ucet})
            .toInt();
    }
    double chart(const QString &ucet, const char *column)
    {
        return db
            ->SelectValue(QStringLiteral("SELECT %1 FROM LROZVRH WHERE Ucet = ?").arg(QString::fromLatin1(column)),
                          {ucet})
            .toDouble();
    }
    TPreuctovaniResult run(const TPreuctovaniRights &rights = {})
    {
        return Preuctovat(*db, DoubleEntrySettings(*db), QStringLiteral("311"), QStringLiteral("311001"), rights);
    }
};

struct FieldRow
{
    const char *name;
    const char *table;
    const char *field;
    int newHolders; // records holding the target afterwards
    int oldHolders; // records still holding the source afterwards
};

class PreuctovaniFieldsTest : public Preuctovani, public testing::WithParamInterface<FieldRow>
{};

TEST_P(PreuctovaniFieldsTest, AccountReplaced)
{
    const TPreuctovaniResult result = run();
    ASSERT_TRUE(result.Done) << qPrintable(result.Message);
    EXPECT_EQ(result.Message, QStringLiteral("Přeúčtování bylo provedeno"));
    const QString table = QString::fromLatin1(GetParam().table), field = QString::fromLatin1(GetParam().field);
    EXPECT_EQ(count(table, field, QStringLiteral("311001")), GetParam().newHolders);
    EXPECT_EQ(count(table, field, QStringLiteral("311")), GetParam().oldHolders);
}

INSTANTIATE_TEST_SUITE_P(Rows, PreuctovaniFieldsTest,
                         testing::Values(FieldRow{"JournalDebit", "CDENIK", "UcetMD", 1, 0},
                                         FieldRow{"JournalCredit", "CDENIK", "UcetD", 1, 0},
                                         FieldRow{"CompanyAdvanceAccount", "LFIRMA", "Filler1", 1, 0},
                                         FieldRow{"CompanyResultAccount", "LFIRMA", "UcetHV", 1, 0},
                                         FieldRow{"SeriesAccount", "LDOKLADY", "Ucet", 1, 0},
                                         FieldRow{"PostingKind", "LDRUHY", "UcetMD", 1, 0},
                                         FieldRow{"VatAccount", "LSDPH", "UcetDPHz", 1, 0},
                                         FieldRow{"VatCounterAccountKept", "LSDPH", "UcetProtiDPHz", 0, 1},
                                         FieldRow{"CashVoucher", "CPOKL", "UcetMD", 1, 0},
                                         FieldRow{"Receivable", "CPZ", "UcetMD", 1, 0},
                                         FieldRow{"PriceList", "SCENIK", "Ucet", 1, 0},
                                         FieldRow{"StockMovement", "SPOHYBY", "UcetDal", 1, 0},
                                         FieldRow{"PayrollAccounts", "MPARUCT", "UcetMD", 1, 0}),
                         [](const testing::TestParamInfo<FieldRow> &info) { return std::string(info.param.name); });

TEST_F(Preuctovani, ChartKeepsBothAccountsAndBalancesComeFromTheJournal)
{
    ASSERT_TRUE(run().Done);
    EXPECT_EQ(count(QStringLiteral("LROZVRH"), QStringLiteral("Ucet"), QStringLiteral("311")), 1);
    EXPECT_DOUBLE_EQ(chart(QStringLiteral("311001"), "ObratMD"), 1000);
    EXPECT_DOUBLE_EQ(chart(QStringLiteral("311001"), "ObratD"), 400);
    // the synthetic account sums its analytics
    EXPECT_DOUBLE_EQ(chart(QStringLiteral("311"), "ObratMD"), 1000);
    EXPECT_DOUBLE_EQ(chart(QStringLiteral("602"), "ObratD"), 1000);
    // the posting kinds' turnovers are not recomputed here
    EXPECT_DOUBLE_EQ(db->SelectValue(QStringLiteral("SELECT Obrat FROM LDRUHY WHERE Druh = 'PRI'")).toDouble(), 77);
}

struct RefusalRow
{
    const char *name;
    const char *setUp;   // empty when the table below refuses its updates instead
    const char *message; // empty for the failure of a write
    const char *refusing = nullptr;
};

class PreuctovaniRefusals : public Preuctovani, public testing::WithParamInterface<RefusalRow>
{};

TEST_P(PreuctovaniRefusals, NothingChanges)
{
    std::optional<RefusedWrite> refused;
    if (GetParam().refusing)
        refused.emplace(*db, QString::fromLatin1(GetParam().refusing), RefusedWrite::Kind::Update);
    else
        exec(GetParam().setUp);
    const TPreuctovaniResult result = run();
    EXPECT_FALSE(result.Done);
    if (*GetParam().message)
        EXPECT_EQ(result.Message, QString::fromUtf8(GetParam().message));
    else
        EXPECT_TRUE(result.Message.startsWith(QStringLiteral("Při přeúčtování nastala chyba: ")))
            << qPrintable(result.Message);
    EXPECT_EQ(count(QStringLiteral("CDENIK"), QStringLiteral("UcetMD"), QStringLiteral("311")), 1);
    EXPECT_EQ(count(QStringLiteral("LFIRMA"), QStringLiteral("Filler1"), QStringLiteral("311")), 1);
    EXPECT_EQ(count(QStringLiteral("MPARUCT"), QStringLiteral("UcetMD"), QStringLiteral("311")), 1);
    EXPECT_EQ(count(QStringLiteral("CDENIK"), QStringLiteral("UcetD"), QStringLiteral("311001")), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PreuctovaniRefusals,
    testing::Values(
        RefusalRow{"LineBeforeTheProcessedPeriod", "UPDATE LFIRMA SET ZpracovavaneObdobiOd = '2005-06-01'",
                   "Doklad PP1 ze dne 1.5.2005 leží mimo zpracovávané období. Přeúčtování se neprovedlo, nic nebylo "
                   "změněno."},
        RefusalRow{"LineAfterTheProcessedPeriod", "UPDATE LFIRMA SET ZpracovavaneObdobiDo = '2005-05-31'",
                   "Doklad PP2 ze dne 10.6.2005 leží mimo zpracovávané období. Přeúčtování se neprovedlo, nic nebylo "
                   "změněno."},
        RefusalRow{"LineInALockedVatPeriod",
                   "UPDATE LFIRMA SET ObdobiDPHLocked = 1, ObdobiDPHOd = '2005-06-01', ObdobiDPHDo = '2005-06-30'",
                   "Doklad PP2 ze dne 10.6.2005 leží v uzavřeném období DPH. Přeúčtování se neprovedlo, nic "
                   "nebylo změněno."},
        RefusalRow{"FailureHalfWayRollsBack", "", "", "MPARUCT"}),
    [](const testing::TestParamInfo<RefusalRow> &info) { return std::string(info.param.name); });

TEST_F(Preuctovani, UnlockedVatPeriodDoesNotRefuse)
{
    exec("UPDATE LFIRMA SET ObdobiDPHLocked = 0, ObdobiDPHOd = '2005-06-01', ObdobiDPHDo = '2005-06-30'");
    EXPECT_TRUE(run().Done);
}

TEST_F(Preuctovani, RefusedRightsChangeNothingAndSeeTheTouchedTables)
{
    QStringList seen;
    EXPECT_THROW(run([&](const QStringList &tables) {
                     seen = tables;
                     throw Exception(QStringLiteral("Nemáte právo"));
                 }),
                 Exception);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("LFIRMA"), QStringLiteral("LDOKLADY"), QStringLiteral("LDRUHY"),
                                 QStringLiteral("LSDPH"), QStringLiteral("CPOKL"), QStringLiteral("CDENIK"),
                                 QStringLiteral("CPZ"), QStringLiteral("SCENIK"), QStringLiteral("SPOHYBY"),
                                 QStringLiteral("MPARUCT")}));
    EXPECT_EQ(count(QStringLiteral("CDENIK"), QStringLiteral("UcetMD"), QStringLiteral("311")), 1);
}

TEST(PreuctovaniFieldList, TablesInTheOrderOfTheirFirstField)
{
    EXPECT_EQ(PreuctovaniFields().size(), 12u + 1 + 2 + 2 + 10 + 1 + 12 + 12);
    EXPECT_EQ(PreuctovaniTables().first(), QStringLiteral("LFIRMA"));
    EXPECT_EQ(PreuctovaniTables().last(), QStringLiteral("MNEODPR"));
    EXPECT_EQ(PreuctovaniTables().size(), 4 + 5 + 7 + 6);
}

} // namespace

