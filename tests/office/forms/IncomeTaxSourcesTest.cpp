/*
 * Stores a firm in the test tables, lets the return read it back through ReadIncomeTaxSources and
 * compares the text made from it with a golden file. SetUp writes the firm, its settings row and
 * its bank account before a test runs, so that a test adds only what it varies. The second test
 * stores statement rows and follows them through ReadDp5Values to the lines Dp5Lines writes.
 */
#include "tests/ledger/ListsFixture.h"
#include "tests/support/GoldenFile.h"

#include "office/incometax/IncomeTaxReturn.h"
#include "office/incometax/IncomeTaxTexts.h"

#include "data/company/TBoFirma.h"
#include "data/users/OpenCompany.h"
#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TField.h"

namespace {

// A firm whose settings, main bank account and legal rates are in its tables, as the return reads them.
class IncomeTaxSources : public ListsFixture
{
protected:
    void SetUp() override
    {
        ListsFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here; the steps below use dm and must not run on a ledger that was not set up.
        if (HasFatalFailure())
            return;
        auto firma = std::make_unique<TBoFirma>(&DbFirma());
        firma->SetId(5);
        firma->Oznaceni = QStringLiteral("Kalamář");
        firma->SetAdresar(QStringLiteral("KALAMAR"));
        firma->TypOrganizace = QStringLiteral("P");
        firma->PravnickaOsoba = true;
        firma->ObchJmeno = QStringLiteral("Kalamář");
        firma->DodatekObJmena = QStringLiteral("s.r.o.");
        firma->ICO = QStringLiteral("12345678");
        firma->DIC = QStringLiteral("CZ12345678");
        firma->Misto = QStringLiteral("Brno");
        firma->Ulice = QStringLiteral("Údolní");
        firma->CisloPopisne = QStringLiteral("12");
        firma->PSC = QStringLiteral("602 00");
        firma->Telefon = QStringLiteral("541 000 111");
        firma->Stat = QStringLiteral("Česká republika");
        SetCurrentFirma(std::move(firma));
        // The number given here is the Id set on the firm above, 5: both have to name the same
        // company before FirmaChanged is called.
        SetOpenCompanySource([] { return std::optional<TRightsCompany>(TRightsCompany{5}); });
        dm->FirmaChanged();
        TFTable &f = *dm->taFirma;
        f.Edit();
        for (const auto &[name, value] :
             {std::pair{"TskpFU", "Finanční úřad pro Jihomoravský kraj"}, {"KodFU", "463"}, {"OKEC", "62010"},
              {"PredmetPodnikaniHlavni", "Programování"}, {"ZastupceJmeno", "Karel"},
              {"ZastupcePrijmeni", "Veselý"}, {"ZastupcePostaveni", "jednatel"}})
            f.FieldByName(QLatin1String(name))->SetAsString(QString::fromUtf8(value));
        f.Post();
        storeRow(QStringLiteral("LFIRMAUC.DB"), {{QStringLiteral("NazevUctu"), QStringLiteral("KB")},
                                                 {QStringLiteral("BaUcet"), QStringLiteral("19-2000145399")},
                                                 {QStringLiteral("KodBanky"), QStringLiteral("0800")},
                                                 {QStringLiteral("Hlavni"), true}});
    }
};

TEST_F(IncomeTaxSources, TheCorporateReturnOfAFixtureFirm)
{
    TDanovyPoradce settings;
    settings.DKJmeno = QStringLiteral("Petr");
    const TIncomeTaxSources s = ReadIncomeTaxSources(*dm, settings, 2025);
    EXPECT_TRUE(s.PravnickaOsoba);
    EXPECT_FALSE(s.SingleEntry);
    // The year, the filing date and the two statement values are constants, so the text does not
    // depend on the day the test runs and can be compared whole.
    ExpectGolden(QStringLiteral("tests/office/forms/golden/dppo-fixture.txt"),
                 MakeDppoText(s, 2025, QDate(2026, 3, 20), TDp5Values{100, 200}).toUtf8());
}

// The statement is computed in units; the corporate return reads its rows as they were stored then, as
// the personal one does: a reading object with the thousands flag set only computes in thousands, it
// does not convert what it reads.
TEST_F(IncomeTaxSources, TheCorporateReturnTakesTheStatementRowsAsComputed)
{
    // The second value is written 123456.0 so that both pairs have the type of int and double, as
    // one braced list needs.
    for (const auto &[radek, hodnota] : {std::pair{0, 12500.5}, std::pair{10, 123456.0}})
        storeRow(QStringLiteral("LALGORIT.DB"), {{QStringLiteral("VykazId"), QStringLiteral("DP5")},
                                                 {QStringLiteral("Radek"), radek},
                                                 {QStringLiteral("Hodnota"), hodnota}});
    const std::optional<TDp5Values> values = ReadDp5Values(*dm);
    ASSERT_TRUE(values.has_value());
    // With true, row 0 gives UcetniOdpisy and row 10 gives fes2t1r10c2; with false only row 10 is
    // written, as R104. 12500.5 comes out undivided with a decimal comma, where thousands would
    // give 12,5005.
    EXPECT_EQ(Dp5Lines(values, true), QStringLiteral("UcetniOdpisy=12500,5\r\nfes2t1r10c2=123456\r\n"));
    EXPECT_EQ(Dp5Lines(values, false), QStringLiteral("R104=123456\r\n"));
}

} // namespace
