/*
 * Plants the code "X1" in ledger tables by SQL and checks which agendas are reported as using it,
 * and how that report blocks a change or a deletion. The tests go up in layers: the collectors
 * alone, then the guards that turn the collected names into a message, then the address book and
 * series datasets that refuse an edit or delete with that message. Collectors are reached through
 * registered lookups, so the fixture registers them before each test and removes them afterwards.
 */
#include "AccountingFixture.h"

#include "ledger/WhereUsed.h"
#include "ledger/WhereUsedCollectors.h"

#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"


namespace {

// Company database with the ledger's collectors registered, and with lookups that find nothing
// standing in for the other modules.
class WhereUsed : public AccountingFixture
{
protected:
    void SetUp() override
    {
        AccountingFixture::SetUp();
        // The lambda reads dmC each time it is called, so it does not bind the object that exists
        // now. It captures the fixture, which must therefore outlive the registration.
        RegisterWhereUsedCollectors([this]() -> TdmC & { return *dmC; });
        // The stock agendas and payroll answer for themselves (tests/stock, tests/payroll); here they hold
        // nothing.
        for (const char *slot : {"CollectRadaUseS", "CollectDruhUseS", "CollectUcetUseS", "CollectFirmaUseS",
                                 "CollectDruhUseM", "CollectUcetUseM"})
            RegisterWhereUsedLookup(QString::fromLatin1(slot), [](const QString &, QStringList &) { return false; });
    }
    void TearDown() override
    {
        // Goes before the base TearDown, because the registered lambda reaches into the fixture's
        // data module.
        UnregisterWhereUsedCollectors();
        AccountingFixture::TearDown();
    }
    // Runs any statement, not only inserts; the cleanup and the no-op row use it too.
    void insert(const QString &sql, const QVariantList &params = {}) { dmC->dbS()->ExecSQL(sql, params); }
};

using Collector = std::function<bool(const QString &, QStringList &)>;

// One case: statements that plant the code, the collector to ask and the exact list of agenda
// names it should give.
struct PlaceRow
{
    const char *name;
    const char *sql; // puts the code "X1" somewhere
    // Takes TdmC for every row, so that collectors working on either data module fit in one table.
    std::function<bool(TdmC &, const QString &, QStringList &)> collect;
    QStringList expected;
};

TEST_F(WhereUsed, EachPlaceThatHoldsTheCodeIsNamedOnce)
{
    // Adapts a collector that takes TdmC itself; the generic lambda gives each one the signature
    // of PlaceRow::collect.
    const auto c = [](auto f) {
        return [f](TdmC &dm, const QString &code, QStringList &list) { return f(dm, code, list); };
    };
    // The same for collectors that work on the module behind dmL(), which is fetched at the time
    // of the call.
    const auto l = [](auto f) {
        return [f](TdmC &dm, const QString &code, QStringList &list) { return f(dm.dmL(), code, list); };
    };
    // The expected names stand in the collector's order, not in that of the inserts: for the
    // partner, CPZ is filled first, yet Pokladna comes first. Repeats collapse: the account on
    // both sides of one internal document and on one side of another matches three times but gives
    // a single name.
    const PlaceRow rows[] = {
        {"series of a cash voucher",
         "INSERT INTO CPOKL (DoklRada, DoklCislo) VALUES ('X1', '1')",
         c(CollectRadaUseC),
         {QStringLiteral("Pokladna")}},
        {"series of a receivable",
         "INSERT INTO CPZ (DoklSRada, DoklSCislo) VALUES ('X1', '1')",
         c(CollectRadaUseC),
         {QStringLiteral("Pohledávky a závazky")}},
        {"series of a closing operation",
         "INSERT INTO CUZAVOP (DoklRada, DoklCislo) VALUES ('X1', '1')",
         c(CollectRadaUseC),
         {QStringLiteral("Uzávěrkové operace")}},
        {"kind of a journal line",
         "INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Druh) VALUES ('A', '1', 0, 0, 'X1')",
         c(CollectDruhUseC),
         {QStringLiteral("Účetní deník")}},
        {"kind of a bank statement line",
         "INSERT INTO CBANKAP (DoklRada, DoklCislo, Klic, Druh) VALUES ('B', '1', 1, 'X1')",
         c(CollectDruhUseC),
         {QStringLiteral("Bankovní výpisy")}},
        {"column of an internal document",
         "INSERT INTO CINTDOKL (DoklRada, DoklCislo, Sloupec) VALUES ('I', '1', 'X1')",
         c(CollectSloupecUseC),
         {QStringLiteral("Interní doklady")}},
        {"account on both sides of two internal documents",
         "INSERT INTO CINTDOKL (DoklRada, DoklCislo, UcetMD, UcetD) VALUES ('I', '1', 'X1', 'X1'), ('I', '2', 'X1', "
         "'')",
         c(CollectUcetUseC),
         {QStringLiteral("Interní doklady")}},
        {"account of a cash voucher and of the journal",
         "INSERT INTO CPOKL (DoklRada, DoklCislo, UcetD) VALUES ('P', '1', 'X1');"
         "INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, UcetMD) VALUES ('P', '1', 0, 0, 'X1')",
         c(CollectUcetUseC),
         {QStringLiteral("Pokladna"), QStringLiteral("Účetní deník")}},
        {"opening-balance kind of the company",
         "UPDATE LFIRMA SET DruhPS = 'X1'",
         l(CollectDruhUseL),
         {QStringLiteral("Nastavení firmy")}},
        {"column of a posting kind",
         "INSERT INTO LDRUHY (Druh, Sloupec) VALUES ('D1', 'X1')",
         l(CollectSloupecUseL),
         {QStringLiteral("Druhy účtování")}},
        {"VAT account and a series' account",
         "INSERT INTO LSDPH (TypDPH, UcetDPHs) VALUES ('T1', 'X1');"
         "INSERT INTO LDOKLADY (Rada, Ucet) VALUES ('R1', 'X1')",
         l(CollectUcetUseL),
         {QStringLiteral("Dokladové řady"), QStringLiteral("Skupiny DPH")}},
        {"partner of a receivable and of a cash voucher",
         "INSERT INTO CPZ (DoklSRada, DoklSCislo, Firma) VALUES ('F', '1', 'X1');"
         "INSERT INTO CPOKL (DoklRada, DoklCislo, Firma) VALUES ('P', '1', 'X1')",
         c(CollectFirmaUseC),
         {QStringLiteral("Pokladna"), QStringLiteral("Pohledávky a závazky")}},
        {"partner of a bank statement line", "INSERT INTO CBANKAP (DoklRada, DoklCislo, Klic, Firma) VALUES ('B', "
                                             "'1', 1, 'X1')",
         c(CollectFirmaUseC), {QStringLiteral("Bankovní výpisy")}},
        {"an unused code", "SELECT 1", c(CollectUcetUseC), {}},
    };
    for (const PlaceRow &row : rows) {
        SCOPED_TRACE(row.name);
        // One row may hold several statements. Splitting at every semicolon works because no value
        // in the table contains one.
        for (const QString &statement : QString::fromUtf8(row.sql).split(QLatin1Char(';')))
            insert(statement);
        // The old entry shows that a collector replaces the list instead of adding to it, even
        // when it finds nothing.
        QStringList list{QStringLiteral("stale")};
        // The return value must agree with the list: true exactly when at least one agenda is
        // expected.
        EXPECT_EQ(row.collect(*dmC, QStringLiteral("X1"), list), !row.expected.isEmpty());
        EXPECT_EQ(list, row.expected);
        // Every row plants the same code, so leftovers would add agenda names to the results of
        // later rows.
        for (const char *table :
             {"CPOKL", "CPZ", "CUZAVOP", "CDENIK", "CBANKAP", "CINTDOKL", "LDRUHY", "LSDPH", "LDOKLADY"})
            insert(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        // The company's own record has to remain, so only the planted field is emptied.
        insert(QStringLiteral("UPDATE LFIRMA SET DruhPS = NULL"));
    }
}

TEST_F(WhereUsed, AHouseholdHearsItsOwnAgendaNames)
{
    // Switches to a household, for which the same two tables are reported as Hotovost and
    // Plánované příjmy a výdaje instead of Pokladna and Pohledávky a závazky.
    openFirma(QStringLiteral("H"), false);
    insert(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo) VALUES ('X1', '1')"));
    insert(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo) VALUES ('X1', '1')"));
    EXPECT_TRUE(IsRadaUsed(*dm, QStringLiteral("X1")));
    // Several agendas are joined with a space before the comma, and the exact comparison fixes
    // that spelling.
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Označení dokladové řady nebo typ agendy nelze změnit ani smazat. "
                                                    "Dokladová řada (X1) je použita v agendě Hotovost ,Plánované "
                                                    "příjmy a výdaje."));
}

// One case: the statement that puts the code to use, the guard to ask and the full message it
// should show.
struct GuardRow
{
    const char *name;
    const char *sql;
    std::function<bool(TdmL &, const QString &)> guard;
    QString message;
};

TEST_F(WhereUsed, GuardsRefuseACodeThatDocumentsUse)
{
    // Rows are not cleaned up between cases. This works because each guard looks for the code in a
    // different role, so X1 as a series does not count as a posting kind. The two CPZ rows need
    // different numbers, 2 and 1, to stay apart.
    const GuardRow rows[] = {
        {"series", "INSERT INTO CBANKA (DoklRada, DoklCislo) VALUES ('X1', '1')", IsRadaUsed,
         QStringLiteral("Označení dokladové řady nebo typ agendy nelze změnit ani smazat. Dokladová řada (X1) je "
                        "použita v agendě Bankovní výpisy.")},
        {"posting kind", "INSERT INTO CPOKL (DoklRada, DoklCislo, Druh) VALUES ('P', '1', 'X1')", IsDruhUsed,
         QStringLiteral("Označení druhu nelze změnit ani smazat. Druh (X1) je použitý v agendě Pokladna.")},
        {"column", "INSERT INTO LDRUHY (Druh, Sloupec) VALUES ('D1', 'X1')", IsSloupecUsed,
         QStringLiteral("Označení sloupce nelze změnit ani smazat. Sloupec (X1) je použitý v agendě Druhy účtování.")},
        {"account", "INSERT INTO CPZ (DoklSRada, DoklSCislo, UcetMD) VALUES ('F', '2', 'X1')", IsUcetUsed,
         QStringLiteral("Účet nelze změnit ani smazat. Účet (X1) je použitý v agendě Pohledávky a závazky.")},
        {"partner", "INSERT INTO CPZ (DoklSRada, DoklSCislo, Firma) VALUES ('F', '1', 'X1')", IsFirmaUsed,
         QStringLiteral("Firmu nelze smazat. Firma (X1) je použita v agendě Pohledávky a závazky.")},
    };
    for (const GuardRow &row : rows) {
        SCOPED_TRACE(row.name);
        // Asked before the insert as well, which ties the refusal to this row's statement and not
        // to what earlier rows left behind.
        EXPECT_FALSE(row.guard(*dm, QStringLiteral("X1")));
        insert(QString::fromUtf8(row.sql));
        EXPECT_TRUE(row.guard(*dm, QStringLiteral("X1")));
        EXPECT_EQ(messages->Last().Text, row.message);
    }
}

// A partner that a receivable and a voucher name stays in the address book after "Smazat záznam?": the
// documents would point at nobody. An unused partner goes.
TEST_F(WhereUsed, APartnerThatDocumentsNameIsNotDeleted)
{
    TFTable &adresy = *dm->taAdresy;
    // Both partners are created through the dataset, while the documents below are written by SQL;
    // only MLYN is named in them.
    for (const char *firma : {"MLYN", "NIKDO"}) {
        adresy.Append();
        adresy.FieldByName(QStringLiteral("Firma"))->SetAsString(QString::fromLatin1(firma));
        adresy.FieldByName(QStringLiteral("Nazev"))->SetAsString(QString::fromLatin1(firma));
        PostWithoutConfirm(adresy);
    }
    insert(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, Firma) VALUES ('FV', '0001', 'MLYN')"));
    insert(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo, Firma) VALUES ('P', '0001', 'MLYN')"));
    // Delete acts on the current record, so a failed search must stop the test before another
    // partner is removed.
    ASSERT_TRUE(adresy.FindKey({QStringLiteral("MLYN")}));
    EXPECT_THROW(adresy.Delete(), EAbort);
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Firmu nelze smazat. Firma (MLYN) je použita v agendě Pokladna ,Pohledávky a závazky."));
    // The search goes by key again, to show that the record itself survived the refused delete.
    EXPECT_TRUE(adresy.FindKey({QStringLiteral("MLYN")}));
    ASSERT_TRUE(adresy.FindKey({QStringLiteral("NIKDO")}));
    adresy.Delete();
    EXPECT_FALSE(adresy.FindKey({QStringLiteral("NIKDO")}));
}

TEST_F(WhereUsed, AUsedSeriesKeepsItsCodeAgendaAndTypeAndStays)
{
    // Values the series' own field checks accept, so that the where-used rule is what answers.
    addRada(QStringLiteral("PO"), QStringLiteral("PF"), QStringLiteral("0001"));
    addRada(QStringLiteral("XX"), QStringLiteral("P"), QStringLiteral("0001"));
    // Agenda B has to exist, or the field's own check could answer before the where-used rule
    // does.
    ensureRow(*dm->taAgendy, QStringLiteral("Agenda"), QStringLiteral("B"));
    insert(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo) VALUES ('PO', '0001')"));
    const QString refusal = QStringLiteral("Označení dokladové řady nebo typ agendy nelze změnit ani smazat. Dokladová "
                                           "řada (PO) je použita v agendě Pokladna.");
    TFTable &rady = *dm->taDoklRady;
    ASSERT_TRUE(rady.FindKey({QStringLiteral("PO")}));
    rady.Edit();
    // Sets the type to F first, so that D in the loop below is a real change and not the value
    // already there.
    rady.FieldByName(QStringLiteral("TypDokladu"))->SetAsString(QStringLiteral("F"));
    PostWithoutConfirm(rady);
    // Each field is tried in an edit of its own, so that one refusal cannot affect the next.
    for (const auto &[field, value] :
         {std::pair{"Rada", "B"}, std::pair{"Agenda", "B"}, std::pair{"TypDokladu", "D"}}) {
        SCOPED_TRACE(field);
        rady.Edit();
        const QString before = rady.FieldByName(field)->AsString();
        rady.FieldByName(field)->SetAsString(QString::fromLatin1(value));
        // The refusal comes at the assignment, before any Post, and without an exception: the old
        // value is simply back in the field. Delete, further down, aborts instead.
        EXPECT_EQ(rady.FieldByName(field)->AsString(), before);
        EXPECT_EQ(messages->Last().Text, refusal);
        // Leaves edit state, so the next round starts from the stored record.
        rady.Cancel();
    }
    EXPECT_THROW(rady.Delete(), EAbort);
    EXPECT_TRUE(rady.FindKey({QStringLiteral("PO")}));
    // an unused series changes and goes
    ASSERT_TRUE(rady.FindKey({QStringLiteral("XX")}));
    rady.Edit();
    // The same agenda change that was refused for PO holds here, because no document uses XX.
    rady.FieldByName(QStringLiteral("Agenda"))->SetAsString(QStringLiteral("B"));
    EXPECT_EQ(rady.FieldByName(QStringLiteral("Agenda"))->AsString(), QStringLiteral("B"));
    // The change is dropped, so the delete below works on the record as it was stored.
    rady.Cancel();
    rady.Delete();
    EXPECT_FALSE(rady.FindKey({QStringLiteral("XX")}));
}

} // namespace
