/*
 * Checks the conversion of foreign amounts into the company's currency and the rules of the
 * currency list that supply its rate per unit and default values. The conversion depends on a
 * switch in the company record, which the fixture sets before each call.
 */
#include "CodeListsFixture.h"

#include "ledger/codelists/MenyRules.h"

#include "lib/datasets/FDBTable.h"

#include <limits>

class Conversion : public CodeListsFixture
{
protected:
    void useForeignCurrencies(bool use)
    {
        TFTable &f = *dm->taFirma;
        f.Edit();
        f.FieldByName(QStringLiteral("PouzitCiziMeny"))->SetAsBoolean(use);
        f.Post();
    }
};

TEST_F(Conversion, AmountsIntoTheOwnCurrency)
{
    // The amount is multiplied by the rate and divided by its unit count: 1000 at 12.5 per 100
    // gives 125. The result is rounded to six places with halves going away from zero, so
    // 0.0000005 becomes 0.000001, while 0.01 at 0.001 per 100 is 0.0000001 and becomes 0.
    const struct
    {
        const char *name;
        bool foreignUsed;
        const char *mena;
        int kurzMn;
        double kurz;
        double castka;
        double expected;
    } rows[] = {
        {"rate per one unit", true, "EUR", 1, 30.125, 100, 3012.5},
        {"foreign currencies not used keep the amount", false, "EUR", 1, 30.125, 100, 100},
        {"rate per 100 units divides", true, "JPY", 100, 12.5, 1000, 125},
        {"a rate unit of 0 counts as 1", true, "EUR", 0, 25, 100, 2500},
        {"no currency keeps the amount", true, "", 100, 12.5, 1000, 1000},
        {"no currency keeps it also when not used", false, "", 1, 30, 7, 7},
        {"a seventh decimal 5 rounds up", true, "EUR", 1, 1, 0.0000005, 0.000001},
        {"a negative seventh decimal 5 rounds down", true, "EUR", 1, 1, -0.0000005, -0.000001},
        {"a tiny amount rounds to zero", true, "HUF", 100, 0.001, 0.01, 0},
        {"a tiny amount at a tiny rate per 1 keeps six places", true, "HUF", 1, 0.0789, 0.05, 0.003945},
        {"a refund converts with its sign", true, "USD", 1, 22.75, -40, -910},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        useForeignCurrencies(row.foreignUsed);
        // Both outputs start with values no row expects, which shows that a successful call sets
        // the amount and clears an old message.
        double vlastni = -1;
        QString msg = QStringLiteral("stale");
        EXPECT_TRUE(
            ConvertToVlastniMena(*dm, QString::fromLatin1(row.mena), row.kurzMn, row.kurz, row.castka, vlastni, msg));
        EXPECT_DOUBLE_EQ(vlastni, row.expected);
        EXPECT_TRUE(msg.isEmpty());
    }
}

TEST_F(Conversion, AFailedConversionReportsAndGivesZero)
{
    useForeignCurrencies(true);
    double vlastni = -1;
    QString msg;
    // An infinite rate makes the result unusable. The failure is told through the return value and
    // the message, with the amount set to 0 and no message box.
    EXPECT_FALSE(
        ConvertToVlastniMena(*dm, QStringLiteral("USD"), 1, std::numeric_limits<double>::infinity(), 10, vlastni, msg));
    EXPECT_EQ(vlastni, 0);
    EXPECT_EQ(msg, QStringLiteral("Nelze provést přepočet měny USD, došlo k chybě při přepočtu, zkontrolujte seznam "
                                  "měn."));
    EXPECT_TRUE(messages->Asked().empty());
}

TEST_F(Conversion, RateOfOneUnitAndDefaults)
{
    const struct
    {
        const char *name;
        double kurz;
        double mnozstvi;
        double expected;
    } rows[] = {{"per one", 25.5, 1, 25.5}, {"per hundred", 17.3, 100, 0.173}, {"no unit count", 25.5, 0, 25.5}};
    TFTable &t = *dm->taMeny;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        t.Append();
        EXPECT_FALSE(t.FieldByName(QStringLiteral("EMU"))->AsBoolean());
        t.FieldByName(QStringLiteral("Mena"))->SetAsString(QStringLiteral("EUR"));
        t.FieldByName(QStringLiteral("Kurz"))->SetAsFloat(row.kurz);
        t.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(row.mnozstvi);
        t.Post();
        // CaKurz1 is the rate of one unit: 17.3 for 100 units gives 0.173. A count of 0 is taken
        // as 1 and leaves 25.5 unchanged.
        EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("CaKurz1"))->AsFloat(), row.expected);
        // The answer has to be queued before the deletion asks for it; No lets the record go, so
        // the next row can store EUR again.
        messages->Answer(IDNO);
        t.Delete();
    }
    QVariant value = QStringLiteral("kept");
    // A field without a default leaves the passed value alone, whereas Mnozstvi below replaces it
    // with 1.
    GetMenyDefaultValue(*t.FieldByName(QStringLiteral("Nazev")), value);
    EXPECT_EQ(value, QVariant(QStringLiteral("kept")));
    GetMenyDefaultValue(*t.FieldByName(QStringLiteral("Mnozstvi")), value);
    EXPECT_EQ(value.toInt(), 1);
}
