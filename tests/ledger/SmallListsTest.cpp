#include "ListsFixture.h"

#include "ledger/SmallLists.h"
#include "ledger/WhereUsed.h"

#include "lib/datasets/FDBTable.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

namespace {

class SmallLists : public ListsFixture
{
protected:
    void SetUp() override
    {
        ListsFixture::SetUp();
        // The lookups are registered outside the fixture but capture it, so they must be removed
        // before it is destroyed. Just the first slot can report a use, so an agenda is not named
        // twice.
        for (const QString &slot : SloupecUseSlots())
            RegisterWhereUsedLookup(
                slot, [this, first = slot == SloupecUseSlots().first()](const QString &code, QStringList &agendas) {
                    // usedSloupec is read at the time of the call, so a test may change it after
                    // SetUp.
                    if (first && code == usedSloupec)
                        agendas << QStringLiteral("Pokladna");
                    return !agendas.isEmpty();
                });
    }
    void TearDown() override
    {
        // Done before the base TearDown, while the fixture the lookups point to is still complete.
        for (const QString &slot : SloupecUseSlots())
            UnregisterWhereUsedLookup(slot);
        ListsFixture::TearDown();
    }
    void addSloupec(const QString &sloupec, const QString &typ)
    {
        insert(*dm->taSloupce, [&](TFTable &t) {
            setText(t, "Sloupec", sloupec);
            setText(t, "Typ", typ);
        });
    }
    // Code of the column to be reported as used in Pokladna; empty means that none is.
    QString usedSloupec;
};

const char *const kFixed =
    "Změny do seznamu sloupců peněžního deníku nejsou povoleny. Struktura peněžního deníku je pevně daná.";

struct CompanyKindRow
{
    const char *name;
    const char *typOrganizace;
    // True when adding, changing and deleting columns must be refused for this kind of company.
    bool fixed;
};

TEST_F(SmallLists, ColumnsOfTypeJAreFixed)
{
    const CompanyKindRow rows[] = {
        {"single-entry J", "J", true},
        {"single-entry C", "C", false},
        {"household", "H", false},
        {"double-entry", "P", false},
    };
    for (const CompanyKindRow &row : rows) {
        SCOPED_TRACE(row.name);
        // The column is added under a double-entry company, because under J the Append itself
        // would be refused.
        openFirma(QStringLiteral("P"), true);
        addSloupec(QStringLiteral("A1"), QStringLiteral("P"));
        openFirma(QString::fromLatin1(row.typOrganizace), false);
        TFTable &t = *dm->taSloupce;
        // Messages pile up over the rows, so the new ones are counted from here.
        const std::size_t asked = messages->Asked().size();
        if (row.fixed) {
            EXPECT_THROW(t.Append(), EAbort);
            EXPECT_THROW(t.Edit(), EAbort);
            EXPECT_THROW(t.Delete(), EAbort);
            // One message for each refused operation, and no further question after it.
            ASSERT_EQ(messages->Asked().size(), asked + 3);
            EXPECT_EQ(messages->Last().Text, QString::fromUtf8(kFixed));
            EXPECT_EQ(messages->Last().Caption, QStringLiteral("Sloupce peněžního deníku"));
        } else {
            EXPECT_NO_THROW(t.Edit());
            t.Cancel();
            // The question offers to keep the record, so No is the answer that lets the deletion
            // go on.
            messages->Answer(IDNO);
            EXPECT_NO_THROW(t.Delete());
        }
        // Back to a kind that permits changes: under J the column is still there and could not be
        // deleted, and the next row adds A1 again.
        openFirma(QStringLiteral("P"), true);
        // For the kinds that allow changes the column is already gone and there is nothing to
        // find.
        if (t.FindKey({QStringLiteral("A1")})) {
            messages->Answer(IDNO);
            t.Delete();
        }
    }
}

struct TypRow
{
    const char *name;
    const char *typ;
    // The code as the field holds it after the entry; an empty string selects the branch that
    // expects a refusal.
    const char *stored; // "" when refused
};

TEST_F(SmallLists, ColumnTypes)
{
    const TypRow rows[] = {
        {"lower case is upper-cased and accepted", "op", "OP"},
        {"expense", "V", "V"},
        {"transit items", "x", "X"},
        {"unknown type", "Q", ""},
    };
    TFTable &t = *dm->taSloupce;
    for (const TypRow &row : rows) {
        SCOPED_TRACE(row.name);
        t.Append();
        setText(t, "Sloupec", QStringLiteral("S1"));
        if (*row.stored) {
            // Entered as typed text, so upper-casing and the check of the type both run: "op" is
            // held as "OP".
            t.FieldByName(QStringLiteral("Typ"))->SetText(QString::fromLatin1(row.typ));
            EXPECT_EQ(text(t, "Typ"), QString::fromLatin1(row.stored));
        } else {
            // The type is refused on entry, not at Post, so the record is still being inserted and
            // is cancelled below.
            EXPECT_THROW(t.FieldByName(QStringLiteral("Typ"))->SetText(QString::fromLatin1(row.typ)), EAbort);
            EXPECT_EQ(shownErrors,
                      QStringList{QStringLiteral("Chybný typ Q (seznam možných hodnot zobrazíte klávesou F12).")});
        }
        t.Cancel();
    }
    // The type is never entered here, so its entry check does not run and the gap is found at
    // Post.
    t.Append();
    setText(t, "Sloupec", QStringLiteral("S2"));
    EXPECT_THROW(t.Post(), EAbort) << "an empty type fails the required-field rule";
    ASSERT_EQ(shownErrors.size(), 1);
    EXPECT_TRUE(shownErrors.first().startsWith(QStringLiteral("Nezadaná hodnota údaje")));
    t.Cancel();
}

TEST_F(SmallLists, ZeroBudgetIsStoredEmpty)
{
    addSloupec(QStringLiteral("S1"), QStringLiteral("P"));
    TFTable &t = *dm->taSloupce;
    ASSERT_TRUE(t.FindKey({QStringLiteral("S1")}));
    // addSloupec gives no budget; the field stays NULL instead of 0, and the difference and the
    // fulfilment computed from it are NULL too.
    EXPECT_TRUE(t.FieldByName(QStringLiteral("Rozpocet"))->IsNull());
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("Obrat"))->AsFloat(), 0);
    EXPECT_TRUE(t.FieldByName(QStringLiteral("CaRozdil"))->IsNull());
    EXPECT_TRUE(t.FieldByName(QStringLiteral("CaPlneni"))->IsNull());
    EXPECT_EQ(text(t, "CaNazevTypu"), QStringLiteral("Příjmy"));
    EXPECT_TRUE(SloupecRozdil(QVariant(), 0).isNull());
    EXPECT_TRUE(SloupecPlneni(QVariant(), 0).isNull());
    // The difference is budget less turnover, 1000 - 250 = 750, and the fulfilment is their ratio
    // in percent, 250 / 1000 = 25.
    EXPECT_DOUBLE_EQ(SloupecRozdil(1000.0, 250).toDouble(), 750);
    EXPECT_DOUBLE_EQ(SloupecPlneni(1000.0, 250).toDouble(), 25);
    // A turnover of 0 against a real budget is 0 %, unlike the NULL given when there is no budget.
    EXPECT_DOUBLE_EQ(SloupecPlneni(1000.0, 0).toDouble(), 0);
}

TEST_F(SmallLists, RenamingAColumnAsks)
{
    addSloupec(QStringLiteral("S1"), QStringLiteral("P"));
    TFTable &t = *dm->taSloupce;
    ASSERT_TRUE(t.FindKey({QStringLiteral("S1")}));
    t.Edit();
    // A turnover other than 0 is stored first, so that its reset by the renaming can be seen.
    t.FieldByName(QStringLiteral("Obrat"))->SetAsFloat(500);
    t.Post();

    t.Edit();
    // Queued beforehand, since the question comes up inside the assignment on the next line.
    messages->Answer(IDYES);
    setText(t, "Sloupec", QStringLiteral("S9"));
    EXPECT_EQ(text(t, "Sloupec"), QStringLiteral("S1")) << "Yes keeps the old code";
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Změna klíčového údaje může způsobit problémy při výpočtech "
                                                    "součtovaných údajů. Doporučujeme jej neměnit. Chcete ponechat "
                                                    "klíčový údaj beze změny?"));
    messages->Answer(IDNO);
    // The new code is upper-cased as well, so "s9" is held as S9.
    t.FieldByName(QStringLiteral("Sloupec"))->SetText(QStringLiteral("s9"));
    EXPECT_EQ(text(t, "Sloupec"), QStringLiteral("S9")) << "No keeps the new code";
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("Obrat"))->AsFloat(), 0) << "and zeroes the turnover";
    t.Post();
}

TEST_F(SmallLists, DeletingAColumn)
{
    addSloupec(QStringLiteral("S1"), QStringLiteral("P"));
    TFTable &t = *dm->taSloupce;
    // A used column is refused outright, with the agenda named by the lookup, and no answer is
    // queued for it.
    usedSloupec = QStringLiteral("S1");
    EXPECT_THROW(t.Delete(), EAbort);
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Označení sloupce nelze změnit ani smazat. Sloupec (S1) je použitý v agendě Pokladna."));
    usedSloupec.clear();
    // Yes means keeping the record, so the deletion ends in EAbort although the column is no
    // longer used.
    messages->Answer(IDYES);
    EXPECT_THROW(t.Delete(), EAbort) << "Yes keeps the record";
    EXPECT_EQ(count(t), 1);
    messages->Answer(IDNO);
    t.Delete();
    EXPECT_EQ(count(t), 0);
}

TEST_F(SmallLists, AlgorithmsAreUpperCased)
{
    insert(*dm->taAlgoritmy, [&](TFTable &t) {
        setText(t, "VykazId", QStringLiteral("rzd"));
        t.FieldByName(QStringLiteral("Radek"))->SetAsInteger(1);
        setText(t, "Spec", QStringLiteral("a"));
    });
    EXPECT_EQ(text(*dm->taAlgoritmy, "VykazId"), QStringLiteral("RZD"));
    EXPECT_EQ(text(*dm->taAlgoritmy, "Spec"), QStringLiteral("A"));
    EXPECT_FALSE(dm->IsAlgoritmyUpdating());
    // The calls nest: after two begins, the first end still leaves the update running and the
    // second finishes it, so each begin needs its own end.
    dm->BeginAlgoritmyUpdate();
    dm->BeginAlgoritmyUpdate();
    dm->EndAlgoritmyUpdate();
    EXPECT_TRUE(dm->IsAlgoritmyUpdating());
    dm->EndAlgoritmyUpdate();
    EXPECT_FALSE(dm->IsAlgoritmyUpdating());
}

} // namespace
