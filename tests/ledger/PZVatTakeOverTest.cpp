/*
 * Checks how TakeOverPZVat fills the VAT fields of a new cash voucher from the record that the
 * voucher pays. Each table row is played against a real database: the paid record and an optional
 * earlier voucher are inserted by SQL, a new row is appended to taPokladna with its date and
 * amount, and the routine then writes into that pending row. The results are read back from the
 * same row, which is cancelled and never posted. The expectations differ by bookkeeping type, by
 * record type and by how much is already paid.
 */
#include "AccountingFixture.h"

#include "ledger/PZVatTakeOver.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

#include <QDate>

namespace {

// The paid record "FV0001" and the earlier payments of it in the cash desk.
struct PaidRecordRow
{
    const char *typDokladu;
    double zaklDPHz, dphZ, zaklDPHs, dphS;
    // Stored as both Uhrazeno and UhrazVlastni, so the paid record is in effect one in own
    // currency.
    double uhrazeno;
    const char *smerPlatby;
};

struct Expected
{
    // When false, the amounts and the date in this struct are not compared; the test checks
    // instead that the voucher's VAT date and VAT type are still null.
    bool changed;
    double zaklDPHz, dphZ, zaklDPHs, dphS, bezDane;
    bool zpracovatDPH;
    QDate datumDPH;
};

struct TakeOverRow
{
    const char *name;
    const char *typOrganizace; // "P" double entry, "J" single entry
    PaidRecordRow paid;
    // A zero VAT here means that no earlier voucher is inserted at all.
    double earlierZaklDPHz, earlierDphZ; // already paid by earlier cash vouchers
    double castka;                       // the payment in own currency
    Expected expected;
};

// The two dates differ on purpose, so the resulting DatumDPH shows whether it came from the paid
// record or from the payment.
const QDate kPaidVat(2026, 1, 20);
const QDate kPayment(2026, 2, 15);

class PZVatTakeOver : public AccountingFixture
{};

TEST_F(PZVatTakeOver, APaymentTakesTheVatOfThePaidRecord)
{
    // Second advance payment: 2500 less 1500 leaves 1000 open, made of base 826.45 and VAT 173.55.
    // Paying 400 takes 0.4 of each, giving 330.58 and 69.42. In single entry a part payment goes
    // to VAT first: 250 covers the standard 210 and then 40 of the reduced 60. With 600 both VAT
    // amounts are used up and the remaining 330 is not entered as a base. A payment of 1209.5 on
    // 1210 is short by 0.5 and takes everything.
    const TakeOverRow rows[] = {
        {"an advance paid in full gets its VAT dated by the payment",
         "P",
         {"Z", 2066.12, 433.88, 0, 0, 0, "P"},
         0,
         0,
         2500,
         {true, 2066.12, 433.88, 0, 0, 0, true, kPayment}},
        {"a second payment of an advance pays its share of what is open",
         "P",
         {"Z", 2066.12, 433.88, 0, 0, 1500, "P"},
         1239.67,
         260.33,
         400,
         {true, 330.58, 69.42, 0, 0, 0, true, kPayment}},
        {"an advance payable: the VAT is not processed",
         "P",
         {"Z", 2066.12, 433.88, 0, 0, 1500, "V"},
         1239.67,
         260.33,
         400,
         {true, 330.58, 69.42, 0, 0, 0, false, kPayment}},
        {"an invoice in double-entry books keeps the payment's VAT",
         "P",
         {"F", 1000, 210, 0, 0, 0, "P"},
         0,
         0,
         1210,
         {false, 0, 0, 0, 0, 0, false, QDate()}},
        {"single entry: short by less than 1 is a full payment",
         "J",
         {"F", 1000, 210, 0, 0, 0, "P"},
         0,
         0,
         1209.5,
         {true, 1000, 210, 0, 0, 0, false, kPaidVat}},
        {"single entry: a part payment below the standard VAT is all standard VAT",
         "J",
         {"F", 1000, 210, 500, 60, 0, "P"},
         0,
         0,
         100,
         {true, 0, 100, 0, 0, 0, false, kPaidVat}},
        {"single entry: a part payment above the standard VAT takes the reduced VAT next",
         "J",
         {"F", 1000, 210, 500, 60, 0, "P"},
         0,
         0,
         250,
         {true, 0, 210, 0, 40, 0, false, kPaidVat}},
        {"single entry: a part payment above all open VAT takes all of it",
         "J",
         {"F", 1000, 210, 500, 60, 0, "P"},
         0,
         0,
         600,
         {true, 0, 210, 0, 60, 0, false, kPaidVat}},
    };
    for (const TakeOverRow &row : rows) {
        SCOPED_TRACE(row.name);
        openFirma(QString::fromLatin1(row.typOrganizace), true);
        const PaidRecordRow &p = row.paid;
        // The VAT type Z21 is the same for each row and is expected back on the voucher whenever
        // the routine changes it.
        dmC->dbS()->ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, TypDokladu, TypDPH, SmerPlatby, "
                                           "DatumDPH, Uhrazeno, UhrazVlastni, ZaklDPHz, DPHz, ZaklDPHs, DPHs, BezDane) "
                                           "VALUES ('FV', '0001', ?, 'Z21', ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                            {QString::fromLatin1(p.typDokladu), QString::fromLatin1(p.smerPlatby),
                             kPaidVat.toString(Qt::ISODate), p.uhrazeno, p.uhrazeno, p.zaklDPHz, p.dphZ, p.zaklDPHs,
                             p.dphS});
        // DokladS joins series and number, FV0001, which ties this earlier voucher to the paid
        // record.
        if (row.earlierDphZ != 0)
            dmC->dbS()->ExecSQL(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo, DokladS, ZaklDPHz, DPHz) "
                                               "VALUES ('PO', '0001', 'FV0001', ?, ?)"),
                                {row.earlierZaklDPHz, row.earlierDphZ});
        // The rows above were written by direct SQL, behind the dataset's back, so it is reloaded
        // before a new row is appended.
        dmC->taPokladna->Refresh();
        TFTable &t = *dmC->taPokladna;
        t.Append();
        // The payment date and amount are set before the call because the routine works from them:
        // for an advance this date becomes the VAT date.
        t.FieldByName(QStringLiteral("KdyUcPripad"))->SetValue(kPayment);
        t.FieldByName(QStringLiteral("CastkaVlastni"))->SetAsFloat(row.castka);
        TakeOverPZVat(*dmC, QStringLiteral("FV"), QStringLiteral("0001"), t);
        const Expected &e = row.expected;
        const auto amount = [&](const char *name) { return t.FieldByName(name)->AsFloat(); };
        // Null is tested rather than zero, since an untouched field and one written as 0 would
        // otherwise look alike.
        if (!e.changed) {
            EXPECT_TRUE(t.FieldByName(QStringLiteral("DatumDPH"))->IsNull());
            EXPECT_TRUE(t.FieldByName(QStringLiteral("TypDPH"))->IsNull());
        } else {
            EXPECT_DOUBLE_EQ(amount("ZaklDPHz"), e.zaklDPHz);
            EXPECT_DOUBLE_EQ(amount("DPHz"), e.dphZ);
            EXPECT_DOUBLE_EQ(amount("ZaklDPHs"), e.zaklDPHs);
            EXPECT_DOUBLE_EQ(amount("DPHs"), e.dphS);
            EXPECT_DOUBLE_EQ(amount("BezDane"), e.bezDane);
            EXPECT_EQ(t.FieldByName(QStringLiteral("ZpracovatDPH"))->AsBoolean(), e.zpracovatDPH);
            EXPECT_EQ(t.FieldByName(QStringLiteral("DatumDPH"))->AsDateTime().date(), e.datumDPH);
            EXPECT_EQ(t.FieldByName(QStringLiteral("TypDPH"))->AsString(), QStringLiteral("Z21"));
        }
        // Expected for each row, including the invoice whose VAT is left alone.
        EXPECT_TRUE(dmC->AskTypDPH);
        // The pending voucher is dropped first, then both tables are emptied. The next row reuses
        // the number FV0001, and a leftover voucher would count as an earlier payment of it.
        t.Cancel();
        dmC->dbS()->ExecSQL(QStringLiteral("DELETE FROM CPZ"));
        dmC->dbS()->ExecSQL(QStringLiteral("DELETE FROM CPOKL"));
    }
}

TEST_F(PZVatTakeOver, ARecordWithoutAVatDateGivesNothing)
{
    // DatumDPH is left out of the insert while type, amounts and payment would otherwise give a
    // full takeover, so the missing date is what stops it.
    dmC->dbS()->ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, TypDokladu, ZaklDPHz, DPHz, Uhrazeno) "
                                       "VALUES ('FV', '0001', 'Z', 100, 21, 0)"));
    TFTable &t = *dmC->taPokladna;
    t.Append();
    t.FieldByName(QStringLiteral("CastkaVlastni"))->SetAsFloat(121);
    TakeOverPZVat(*dmC, QStringLiteral("FV"), QStringLiteral("0001"), t);
    // No record 0404 was inserted. Both calls work on the same pending row, so the single check
    // below covers the undated record and the absent one.
    TakeOverPZVat(*dmC, QStringLiteral("FV"), QStringLiteral("0404"), t);
    EXPECT_TRUE(t.FieldByName(QStringLiteral("DPHz"))->IsNull());
    t.Cancel();
}

} // namespace
