/*
 * Checks how a paid advance is deducted from an invoice, from the bare calculation to the command
 * in the window. AdvanceDeductionItems is tried first without a database. The database tests then
 * make an invoice current, write a cash voucher, read it back through the query that offers
 * advances, and pass the row through PaidAdvanceOfRow to DeductAdvance, which adds the items and
 * pairs the payment. The last two tests look for paid advance invoices that have no final invoice,
 * once by calling the search and once by its command in the window.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/advances/InvoiceAdvances.h"
#include "stock/invoices/forms/TfmSFaktury.h"

#include "ledger/DataModL.h"
#include "ledger/forms/LedgerForms.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "lib/datasets/MarkedRows.h"
#include "tests/support/ScriptedMessages.h"

#include <QAction>
#include <QCoreApplication>

namespace {

using InvoiceAdvances = StockProgram;

// Holds just the fields of an item that the cases compare, so expected items can be written as
// short lists.
struct AdvItemRow
{
    double JednCena, JednCenaC, CelkemDPH;
    // Null means that the item has no rate at all, which is not the same as the rate 0 of a
    // tax-free part.
    QVariant SazbaDPH;
};

// Keeps the order of the items, since the cases also check which part comes first.
std::vector<AdvItemRow> advItems(const std::vector<TAdvanceItem> &items)
{
    std::vector<AdvItemRow> rows;
    for (const TAdvanceItem &i : items)
        rows.push_back({i.JednCena, i.JednCenaC, i.CelkemDPH, i.SazbaDPH});
    return rows;
}

// An issued invoice FV1 of the partner ABC in the company's currency, domestic VAT, without items.
void advIssuedInvoice(TdmS &dm)
{
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, "
                                     "KdyVyhotUD, KdyUskutUP, DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, "
                                     "ZaokCelkem, Mena, Kurz, KurzMn, ZpusobUhrady, PocetPolozek, TypDPH, "
                                     "ZpusobUctovani, Firma, FirmaNazev, Ukonceno) VALUES ('FV', '1', 'FV1', 'VF', "
                                     "'F', ?, ?, ?, 21, 12, -2, -2, ?, 1, 1, 'B', 0, 'U', 'N', 'ABC', 'ABC s.r.o.', 0)"),
                      {QDate(2026, 3, 2), QDate(2026, 3, 2), QDate(2026, 3, 2), GetFirmaMena(dm)});
    dm.SetConfirmUsr(false, false);
    // The invoice was inserted by SQL, so the dataset has to read its rows again before it can
    // find it.
    dm.taVydaneFaktH->Refresh();
    // DeductAdvance is given no invoice and works on the current row of this dataset, so the
    // position set here decides which invoice gets the items. A failed assertion leaves this
    // helper but not the test that called it.
    ASSERT_TRUE(dm.taVydaneFaktH->Locate(QStringLiteral("DokladS"), QStringLiteral("FV1")));
}

// A cash voucher PQ1 of ABC on the received-advances account: 1210 with 1000 at 21 % and its VAT.
void advCashVoucher(TdmS &dm)
{
    TDatabase &db = *dm.dbS();
    db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = 'PQ'"));
    // The next number is 2 because the voucher below already takes number 1.
    db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, Mena, PristiCislo) "
                              "VALUES ('PQ', 'Pokladna', 'P', 'P', '', '2')"));
    // This account, the credit account of the voucher and the account asked for in advOffered have
    // to be the same, or the payment would not be offered.
    db.ExecSQL(QStringLiteral("UPDATE LFIRMA SET UcetZalohyPrijate = '324000'"));
    // The amounts agree: 1000 at 21 % gives 210 of VAT, together 1210. The voucher is dated before
    // the invoice.
    db.ExecSQL(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo, Doklad, KdyUcPripad, Text, Firma, UcetMD, UcetD, "
                              "CastkaVlastni, Castka, Kurz, KurzMn, ZaklDPHz, DPHz) VALUES ('PQ', '1', 'PQ1', ?, "
                              "'Záloha', 'ABC', '211000', '324000', 1210, 1210, 1, 1, 1000, 210)"),
               {QDate(2026, 2, 20)});
    // The journal line of the same voucher. Pairing has to mark both this line and the voucher, so
    // the tests need both rows.
    db.ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Doklad, Agenda, UcetMD, UcetD, Celkem) "
                              "VALUES ('PQ', '1', 0, 'PQ1', 'P', '211000', '324000', 1210)"));
}

// Runs the query that offers paid advances and returns its rows. An empty list means that the
// partner has nothing to deduct.
QList<QVariantList> advOffered(TdmS &dm, const QString &firma)
{
    TQuery q(dm.dbS());
    q.SetSQL(PaidAdvancesSql(true));
    const QVariantMap params = PaidAdvancesParams(firma, QStringLiteral("324000"));
    // Each name that PaidAdvancesParams returns is bound, so the statement and its parameters have
    // to keep the same names.
    for (auto it = params.begin(); it != params.end(); ++it)
        q.ParamByName(it.key()) = it.value();
    q.Open();
    QList<QVariantList> rows;
    for (q.First(); !q.Eof(); q.Next()) {
        // The values stay in the order of the query's columns, because PaidAdvanceOfRow gets the
        // bare list without names and can tell the columns by position only.
        QVariantList row;
        for (int i = 0; i < q.FieldCount(); ++i)
            row << q.Fields(i)->Value();
        rows << row;
    }
    return rows;
}

} // namespace

// The calculation needs no company, so this is a plain test without the fixture.
TEST(InvoiceAdvanceItems, FollowThePaymentsVatParts)
{
    TAdvanceTarget domestic;
    domestic.FirmaMena = QStringLiteral("CZK");
    domestic.SazbaDPHz = 21;
    domestic.SazbaDPHs = 12;
    // Copied after the rates are set, so all the targets share 21 and 12 and differ just in what
    // is assigned below.
    TAdvanceTarget eu = domestic;
    eu.EuOrForeign = true;
    eu.Mena = QStringLiteral("EUR");
    TAdvanceTarget euroReceived = domestic;
    euroReceived.Mena = QStringLiteral("EUR");
    // 25 crowns for 1 euro, so a base of 1000 crowns becomes 40 euros.
    euroReceived.Kurz = 25;
    euroReceived.KurzMn = 1;

    TPaidAdvance threeParts;
    threeParts.ZaklDPHz = 1000;
    threeParts.DPHz = 210;
    // The expected item is -500 exactly, which shows that the base is rounded before it becomes a
    // price.
    threeParts.ZaklDPHs = 500.004;
    threeParts.DPHs = 60;
    threeParts.BezDane = 100;
    // The sum of the parts with their VAT: 1000 + 210 + 500 + 60 + 100 = 1870, leaving aside the
    // fraction in the reduced base.
    threeParts.CastkaVlastni = 1870;
    threeParts.Castka = 1870;
    TPaidAdvance noStandardVat = threeParts;
    // The base of 1000 stays while its VAT is 0, so the case shows that a base alone makes no
    // item.
    noStandardVat.DPHz = 0;
    // 100 euros worth 2500 crowns with no VAT parts; the EU invoice takes both amounts over as one
    // item.
    TPaidAdvance euroPayment;
    euroPayment.CastkaVlastni = 2500;
    euroPayment.Castka = 100;
    euroPayment.Mena = QStringLiteral("EUR");
    // Paid in crowns for a euro invoice: 1770 / 25 = 70.8 euros in total. The standard part takes
    // 1000 / 25 = 40 and the reduced part the remaining 30.8, not the 20 that 500 / 25 would give.
    TPaidAdvance twoParts;
    twoParts.ZaklDPHz = 1000;
    twoParts.DPHz = 210;
    twoParts.ZaklDPHs = 500;
    twoParts.DPHs = 60;
    twoParts.Castka = 1770;
    twoParts.CastkaVlastni = 1770;

    // Deductions from domestic invoices and from the received one are negative, while the EU item
    // is positive. Each expected item lists the price in crowns, the price in foreign currency,
    // the VAT and the rate.
    struct Row
    {
        const char *Name;
        TInvoiceSide Side;
        TAdvanceTarget Invoice;
        TPaidAdvance Payment;
        std::vector<AdvItemRow> Items;
    } rows[] = {
        {"three parts in order, negative, with the invoice's rates", TInvoiceSide::Issued, domestic, threeParts,
         {{-1000, 0, -210, 21.0}, {-500, 0, -60, 12.0}, {-100, 0, 0, 0.0}}},
        {"a base without its VAT is no part", TInvoiceSide::Issued, domestic, noStandardVat,
         {{-500, 0, -60, 12.0}, {-100, 0, 0, 0.0}}},
        {"an EU invoice takes one positive item without a rate", TInvoiceSide::Issued, eu, euroPayment,
         {{2500, 100, 0, QVariant()}}},
        {"a received euro invoice paid in crowns: the reduced part takes the rest", TInvoiceSide::Received,
         euroReceived, twoParts, {{-1000, -40, -210, 21.0}, {-500, -30.8, -60, 12.0}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.Name);
        const std::vector<AdvItemRow> items = advItems(AdvanceDeductionItems(row.Side, row.Invoice, row.Payment));
        // Has to stop the test on a difference, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(items.size(), row.Items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_DOUBLE_EQ(items[i].JednCena, row.Items[i].JednCena) << i;
            // The foreign price may come from a subtraction such as 70.8 - 40, which isn't exact
            // in binary, so a small tolerance is allowed.
            EXPECT_NEAR(items[i].JednCenaC, row.Items[i].JednCenaC, 1e-9) << i;
            EXPECT_DOUBLE_EQ(items[i].CelkemDPH, row.Items[i].CelkemDPH) << i;
            // Compared before the value, because a null rate converts to 0 and would look like the
            // rate of a tax-free part.
            EXPECT_EQ(items[i].SazbaDPH.isNull(), row.Items[i].SazbaDPH.isNull()) << i;
            if (!row.Items[i].SazbaDPH.isNull())
                EXPECT_DOUBLE_EQ(items[i].SazbaDPH.toDouble(), row.Items[i].SazbaDPH.toDouble()) << i;
        }
    }
}

// An advance is deducted once: the payment is paired with the invoice and no longer offered, and a
// second deduction of it is refused with nothing written.
TEST_F(InvoiceAdvances, AnAdvanceIsDeductedOnce)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TDatabase &db = *dm.dbS();
        advIssuedInvoice(dm);
        advCashVoucher(dm);
        // Exactly one row is needed here, as the payment is taken from row 0 below.
        ASSERT_EQ(advOffered(dm, QStringLiteral("ABC")).size(), 1);
        // The same payment must not be offered to another partner.
        EXPECT_EQ(advOffered(dm, QStringLiteral("XYZ")).size(), 0);
        // Read once and used for both attempts. The second attempt therefore carries a payment
        // that was free when it was read and is already paired by then, as if picked from an
        // outdated list.
        const TPaidAdvance payment = PaidAdvanceOfRow(advOffered(dm, QStringLiteral("ABC")).at(0), true);
        EXPECT_EQ(payment.Agenda, QStringLiteral("P"));
        EXPECT_EQ(payment.Doklad, QStringLiteral("PQ1"));

        // The order matters: the refusal depends on the deduction before it. The checks below are
        // the same for both rows, which proves that the refused attempt changed none of the
        // checked values.
        struct Row
        {
            const char *Name;
            bool Refused;
        } rows[] = {{"deducted once", false}, {"twice refused", true}};
        for (const Row &row : rows) {
            SCOPED_TRACE(row.Name);
            if (row.Refused)
                EXPECT_THROW(DeductAdvance(dm, TInvoiceSide::Issued, payment), Exception);
            else
                EXPECT_NO_THROW(DeductAdvance(dm, TInvoiceSide::Issued, payment));
            // One item, because the voucher has a standard part only: 1000 with 210 of VAT, both
            // negative on the invoice.
            EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SVFP WHERE DoklSCislo = '1' AND Zaloha = 1"))
                          .toInt(),
                      1);
            EXPECT_DOUBLE_EQ(db.SelectValue(QStringLiteral("SELECT JednCena FROM SVFP WHERE DoklSCislo = '1'")).toDouble(),
                             -1000);
            EXPECT_DOUBLE_EQ(db.SelectValue(QStringLiteral("SELECT CelkemDPH FROM SVFP WHERE DoklSCislo = '1'")).toDouble(),
                             -210);
            // The item's text joins the number and the text of the voucher, so the payment can be
            // recognised on the invoice.
            EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT Text FROM SVFP WHERE DoklSCislo = '1'")).toString(),
                      QStringLiteral("PQ1,Záloha"));
            // The pairing mark is the number of the invoice, and it has to be on the voucher and
            // on its journal line alike.
            EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT ParZnak FROM CPOKL WHERE Doklad = 'PQ1'")).toString(),
                      QStringLiteral("FV1"));
            EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT ParZnak FROM CDENIK WHERE Doklad = 'PQ1'")).toString(),
                      QStringLiteral("FV1"));
            EXPECT_EQ(advOffered(dm, QStringLiteral("ABC")).size(), 0);
            // The invoice started without items, so its base of -1000 comes from the deduction
            // alone. A second deduction would make it -2000.
            EXPECT_DOUBLE_EQ(db.SelectValue(QStringLiteral("SELECT ZaklDPHz FROM SVFH WHERE DokladS = 'FV1'")).toDouble(),
                             -1000);
        }
    });
}

// A payment booked without a VAT breakdown and without a tax-free amount gives no deduction item; the
// command then leaves the payment and its journal lines unpaired, so it is still offered afterwards.
TEST_F(InvoiceAdvances, APaymentThatDeductsNothingIsNotPaired)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TDatabase &db = *dm.dbS();
        advIssuedInvoice(dm);
        advCashVoucher(dm);
        // The voucher keeps an amount of 1000 but has no part to deduct it from. The tax-free
        // amount has to be 0 too, or it would give an item of its own.
        db.ExecSQL(QStringLiteral("UPDATE CPOKL SET ZaklDPHz = 0, DPHz = 0, BezDane = 0, CastkaVlastni = 1000, "
                                  "Castka = 1000 WHERE Doklad = 'PQ1'"));
        ASSERT_EQ(advOffered(dm, QStringLiteral("ABC")).size(), 1);
        const TPaidAdvance payment = PaidAdvanceOfRow(advOffered(dm, QStringLiteral("ABC")).at(0), true);
        // The result 0 says that no item was made; this is an ordinary outcome and not an error.
        EXPECT_EQ(DeductAdvance(dm, TInvoiceSide::Issued, payment), 0);
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SVFP WHERE DoklSCislo = '1'")).toInt(), 0);
        // COALESCE lets null and an empty text both count as unpaired.
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COALESCE(ParZnak, '') FROM CPOKL WHERE Doklad = 'PQ1'"))
                      .toString(),
                  QString());
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT COALESCE(ParZnak, '') FROM CDENIK WHERE Doklad = 'PQ1'"))
                      .toString(),
                  QString());
        EXPECT_EQ(advOffered(dm, QStringLiteral("ABC")).size(), 1) << "the payment is offered again";
    });
}

TEST_F(InvoiceAdvances, PaidAdvanceInvoicesWithoutAFinalInvoiceAreFound)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        TDatabase &db = *dm.dbS();
        // Writes an invoice header with just the columns the search needs. A null related document
        // is stored as a database null.
        const auto header = [&db](const char *cislo, const char *typ, const char *souvisejici) {
            db.ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, TypDokladu, SouvisejiciDoklad) "
                                      "VALUES ('FV', ?, ?, ?, ?)"),
                       {QString::fromLatin1(cislo), QString(QStringLiteral("FV") + QString::fromLatin1(cislo)),
                        QString::fromLatin1(typ), souvisejici ? QVariant(QString::fromLatin1(souvisejici)) : QVariant()});
        };
        // The payment row has type Z for each invoice, also for FV8, whose header has type P. FV8
        // can therefore be left out only by the type in its header.
        const auto paid = [&db](const char *cislo, double uhrazeno) {
            db.ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, TypDokladu, SmerPlatby, "
                                      "Uhrazeno) VALUES ('FV', ?, ?, 'Z', 'P', ?)"),
                       {QString::fromLatin1(cislo), QString(QStringLiteral("FV") + QString::fromLatin1(cislo)), uhrazeno});
        };
        header("1", "Z", nullptr); // paid, nothing made from it: found
        paid("1", 500);
        // Any amount above zero counts as paid, so 0.5 is enough, while the 0 of FV3 is not.
        header("2", "Z", nullptr); // partly paid: found
        paid("2", 0.5);
        header("3", "Z", nullptr); // not paid
        paid("3", 0);
        header("4", "Z", "FV5"); // its final invoice named by it
        paid("4", 100);
        // FV4 and FV5 name each other. The pair below is linked from one side only, by FV7, so the
        // search has to look at the link from both ends.
        header("5", "F", "FV4");
        header("6", "Z", nullptr); // named by its final invoice
        paid("6", 100);
        header("7", "F", "FV6");
        header("8", "P", nullptr); // a pro-forma invoice is never found
        paid("8", 100);
        header("9", "Z", "FV10"); // names a credit note, not a final invoice: found
        paid("9", 100);
        // The type decides here: FV10 exists and is named by FV9, but it is no final invoice, so
        // FV9 still waits for one.
        header("10", "D", nullptr);
        // Lists are compared with their order, so the invoices have to come back in this order
        // too.
        EXPECT_EQ(PaidAdvanceInvoicesWithoutFinal(dm),
                  (QStringList{QStringLiteral("FV1"), QStringLiteral("FV2"), QStringLiteral("FV9")}));
    });
}

// The window's search marks the paid advance invoices it shows and says how many; a series without
// invoices gives a count of none rather than an error.
TEST_F(InvoiceAdvances, TheWindowMarksWhatTheSearchFinds)
{
    const struct
    {
        const char *Name;
        bool WithAdvance;
        int Marked;
    } rows[] = {{"a series without invoices", false, 0}, {"a paid advance invoice", true, 1}};
    // Each case runs in its own inCompany call and sets up its series and window from the
    // beginning.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        inCompany("P", [&] {
            TdmS &dm = dmS();
            TDatabase &db = *dm.dbS();
            db.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = 'ZQ'"));
            db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, Mena, PristiCislo) "
                                      "VALUES ('ZQ', 'Zálohy', 'VF', 'Z', '', '0001')"));
            // The window chooses among the series in this dataset, which has to be read again to
            // contain the one inserted by SQL.
            dm.dmL().taDoklRady->Refresh();
            if (row.WithAdvance) {
                // The least that the search accepts: a header of type Z, a paid amount above zero
                // in the row below, and no related document.
                db.ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, TypDokladu) VALUES "
                                          "('ZQ', '0001', 'ZQ0001', 'Z')"));
                db.ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, TypDokladu, SmerPlatby, "
                                          "Uhrazeno) VALUES ('ZQ', '0001', 'ZQ0001', 'Z', 'P', 100)"));
            }
            ASSERT_FALSE(OpenLForm(QStringLiteral("TfmSVydaneDokl")));
            // The window is looked up by its name, and the cast gives null if it is missing or of
            // another type, which the next line catches.
            auto *form = qobject_cast<TfmSFaktury *>(FindLForm(QStringLiteral("TfmSVydaneDokl")));
            ASSERT_TRUE(form);
            ASSERT_TRUE(form->SelectRada(QStringLiteral("ZQ")));
            // Has to follow the choice of the series, so that the rows on show are those of ZQ
            // before the search marks any.
            form->Header().Refresh();
            auto *command = form->findChild<QAction *>(QStringLiteral("miOznacZFbezKF"));
            ASSERT_TRUE(command);
            // The answer must be ready before the command is triggered, because the command asks
            // its question before trigger returns.
            messages->Answer(IDYES);
            command->trigger();
            // Makes sure that there is a message to read before Last is used.
            ASSERT_FALSE(messages->Asked().empty());
            EXPECT_TRUE(messages->Last().Text.contains(QStringLiteral("Nalezeno a označeno záznamů %1.").arg(row.Marked)))
                << messages->Last().Text.toStdString();
            // The marks are counted separately from the message, so a right number in the text
            // can't hide rows left unmarked.
            EXPECT_EQ(form->Header().MarkedRows().Count(), row.Marked);
            form->close();
            // Handles the events left by closing the window while still in this company, before
            // the next case opens a window of the same name.
            QCoreApplication::processEvents();
        });
    }
}
