#include "FormsFixture.h"
#include "tests/ledger/AccountingFixture.h"

#include "ledger/DataModC.h"
#include "ledger/InvoiceServices.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmCPZ.h"

#include "app/dialogs/TfmAskValue.h"
#include "app/dialogs/TfmRecordList.h"
#include "data/AgendaForms.h"
#include "lib/controls/FEdit.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TSqlStatement.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <functional>

namespace {

// Runs the step on the window of type F once it is shown modally (looked for again while the window
// before it is closing).
template <class F>
void whenShownPZ(std::function<void(F &)> step, int tries = 200)
{
    QTimer::singleShot(tries == 200 ? 0 : 10, [step = std::move(step), tries]() mutable {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<F *>(w); form && form->isVisible()) {
                step(*form);
                return;
            }
        if (tries > 0)
            whenShownPZ<F>(std::move(step), tries - 1);
        else
            ADD_FAILURE() << "no window " << F::staticMetaObject.className() << " is shown";
    });
}

// The receivables and payables window of a double-entry company in CZK: FV0001 a receivable of 1000.00
// on 311000 paid 999.50 by the cash voucher PO0001, FV0002 a receivable whose designation holds an
// apostrophe, and the series ID for the settlements with the company's haléř accounts 548000/648000.
class ReceivablesSettlement : public FormsFixture
{
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        if (HasFatalFailure())
            return;
        dmC = ConnectAccounting(context, *dm, dir.path());
        g->SetCompanyModule(TCompanyModule::C, dmC.get());
        addRada(QStringLiteral("FV"), QStringLiteral("PZ"), QStringLiteral("0003"));
        addRada(QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("0001"));
        addRada(QStringLiteral("PO"), QStringLiteral("P"), QStringLiteral("0002"));
        for (const char *ucet : {"311000", "602000", "548000", "648000"})
            db().ExecSQL(QStringLiteral("INSERT INTO LROZVRH (Ucet, TypUctu, PocetAU) VALUES (?, 'A', 0)"),
                         {QString::fromLatin1(ucet)});
        db().ExecSQL(QStringLiteral("UPDATE LFIRMA SET Mena = 'CZK', UcetNedoplatkuNaklady = '548000', "
                                    "UcetNedoplatkuVynosy = '648000'"));
        dm->taFirma->Refresh();
        for (const auto &[cislo, dokladS] : {std::pair{"0001", "FV0001"}, {"0002", "FV'0002"}}) {
            db().ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, Agenda, SmerPlatby, "
                                        "TypDokladu, Mena, Celkem, CelkemVlastni, Uhrazeno, UhrazVlastni, Firma, UcetMD, "
                                        "UcetD, KdyVystaveno, KdyUcPripad, DatumPoslUhrady) VALUES ('FV', ?, ?, 'PZ', "
                                        "'P', 'F', 'CZK', 1000, 1000, 999.5, 999.5, 'ALFA', '311000', '602000', ?, ?, "
                                        "?)"),
                         {QString::fromLatin1(cislo), QString::fromUtf8(dokladS), QDate(2026, 3, 2),
                          QDate(2026, 3, 2), QDate(2026, 3, 10)});
            db().ExecSQL(QStringLiteral("INSERT INTO CPZZ (DoklSRada, DoklSCislo, SmerPlatby, Mena) VALUES ('FV', ?, "
                                        "'P', 'CZK')"),
                         {QString::fromLatin1(cislo)});
        }
        // a payment names its receivable by series and number, as the maintenance counts it, and by designation
        db().ExecSQL(QStringLiteral("INSERT INTO CPOKL (DoklRada, DoklCislo, Doklad, DoklSRada, DoklSCislo, DokladS, "
                                    "KdyUcPripad, Castka) VALUES ('PO', '0001', 'PO0001', 'FV', '0001', 'FV0001', "
                                    "'2026-03-10', 999.5), ('PO', '0002', 'PO0002', 'FV', '0002', 'FV''0002', "
                                    "'2026-03-11', 999.5)"));
        OpenLForm(QStringLiteral("TfmCPZ"));
        form = qobject_cast<TfmCPZ *>(FindLForm(QStringLiteral("TfmCPZ")));
        dmC->taPZ->Refresh();
    }
    void TearDown() override
    {
        TInvoiceServices::OpenFaktura.Reset();
        delete FindLForm(QStringLiteral("TfmCPZ"));
        if (g)
            g->SetCompanyModule(TCompanyModule::C, nullptr);
        dmC.reset();
        FormsFixture::TearDown();
    }

    TDatabase &db() { return *dmC->dbS(); }
    int count(const char *table)
    {
        return db().SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toInt();
    }
    QAction *action(const char *name) { return form->findChild<QAction *>(QString::fromLatin1(name)); }
    // Picks the series ID when the series list shows, then hands the limit dialog to Limit.
    static void pickIdThen(std::function<void(TfmAskValue &)> limit)
    {
        whenShownPZ<TfmRecordList>([limit](TfmRecordList &list) {
            list.Q->Locate(QStringLiteral("Rada"), QStringLiteral("ID"));
            whenShownPZ<TfmAskValue>(limit);
            list.btOK->click();
        });
    }

    std::unique_ptr<TdmC> dmC;
    TfmCPZ *form = nullptr;
};

} // namespace

TEST_F(ReceivablesSettlement, StornoAtTheLimitStopsThePaymentDifferencesRun)
{
    ASSERT_TRUE(form);
    messages->Answer(IDYES);
    pickIdThen([](TfmAskValue &ask) {
        ask.Edits.first()->setText(QStringLiteral("5"));
        ask.Buttons.back()->click(); // Storno
    });
    form->ZuctovatRozdilyPlateb();
    EXPECT_EQ(count("CINTDOKL"), 0) << "nothing is settled that the user cancelled";
    EXPECT_EQ(messages->Asked().size(), 1U) << "no protocol is offered";
    EXPECT_DOUBLE_EQ(db().SelectValue(QStringLiteral("SELECT UhrazVlastni FROM CPZ WHERE DoklSCislo = '0001'")).toDouble(),
                     999.5);
}

TEST_F(ReceivablesSettlement, ThePaymentDifferencesRunSettlesAndOffersItsProtocol)
{
    ASSERT_TRUE(form);
    messages->Answer(IDYES).Answer(IDNO);
    pickIdThen([](TfmAskValue &ask) {
        ask.Edits.first()->setText(QStringLiteral("1"));
        ask.Buttons.first()->click(); // OK
    });
    form->ZuctovatRozdilyPlateb();
    EXPECT_EQ(count("CINTDOKL"), 2);
    EXPECT_EQ(db().SelectValue(QStringLiteral("SELECT COUNT(*) FROM CPZ WHERE UhrazVlastni = 1000")).toInt(), 2);
    ASSERT_EQ(messages->Asked().size(), 2U);
    EXPECT_EQ(messages->Asked().back().Text,
              QStringLiteral("Haléřové vyrovnání a kurzové rozdíly byly zúčtovány v interních dokladech, řada ID. "
                             "Zobrazit protokol o zúčtování?"));
    EXPECT_EQ(form->Caption(), dmC->dmL().TextPZ) << "the caption is the agenda's again";
}

namespace {

// A record and the payments its payments view lists.
struct PlatbyRow
{
    const char *name;
    const char *dokladS;
    const char *listed; // the designations of the paying documents, joined by ";"
};

const PlatbyRow kPlatbyRows[] = {
    {"OnlyThePaymentsOfThisRecord", "FV0001", "PO0001"},
    {"ADesignationWithAnApostropheIsAValue", "FV'0002", "PO0002"},
};

class ReceivablesPayments : public ReceivablesSettlement, public testing::WithParamInterface<PlatbyRow>
{};

} // namespace

TEST_P(ReceivablesPayments, ArePickedByTheRecordsDesignation)
{
    const PlatbyRow &row = GetParam();
    ASSERT_TRUE(form);
    ASSERT_TRUE(dmC->taPZ->Locate(QStringLiteral("DokladS"), QString::fromUtf8(row.dokladS)));
    QStringList listed;
    QString caption;
    whenShownPZ<TfmRecordList>([&](TfmRecordList &list) {
        caption = list.windowTitle();
        for (list.Q->First(); !list.Q->Eof(); list.Q->Next())
            listed << list.Q->Fields(2)->AsString();
        list.btCancel->click();
    });
    action("miZobrazitPlatby")->trigger();
    EXPECT_EQ(caption, QStringLiteral("Úhrady"));
    EXPECT_EQ(listed.join(u';'), QString::fromUtf8(row.listed));
    EXPECT_TRUE(messages->Asked().empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, ReceivablesPayments, testing::ValuesIn(kPlatbyRows),
                         [](const testing::TestParamInfo<PlatbyRow> &info) { return std::string(info.param.name); });

TEST_F(ReceivablesSettlement, TheInvoiceCommandReachesTheInvoicesWithTheRecord)
{
    ASSERT_TRUE(form);
    db().ExecSQL(QStringLiteral("UPDATE CPZ SET Agenda = 'VF' WHERE DoklSCislo = '0001'"));
    dmC->taPZ->Refresh();
    ASSERT_TRUE(dmC->taPZ->Locate(QStringLiteral("DokladS"), QStringLiteral("FV0001")));
    QString asked;
    TInvoiceServices::OpenFaktura = [&](const QString &agenda, const QString &dokladS) {
        asked = agenda + QLatin1Char('|') + dokladS;
    };
    action("miPrvotniDokladFaktura")->trigger();
    EXPECT_EQ(asked, QStringLiteral("VF|FV0001"));
}
