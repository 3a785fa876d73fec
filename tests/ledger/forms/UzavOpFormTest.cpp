/*
 * Drives the closing-operations and opening-balances windows of the ledger on a live company
 * database and checks what a user would see. The fixture opens a company, connects the accounting
 * module, adds one series and shows the window, so that every test starts with a form on screen.
 * Tests then act through the navigator tree, the menu items and typed keys, and read the outcome
 * from the dataset, from SQL or from the controls. Order matters at both ends: the module is
 * registered before a window opens, and the windows are deleted before the module is released.
 */
#include "FormsFixture.h"
#include "tests/ledger/AccountingFixture.h"

#include "ledger/DataModC.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/SeriesNavigator.h"
#include "ledger/forms/TfmCPSSaldo.h"
#include "ledger/forms/TfmCUzavOp.h"

#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/TObjectTree.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPointer>
#include <QTest>

namespace {

// The closing operations of an open single-entry company in the series "UO", and its opening balances.
class UzavOpForm : public FormsFixture
{
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so its failure is
        // tested here before dm and g are used.
        if (HasFatalFailure())
            return;
        context.IsFieldReadOnly = [](const TField &) { return false; };
        openFirma(QStringLiteral("J"), true);
        dmC = ConnectAccounting(context, *dm, dir.path());
        g->SetCompanyModule(TCompanyModule::C, dmC.get());
        // The last argument comes back as the number of the first new document: series UO with
        // 0001 gives UO0001 in the entry test.
        addRada(QStringLiteral("UO"), QStringLiteral("UO"), QStringLiteral("0001"));
        // The series table is reread before the window opens, so that its tree can offer the
        // series just added.
        dm->taDoklRady->Refresh();
        openForm();
    }
    void TearDown() override
    {
        // Windows go first, while the module's tables still exist. For a window that is not open
        // the lookup gives null, and deleting null does nothing.
        for (const char *name : {"TfmCUzavOp", "TfmCPSSaldo"})
            delete FindLForm(QString::fromLatin1(name));
        // g can still be null when SetUp stopped early. The pointer is withdrawn before dmC is
        // released, so that g is not left holding a dead module.
        if (g)
            g->SetCompanyModule(TCompanyModule::C, nullptr);
        dmC.reset();
        FormsFixture::TearDown();
    }

    void openForm()
    {
        OpenLForm(QStringLiteral("TfmCUzavOp"));
        // The cast gives null both for a window that did not open and for one of another class.
        form = qobject_cast<TfmCUzavOp *>(FindLForm(QStringLiteral("TfmCUzavOp")));
        ASSERT_TRUE(form);
        form->show();
        QCoreApplication::processEvents();
    }
    bool selectRada(const QString &rada)
    {
        // Returns false when no node carries the series, and also when the tree does not accept
        // the node as its current one.
        for (QTreeWidgetItem *node : form->twNavig->AllNodes())
            if (NavigRadaOf(*form, node) == rada) {
                form->twNavig->setCurrentItem(node);
                return form->twNavig->currentItem() == node;
            }
        return false;
    }
    TFDBEdit *edit(const char *name) { return form->findChild<TFDBEdit *>(QString::fromLatin1(name)); }
    // Types into an edit and confirms with Enter, as a user does (the test's keys are plain ASCII).
    void type(const char *name, const QString &text)
    {
        TFDBEdit *e = edit(name);
        ASSERT_TRUE(e) << name;
        // Visibility is asked relative to the form, so an edit inside a hidden panel fails here
        // and is not typed into unseen.
        ASSERT_TRUE(e->isVisibleTo(form)) << name;
        e->setFocus();
        // With the old value selected, the keys replace it instead of being added to it.
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    QStringList gridTitles(TFDBGrid &grid)
    {
        QStringList titles;
        for (int i = 0; i < grid.model()->columnCount(); ++i)
            titles << grid.model()->headerData(i, Qt::Horizontal).toString();
        return titles;
    }

    std::unique_ptr<TdmC> dmC;
    // Borrowed, not owned: after the window closes it must not be used until openForm sets it
    // again.
    TfmCUzavOp *form = nullptr;
};

TEST_F(UzavOpForm, AnOperationIsEnteredAndStaysAfterTheWindowIsReopened)
{
    EXPECT_EQ(form->Caption(), QStringLiteral("Uzávěrkové operace"));
    EXPECT_EQ(gridTitles(*form->FDBGrid1),
              (QStringList{QStringLiteral("Doklad"), QStringLiteral("Uskutečnění"), QStringLiteral("Text"),
                           QStringLiteral("Typ"), QStringLiteral("Částka")}));
    for (const char *title : {" Operace ", " Celkem ", " Okamžik "}) {
        bool found = false;
        for (QGroupBox *group : form->findChildren<QGroupBox *>())
            found = found || group->title() == QString::fromUtf8(title);
        EXPECT_TRUE(found) << title;
    }
    ASSERT_TRUE(selectRada(QStringLiteral("UO")));
    form->MenuItem(QStringLiteral("miNovy"))->trigger();
    // The table belongs to dmC and not to the window, so this reference stays good while the
    // window is closed and reopened.
    TFTable &t = *dmC->taUzavOp;
    ASSERT_EQ(t.State(), dsInsert);
    EXPECT_EQ(t.FieldByName(QStringLiteral("Doklad"))->AsString(), QStringLiteral("UO0001"));
    type("fedText", QStringLiteral("Odpisy auta"));
    type("fedTypUzavOp", QStringLiteral("v"));
    EXPECT_EQ(edit("fedNazevTypu")->text(), QStringLiteral("Jiné výdaje"));
    type("fedCastka", QStringLiteral("12000"));
    type("fedKdyUcPripad", QStringLiteral("31.12.2025"));
    form->MenuItem(QStringLiteral("miUlozitAAktualizovat"))->trigger();
    ASSERT_EQ(t.State(), dsBrowse);
    // No edit above was given this column, so 16 was filled in by the program. Reading it by SQL
    // checks the stored row, not the edit buffer.
    EXPECT_EQ(dmC->dbS()->SelectValue(QStringLiteral("SELECT Sloupec FROM CUZAVOP")).toString(), QStringLiteral("16"));
    {
        TExIniFile ini(dir.path() + QStringLiteral("/uzivatel.ini"));
        // The layout is saved while the window still exists. The inner block ends before the same
        // file is opened again for loading.
        form->SaveToIni(ini);
        ini.UpdateFile();
    }
    form->Close();
    QCoreApplication::processEvents();
    ASSERT_EQ(FindLForm(QStringLiteral("TfmCUzavOp")), nullptr);

    openForm();
    TExIniFile ini(dir.path() + QStringLiteral("/uzivatel.ini"));
    form->LoadFromIni(ini);
    EXPECT_EQ(NavigRadaOf(*form, form->twNavig->currentItem()), QStringLiteral("UO")) << "the series stays chosen";
    ASSERT_FALSE(t.IsEmpty());
    EXPECT_EQ(t.FieldByName(QStringLiteral("Text"))->AsString(), QStringLiteral("Odpisy auta"));
    EXPECT_EQ(edit("fedDoklad")->text(), QStringLiteral("UO0001"));
}

TEST_F(UzavOpForm, InsertingAtTheRootIsRefused)
{
    // The first node of the tree carries no series, so a new document would have nothing to take
    // its number from; the table has to stay in browse.
    form->twNavig->setCurrentItem(form->twNavig->FirstNode());
    form->MenuItem(QStringLiteral("miNovy"))->trigger();
    EXPECT_EQ(dmC->taUzavOp->State(), dsBrowse);
    EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Nový záznam nelze pořídit bez výběru dokladové řady")));
}

TEST_F(UzavOpForm, SwitchingToADoubleEntryCompanyClosesTheWindow)
{
    // QPointer turns null when the window is destroyed, which the plain form pointer cannot show.
    QPointer<TfmCUzavOp> window = form;
    openFirma(QStringLiteral("P"), true);
    form->OnFirmaChanged();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(FindLForm(QStringLiteral("TfmCUzavOp")), nullptr);
    form = nullptr;
}

TEST_F(UzavOpForm, TheOpeningBalancesWindowOpensWithTheGridAlone)
{
    // The closing-operations window from SetUp is still open beside this one; TearDown deletes
    // both.
    OpenLForm(QStringLiteral("TfmCPSSaldo"));
    auto *saldo = qobject_cast<TfmCPSSaldo *>(FindLForm(QStringLiteral("TfmCPSSaldo")));
    ASSERT_TRUE(saldo);
    saldo->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(saldo->Caption(), QStringLiteral("Saldokonto - počáteční zůstatky"));
    EXPECT_EQ(saldo->GetViewMode(), TfmAbsDb::vmGrid);
    EXPECT_EQ(gridTitles(*saldo->FDBGrid1),
              (QStringList{QStringLiteral("Uskutečnění"), QStringLiteral("Doklad"), QStringLiteral("Pár. zn."),
                           QStringLiteral("Text"), QStringLiteral("Účet"), QStringLiteral("Strana"),
                           QStringLiteral("Částka"), QStringLiteral("Firma")}));
}

} // namespace
