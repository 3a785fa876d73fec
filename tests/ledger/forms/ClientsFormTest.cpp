/*
 * Tests the clients window inside a complete run of the program on a temporary root. Each test
 * hands its body to inForm, which starts the program, creates two companies, opens the first,
 * shows the window, runs the body and closes everything again. The body runs in the hook before
 * the message loop, so it calls the window's commands directly. Rows are read through the shared
 * clients table: locate moves its cursor, and the reads that follow refer to that row.
 */
#include "ledger/forms/TfmGPoplatnici.h"

#include "ledger/RegisterLedger.h"

#include "app/AgendaRegistry.h"
#include "app/FirmaSwitch.h"
#include "app/QFMain.h"
#include "app/StartUp.h"
#include "data/DataModG.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "platform/ui/TTabSet.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramRoot.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The program on a fresh root with two companies, the first of them open, and the clients form shown.
class ClientsFormTest : public testing::Test
{
protected:
    // QTemporaryDir reports a failed creation only through isValid, and the rest of the test
    // writes below this folder.
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    void inForm(const std::function<void(TfmGPoplatnici &)> &body)
    {
        ScriptedMessages scripted;
        // The scripted messages live on the stack of inForm, so the pointer can be used only from
        // within a body and is cleared at the end.
        messages = &scripted;
        RegisterLedger();
        TStartUpHooks hooks;
        // The hook refers to locals of inForm, which is sound because RunProgram returns before
        // they go. It uses EXPECT throughout, as the fatal ASSERT macros contain a plain return
        // and do not compile in a lambda that returns a bool.
        hooks.BeforeMessageLoop = [&] {
            TBoFirmy list(&DbFirmy(), &DbFirma());
            QString error;
            for (const char *name : {"Pekarna", "Truhlar"}) {
                const int id = list.CreateFirma(
                    QString::fromLatin1(name), QString::fromLatin1(name) + QStringLiteral(" s.r.o."), true,
                    QString::fromLatin1(name).toUpper(), QStringLiteral("P"), QDate(2026, 1, 1), false, false, error);
                EXPECT_GT(id, 0) << error.toStdString();
                // The order of creation fixes the meaning of the indexes: ids.at(0) is Pekarna,
                // opened below, and ids.at(1) is Truhlar.
                ids << id;
            }
            EXPECT_TRUE(TryOpenFirmaById(ids.first(), error, true)) << error.toStdString();
            OpenAgenda(QStringLiteral("TfmGPoplatnici"));
            QPointer<TfmGPoplatnici> form = qobject_cast<TfmGPoplatnici *>(MainForm()->FindForm("TfmGPoplatnici"));
            EXPECT_TRUE(form);
            if (form) {
                body(*form);
                form->Close();
                // Lets the events left by closing the window run while its company is still open.
                QApplication::processEvents();
            }
            CloseFirma();
            return false;
        };
        EXPECT_EQ(RunProgram(root.path(), {QStringLiteral("tovrel"), root.path()}, true, hooks), 0);
        UnregisterLedger();
        messages = nullptr;
    }

    static TFTable &clients() { return *dmG().taPoplatnici; }
    static bool locate(int id) { return clients().Locate(QStringLiteral("Id"), id, {}); }

    QTemporaryDir root;
    // Must be declared after root, because members are initialised in order of declaration and
    // this one needs the path.
    TestProgramRoot programRoot{root.path()};
    ScriptedMessages *messages = nullptr;
    QList<int> ids;
};

} // namespace

TEST_F(ClientsFormTest, EveryCompanyOfTheStationIsAClient)
{
    inForm([&](TfmGPoplatnici &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Správa klientů"));
        for (const int id : ids) {
            SCOPED_TRACE(id);
            // A failed ASSERT leaves only the body; inForm still closes the window and the
            // company.
            ASSERT_TRUE(locate(id));
            EXPECT_TRUE(clients().FieldByName(QStringLiteral("Aktivni"))->AsBoolean());
        }
        ASSERT_TRUE(locate(ids.at(1)));
        EXPECT_EQ(clients().FieldByName(QStringLiteral("Nazev"))->AsString(), QStringLiteral("Truhlar s.r.o."));
        EXPECT_TRUE(form.btNovy->isVisibleTo(&form));
        EXPECT_TRUE(form.btSmazat->isEnabled());
        EXPECT_TRUE(form.btPouzit->isEnabled());
    });
}

// The program starts with ids.at(0) open, so finding ids.at(1) current proves that the command
// switched companies.
TEST_F(ClientsFormTest, UsingAClientOpensItsCompany)
{
    inForm([&](TfmGPoplatnici &form) {
        ASSERT_TRUE(locate(ids.at(1)));
        form.UseClient();
        ASSERT_TRUE(IsFirmaOpen());
        EXPECT_EQ(CurrentFirma()->Id(), ids.at(1));
    });
}

TEST_F(ClientsFormTest, DeletingAClientDeletesItsCompanyAfterTheQuestion)
{
    inForm([&](TfmGPoplatnici &form) {
        ASSERT_TRUE(locate(ids.at(1)));
        messages->Answer(IDNO);
        form.DeleteClient();
        // The question names the company by its short name, Truhlar, and not by the full "Truhlar
        // s.r.o." of the Nazev field.
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Opravdu chcete smazat Truhlar?"));
        EXPECT_TRUE(locate(ids.at(1))) << "No keeps the client";

        messages->Answer(IDYES).Answer(IDNO); // the company goes, its data stay on the disk
        form.DeleteClient();
        EXPECT_FALSE(locate(ids.at(1))) << "the company is gone and so is its client";
        // The clients table could lose the row while the company stays, so the list of companies
        // is checked on its own.
        EXPECT_FALSE(DbFirmy().GetAllIds().contains(ids.at(1)));
        EXPECT_TRUE(locate(ids.at(0)));
        EXPECT_TRUE(IsFirmaOpen()) << "another company's delete leaves the open one";
    });
}

TEST_F(ClientsFormTest, TheTabsSwitchToThePaymentCalendar)
{
    inForm([&](TfmGPoplatnici &form) {
        // isVisibleTo asks whether the grid would show if the form did, so the result does not
        // depend on the form's own visibility.
        EXPECT_TRUE(form.FDBGrid1->isVisibleTo(&form));
        EXPECT_FALSE(form.FDBGridDK->isVisibleTo(&form));
        form.TabSet1->setCurrentIndex(1);
        EXPECT_FALSE(form.FDBGrid1->isVisibleTo(&form));
        EXPECT_TRUE(form.FDBGridDK->isVisibleTo(&form));
        form.TabSet1->setCurrentIndex(0);
        EXPECT_TRUE(form.FDBGrid1->isVisibleTo(&form));
    });
}
