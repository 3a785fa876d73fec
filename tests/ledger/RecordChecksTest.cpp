/*
 * Pins down the checks run on a ledger record before it is accepted: VAT against its base, totals,
 * VAT return rows, the VAT setting of a posting kind, required fields and the designation against
 * its key. The first three tests call plain functions with literal values. The others derive from
 * VatRows, whose SetUp posts two VAT types that the checks then look up through the data module. A
 * check that returns bool answers true when there is something to report and puts the wording into
 * its output argument.
 */
#include "LedgerFixture.h"

#include "ledger/RecordChecks.h"

#include "lib/datasets/FDBTable.h"

namespace {

struct MismatchRow
{
    // Shown by SCOPED_TRACE when a row fails, so it states the distance from 190.00 and the
    // tolerance that applies.
    const char *name;
    double zaklad, dph;
    bool expected;
};

// Base 1000 at 19 % with the statutory rounding, not upwards: the VAT from the base is 190.00; the
// tolerance grows with what the VAT from the price with VAT would be.
TEST(RecordChecks, VatAgainstItsBaseWithinTheTolerance)
{
    // The rounding flag is set explicitly because the expected VAT of 190.00 depends on it.
    TFirmaDph firma;
    firma.ZaokDPHNahoru = false;
    const MismatchRow rows[] = {
        {"nothing at all", 0, 0, false},
        {"no VAT on a base", 1000, 0, true},
        {"exact", 1000, 190, false},
        {"0.50 below, tolerance 0.55", 1000, 189.50, false},
        {"0.60 below, tolerance 0.56", 1000, 189.40, true},
        {"0.55 above, tolerance 0.64", 1000, 190.55, false},
        {"0.70 above, tolerance 0.66", 1000, 190.70, true},
    };
    for (const MismatchRow &row : rows) {
        SCOPED_TRACE(row.name);
        // With 189.40 the distance from 190.00 is 0.60, above the 0.56 allowed, so the row is a
        // mismatch; with 190.55 the distance 0.55 stays under 0.64. A fixed tolerance could not
        // replace this, as it differs from row to row.
        EXPECT_EQ(IsDPHMismatch(firma, true, false, QDate(), row.zaklad, row.dph, 19, 5), row.expected);
    }
    // The reduced rate is taken when the standard one is not asked for.
    EXPECT_FALSE(IsDPHMismatch(firma, false, false, QDate(), 1000, 50, 19, 5));
    // The same amounts against the standard rate: 19 % of 1000 is 190, so a VAT of 50 is 140 off.
    EXPECT_TRUE(IsDPHMismatch(firma, true, false, QDate(), 1000, 50, 19, 5));
    EXPECT_EQ(DphMismatchText(QStringLiteral("19 %")),
              QStringLiteral("Daň neodpovídá základu daně v sazbě 19 % (větší rozdíl, než jaký vzniká výpočtem z ceny "
                             "s daní a zaokrouhlením)."));
}

TEST(RecordChecks, TotalsDifferByAWholeCrown)
{
    // The bound is inclusive: 0.99 still passes and exactly 1 is reported, whichever of the two
    // totals is the larger.
    EXPECT_FALSE(IsCelkemMismatch(100, 100.99));
    EXPECT_TRUE(IsCelkemMismatch(100, 101));
    EXPECT_TRUE(IsCelkemMismatch(101, 100));
}

TEST(RecordChecks, ProtocolLines)
{
    // The second member is the field a message belongs to; nullptr is allowed and does not keep
    // the message out of the protocol.
    TCheckList list{{QStringLiteral("první"), nullptr}, {QStringLiteral("druhá"), nullptr}};
    QStringList protocol;
    AddMessagesToProtocol(list, QStringLiteral("Pokladna"), QStringLiteral("P0001"), protocol);
    TCheckList second{{QStringLiteral("třetí"), nullptr}};
    // An empty designation drops the parentheses too, giving "Banka: třetí" and not "Banka():
    // třetí". Lines are appended behind those of the first call.
    AddMessagesToProtocol(second, QStringLiteral("Banka"), QString(), protocol);
    EXPECT_EQ(protocol, (QStringList{QStringLiteral("Pokladna(P0001): první"), QStringLiteral("Pokladna(P0001): druhá"),
                                     QStringLiteral("Banka: třetí")}));
    // The messages are moved, not copied: a list comes back empty, so passing it again would not
    // repeat its lines.
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(second.isEmpty());
}

// Adds the VAT types UD and OBA to the ledger; their gaps and doubled rows are what the tests
// below rely on.
class VatRows : public LedgerFixture
{
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this test the
        // code below would go on with a data module that may not be ready.
        if (HasFatalFailure())
            return;
        // A type with every row of the old layout but no reduced-rate base in the new one.
        TFTable &t = *dm->taSDph;
        t.Append();
        t.FieldByName(QStringLiteral("TypDPH"))->SetAsString(QStringLiteral("UD"));
        // ERadekZakladS is missing from this list while RadekV11ZakladS is present. That single
        // gap makes the answer for UD depend on the date.
        for (const char *c : {"RadekV11ZakladZ", "RadekV11DanZ", "RadekV11ZakladS", "RadekV11DanS", "RadekV11Zaklad0",
                              "ERadekZakladZ", "ERadekDanZ", "ERadekDanS", "ERadekZaklad0"})
            t.FieldByName(c)->SetAsString(QStringLiteral("1"));
        t.Post();
        t.Append();
        t.FieldByName(QStringLiteral("TypDPH"))->SetAsString(QStringLiteral("OBA"));
        // OBA has each field together with its twin ending in x, which makes GetDPHKZauctovani
        // return 0, and it has no row for the reduced rate.
        for (const char *c : {"ERadekZakladZ", "ERadekZakladZx", "ERadekDanZ", "ERadekDanZx"})
            t.FieldByName(c)->SetAsString(QStringLiteral("2"));
        t.Post();
    }
};

struct LayoutRow
{
    const char *name;
    QDate datum;
    QVariant zakladS;
    // The missing rows as the check words them; empty means that the check must return false.
    QString expected;
};

TEST_F(VatRows, ReturnRowsSwitchOnTheFirstOfMay2004)
{
    const LayoutRow rows[] = {
        {"30 April 2004 reads the old rows", QDate(2004, 4, 30), 100.0, QString()},
        {"no date reads the old rows", QDate(), 100.0, QString()},
        {"1 May 2004 reads the new rows", QDate(2004, 5, 1), 100.0, QStringLiteral("základ daně ve snížené sazbě")},
        {"a zero amount needs no row", QDate(2004, 5, 1), 0.0, QString()},
        {"an empty amount counts as filled", QDate(2004, 5, 1), QVariant(),
         QStringLiteral("základ daně ve snížené sazbě")},
    };
    for (const LayoutRow &row : rows) {
        SCOPED_TRACE(row.name);
        // The order is standard base, standard VAT, reduced base, reduced VAT and the zero-rate
        // base; the rows vary just the third.
        TDphAmounts amounts{100.0, 19.0, row.zakladS, 0.0, 0.0};
        // A leftover text shows that the check clears its output even when it finds nothing.
        QString text = QStringLiteral("stale");
        EXPECT_EQ(CheckDPHFieldsByTypDPH(*dm, QStringLiteral("UD"), amounts, row.datum, text), !row.expected.isEmpty());
        EXPECT_EQ(text, row.expected);
    }
    // The empty standard VAT counts as filled, but OBA has a row for it. The reduced base and VAT
    // have none, so both are named, joined by a comma.
    TDphAmounts amounts{100.0, QVariant(), 100.0, 5.0, 0.0};
    QString text;
    EXPECT_TRUE(CheckDPHFieldsByTypDPH(*dm, QStringLiteral("OBA"), amounts, QDate(2005, 1, 1), text));
    EXPECT_EQ(text, QStringLiteral("základ daně ve snížené sazbě, daň ve snížené sazbě"));
    // A type that is not in the table is not reported, although the amounts are the same as above.
    EXPECT_FALSE(CheckDPHFieldsByTypDPH(*dm, QStringLiteral("NEZNÁMÝ"), amounts, QDate(2005, 1, 1), text));
}

TEST_F(VatRows, VatToPost)
{
    EXPECT_EQ(GetDPHKZauctovani(*dm, QStringLiteral("UD"), 19), 19);
    EXPECT_EQ(GetDPHKZauctovani(*dm, QStringLiteral("OBA"), 19), 0);
    // An unknown type gives 0 like OBA does, and the apostrophe in the code must not break the
    // lookup.
    EXPECT_EQ(GetDPHKZauctovani(*dm, QStringLiteral("X'Y"), 19), 0);
}

TEST_F(VatRows, VatSettingOfAPostingKind)
{
    // TRZ carries the VAT type UD and BEZ carries none; the check compares this with whether the
    // document has a VAT date.
    TFTable &d = *dm->taDruhy;
    d.Append();
    d.FieldByName(QStringLiteral("Druh"))->SetAsString(QStringLiteral("TRZ"));
    d.FieldByName(QStringLiteral("TypDPH"))->SetAsString(QStringLiteral("UD"));
    d.Post();
    d.Append();
    d.FieldByName(QStringLiteral("Druh"))->SetAsString(QStringLiteral("BEZ"));
    d.Post();
    QString message;
    // A null date stands for a document without VAT, which contradicts the VAT type of TRZ.
    EXPECT_TRUE(CheckDruhDPH(*dm, QStringLiteral("TRZ"), true, message, QDate()));
    EXPECT_EQ(message, QStringLiteral("Použitý druh účtování TRZ je nastaven pro doklad s DPH. Zkontrolujte, zda se "
                                      "skutečně jedná o doklad bez DPH nebo použijte jiný druh účtování."));
    EXPECT_TRUE(CheckDruhDPH(*dm, QStringLiteral("BEZ"), true, message, QDate(2005, 3, 1)));
    EXPECT_EQ(message, QStringLiteral("Použitý druh účtování BEZ není nastaven pro doklad s DPH. Zkontrolujte, zda se "
                                      "jedná o doklad s DPH nebo použijte jiný druh účtování."));
    // Kind and document agree here, so there is no warning. The next call repeats the
    // contradiction with the flag off and is silent as well.
    EXPECT_FALSE(CheckDruhDPH(*dm, QStringLiteral("TRZ"), true, message, QDate(2005, 3, 1)));
    EXPECT_FALSE(CheckDruhDPH(*dm, QStringLiteral("TRZ"), false, message, QDate()));
    // Once the company is reopened with these settings, the very call that warned first returns
    // false and leaves the message empty.
    openFirma(QStringLiteral("P"), false);
    EXPECT_FALSE(CheckDruhDPH(*dm, QStringLiteral("TRZ"), true, message, QDate()));
    EXPECT_TRUE(message.isEmpty());
}

TEST_F(VatRows, RequiredFieldsAndDesignationKey)
{
    auto docs = documentTable(dm->dbS());
    // The record stays in insert state throughout, so Doklad is still empty for the first two
    // checks.
    docs->Append();
    TCheckList list;
    int count = 0;
    TField &doklad = *docs->FieldByName(QStringLiteral("Doklad"));
    doklad.SetDisplayLabel(QStringLiteral("Doklad"));
    CheckRequiredField(doklad, list, count, false);
    CheckRequiredField(doklad, list, count, true);
    // Must be fatal, because the lines below index into the list.
    ASSERT_EQ(count, 2);
    EXPECT_EQ(list[0].Text,
              QStringLiteral("Nezadaná hodnota údaje Doklad. Údaj musí obsahovat nějakou hodnotu, zadejte ji."));
    EXPECT_EQ(list[1].Text, QStringLiteral("Nezadaná hodnota údaje Doklad."));
    // The message keeps the address of the field itself, so it may be used only while the table
    // exists.
    EXPECT_EQ(list[0].Field, &doklad);

    doklad.SetAsString(QStringLiteral("P0001"));
    docs->FieldByName(QStringLiteral("DoklRada"))->SetAsString(QStringLiteral("P"));
    docs->FieldByName(QStringLiteral("DoklCislo"))->SetAsString(QStringLiteral("0002"));
    // Series P and number 0002 join to P0002, which differs from the designation P0001 and adds
    // the third message.
    CheckDokladMatchesKey(doklad, *docs->FieldByName(QStringLiteral("DoklRada")),
                          *docs->FieldByName(QStringLiteral("DoklCislo")), list, count);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(list.last().Text.startsWith(
        QStringLiteral("Označení dokladu P0001 neodpovídá klíčovým údajům (řada a číslo dokladu) P0002.")));
    docs->Cancel();
}

} // namespace
