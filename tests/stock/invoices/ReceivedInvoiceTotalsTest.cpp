/*
 * Checks how the VAT type of a received invoice decides whether the tax counts into the amount
 * paid. The header goes in by SQL with no items, one item is then posted through the dataset so
 * that the save computes the totals, and the stored columns are read back from the database. The
 * item is 100 at 21 %, so the base is 100 and the VAT 21 in both cases, and just the total
 * differs.
 */
#include "tests/support/ShownDiscrepancies.h"
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

namespace {

struct ReceivedTotalRow
{
    const char *name;
    const char *typDph;
    // The expected total: 100 + 21 = 121 where the VAT is paid to the supplier, 100 where it is
    // not.
    double celkemVlastni;
};

void PrintTo(const ReceivedTotalRow &row, std::ostream *os)
{
    *os << row.name;
}

class ReceivedInvoiceTotal : public StockProgram, public testing::WithParamInterface<ReceivedTotalRow>
{
};

// Only a type whose tax the buyer declares himself on the VAT return (an acquisition from the EU) leaves
// the VAT out of what is paid; a domestic purchase claims its VAT and pays it.
const ReceivedTotalRow receivedTotalRows[] = {
    {"DomesticPurchasePaysTheVat", "P", 121},
    {"AcquisitionFromTheEuLeavesTheVatOut", "PE", 100},
};

} // namespace

TEST_P(ReceivedInvoiceTotal, FollowsTheVatType)
{
    const ReceivedTotalRow &row = GetParam();
    inCompany("P", [&] {
        ShownDiscrepancies discrepancies;
        TdmS &dm = dmS();
        withoutPostingKinds();
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SPFH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, "
                                         "KdyUskutUP, DatumDPH, SazbaDPHz, SazbaDPHs, DPHZaokMist, Mena, TypDPH, "
                                         "CenySDPH, ZpracovatDPH, ZpusobUctovani, SmerPlatby, TypPlneni, "
                                         "PocetPolozek) VALUES ('PF', '1', 'PF1', 'PF', 'F', ?, ?, 21, 12, -2, ?, ?, "
                                         "?, ?, 'N', 'V', 'T', 0)"),
                          {QDate(2026, 3, 2), QDate(2026, 3, 2), GetFirmaMena(dm), QString::fromLatin1(row.typDph),
                           false, true});
        dm.SetConfirmUsr(false, false);
        TFTable &h = *dm.taPrijateFaktH;
        // The header was inserted by SQL, so the table is reread before it is searched. The item
        // appended below belongs to the header located here.
        h.Refresh();
        ASSERT_TRUE(h.Locate(QStringLiteral("DokladS"), QStringLiteral("PF1")));
        TFTable &items = *dm.taPrijateFaktP;
        items.Append();
        items.FieldByName(QStringLiteral("Mnozstvi"))->SetAsFloat(1);
        items.FieldByName(QStringLiteral("JednCena"))->SetAsFloat(100);
        items.FieldByName(QStringLiteral("SazbaDPH"))->SetAsFloat(21);
        items.Post();
        // There is no WHERE, so this relies on SPFH holding the one invoice of the test.
        const auto stored = [&dm](const char *column) {
            return dm.dbS()->SelectValue(QStringLiteral("SELECT %1 FROM SPFH").arg(QLatin1String(column))).toDouble();
        };
        // Base and VAT are the same for both types: an acquisition still has its tax computed and
        // stored, it is merely left out of the total.
        EXPECT_NEAR(stored("ZaklDPHz"), 100, 1e-9);
        EXPECT_NEAR(stored("DPHz"), 21, 1e-9);
        EXPECT_NEAR(stored("CelkemVlastni"), row.celkemVlastni, 1e-9);
    });
}

INSTANTIATE_TEST_SUITE_P(VatTypes, ReceivedInvoiceTotal, testing::ValuesIn(receivedTotalRows),
                         [](const testing::TestParamInfo<ReceivedTotalRow> &info) {
                             return std::string(info.param.name);
                         });
