/*
 * Checks that the VAT worked out from a typed base follows the company's rounding settings, for
 * seven kinds of ledger record and a shared table of cases. SetUp creates the series, accounts and
 * kinds the records refer to. A case stores its settings through company(); each record helper
 * then appends a row, fills in what identifies it and passes it to typeBase, which types the base,
 * reads the VAT and cancels the row. Items need a current header first, which header() supplies.
 * The last two tests change the company record itself, once stored and once left in edit.
 */
#include "AgendaFixture.h"

#include "ledger/Banka.h"
#include "ledger/BankaP.h"
#include "ledger/DataModL.h"
#include "ledger/IntDokl.h"
#include "ledger/IntDoklSD.h"
#include "ledger/PZRules.h"
#include "ledger/Pokladna.h"
#include "ledger/PokladnaSD.h"
#include "ledger/RecordChecks.h"
#include "tests/support/CompanyVatCases.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "platform/db/TDatabase.h"

#include <QDate>

#include <functional>

namespace {

// One day serves as issue date, VAT date and the date given to the record check, so they all work
// with the same day.
const QDate kVatDay(2026, 3, 2);

// Every ledger agenda whose VAT follows a typed base, on one company whose VAT settings each case sets.
class CompanyVat : public AgendaFixture
{
protected:
    void SetUp() override
    {
        // The base fixture has to be up first, since the series, accounts and kinds below are
        // written through it.
        AgendaFixture::SetUp();
        // FV and FP are both series of agenda PZ; receivable and payable differ by them and by
        // their kind.
        addRada(QStringLiteral("PO"), QStringLiteral("P"), QStringLiteral("0001"));
        addRada(QStringLiteral("BU"), QStringLiteral("B"), QStringLiteral("0001"));
        addRada(QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("0001"));
        addRada(QStringLiteral("FV"), QStringLiteral("PZ"), QStringLiteral("0001"));
        addRada(QStringLiteral("FP"), QStringLiteral("PZ"), QStringLiteral("0001"));
        addAccounts({"211", "211000", "221", "221000", "311", "311000", "321", "321000", "501", "501000", "602",
                     "602000"});
        // A kind carries a direction and two accounts. PRI and VYN hold the same pairs that the
        // item helpers type by hand as UcetMD and UcetD.
        addKind(QStringLiteral("PRI"), QStringLiteral("P"), QStringLiteral("211000"), QStringLiteral("602000"));
        addKind(QStringLiteral("BAN"), QStringLiteral("P"), QStringLiteral("221000"), QStringLiteral("602000"));
        addKind(QStringLiteral("VYN"), QStringLiteral("P"), QStringLiteral("311000"), QStringLiteral("602000"));
        addKind(QStringLiteral("NAK"), QStringLiteral("V"), QStringLiteral("501000"), QStringLiteral("321000"));
        dmC->Pokladna();
        dmC->PokladnaSD();
        dmC->Banka().RelinkBankaP();
        dmC->BankaP();
        dmC->IntDokl();
        dmC->IntDoklSD();
        dmC->PZ();
    }
    void TearDown() override
    {
        // A test that stops early can leave a row in edit, so pending rows are cancelled before
        // the fixture goes down, items listed ahead of their headers.
        cancelPending({dmC->taPokladnaSD, dmC->taPokladna, dmC->taBankaP, dmC->taBanka, dmC->taIntDoklSD,
                       dmC->taIntDokl, dmC->taPZ});
        // Undoes the RelinkBankaP of SetUp while the modules still exist.
        dmC->Banka().UnlinkBankaP();
        AgendaFixture::TearDown();
    }

    // The company's VAT settings as its settings window stores them, and its country.
    void company(const CompanyVatCase &c)
    {
        // The statement writes past the open table, hence the Refresh. The country is not part of
        // it and is set on the current company object. FirmaSettingsChanged comes last, when both
        // the row and the object hold the new values.
        db().ExecSQL(QStringLiteral("UPDATE LFIRMA SET DPHZaokMist = ?, ZaokDPHNahoru = ?, DPHSlovensko = ?"),
                     {c.zaokMist, c.nahoru, c.slovensko});
        dm->taFirma->Refresh();
        CurrentFirma()->Stat = QString::fromLatin1(c.stat);
        dm->FirmaSettingsChanged();
    }

    static void set(TFTable &t, const char *name, const QVariant &value) { t.FieldByName(name)->SetValue(value); }
    // Types the rate and then the base into the current row, as a user does, and gives the VAT it shows.
    static double typeBase(TFTable &t, double sazba, double zaklad)
    {
        set(t, "DatumDPH", kVatDay);
        set(t, "ESazbaDPHz", sazba);
        set(t, "ZaklDPHz", zaklad);
        // Read before Cancel, which drops the row. Nothing is posted, so the next case can use the
        // same document number again.
        const double dph = t.FieldByName("DPHz")->AsFloat();
        t.Cancel();
        return dph;
    }
    // A stored header the items of Table belong to, as the current one.
    void header(TFTable &t, const QString &rada, const char *druh, const char *mode)
    {
        // The header is posted once and found again by its series in later calls. After posting it
        // is located anew, because the items are appended under the current header.
        if (!t.Locate(QStringLiteral("DoklRada"), rada)) {
            t.Append();
            set(t, "Doklad", QString(rada + QStringLiteral("0001")));
            set(t, "KdyVystaveno", kVatDay);
            // The bank statement passes null here, since its lines carry the mode and the kind
            // themselves.
            if (druh) {
                set(t, "ZpusobUctovani", QString::fromLatin1(mode));
                set(t, "Druh", QString::fromLatin1(druh));
            }
            t.Post();
            locate(t, rada, QStringLiteral("0001"));
        }
    }

    double cashVoucher(double sazba, double zaklad)
    {
        // The voucher takes number 0002, because PO0001 may already be stored as the header of the
        // summary voucher items.
        TFTable &t = *dmC->taPokladna;
        t.Append();
        set(t, "Doklad", QStringLiteral("PO0002"));
        set(t, "KdyVystaveno", kVatDay);
        set(t, "ZpusobUctovani", QStringLiteral("A"));
        set(t, "Druh", QStringLiteral("PRI"));
        return typeBase(t, sazba, zaklad);
    }
    double summaryVoucherItem(double sazba, double zaklad)
    {
        // Mode S keeps the accounting in the items, so the item below names its own two accounts.
        header(*dmC->taPokladna, QStringLiteral("PO"), "PRI", "S");
        TFTable &t = *dmC->taPokladnaSD;
        t.Append();
        set(t, "UcetMD", QStringLiteral("211000"));
        set(t, "UcetD", QStringLiteral("602000"));
        return typeBase(t, sazba, zaklad);
    }
    double bankLine(double sazba, double zaklad)
    {
        header(*dmC->taBanka, QStringLiteral("BU"), nullptr, nullptr);
        TFTable &t = *dmC->taBankaP;
        t.Append();
        set(t, "ZpusobUctovani", QStringLiteral("A"));
        set(t, "Druh", QStringLiteral("BAN"));
        return typeBase(t, sazba, zaklad);
    }
    double internalDocument(double sazba, double zaklad)
    {
        TFTable &t = *dmC->taIntDokl;
        t.Append();
        set(t, "Doklad", QStringLiteral("ID0002"));
        set(t, "KdyVystaveno", kVatDay);
        set(t, "ZpusobUctovani", QStringLiteral("A"));
        set(t, "Druh", QStringLiteral("VYN"));
        return typeBase(t, sazba, zaklad);
    }
    double internalDocumentItem(double sazba, double zaklad)
    {
        // Like the summary voucher item, but the row also has to be given its payment direction.
        header(*dmC->taIntDokl, QStringLiteral("ID"), "VYN", "S");
        TFTable &t = *dmC->taIntDoklSD;
        t.Append();
        set(t, "UcetMD", QStringLiteral("311000"));
        set(t, "UcetD", QStringLiteral("602000"));
        set(t, "SmerPlatby", QStringLiteral("P"));
        return typeBase(t, sazba, zaklad);
    }
    double receivable(double sazba, double zaklad)
    {
        // Receivables and payables share this table; series FV and kind VYN make the row a
        // receivable.
        TFTable &t = *dmC->taPZ;
        t.Append();
        set(t, "DokladS", QStringLiteral("FV0001"));
        set(t, "KdyVystaveno", kVatDay);
        set(t, "Druh", QStringLiteral("VYN"));
        set(t, "Mena", QStringLiteral("CZK"));
        return typeBase(t, sazba, zaklad);
    }
    double payable(double sazba, double zaklad)
    {
        TFTable &t = *dmC->taPZ;
        t.Append();
        set(t, "DokladS", QStringLiteral("FP0001"));
        set(t, "KdyVystaveno", kVatDay);
        set(t, "Druh", QStringLiteral("NAK"));
        set(t, "Mena", QStringLiteral("CZK"));
        return typeBase(t, sazba, zaklad);
    }
};

TEST_F(CompanyVat, EveryLedgerAgendaRoundsATypedBasesVatByTheCompanysSettings)
{
    // Each helper is paired with a name for the trace, so a failure tells both the case and the
    // agenda.
    const std::pair<const char *, std::function<double(double, double)>> agendas[] = {
        {"cash voucher", [this](double s, double z) { return cashVoucher(s, z); }},
        {"summary voucher item", [this](double s, double z) { return summaryVoucherItem(s, z); }},
        {"bank statement line", [this](double s, double z) { return bankLine(s, z); }},
        {"internal document", [this](double s, double z) { return internalDocument(s, z); }},
        {"internal document item", [this](double s, double z) { return internalDocumentItem(s, z); }},
        {"receivable", [this](double s, double z) { return receivable(s, z); }},
        {"payable", [this](double s, double z) { return payable(s, z); }},
    };
    for (const CompanyVatCase &c : kCompanyVatCases) {
        SCOPED_TRACE(c.name);
        company(c);
        for (const auto &[agenda, vatOf] : agendas) {
            SCOPED_TRACE(agenda);
            EXPECT_DOUBLE_EQ(vatOf(c.sazba, c.zaklad), c.dph);
        }
        // the record check takes the company's own figure for right, and the other way's for wrong only
        // where rounding cannot explain it
        EXPECT_FALSE(IsDPHMismatch(dm->FirmaDph(), true, false, kVatDay, c.zaklad, c.dph, c.sazba, 0));
    }
}

// The settings window stores the company record; the agendas take the new setting without a restart.
TEST_F(CompanyVat, AStoredRoundUpSettingIsUsedAtOnce)
{
    company(kCompanyVatCases[1]);
    // 21 % of 100.33 is 21.0693, which this case rounds up to 21.1.
    EXPECT_DOUBLE_EQ(cashVoucher(21, 100.33), 21.1);
    {
        // the store itself, past the rights and the record check of the settings window
        TFTable &firma = *dm->taFirma;
        TStoreEvents events(firma);
        // Only these two events are detached. Unlike company(), the test calls neither Refresh nor
        // FirmaSettingsChanged, so the post alone has to bring the new setting to the agendas.
        events.DetachTable(seBeforeEdit | seBeforePost);
        firma.Edit();
        firma.FieldByName("ZaokDPHNahoru")->SetAsBoolean(false);
        firma.Post();
    }
    // Without rounding up, the VAT is kept to hundredths: 21.0693 gives 21.07 and 21 % of 57.77,
    // which is 12.1317, gives 12.13.
    EXPECT_DOUBLE_EQ(cashVoucher(21, 100.33), 21.07);
    EXPECT_DOUBLE_EQ(bankLine(21, 57.77), 12.13);
    {
        // Rounding up stays off from the first store, so the change of result below comes from
        // DPHSlovensko alone.
        TFTable &firma = *dm->taFirma;
        TStoreEvents events(firma);
        events.DetachTable(seBeforeEdit | seBeforePost);
        firma.Edit();
        firma.FieldByName("DPHSlovensko")->SetAsBoolean(true);
        firma.Post();
    }
    // 12.1317 half away from zero to tenths
    EXPECT_DOUBLE_EQ(internalDocument(21, 57.77), 12.1);
}

// The settings window holds the company record in edit until it is saved: a base typed meanwhile into a
// voucher begun before takes the stored setting, since the edit may still be cancelled.
TEST_F(CompanyVat, AnUnsavedSettingIsNotUsed)
{
    company(kCompanyVatCases[1]);
    TFTable &t = *dmC->taPokladna;
    // The voucher is begun before the company record goes into edit, and its base is typed only
    // afterwards.
    t.Append();
    set(t, "Doklad", QStringLiteral("PO0002"));
    set(t, "KdyVystaveno", kVatDay);
    set(t, "ZpusobUctovani", QStringLiteral("A"));
    set(t, "Druh", QStringLiteral("PRI"));
    TFTable &firma = *dm->taFirma;
    {
        TStoreEvents events(firma);
        // The record is never posted here, so only the event before the edit has to be out of the
        // way, and it is attached again at once.
        events.DetachTable(seBeforeEdit);
        firma.Edit();
        events.AttachTable();
    }
    // Changes only the row in edit. If the agenda read this value, the VAT would be 21.07.
    firma.FieldByName("ZaokDPHNahoru")->SetAsBoolean(false);
    // 21.0693: 21.07, up to tenths 21.1 as stored
    EXPECT_DOUBLE_EQ(typeBase(t, 21, 100.33), 21.1);
    firma.Cancel();
}

} // namespace
