#include "ledger/PoplatniciSync.h"

#include "ListsFixture.h"

#include "lib/datasets/FDBTable.h"
#include "platform/sys/Exception.h"

#include <gtest/gtest.h>

namespace {

// The clients of an office that several stations share: client 1 is a company of this station, client 2
// one that another station keeps, client 3 a company deleted from the program.
class PoplatniciSync : public ListsFixture
{
protected:
    void SetUp() override
    {
        ListsFixture::SetUp();
        clients().Close();
        g->OpenTable(clients());
        clients().ConfirmUsrPost = false;
        storeClient(1, QStringLiteral("PEKARNA"), QStringLiteral("Pekárna s.r.o."), QStringLiteral("K-PEK"));
        storeClient(2, QStringLiteral("TRUHLAR"), QStringLiteral("Truhlářství"), QStringLiteral("K-TRU"));
        storeClient(3, QStringLiteral("ZRUSENA"), QStringLiteral("Zrušená firma"), QStringLiteral("K-ZRU"));
    }

    TFTable &clients() { return *g->taPoplatnici; }

    // Stored past the guard, as an earlier synchronisation left it.
    void storeClient(int id, const QString &oznaceni, const QString &nazev, const QString &kod)
    {
        g->AllowPoplatniciChange = true;
        clients().Append();
        clients().FieldByName(QStringLiteral("Id"))->SetAsInteger(id);
        setText(clients(), "Oznaceni", oznaceni);
        setText(clients(), "Nazev", nazev);
        setText(clients(), "Kod", kod);
        clients().FieldByName(QStringLiteral("Aktivni"))->SetAsBoolean(id != 2);
        clients().Post();
        g->AllowPoplatniciChange = false;
    }
    bool locate(int id) { return clients().Locate(QStringLiteral("Id"), id, {}); }
    QString field(int id, const char *name) { return locate(id) ? text(clients(), name) : QStringLiteral("<no row>"); }

    const QList<TPoplatnikFirma> station{
        {1, QStringLiteral("PEKARNA"), QStringLiteral("Pekárna Novák s.r.o."), QStringLiteral("Novák"),
         QStringLiteral("12345678"), QStringLiteral("CZ12345678"), QStringLiteral("222 333 444"),
         QStringLiteral("777 888 999"), QStringLiteral("info@pekarna.cz")},
        {4, QStringLiteral("NOVA"), QStringLiteral("Nová firma"), {}, {}, {}, {}, {}, {}},
    };
    const QList<int> allIds{1, 2, 4};
};

} // namespace

TEST_F(PoplatniciSync, KeepsTheRowsOfOtherStationsAndDropsOnlyDeletedCompanies)
{
    SyncPoplatnici(*g, station, allIds);
    const struct
    {
        const char *Name;
        int Id;
        const char *Field;
        const char *Expected;
    } rows[] = {
        {"own company mirrored", 1, "Nazev", "Pekárna Novák s.r.o."},
        {"own company mirrors the person", 1, "Prijmeni", "Novák"},
        {"own company mirrors the e-mail", 1, "Email", "info@pekarna.cz"},
        {"the office's code stays", 1, "Kod", "K-PEK"},
        {"another station's client stays", 2, "Kod", "K-TRU"},
        {"another station's client is not re-mirrored", 2, "Nazev", "Truhlářství"},
        {"a deleted company loses its row", 3, "Kod", "<no row>"},
        {"a new company gets its row", 4, "Oznaceni", "NOVA"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(field(row.Id, row.Field), QString::fromUtf8(row.Expected));
    }
    ASSERT_TRUE(locate(4));
    EXPECT_TRUE(clients().FieldByName(QStringLiteral("Aktivni"))->AsBoolean()) << "a new client is active";
    ASSERT_TRUE(locate(2));
    EXPECT_FALSE(clients().FieldByName(QStringLiteral("Aktivni"))->AsBoolean()) << "its flags are the office's";
    EXPECT_EQ(count(clients()), 3);
    EXPECT_FALSE(g->AllowPoplatniciChange);
}

TEST_F(PoplatniciSync, AMirrorTypedOverInTheListDoesNotLast)
{
    ASSERT_TRUE(locate(1));
    clients().Edit();
    setText(clients(), "Nazev", "Přepsáno");
    setText(clients(), "Poznamka", "zavolat v pondělí");
    SyncPoplatnici(*g, station, allIds);
    EXPECT_EQ(clients().State(), dsBrowse) << "the unsaved edit was posted first";
    EXPECT_EQ(field(1, "Nazev"), QStringLiteral("Pekárna Novák s.r.o."));
    EXPECT_EQ(field(1, "Poznamka"), QStringLiteral("zavolat v pondělí")) << "the office's own note stays";
}

TEST_F(PoplatniciSync, TheCurrentClientAndTheFilterStay)
{
    clients().SetFilter(QStringLiteral("Kod <> 'K-ZRU'"));
    clients().SetFiltered(true);
    ASSERT_TRUE(locate(1));
    SyncPoplatnici(*g, station, allIds);
    EXPECT_TRUE(clients().Filtered());
    EXPECT_EQ(clients().FieldByName(QStringLiteral("Id"))->AsInteger(), 1);
}

TEST_F(PoplatniciSync, OutsideTheSynchronisationRowsAreNeitherAddedNorDeleted)
{
    EXPECT_THROW(clients().Append(), EAbort);
    ASSERT_TRUE(locate(3));
    messages->Answer(IDYES); // "Smazat záznam?"
    EXPECT_THROW(clients().Delete(), EAbort);
    EXPECT_EQ(count(clients()), 3);
}

TEST_F(PoplatniciSync, AnEmptyStationKeepsEveryClientWhoseCompanyExists)
{
    SyncPoplatnici(*g, {}, allIds);
    EXPECT_EQ(field(1, "Kod"), QStringLiteral("K-PEK"));
    EXPECT_EQ(field(2, "Kod"), QStringLiteral("K-TRU"));
    EXPECT_EQ(field(3, "Kod"), QStringLiteral("<no row>"));
}
