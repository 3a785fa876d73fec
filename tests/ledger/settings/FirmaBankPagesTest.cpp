/*
 * Runs the whole program in each test and drives the two bank pages of the company settings, the
 * list of accounts and the homebanking settings. onPage() starts the program on a temporary root,
 * creates and opens a company, puts in two accounts unless told otherwise, opens the settings
 * dialog on the wanted page, hands it to the test's body and then closes everything. The bodies
 * work on the pages' controls and on the account table behind them, with messages and file dialogs
 * answered by scripts. changeAllowed and withAccounts are read while the program starts, so a test
 * sets them before onPage().
 */
#include "ledger/settings/FirmaPages.h"
#include "ledger/settings/TfmFirmaNastaveni.h"
#include "ledger/settings/TfmLFirmaBaUcty.h"
#include "ledger/settings/TfmLFirmaHomebanking.h"

#include "ledger/DataModL.h"
#include "ledger/RegisterLedger.h"

#include "app/FirmaSwitch.h"
#include "app/StartUp.h"
#include "app/company/FirmaPruvServices.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "data/rights/CommonRights.h"
#include "data/rights/TAccessRight.h"
#include "data/rights/TGrantedRights.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FLabel.h"
#include "lib/datasets/FDBTable.h"
#include "platform/sys/Exception.h"
#include "platform/ui/TDBText.h"
#include "platform/ui/TGridColumns.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramRoot.h"
#include "tests/support/WhenShown.h"
#include "app/dialogs/TfmMsgList.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// onPage() fills %1 with the word for the kind of company, domácnosti or firmy, as the tree's
// captions differ by it.
const QString BaUctyPath = QStringLiteral("Nastavení %1 - Bankovní účty");
const QString HomebankingPath = QStringLiteral("Nastavení %1 - Homebanking");

// The program on a fresh root with a company of the kind open, its settings dialog showing a page.
class FirmaBankPagesTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    // The body runs inside the BeforeMessageLoop hook, with the dialog open. A failed ASSERT_ in
    // it returns from the body alone, so the dialog, the company and the ledger registration are
    // still taken down. messages points at a local object and is valid only until onPage()
    // returns.
    void onPage(const char *typ, const QString &path, const std::function<void(TfmFirmaNastaveni &)> &body)
    {
        ScriptedMessages scripted;
        messages = &scripted;
        RegisterLedger();
        TStartUpHooks hooks;
        // This lambda returns bool, so ASSERT_ macros, which return without a value, would not
        // compile in it. Failures are recorded with EXPECT_, and the dialog pointer is tested by
        // hand.
        hooks.BeforeMessageLoop = [&] {
            TBoFirmy list(&DbFirmy(), &DbFirma());
            QString error;
            const int id = list.CreateFirma(QStringLiteral("Pekárna"), QStringLiteral("Pekárna s.r.o."), true,
                                            QStringLiteral("PEKARNA"), QString::fromLatin1(typ), QDate(2026, 1, 1),
                                            false, false, error);
            EXPECT_GT(id, 0) << error.toStdString();
            EXPECT_TRUE(TryOpenFirmaById(id, error, true)) << error.toStdString();
            TFirmaPruvServices::SetNovaFirmaDefaults();
            CurrentUser().SetRightState(CommonRights, 7010, changeAllowed ? rsGranted : rsNotGranted, frChange);
            // The accounts go in once the company is open and before the dialog is, so the pages
            // find them when they are first shown.
            if (withAccounts) {
                addAccount(QStringLiteral("BEZ"), QStringLiteral("19-2000145399"), false);
                addAccount(QStringLiteral("SPOR"), QStringLiteral("2000145399"), true);
            }
            OpenFirmaNastaveni();
            QPointer<TfmFirmaNastaveni> dialog = TfmFirmaNastaveni::Instance();
            EXPECT_TRUE(dialog);
            if (dialog) {
                const QString noun =
                    CurrentFirma()->IsDomacnost() ? QStringLiteral("domácnosti") : QStringLiteral("firmy");
                EXPECT_TRUE(dialog->SelectPath(path.arg(noun)));
                body(*dialog);
                // A No waits for a question that closing may ask about unsaved changes. Pending
                // events are then handled before the company beneath the dialog is closed.
                scripted.Answer(IDNO);
                dialog->Close();
                QApplication::processEvents();
            }
            CloseFirma();
            return false;
        };
        EXPECT_EQ(RunProgram(root.path(), {QStringLiteral("tovrel"), root.path()}, true, hooks), 0);
        UnregisterLedger();
        messages = nullptr;
    }

    // Stored past the rules, as another station or an import would leave it.
    static void addAccount(const QString &nazev, const QString &ucet, bool homebanking)
    {
        // The row is written through a second table object on the same database table, with its
        // confirmation switched off. The module's own table is refreshed at the end so that it
        // sees the new row.
        TFTable &module = *TfmFirmaAbsPage::Ledger()->taFirmaUct;
        TFTable t(module.Database());
        t.SetTableName(module.TableName());
        t.ConfirmUsrPost = false;
        t.Open();
        t.Append();
        t.FieldByName(QStringLiteral("NazevUctu"))->SetAsString(nazev);
        t.FieldByName(QStringLiteral("BaUcet"))->SetAsString(ucet);
        t.FieldByName(QStringLiteral("KodBanky"))->SetAsString(QStringLiteral("0800"));
        // One flag decides several fields: without homebanking the account is the main one and has
        // neither format nor series, with it the format is ABO and the series BV. The statement
        // path is set in both cases, so a test can check that it is shown while its control is
        // disabled.
        t.FieldByName(QStringLiteral("Hlavni"))->SetAsBoolean(!homebanking);
        t.FieldByName(QStringLiteral("PouzivaHB"))->SetAsBoolean(homebanking);
        t.FieldByName(QStringLiteral("FormatHB"))->SetAsString(homebanking ? QStringLiteral("ABO") : QString());
        t.FieldByName(QStringLiteral("CestaKVypisu"))->SetAsString(QStringLiteral("/data/vypisy"));
        t.FieldByName(QStringLiteral("DoklRada"))->SetAsString(homebanking ? QStringLiteral("BV") : QString());
        t.Post();
        t.Close();
        module.Refresh();
    }
    // The accounts grid shows this very table, so moving or editing it here moves and edits what
    // the pages display.
    static TFTable &accounts() { return *TfmFirmaAbsPage::Ledger()->taFirmaUct; }
    // Its ASSERT_ ends only locate() itself; after a failed search the calling test goes on.
    static void locate(const QString &nazev) { ASSERT_TRUE(accounts().Locate(QStringLiteral("NazevUctu"), nazev, {})); }
    // ASSERT_ cannot be used where a reference is returned, so a wrong page is reported by an
    // exception.
    static TfmLFirmaHomebanking &homebanking(TfmFirmaNastaveni &dialog)
    {
        auto *page = dynamic_cast<TfmLFirmaHomebanking *>(dialog.Page());
        if (!page)
            throw Exception(QStringLiteral("the homebanking page is not shown"));
        return *page;
    }
    // The seven controls that depend on PouzivaHB. fcbPouzivaHB is left out because it stays
    // enabled for an account without homebanking, feDoklRada because the series is not tied to
    // homebanking.
    static std::vector<QWidget *> settingsOf(TfmLFirmaHomebanking &page)
    {
        return {page.laFormatHB, page.feFormatHB,     page.gbKlient,      page.gbPrikazy,
                page.gbVypisy,   page.feCestaKVypisu, page.btCestaKVypisu};
    }

    QTemporaryDir root;
    // root has to be declared first, because programRoot is built from its path.
    TestProgramRoot programRoot{root.path()};
    ScriptedMessages *messages = nullptr;
    // GoogleTest builds a new fixture for each test, so a value changed in one does not reach the
    // next.
    bool changeAllowed = true;
    bool withAccounts = true;
};

} // namespace

TEST_F(FirmaBankPagesTest, TheAccountsPageSpeaksToTheKindOfSubject)
{
    const struct
    {
        const char *Name;
        const char *Typ;
        bool Household;
    } rows[] = {{"double entry", "P", false}, {"single entry", "J", false}, {"household", "H", true}};
    // Each row starts the program again on the same root and creates another company of its own
    // kind.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        onPage(row.Typ, BaUctyPath, [&](TfmFirmaNastaveni &dialog) {
            auto *page = dynamic_cast<TfmLFirmaBaUcty *>(dialog.Page());
            ASSERT_TRUE(page);
            // isVisibleTo() tells whether the label would show with the dialog, whatever the state
            // of the dialog window itself.
            EXPECT_EQ(page->laFirma->isVisibleTo(&dialog), !row.Household);
            EXPECT_EQ(page->laDomacnost->isVisibleTo(&dialog), row.Household);
            EXPECT_EQ(page->laDomacnost->text(),
                      QStringLiteral("Do seznamu bankovních účtů zadejte všechny bankovní účty zpracovávané "
                                     "domácnosti."));
            EXPECT_EQ(page->fdbgUcty->DataSource()->DataSet(), &accounts());
            // The names are joined in grid order, so a moved column fails just as a missing one
            // does.
            QStringList columns;
            for (int i = 0; i < page->fdbgUcty->Columns().Count(); ++i)
                columns << page->fdbgUcty->Columns().Items(i).FieldName;
            EXPECT_EQ(columns.join(u' '), QStringLiteral("NazevUctu Hlavni BaUcet KodBanky CaNazevBanky Misto SpecSym "
                                                         "IBAN SWIFT AdresaBanky"))
                << "field metadata that do not describe the table leave the page's columns";
            EXPECT_FALSE(page->fdbgUcty->ReadOnly());
            EXPECT_EQ(page->sbtUcty->toolTip(), QStringLiteral("Otevřít seznam v samostatném okně"));
        });
    }
}

TEST_F(FirmaBankPagesTest, AnEditedAccountIsSavedWhenThePageIsLeft)
{
    onPage("J", BaUctyPath, [&](TfmFirmaNastaveni &dialog) {
        TfmFirmaAbsPage *page = dialog.Page();
        EXPECT_FALSE(page->IsPageModified());
        locate(QStringLiteral("BEZ"));
        // The edit is left open on purpose: choosing the other page has to post it. The row is
        // located anew before it is read, so the test does not depend on where the change of page
        // left the table.
        accounts().Edit();
        accounts().FieldByName(QStringLiteral("Misto"))->SetAsString(QStringLiteral("Brno"));
        EXPECT_TRUE(page->IsPageModified());
        const std::size_t asked = messages->Asked().size();
        EXPECT_TRUE(dialog.SelectPath(HomebankingPath.arg(QStringLiteral("firmy"))));
        EXPECT_EQ(messages->Asked().size(), asked) << "a list is posted without the question";
        EXPECT_EQ(accounts().State(), dsBrowse);
        locate(QStringLiteral("BEZ"));
        EXPECT_EQ(accounts().FieldByName(QStringLiteral("Misto"))->AsString(), QStringLiteral("Brno"));

        // Cancel on closing drops an edit.
        accounts().Edit();
        accounts().FieldByName(QStringLiteral("Misto"))->SetAsString(QStringLiteral("Ostrava"));
        // The dialog is now on the homebanking page, which works on the same account table, so its
        // CancelPage() drops this edit and Brno comes back.
        EXPECT_TRUE(dialog.CancelPage());
        EXPECT_EQ(accounts().FieldByName(QStringLiteral("Misto"))->AsString(), QStringLiteral("Brno"));
    });
}

TEST_F(FirmaBankPagesTest, HomebankingSettingsFollowTheAccountsFlag)
{
    onPage("P", HomebankingPath, [&](TfmFirmaNastaveni &dialog) {
        TfmLFirmaHomebanking &page = homebanking(dialog);
        // Counted anew at each call: 7 with homebanking on, 0 with it off, and a number in between
        // would mean that a control was missed.
        const auto enabled = [&page] {
            int count = 0;
            for (QWidget *w : settingsOf(page))
                count += w->isEnabled() ? 1 : 0;
            return count;
        };
        const int all = int(settingsOf(page).size());
        locate(QStringLiteral("SPOR"));
        EXPECT_EQ(enabled(), all);
        EXPECT_TRUE(page.fcbPouzivaHB->isEnabled());
        EXPECT_TRUE(page.feDoklRada->isEnabled()) << "the series is not a homebanking-only setting";

        locate(QStringLiteral("BEZ"));
        EXPECT_EQ(enabled(), 0) << "an account without homebanking";
        EXPECT_TRUE(page.fcbPouzivaHB->isEnabled());
        EXPECT_EQ(page.feCestaKVypisu->text(), QStringLiteral("/data/vypisy")) << "its values are still shown";

        // The click writes to the record and puts the table into edit, and the controls follow the
        // unsaved value at once.
        page.fcbPouzivaHB->click();
        EXPECT_EQ(enabled(), all) << "switched on";
        EXPECT_EQ(accounts().State(), dsEdit);
        page.fcbPouzivaHB->click();
        EXPECT_EQ(enabled(), 0) << "switched off";
        EXPECT_EQ(page.feCestaKVypisu->text(), QStringLiteral("/data/vypisy")) << "switching off keeps the values";
        // The pending edit is dropped before moving on, so SPOR is reached from a table at rest.
        EXPECT_TRUE(dialog.CancelPage());

        locate(QStringLiteral("SPOR"));
        EXPECT_EQ(enabled(), all) << "moving to an account that uses homebanking";
        // The text is made of the account's name, its number and, after a slash, the bank code.
        EXPECT_EQ(page.dtNazevCisloUc->text(), QStringLiteral("SPOR 2000145399/0800"));
    });
}

TEST_F(FirmaBankPagesTest, WithoutTheSettingsRightNothingIsEnabledButTheGrid)
{
    changeAllowed = false;
    onPage("P", HomebankingPath, [&](TfmFirmaNastaveni &dialog) {
        TfmLFirmaHomebanking &page = homebanking(dialog);
        // SPOR uses homebanking, so its flag alone would enable the controls; that they are off
        // comes from the missing right.
        locate(QStringLiteral("SPOR"));
        for (QWidget *w : settingsOf(page))
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_FALSE(page.fcbPouzivaHB->isEnabled());
        EXPECT_FALSE(page.fdbgUcty->ReadOnly()) << "the table's own rules refuse the edit";
    });
}

TEST_F(FirmaBankPagesTest, FolderButtonsFillThePathOfTheCurrentAccount)
{
    const struct
    {
        const char *Name;
        // A pointer to a member, because the rows are made before the program runs and the page
        // exists.
        QPushButton *TfmLFirmaHomebanking::*Button;
        const char *Field;
        const char *Title;
    } rows[] = {
        {"export of orders", &TfmLFirmaHomebanking::btCestaProPP, "CestaProPP",
         "Vyberte adresář pro export příkazů k úhradě"},
        {"received statements", &TfmLFirmaHomebanking::btCestaKVypisu, "CestaKVypisu",
         "Vyberte adresář pro import výpisů z účtů"},
        {"statements moved", &TfmLFirmaHomebanking::btCestaProPresun, "CestaProPresunVypisu",
         "Vyberte adresář pro přesun výpisů z účtů po importu"},
    };
    onPage("P", HomebankingPath, [&](TfmFirmaNastaveni &dialog) {
        TfmLFirmaHomebanking &page = homebanking(dialog);
        locate(QStringLiteral("SPOR"));
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            TField *field = accounts().FieldByName(row.Field);
            const QString before = field->AsString();
            // A new script for each row starts its record of dialogs at zero, which the check for
            // a size of 1 relies on.
            ScriptedDialogs dialogs;
            dialogs.Cancel();
            (page.*row.Button)->click();
            ASSERT_EQ(dialogs.Asked().size(), 1u);
            EXPECT_EQ(dialogs.Asked().back().Kind, DialogKind::Folder);
            EXPECT_EQ(dialogs.Asked().back().Caption, QString::fromUtf8(row.Title));
            // That holds for the received statements too, whose field already contains
            // /data/vypisy.
            EXPECT_EQ(dialogs.Asked().back().Initial.toString(), QString()) << "no folder preselected";
            EXPECT_EQ(accounts().State(), dsBrowse) << "a cancelled choice changes nothing";
            EXPECT_EQ(field->AsString(), before);

            dialogs.Answer(QStringLiteral("/srv/banka"));
            (page.*row.Button)->click();
            EXPECT_EQ(accounts().State(), dsEdit);
            EXPECT_EQ(field->AsString(), QStringLiteral("/srv/banka"));
            // Saving returns the table to browse, the state the next row expects after its
            // cancelled choice.
            EXPECT_TRUE(dialog.SavePage());
        }
    });
}

TEST_F(FirmaBankPagesTest, TheProgramButtonTakesTheChosenFile)
{
    onPage("P", HomebankingPath, [&](TfmFirmaNastaveni &dialog) {
        TfmLFirmaHomebanking &page = homebanking(dialog);
        locate(QStringLiteral("SPOR"));
        // One script serves both clicks, so the cancelled dialog and the answered one add up to 2.
        ScriptedDialogs dialogs;
        dialogs.Cancel();
        page.btKomunikSW->click();
        EXPECT_EQ(accounts().State(), dsBrowse);
        dialogs.Answer(QStringLiteral("/opt/banka/komunikace"));
        page.btKomunikSW->click();
        ASSERT_EQ(dialogs.Asked().size(), 2u);
        EXPECT_EQ(dialogs.Asked().back().Kind, DialogKind::OpenFile);
        EXPECT_EQ(accounts().FieldByName(QStringLiteral("CestaKeKomunikSW"))->AsString(),
                  QStringLiteral("/opt/banka/komunikace"));
        EXPECT_TRUE(page.IsPageModified());
        EXPECT_TRUE(dialog.SavePage());
        EXPECT_FALSE(page.IsPageModified());
    });
}

TEST_F(FirmaBankPagesTest, TheFormatLabelOpensTheListOfFormats)
{
    onPage("P", HomebankingPath, [&](TfmFirmaNastaveni &dialog) {
        TfmLFirmaHomebanking &page = homebanking(dialog);
        EXPECT_TRUE(page.laFormatHB->LkpMode);
        EXPECT_EQ(page.laFormatHB->toolTip(), QStringLiteral("Klepnutí otevře seznam"));
        EXPECT_EQ(page.laFormatHB->buddy(), page.feFormatHB);
    });
}

// A format chosen from the list of formats is stored as its code: the page saves it and leaves no
// complaint about a missing format.
TEST_F(FirmaBankPagesTest, AFormatChosenFromTheListIsSaved)
{
    onPage("P", HomebankingPath, [&](TfmFirmaNastaveni &dialog) {
        TfmLFirmaHomebanking &page = homebanking(dialog);
        locate(QStringLiteral("SPOR"));
        page.feFormatHB->setFocus();
        // The handler has to be in place before ExecValueList() brings up the list. The space
        // after MBEST keeps a longer code with the same beginning from matching.
        WhenShown<TfmMsgList>([](TfmMsgList &list) {
            for (int i = 0; i < list.lbMsgs->count(); ++i)
                if (list.lbMsgs->item(i)->text().startsWith(QStringLiteral("MBEST ")))
                    list.lbMsgs->setCurrentRow(i);
            list.btOpravit->click();
        });
        EXPECT_TRUE(dialog.ExecValueList());
        EXPECT_EQ(accounts().FieldByName(QStringLiteral("FormatHB"))->AsString(), QStringLiteral("MBEST"));
        const size_t asked = messages->Asked().size();
        EXPECT_TRUE(dialog.SavePage());
        EXPECT_EQ(messages->Asked().size(), asked) << "no complaint";
        // Going to another row and back makes the table deliver the saved row, not a value left
        // over from the edit.
        locate(QStringLiteral("BEZ"));
        locate(QStringLiteral("SPOR"));
        EXPECT_EQ(accounts().FieldByName(QStringLiteral("FormatHB"))->AsString(), QStringLiteral("MBEST"));
    });
}

TEST_F(FirmaBankPagesTest, TheFirstAccountIsTypedIntoTheEmptyList)
{
    withAccounts = false;
    onPage("P", BaUctyPath, [&](TfmFirmaNastaveni &dialog) {
        auto *page = dynamic_cast<TfmLFirmaBaUcty *>(dialog.Page());
        ASSERT_TRUE(page);
        page->fdbgUcty->setFocus();
        QTest::keyClick(page->fdbgUcty, Qt::Key_Insert, Qt::ControlModifier); // a new record, as the grids take it
        ASSERT_EQ(accounts().State(), dsInsert);
        EXPECT_TRUE(accounts().FieldByName(QStringLiteral("Hlavni"))->AsBoolean())
            << "the first account is the main one";
        accounts().FieldByName(QStringLiteral("NazevUctu"))->SetAsString(QStringLiteral("KB"));
        accounts().FieldByName(QStringLiteral("BaUcet"))->SetAsString(QStringLiteral("19-2000145399"));
        accounts().FieldByName(QStringLiteral("KodBanky"))->SetAsString(QStringLiteral("0800"));
        EXPECT_TRUE(page->IsPageModified());
        // The last message explains a refused save; the list may be empty, so that is checked
        // before Last() is called.
        EXPECT_TRUE(dialog.SavePage()) << (messages->Asked().empty() ? std::string()
                                                                     : messages->Last().Text.toStdString());
        EXPECT_EQ(accounts().RecordCount(), 1);
        EXPECT_EQ(CurrentFirma()->BaUcet, QStringLiteral("19-2000145399")) << "the main account is the company's";
    });
}
