#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/InvoiceVatCorrection.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

namespace {

using InvoiceVatCorrection = StockProgram;

// An invoice of the side in the company's currency with one item of 1000 at 21 %; its header.
TFTable &vcInvoice(TdmS &dm, TInvoiceSide side)
{
    const bool received = side == TInvoiceSide::Received;
    // the kind the items take their VAT type from
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO LDRUHY (Druh, TypDPH) VALUES ('ZB', ?)"),
                      {received ? QStringLiteral("P") : QStringLiteral("U")});
    if (received)
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SPFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, "
                                         "KdyUskutUP, DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, Mena, TypDPH, "
                                         "CenySDPH, ZpracovatDPH, ZpusobUctovani, SmerPlatby, TypPlneni, "
                                         "PocetPolozek, Druh) VALUES ('PF', '1', 'PF1', 'PF', 'F', ?, ?, 21, 12, -2, ?, "
                                         "'P', 0, 1, 'N', 'V', 'T', 0, 'ZB')"),
                          {QDate(2026, 3, 2), QDate(2026, 3, 2), GetFirmaMena(dm)});
    else
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, "
                                         "KdyVyhotUD, KdyUskutUP, DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, ZaokCelkem, "
                                         "Mena, ZpusobUhrady, PocetPolozek, TypDPH, ZpusobUctovani, SmerPlatby, Druh) "
                                         "VALUES ('VF', '1', 'VF1', 'VF', 'F', ?, ?, ?, 21, 12, -2, -2, ?, 'B', 0, 'U', "
                                         "'N', 'P', 'ZB')"),
                          {QDate(2026, 3, 2), QDate(2026, 3, 2), QDate(2026, 3, 2), GetFirmaMena(dm)});
    dm.SetConfirmUsr(false, false);
    TFTable &h = received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
    h.Refresh();
    EXPECT_TRUE(h.Locate(QStringLiteral("DokladS"), received ? QStringLiteral("PF1") : QStringLiteral("VF1")));
    TFTable &items = received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP;
    items.Append();
    items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(1);
    items.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(1000);
    items.FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(21);
    items.Post();
    return h;
}

double vcStored(TdmS &dm, TInvoiceSide side, const char *column)
{
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT %1 FROM %2")
                          .arg(QLatin1String(column), side == TInvoiceSide::Received ? QStringLiteral("SPFH")
                                                                                     : QStringLiteral("SVFH")))
        .toDouble();
}

} // namespace

// The actual VAT is stored with its difference from the computed VAT, which a later change of an item
// keeps on top; a second correction measures from the computed VAT again. The mismatch is only a
// warning: accepted, the invoice is saved.
TEST_F(InvoiceVatCorrection, TheDifferenceIsStoredAndKeptByLaterTotals)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        const TInvoiceSide side = TInvoiceSide::Issued;
        TFTable &h = vcInvoice(dm, side);
        ASSERT_NEAR(vcStored(dm, side, "DPHz"), 210, 1e-9);
        ASSERT_TRUE(CanCorrectInvoiceVat(dm, side));

        EXPECT_TRUE(CorrectInvoiceVat(dm, side, {215, 0}));
        EXPECT_EQ(h.State(), dsBrowse);
        EXPECT_NEAR(vcStored(dm, side, "UpravDPHz"), 5, 1e-9);
        EXPECT_NEAR(vcStored(dm, side, "DPHz"), 215, 1e-9);
        EXPECT_NEAR(vcStored(dm, side, "CelkemVlastni"), 1215, 1e-9);

        TFTable &items = *dm.taVydaneFaktP;
        items.Edit();
        items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(2);
        items.Post();
        EXPECT_NEAR(vcStored(dm, side, "DPHz"), 425, 1e-9);

        EXPECT_TRUE(CorrectInvoiceVat(dm, side, {420.01, 0}));
        EXPECT_NEAR(vcStored(dm, side, "UpravDPHz"), 0.01, 1e-9);
        EXPECT_NEAR(vcStored(dm, side, "DPHz"), 420.01, 1e-9);
    });
}

// The actual VAT as it is: nothing is written, and the header waits in edit for the user.
TEST_F(InvoiceVatCorrection, NoChangeWritesNothing)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        const TInvoiceSide side = TInvoiceSide::Issued;
        TFTable &h = vcInvoice(dm, side);

        EXPECT_FALSE(CorrectInvoiceVat(dm, side, {210, 0}));
        EXPECT_EQ(h.State(), dsEdit);
        EXPECT_NEAR(vcStored(dm, side, "UpravDPHz"), 0, 1e-9);
        h.Cancel();
    });
}

// The received invoice's header edit in progress is saved with the correction only through its checks:
// an error in it stops the save, and nothing is stored.
TEST_F(InvoiceVatCorrection, AReceivedHeaderIsSavedThroughItsChecks)
{
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        const TInvoiceSide side = TInvoiceSide::Received;
        TFTable &h = vcInvoice(dm, side);
        ASSERT_NEAR(vcStored(dm, side, "DPHz"), 210, 1e-9);
        h.Edit();
        h.FieldByName(QStringLiteral("VarSym"))->SetAsString(QStringLiteral("12A"));

        EXPECT_THROW(CorrectInvoiceVat(dm, side, {215, 0}), EAbort);
        ASSERT_FALSE(discrepancies.Shown.empty());
        EXPECT_EQ(discrepancies.Shown.back(),
                  QStringList{QStringLiteral("Chybný nenumerický znak. Zadejte pouze číslice (0..9).")});
        EXPECT_NEAR(vcStored(dm, side, "DPHz"), 210, 1e-9);
        EXPECT_TRUE(dm.dbS()->SelectValue(QStringLiteral("SELECT VarSym FROM SPFH")).toString().isEmpty());

        // the correction waits in the header for the user to mend the error and save
        EXPECT_EQ(h.State(), dsEdit);
        h.FieldByName(QStringLiteral("VarSym"))->SetAsString(QStringLiteral("12"));
        h.Post();
        EXPECT_NEAR(vcStored(dm, side, "DPHz"), 215, 1e-9);
        EXPECT_NEAR(vcStored(dm, side, "UpravDPHz"), 5, 1e-9);
    });
}
