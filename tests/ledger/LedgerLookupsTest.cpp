/*
 * Checks the look-up functions that turn a code (a partner, a posting kind, a centre) into a value
 * of its record. The fixture fills the address book and the posting kinds through the data
 * module's tables, and the cases ask for known and unknown codes. Two cases first put the table on
 * another record and then make sure the look-up left it there. The last case repeats its look-ups
 * within one event loop turn, before and after the town changes.
 */
#include "ListsFixture.h"

#include "ledger/LedgerLookups.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace {

class LedgerLookups : public ListsFixture
{
protected:
    void SetUp() override
    {
        ListsFixture::SetUp();
        answer = {};
        insert(*dm->taAdresy, [&](TFTable &t) {
            setText(t, "Firma", QStringLiteral("NOVAK"));
            setText(t, "Prijmeni", QStringLiteral("Novák"));
            setText(t, "Misto", QStringLiteral("Brno"));
            setText(t, "Telefon", QStringLiteral("777 123 456"));
        });
        insert(*dm->taAdresy, [&](TFTable &t) { setText(t, "Firma", QStringLiteral("ALFA")); });
        // The kinds' accounts are checked against the chart.
        for (const char *ucet : {"211", "211000", "602", "602000"})
            storeRow(QStringLiteral("LROZVRH.DB"), {{QStringLiteral("Ucet"), QString::fromLatin1(ucet)}});
        // Both kinds name accounts 211000 and 602000, which are stored just above, so the chart
        // rows have to come first.
        for (const char *druh : {"D1", "D2"})
            insert(*dm->taDruhy, [&](TFTable &t) {
                setText(t, "Druh", QString::fromLatin1(druh));
                setText(t, "UcetMD", QStringLiteral("211000"));
                setText(t, "UcetD", QStringLiteral("602000"));
                setText(t, "Sloupec", QStringLiteral("S1"));
            });
    }
};

TEST_F(LedgerLookups, PartnerValues)
{
    struct Row
    {
        const char *name;
        QString value;
        const char *expected;
    };
    // The look-ups run here, while the array is built; the loop below only compares. Qt treats a
    // null QString as equal to an empty one, so the rows expecting "" accept either.
    const Row rows[] = {
        {"telephone", GetAdresyTelefon(*dm, QStringLiteral("NOVAK")), "777 123 456"},
        {"empty e-mail", GetAdresyEmail(*dm, QStringLiteral("NOVAK")), ""},
        {"unknown partner", GetAdresyEmail(*dm, QStringLiteral("NIKDO")), ""},
        {"town", GetAdresyMisto(*dm, QStringLiteral("NOVAK")), "Brno"},
        {"kind's column", GetDruhSloupec(*dm, QStringLiteral("D2")), "S1"},
        {"unknown centre", GetStredNazev(*dm, QStringLiteral("X")), ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.value, QString::fromUtf8(row.expected));
    }
}

TEST_F(LedgerLookups, InformativeNameOfAPersonKeepsThePosition)
{
    TFTable &t = *dm->taAdresy;
    // Moves to ALFA, a record other than the one looked up. If this failed, the position check at
    // the end would prove nothing, hence the assertion.
    ASSERT_TRUE(t.FindKey({QStringLiteral("ALFA")}));
    EXPECT_EQ(GetAdresyNazevInformativni(*dm, QStringLiteral("NOVAK")), QStringLiteral("Novák/ Brno"));
    EXPECT_EQ(text(t, "Firma"), QStringLiteral("ALFA"));
}

TEST_F(LedgerLookups, AccountsOfAPostingKind)
{
    TFTable &t = *dm->taDruhy;
    ASSERT_TRUE(t.FindKey({QStringLiteral("D1")}));
    QString md, d;
    EXPECT_TRUE(GetDruhyUcty(*dm, QStringLiteral("D2"), md, d));
    EXPECT_EQ(md, QStringLiteral("211000"));
    EXPECT_EQ(d, QStringLiteral("602000"));
    EXPECT_EQ(text(t, "Druh"), QStringLiteral("D1"));
    // md and d still hold 211000 and 602000 from the call before, so finding them empty shows that
    // a failed look-up clears its output arguments.
    EXPECT_FALSE(GetDruhyUcty(*dm, QStringLiteral("ZZ"), md, d));
    EXPECT_TRUE(md.isEmpty() && d.isEmpty());
    EXPECT_EQ(text(t, "Druh"), QStringLiteral("D1")) << "an unknown kind leaves the current record";
}

namespace {
struct FreshCase
{
    const char *name;
    std::function<void(TdmL &)> change; // makes NOVAK's town Olomouc
};

// Runs Step in one turn of an event loop, as a window's handler runs: the turn keeps what it read.
void inOneTurn(const std::function<void()> &step)
{
    // The timer fires once exec() has started the loop, and quit() comes after the step, so exec()
    // returns when the step is done. That is why the step may be captured by reference.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        step();
        loop.quit();
    });
    loop.exec();
}
} // namespace

// A walk of a turn reads each code's value once; a change this program saves shows at the next look-up.
TEST_F(LedgerLookups, ValueChangedBySaveIsReadFresh)
{
    const FreshCase cases[] = {
        {"saved through the address book",
         [](TdmL &m) {
             TFTable &t = *m.taAdresy;
             ASSERT_TRUE(t.FindKey({QStringLiteral("NOVAK")}));
             t.Edit();
             t.FieldByName(QStringLiteral("Misto"))->SetAsString(QStringLiteral("Olomouc"));
             t.Post();
         }},
        {"written by a statement",
         [](TdmL &m) {
             m.taAdresy->Database()->ExecSQL(QStringLiteral("UPDATE LADRESY SET Misto = ? WHERE Firma = ?"),
                                             {QStringLiteral("Olomouc"), QStringLiteral("NOVAK")});
         }},
    };
    for (const FreshCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case leaves the town at Olomouc, so Brno is put back first, outside the turn under
        // test.
        dm->taAdresy->Database()->ExecSQL(QStringLiteral("UPDATE LADRESY SET Misto = ? WHERE Firma = ?"),
                                          {QStringLiteral("Brno"), QStringLiteral("NOVAK")});
        inOneTurn([&] {
            const QString novak = QStringLiteral("NOVAK");
            // These first reads matter: without them the look-ups after the change would be the
            // first of the turn and could not show a stale value.
            EXPECT_EQ(GetAdresyMisto(*dm, novak), QStringLiteral("Brno"));
            EXPECT_EQ(GetAdresyNazevInformativni(*dm, novak), QStringLiteral("Novák/ Brno"));
            c.change(*dm);
            EXPECT_EQ(GetAdresyMisto(*dm, novak), QStringLiteral("Olomouc"));
            EXPECT_EQ(GetAdresyNazevInformativni(*dm, novak), QStringLiteral("Novák/ Olomouc"));
        });
    }
}

} // namespace
