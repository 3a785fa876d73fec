/*
 * Exercises the transfer of cash between two series: a saved payment is turned into a prepared
 * receipt, which is filled into a new voucher, saved and compared column by column with the
 * payment. PrevodniDoklad reads the voucher the table stands on, so the payment has to be saved
 * and located first; its result is held apart from the table and outlives the move to a new
 * record. A kind without a counterpart gives an empty result.
 */
#include "PokladnaFixture.h"

#include "ledger/PokladnaPrevod.h"

namespace {

class PokladnaPrevod : public PokladnaFixture
{
protected:
    // PRIJ and ODV carry the same two accounts in mirrored order, 211000/261000 against
    // 261000/211000, so the receipt reverses the payment through 261000. The link is written on
    // ODV alone, in SQL, since addKind is given no counterpart.
    void SetUp() override
    {
        PokladnaFixture::SetUp();
        addRada(QStringLiteral("PB"), QStringLiteral("P"), QStringLiteral("0001"));
        addKind(QStringLiteral("PRIJ"), QStringLiteral("P"), QStringLiteral("211000"), QStringLiteral("261000"),
                QStringLiteral("Příjem z jiné pokladny"));
        addKind(QStringLiteral("ODV"), QStringLiteral("V"), QStringLiteral("261000"), QStringLiteral("211000"));
        db().ExecSQL(QStringLiteral("UPDATE LDRUHY SET ProtiDruh = 'PRIJ' WHERE Druh = 'ODV'"));
        addAccounts({"261", "261000"});
    }
};

TEST_F(PokladnaPrevod, ATransferOutIsReceivedInAnotherSeriesByTheCounterpartKind)
{
    newVoucher(QStringLiteral("PO0001"), QStringLiteral("ODV"), 1500);
    f("VarSym").SetAsString(QStringLiteral("4711"));
    f("ParZnak").SetAsString(QStringLiteral("P-17"));
    f("KdyUcPripad").SetValue(QDate(2026, 3, 3));
    voucher().Post();
    locate(QStringLiteral("PO"), QStringLiteral("0001"));

    // ASSERT stops the test on an empty optional, because the lines below dereference it.
    const std::optional<TPrevodniDoklad> prevod = PrevodniDoklad(db(), voucher());
    ASSERT_TRUE(prevod);
    EXPECT_EQ(prevod->Druh, QStringLiteral("PRIJ"));
    // The prepared text is the counterpart kind's own text with the paying series, PO, added in
    // brackets.
    EXPECT_EQ(prevod->Text, QStringLiteral("Příjem z jiné pokladny (PO)"));

    voucher().Append();
    FillPrevodniDoklad(voucher(), *prevod);
    f("Doklad").SetAsString(QStringLiteral("PB0001"));
    voucher().Post();
    // The entries pair with columns by index, so both lists must be changed together. The posting
    // date, 3 March, differs from the issue date, 2 March, so a mix-up of the two would show.
    const QVariantList paired = {QDate(2026, 3, 2), QDate(2026, 3, 3), QStringLiteral("4711"), QStringLiteral("P-17"),
                                 QStringLiteral("Příjem z jiné pokladny (PO)"), QStringLiteral("PRIJ"), 1500.0,
                                 1500.0};
    const char *columns[] = {"KdyVystaveno", "KdyUcPripad", "VarSym", "ParZnak", "Text", "Druh", "Castka",
                             "CastkaVlastni"};
    for (int i = 0; i < int(std::size(columns)); ++i) {
        SCOPED_TRACE(columns[i]);
        const QVariant stored =
            value(QStringLiteral("SELECT %1 FROM CPOKL WHERE Doklad = 'PB0001'").arg(QLatin1String(columns[i])));
        // The expected value's type picks the comparison: dates and amounts are converted first,
        // so the form in which the database returns them does not matter.
        if (paired[i].typeId() == QMetaType::QDate)
            EXPECT_EQ(stored.toDate(), paired[i].toDate());
        else if (paired[i].typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(stored.toDouble(), paired[i].toDouble());
        else
            EXPECT_EQ(stored.toString(), paired[i].toString());
    }
    // The payment was a V; the receipt takes its P from kind PRIJ, as no line here types a
    // direction.
    EXPECT_EQ(value(QStringLiteral("SELECT SmerPlatby FROM CPOKL WHERE Doklad = 'PB0001'")).toString(),
              QStringLiteral("P"));
}

TEST_F(PokladnaPrevod, AKindNamingNoCounterpartOffersNoTransfer)
{
    newVoucher(QStringLiteral("PO0001"), QStringLiteral("VYD"), 100);
    voucher().Post();
    locate(QStringLiteral("PO"), QStringLiteral("0001"));
    EXPECT_TRUE(ProtiDruh(db(), QStringLiteral("VYD")).isEmpty());
    EXPECT_FALSE(PrevodniDoklad(db(), voucher()));
}

} // namespace
