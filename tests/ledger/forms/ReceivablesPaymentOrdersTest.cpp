/*
 * Runs the command of the receivables window that puts payables into a payment order, and checks
 * the stored order, the messages and the windows afterwards. The fixture stores three records with
 * SQL and opens the window; a test marks records, queues the choice of a series, triggers the
 * command and reads the result from the database. The queued choice must come before the trigger,
 * because the command waits in the series list until it is closed. The table-driven test covers
 * which records are taken, and the two single tests cover a cancelled choice and an orders window
 * that is already open.
 */
#include "FormsFixture.h"
#include "tests/ledger/AccountingFixture.h"

#include "ledger/DataModC.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmCPZ.h"
#include "ledger/forms/TfmCPrevPrik.h"

#include "app/dialogs/TfmRecordList.h"
#include "data/AgendaForms.h"
#include "data/Nesrovnalosti.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/ui/TObjectTree.h"
#include "platform/ui/TTabSet.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

namespace {

// Picks the series in the series list when it shows; an empty choice cancels it.
void pickRadaWhenShown(const QString &choice)
{
    // The zero timer fires in the event loop of the series list, which the command opens after
    // this function has returned.
    QTimer::singleShot(0, [choice] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *list = qobject_cast<TfmRecordList *>(w); list && list->isVisible()) {
                if (choice.isEmpty()) {
                    list->btCancel->click();
                    return;
                }
                // Accepting takes the list's current record, so the cursor is moved to the wanted
                // series first.
                list->Q->Locate(QStringLiteral("Rada"), choice);
                list->btOK->click();
                return;
            }
        ADD_FAILURE() << "the series list is not shown";
    });
}

// The command of the receivables window: which records are marked, which is current, and what the
// order and the message hold afterwards.
struct PrikazRow
{
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char *name;
    // An empty list makes the command fall back on the current record.
    QStringList marked;
    QString current;
    QStringList items;   // DokladS of the order's items, in order
    QString named;       // the designations the message names; empty: no message
};

// The receivables and payables window of an open company with the payment-order series PP: PZ0001 a
// payable of 1000, PZ0002 a receivable of 500, PZ0003 a payable of 300.
class ReceivablesPaymentOrders : public FormsFixture, public testing::WithParamInterface<PrikazRow>
{
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        // Going on after a fatal failure in the base would use a data module that may not exist.
        if (HasFatalFailure())
            return;
        dmC = ConnectAccounting(context, *dm, dir.path());
        g->SetCompanyModule(TCompanyModule::C, dmC.get());
        // The numbers 0001 to 0003 are used by the rows inserted below, so the series goes on from
        // 0004.
        addRada(QStringLiteral("PZ"), QStringLiteral("PZ"), QStringLiteral("0004"));
        addRada(QStringLiteral("PP"), QStringLiteral("PP"), QStringLiteral("0001"));
        db().ExecSQL(QStringLiteral("UPDATE LFIRMA SET Mena = 'CZK', ImplKonSym = '0308'"));
        storeRow(QStringLiteral("LFIRMAUC"), {{QStringLiteral("NazevUctu"), QStringLiteral("HLAV")},
                                              {QStringLiteral("BaUcet"), QStringLiteral("19-2000145399")},
                                              {QStringLiteral("KodBanky"), QStringLiteral("0800")},
                                              {QStringLiteral("Hlavni"), true}});
        // The company and its account were written past these open datasets, which have to be read
        // again to show them.
        dm->taFirma->Refresh();
        dm->taFirmaUct->Refresh();
        int n = 0;
        // Only the first pair spells out its type, and the braced ones after it follow that type.
        // Their order gives the numbers, so the receivable of 500 becomes PZ0002.
        for (const auto &[smer, celkem] : {std::pair{"V", 1000.0}, {"P", 500.0}, {"V", 300.0}}) {
            // Pads the counter to four digits: 1 becomes 0001, which makes the designation PZ0001
            // and also serves as the variable symbol.
            const QString cislo = QStringLiteral("%1").arg(++n, 4, 10, QLatin1Char('0'));
            db().ExecSQL(QStringLiteral("INSERT INTO CPZ (DoklSRada, DoklSCislo, DokladS, SmerPlatby, TypDokladu, "
                                        "Celkem, CelkemVlastni, Firma, BaUcet, KodBanky, VarSym, KdyVystaveno) "
                                        "VALUES ('PZ', ?, ?, ?, 'F', ?, ?, 'ALFA', '123457', '0100', ?, ?)"),
                         {cislo, QString(QStringLiteral("PZ") + cislo), QString::fromLatin1(smer), celkem, celkem,
                          cislo, QDate(2026, 3, 2)});
        }
        OpenLForm(QStringLiteral("TfmCPZ"));
        form = qobject_cast<TfmCPZ *>(FindLForm(QStringLiteral("TfmCPZ")));
        // Brings the inserted rows into the dataset that the open window shows.
        dmC->taPZ->Refresh();
    }
    void TearDown() override
    {
        // The windows are deleted while dmC still exists, because they work on its datasets.
        for (const char *name : {"TfmCPrevPrik", "TfmCPZ"})
            delete FindLForm(QString::fromLatin1(name));
        if (g)
            g->SetCompanyModule(TCompanyModule::C, nullptr);
        dmC.reset();
        FormsFixture::TearDown();
    }

    TDatabase &db() { return *dmC->dbS(); }
    // Returns the first column of a query as texts, in the order the query gives them; no rows
    // give an empty list.
    QStringList column(const QString &sql)
    {
        QStringList values;
        TSqlStatement st(db(), sql);
        while (st.step())
            values << st.column(0).toString();
        return values;
    }
    // Marking moves the dataset to the record, so a test has to locate its current record after
    // the last mark. A failed assertion here returns only from this method and not from the test.
    void mark(const QString &dokladS)
    {
        ASSERT_TRUE(dmC->taPZ->Locate(QStringLiteral("DokladS"), dokladS));
        dmC->taPZ->MarkedRows().SetCurrentMarked(true);
    }

    std::unique_ptr<TdmC> dmC;
    TfmCPZ *form = nullptr;
};

TEST_P(ReceivablesPaymentOrders, MakesOneOrderOfTheMoneyTheFirmSends)
{
    const PrikazRow &row = GetParam();
    ASSERT_TRUE(form);
    for (const QString &dokladS : row.marked)
        mark(dokladS);
    // Comes after the marking, which left the dataset on the last marked record.
    ASSERT_TRUE(dmC->taPZ->Locate(QStringLiteral("DokladS"), row.current));
    // as in the program: a save of the user's asks first, the command's does not
    dmC->taPrevPrik->ConfirmUsrPost = dmC->taPrevPrikP->ConfirmUsrPost = true;
    messages->Answer(IDYES);
    pickRadaWhenShown(QStringLiteral("PP"));
    form->findChild<QAction *>(QStringLiteral("miPrenestDoPrevPrik"))->trigger();

    EXPECT_EQ(messages->Asked().front().Text, QStringLiteral("Chcete vytvořit příkaz k úhradě?"));
    EXPECT_EQ(column(QStringLiteral("SELECT DokladS FROM CPREPRP ORDER BY Klic")), row.items);
    // The order itself is made even when no item fits: for a receivable alone, the item list is
    // empty but PP0001 exists.
    EXPECT_EQ(column(QStringLiteral("SELECT Doklad FROM CPREPR")), QStringList{QStringLiteral("PP0001")});
    if (row.named.isEmpty()) {
        // One message means the opening question only: neither a remark on left-out records nor a
        // confirmation of the command's own saves was asked.
        EXPECT_EQ(messages->Asked().size(), 1u);
    } else {
        ASSERT_EQ(messages->Asked().size(), 2u);
        EXPECT_TRUE(messages->Last().Text.endsWith(QStringLiteral("zahrnuty:\n") + row.named)) << messages->Last().Text.toStdString();
        EXPECT_EQ(messages->Last().Caption, form->Caption());
    }
    EXPECT_EQ(dmC->taPZ->MarkedRows().Count(), row.marked.size()) << "the user's marks stay, no other is left";
    // The command may go through several records but has to return to the one the user stood on.
    EXPECT_EQ(dmC->taPZ->FieldByName(QStringLiteral("DokladS"))->AsString(), row.current);
    // the payment orders window shows its list at the new order
    auto *orders = qobject_cast<TfmCPrevPrik *>(FindLForm(QStringLiteral("TfmCPrevPrik")));
    ASSERT_TRUE(orders);
    EXPECT_EQ(orders->TabSet1->currentIndex(), 0);
    EXPECT_EQ(dmC->taPrevPrik->FieldByName(QStringLiteral("Doklad"))->AsString(), QStringLiteral("PP0001"));
}

// In the second row all three records are marked. The payables PZ0001 and PZ0003 become items in
// that order, and the receivable PZ0002 is left out and named in the message, since the firm sends
// no money for it.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReceivablesPaymentOrders,
    testing::Values(PrikazRow{"NothingMarkedTakesTheCurrent", {}, QStringLiteral("PZ0003"), {QStringLiteral("PZ0003")}, {}},
                    PrikazRow{"AMarkedReceivableIsNamed",
                              {QStringLiteral("PZ0001"), QStringLiteral("PZ0002"), QStringLiteral("PZ0003")},
                              QStringLiteral("PZ0002"),
                              {QStringLiteral("PZ0001"), QStringLiteral("PZ0003")},
                              QStringLiteral("PZ0002")},
                    PrikazRow{"TheCurrentReceivableAloneIsNamed", {}, QStringLiteral("PZ0002"), {},
                              QStringLiteral("PZ0002")}),
    [](const testing::TestParamInfo<PrikazRow> &info) { return std::string(info.param.name); });

// Gives the tests without parameters a suite of their own. They must not call GetParam, which has
// no value in a TEST_F.
class ReceivablesPaymentOrdersCommand : public ReceivablesPaymentOrders
{};

TEST_F(ReceivablesPaymentOrdersCommand, CancelledSeriesMakesNothing)
{
    ASSERT_TRUE(form);
    messages->Answer(IDYES);
    // The empty choice presses Cancel in the series list.
    pickRadaWhenShown(QString());
    form->findChild<QAction *>(QStringLiteral("miPrenestDoPrevPrik"))->trigger();
    // Cancelling comes after the user has agreed to make an order, so neither an order without a
    // series nor the orders window may be left behind.
    EXPECT_TRUE(column(QStringLiteral("SELECT Doklad FROM CPREPR")).isEmpty());
    EXPECT_EQ(FindLForm(QStringLiteral("TfmCPrevPrik")), nullptr);
}
TEST_F(ReceivablesPaymentOrdersCommand, TheOpenOrdersWindowOnAllSeriesDoesNotStopTheRun)
{
    ASSERT_TRUE(form);
    OpenLForm(QStringLiteral("TfmCPrevPrik"));
    auto *orders = qobject_cast<TfmCPrevPrik *>(FindLForm(QStringLiteral("TfmCPrevPrik")));
    ASSERT_TRUE(orders);
    // Puts the orders window on the first node of its tree, where no single series is selected,
    // before the command adds an order to the same datasets.
    orders->twNavig->setCurrentItem(orders->twNavig->FirstNode());
    ASSERT_TRUE(dmC->taPZ->Locate(QStringLiteral("DokladS"), QStringLiteral("PZ0001")));
    QStringList shown;
    // Takes the place of the discrepancy window and notes the lines it would show, so an
    // unexpected discrepancy is reported by its text and does not wait for a user.
    TNesrovnalostiServices::Window = [&shown](TNesrovnalostiModel &model) {
        for (int i = 0; i < model.rowCount(); ++i)
            shown << model.data(model.index(i)).toString();
        return TNesrovnalostiAnswer{};
    };
    messages->Answer(IDYES);
    pickRadaWhenShown(QStringLiteral("PP"));
    form->findChild<QAction *>(QStringLiteral("miPrenestDoPrevPrik"))->trigger();
    // The replacement is static and refers to the local list, so it is withdrawn before the test
    // ends.
    TNesrovnalostiServices::Window.Reset();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT DokladS FROM CPREPRP")), QStringList{QStringLiteral("PZ0001")});
    EXPECT_EQ(messages->Asked().size(), 1u) << messages->Last().Text.toStdString();
    // Both datasets of the open window must stand on the new data: the order PP0001 and its item
    // PZ0001.
    EXPECT_EQ(dmC->taPrevPrik->FieldByName(QStringLiteral("Doklad"))->AsString(), QStringLiteral("PP0001"));
    EXPECT_EQ(dmC->taPrevPrikP->FieldByName(QStringLiteral("DokladS"))->AsString(), QStringLiteral("PZ0001"))
        << "the window shows the order's items again";
}
} // namespace

#include "ReceivablesPaymentOrdersTest.moc"
