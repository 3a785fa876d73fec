/*
 * Runs the program on a temporary root, creates and opens a company, and exercises its settings
 * dialog: choosing pages, saving, cancelling, closing, rights, field metadata, and the VAT and
 * period pages. The inProgram method builds and takes down everything around a test body, which
 * receives the live dialog and scripts its replies through messages. Changes can sit in two
 * places, the page's working copy of the company object and the company record being edited, so
 * the tests compare both with what is stored. A reply has to be scripted before the call that asks
 * the question.
 */
#include "ledger/settings/FirmaPages.h"
#include "ledger/settings/TfmFirmaNastaveni.h"
#include "ledger/settings/TfmLFirmaDPH.h"
#include "ledger/settings/TfmLFirmaObdobi.h"
#include "ledger/settings/TfmLFirmaZakladni.h"

#include "ledger/DataModL.h"
#include "ledger/RegisterLedger.h"

#include "app/FirmaSwitch.h"
#include "app/QFMain.h"
#include "app/StartUp.h"
#include "app/company/FirmaPruvServices.h"
#include "app/dataforms/FieldCalculator.h"
#include "data/DataModG.h"
#include "data/FirmaDph.h"
#include "data/LegalLookups.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "data/rights/CommonRights.h"
#include "data/rights/TAccessRight.h"
#include "data/rights/TGrantedRights.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FCheckBox.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FDBRadioGroup.h"
#include "lib/controls/FEdit.h"
#include "lib/controls/FLabel.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/TGridColumns.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramRoot.h"

#include <QApplication>
#include <QDate>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// A second page, so that the tree can be left for another page.
class NotePage : public TfmFirmaAbsPage
{
public:
    // The page never reports changes, so leaving or closing it gives no reason for a save.
    bool IsPageModified() const override { return false; }
};

// A page over the posting kinds: a grid of three columns and an edit of the first kind's account.
class KindsPage : public TfmFirmaAbsPage
{
public:
    KindsPage()
    {
        // The names of the page and the grid form the section "fmTestDruhy.fdbgDruhy" under which
        // the column widths are kept; the width test reads that section, so renaming either breaks
        // it.
        setObjectName(QStringLiteral("fmTestDruhy"));
        TdmL *dm = Ledger();
        grid = new TFDBGrid(PageContent());
        grid->setObjectName(QStringLiteral("fdbgDruhy"));
        grid->SetDataSource(dm->DataSourceOf(dm->taDruhy));
        // The order matters to the metadata test, which addresses Druh as column 0 and Nazev as
        // column 1. UcetMD and Obrat come last and are the ones expected to drop out.
        for (const char *field : {"Druh", "Nazev", "UcetMD", "Obrat"})
            grid->Columns().Add(QString::fromLatin1(field));
        edit = new TFDBEdit(PageContent());
        edit->SetDataSource(dm->DataSourceOf(dm->taDruhy));
        edit->SetDataField(QStringLiteral("TypDPH"));
        label = new TFLabel(PageContent());
        // The buddy ties the label to its edit. The metadata test expects the label's LkpMode to
        // follow the list form of the field the edit shows.
        label->setBuddy(edit);
        other = new TFDBEdit(PageContent());
        other->SetDataSource(dm->DataSourceOf(dm->taDruhy));
        // The second pair is bound to a field whose list form the test sets to an unknown name, as
        // the counterpart to TypDPH above.
        other->SetDataField(QStringLiteral("ProtiDruh"));
        otherLabel = new TFLabel(PageContent());
        otherLabel->setBuddy(other);
    }
    bool IsPageModified() const override { return false; }
    // Reads the grid's column collection as it stands, so a column that BindFieldMetadata takes
    // out is missing from the result.
    QStringList Columns() const
    {
        QStringList names;
        for (int i = 0; i < grid->Columns().Count(); ++i)
            names << grid->Columns().Items(i).FieldName;
        return names;
    }

    TFDBGrid *grid;
    TFDBEdit *edit;
    TFLabel *label;
    TFDBEdit *other;
    TFLabel *otherLabel;
};

// A path is the captions from the root down, joined by " - ". The same string serves as the
// argument of SelectPath and as the header text expected afterwards.
const QString Root = QStringLiteral("Nastavení firmy");
const QString Basic = QStringLiteral("Nastavení firmy - Základní údaje");
const QString Note = QStringLiteral("Nastavení firmy - Poznámka");

// The program on a fresh root with the ledger registered, a company of the kind open and its settings
// dialog shown.
class FirmaSettingsTest : public testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no program is started without
    // a directory.
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    // Everything happens inside the BeforeMessageLoop hook, before any message loop, so a body
    // that needs queued events handled has to call processEvents itself. The method may be called
    // more than once in a test, and each call creates and opens a company of its own.
    void inProgram(const char *typ, const std::function<void(TfmFirmaNastaveni &)> &body)
    {
        // The script lives on this stack frame. The messages pointer is therefore valid only
        // inside beforeDialog and the body, and is set back to null at the end.
        ScriptedMessages scripted;
        messages = &scripted;
        // This must come first: it puts the ledger's own pages in the registry, and the note page
        // can be replaced under its name only after that.
        RegisterLedger();
        // The ledger's note page gives way to a stand-in with a field of its own.
        FirmaPageFactories().Unregister(QStringLiteral("TfmLFirmaPoznamka"));
        FirmaPageFactories().Register(QStringLiteral("TfmLFirmaPoznamka"),
                                      [] { return FormPtr<TfmFirmaAbsPage>(TForm::Create<NotePage>()); });
        TStartUpHooks hooks;
        hooks.BeforeMessageLoop = [&] {
            TBoFirmy list(&DbFirmy(), &DbFirma());
            QString error;
            // The short name "Pekárna" and the full name "Pekárna s.r.o." differ on purpose of the
            // checks: the page shows the first in feOznaceni and the second in feNazev.
            firmaId = list.CreateFirma(QStringLiteral("Pekárna"), QStringLiteral("Pekárna s.r.o."), true,
                                       QStringLiteral("PEKARNA"), QString::fromLatin1(typ), QDate(2026, 1, 1), false,
                                       false, error);
            EXPECT_GT(firmaId, 0) << error.toStdString();
            EXPECT_TRUE(TryOpenFirmaById(firmaId, error, true)) << error.toStdString();
            TFirmaPruvServices::SetNovaFirmaDefaults(); // as the new-company wizard leaves the company record
            // Runs with the company open but the dialog not yet made, so rights and locks set here
            // are already in force when the pages are built.
            if (beforeDialog)
                beforeDialog();
            OpenFirmaNastaveni();
            // The pointer turns null when the dialog is destroyed, so a body that closes the
            // dialog itself does not lead to a second close below.
            QPointer<TfmFirmaNastaveni> dialog = TfmFirmaNastaveni::Instance();
            EXPECT_TRUE(dialog);
            if (dialog)
                body(*dialog);
            if (dialog) {
                // A body may leave unsaved changes behind, and closing would then ask about them.
                // The reply "no" drops them and lets the dialog go before the company is closed.
                scripted.Answer(IDNO);
                dialog->Close();
                QApplication::processEvents();
            }
            CloseFirma();
            return false;
        };
        EXPECT_EQ(RunProgram(root.path(), {QStringLiteral("tovrel"), root.path()}, true, hooks), 0);
        FirmaPageFactories().Unregister(QStringLiteral("TfmLFirmaPoznamka"));
        UnregisterLedger();
        messages = nullptr;
    }

    // Returns the page the dialog shows. The gtest ASSERT macros need a void function, so a wrong
    // page raises an exception here, which ends the body before a null pointer is used.
    static TfmLFirmaZakladni &basicPage(TfmFirmaNastaveni &dialog)
    {
        auto *page = dynamic_cast<TfmLFirmaZakladni *>(dialog.Page());
        if (!page)
            throw Exception(QStringLiteral("the basic data page is not shown"));
        return *page;
    }
    // Loads the company anew by its id, so the result shows what was stored, not the page's
    // working copy or the open company.
    std::unique_ptr<TBoFirma> storedFirma() const
    {
        TBoFirmy list(&DbFirmy(), &DbFirma());
        return list.LoadFirma(firmaId);
    }
    // What typing does to an edit (the test keyboard knows no Czech letters).
    static void type(QLineEdit *edit, const QString &text)
    {
        // In Qt, setText does not emit textEdited, the signal that stands for the user's typing.
        // It is emitted by hand so that the handlers listening for it run; a bare setText in a
        // test sets a text without counting as typing.
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
    }

    // Members are built in the order of declaration, and programRoot takes its path from root, so
    // root has to stay above it.
    QTemporaryDir root;
    TestProgramRoot programRoot{root.path()};
    ScriptedMessages *messages = nullptr;
    // Empty unless a test sets it, and it stays set for later calls of inProgram in the same test
    // until it is replaced.
    std::function<void()> beforeDialog;
    int firmaId = 0;
};

} // namespace

TEST_F(FirmaSettingsTest, TheDialogShowsTheBasicPageAndMovesOnlyToPagesThatExist)
{
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        EXPECT_EQ(dialog.Caption(), Root);
        EXPECT_EQ(dialog.HeaderText(), Root);
        // Kept for comparison: moving from the root to its first child must change the header but
        // leave the very same page object in place.
        TfmFirmaAbsPage *page = dialog.Page();
        ASSERT_TRUE(dynamic_cast<TfmLFirmaZakladni *>(page));
        EXPECT_TRUE(dialog.SelectPath(Basic));
        EXPECT_EQ(dialog.Page(), page) << "the root and its first child share the page";
        EXPECT_EQ(dialog.HeaderText(), Basic);
        // A refused move must leave the header where it was, so it is read again straight after.
        EXPECT_FALSE(dialog.SelectPath(QStringLiteral("Majetek")))
            << "a group whose page is not there cannot be chosen";
        EXPECT_EQ(dialog.HeaderText(), Basic);
        EXPECT_TRUE(dialog.SelectPath(Note));
        EXPECT_TRUE(dynamic_cast<NotePage *>(dialog.Page()));
        EXPECT_EQ(dialog.HeaderText(), Note);
        EXPECT_EQ(dialog.Page()->Caption(), Note);
    });
}

// One save has to write both stores: the name, number and legal-person flag go through the working
// copy, the register mark through the company record.
TEST_F(FirmaSettingsTest, SavingTheBasicPageStoresTheCompanyAndItsRegisterEntry)
{
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        TfmLFirmaZakladni &page = basicPage(dialog);
        EXPECT_FALSE(page.IsPageModified());
        // Of the two panels the kind of books picks one: "P" shows paJUPU, and the household test
        // expects paDU instead.
        EXPECT_TRUE(page.paJUPU.Box->isVisibleTo(&dialog));
        EXPECT_FALSE(page.paDU.Box->isVisibleTo(&dialog));
        EXPECT_EQ(page.paJUPU.feNazev->text(), QStringLiteral("Pekárna s.r.o."));
        EXPECT_EQ(page.feOznaceni->text(), QStringLiteral("Pekárna"));
        EXPECT_EQ(page.laPosledniZaloha->text(), QStringLiteral("nezálohováno"));
        EXPECT_EQ(page.laUcetnictvi->text(), CurrentFirma()->GetTypOrganizaceName());

        type(page.paJUPU.feNazev, QStringLiteral("Pekárna Novák s.r.o."));
        type(page.paJUPU.feICO, QStringLiteral("25596641")); // passes its modulo-11 check
        // The expected value is the opposite of the present state, taken before the click, so the
        // test does not depend on the default of a new company.
        const bool pravnicka = !page.fckPravnickaOsoba->isChecked();
        page.fckPravnickaOsoba->click();
        EXPECT_EQ(page.WorkingCopy()->Nazev, QStringLiteral("Pekárna Novák s.r.o.")) << "the copy follows at once";
        EXPECT_TRUE(page.IsPageModified());
        TFTable *record = TfmFirmaAbsPage::CompanyRecord();
        ASSERT_TRUE(record);
        record->Edit(); // as the register entry's edits do
        record->FieldByName(QStringLiteral("RejstrikZnacka"))->SetAsString(QStringLiteral("C 1234"));
        EXPECT_EQ(page.fdbeRejstrikZnacka->text(), QStringLiteral("C 1234"));

        // The text of the last message explains a failure; Last is asked for only when there has
        // been a message.
        EXPECT_TRUE(dialog.SavePage()) << (messages->Asked().empty() ? std::string()
                                                                     : messages->Last().Text.toStdString());
        EXPECT_FALSE(page.IsPageModified());
        const auto stored = storedFirma();
        EXPECT_EQ(stored->Nazev, QStringLiteral("Pekárna Novák s.r.o."));
        EXPECT_EQ(stored->ICO, QStringLiteral("25596641"));
        EXPECT_EQ(stored->PravnickaOsoba, pravnicka);
        // The open company must take over the new name as well, not just the stored one.
        EXPECT_EQ(CurrentFirma()->Nazev, QStringLiteral("Pekárna Novák s.r.o."));
        // The save has to post the record, which returns it to browse state with the new mark
        // kept.
        EXPECT_EQ(record->State(), dsBrowse);
        EXPECT_EQ(record->FieldByName(QStringLiteral("RejstrikZnacka"))->AsString(), QStringLiteral("C 1234"));
    });
}

// An identification number that fails its check is told of as the address book tells it: "Ne" keeps the
// page unsaved at the number, "Ano" saves it as typed.
TEST_F(FirmaSettingsTest, AnInvalidIcoIsToldOfBeforeItIsSaved)
{
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        TfmLFirmaZakladni &page = basicPage(dialog);
        // The first seven digits weighted 8 down to 2 give 16+35+30+45+24+18+8 = 176, which 11
        // divides evenly, so the check digit has to be 1. This number ends in 2 and fails, while
        // 25596641 passes.
        type(page.paJUPU.feICO, QStringLiteral("25596642"));
        // The count before the save lets the test show that exactly one question was asked, not
        // merely that the last text fits.
        const std::size_t asked = messages->Asked().size();
        messages->Answer(IDNO);
        EXPECT_FALSE(dialog.SavePage());
        ASSERT_EQ(messages->Asked().size(), asked + 1);
        EXPECT_EQ(messages->Last().Kind, MessageKind::Warning);
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Chybné IČO. Není splněna kontrola na modulo 11. Prověřte jej.\n\nUložit přesto?"));
        EXPECT_TRUE(storedFirma()->ICO.isEmpty()) << "nothing was saved";
        EXPECT_TRUE(page.IsPageModified());

        // The number is unchanged, so the second save asks again; this time "yes" stores it
        // despite the failed check.
        messages->Answer(IDYES);
        EXPECT_TRUE(dialog.SavePage());
        EXPECT_EQ(storedFirma()->ICO, QStringLiteral("25596642"));
    });
}

// Covers two ways a save can fail: the page's own check of a required field, and an error from the
// database while the record is posted. Both must keep what was typed and stay on the page.
TEST_F(FirmaSettingsTest, AFailedSaveKeepsTheValuesThePageAndTheNode)
{
    inProgram("J", [&](TfmFirmaNastaveni &dialog) {
        TfmLFirmaZakladni &page = basicPage(dialog);
        type(page.paJUPU.feNazev, QStringLiteral("Nový název"));
        page.feOznaceni->clear();
        const std::size_t asked = messages->Asked().size();

        // Choosing another node saves the page being left first, so the empty short name blocks
        // the move.
        EXPECT_FALSE(dialog.SelectPath(Note));
        EXPECT_EQ(dialog.Page(), &page);
        // The header is still the root's, not that of "Základní údaje", because the dialog opened
        // on the root and nothing has moved since.
        EXPECT_EQ(dialog.HeaderText(), Root);
        ASSERT_EQ(messages->Asked().size(), asked + 1);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Zadejte Zkratku firmy v panelu Systémové údaje."));
        EXPECT_EQ(page.paJUPU.feNazev->text(), QStringLiteral("Nový název"));
        EXPECT_EQ(page.WorkingCopy()->Nazev, QStringLiteral("Nový název"));
        EXPECT_EQ(storedFirma()->Nazev, QStringLiteral("Pekárna s.r.o.")) << "nothing was saved";

        // The company record refuses its post: the page says why and stays in edit.
        type(page.feOznaceni, QStringLiteral("Pekárna"));
        TFTable *record = TfmFirmaAbsPage::CompanyRecord();
        record->Edit();
        record->FieldByName(QStringLiteral("RejstrikSoud"))->SetAsString(QStringLiteral("Krajský soud"));
        // Throwing from BeforePost stands for a database that cannot store the record: the post is
        // aborted, and the record stays in edit state with its values.
        record->BeforePost = [](TDataSet &) { throw EDatabaseError(QStringLiteral("Disk je plný.")); };
        EXPECT_FALSE(dialog.SavePage());
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Nastala chyba: \nDisk je plný."));
        EXPECT_NE(record->State(), dsBrowse) << "the record stays being edited";
        EXPECT_TRUE(page.IsPageModified());
        EXPECT_EQ(page.fdbeRejstrikSoud->text(), QStringLiteral("Krajský soud"));
        // The handler has to go before the next attempt, or saving on the way to the note page
        // would fail in the same way.
        record->BeforePost = nullptr;
        EXPECT_TRUE(dialog.SelectPath(Note)) << "saved on leaving once the record can be stored";
        EXPECT_EQ(storedFirma()->Nazev, QStringLiteral("Nový název"));
    });
}

// The two stores behave differently: the working copy keeps its typed values through reload and
// cancel, while an edit of the company record is thrown away by cancel.
TEST_F(FirmaSettingsTest, CancelAndReloadKeepTheWorkingCopyAndDropTheRecordEdit)
{
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        TfmLFirmaZakladni &page = basicPage(dialog);
        type(page.paJUPU.feTelefon, QStringLiteral("+420 123 456 789"));
        TFTable *record = TfmFirmaAbsPage::CompanyRecord();
        record->Edit();
        record->FieldByName(QStringLiteral("RejstrikZnacka"))->SetAsString(QStringLiteral("B 1"));

        // The telephone number must still be there afterwards, so a reload fills the edits from
        // the working copy and not from the stored company.
        page.ReloadPage(); // as on the dialog's reactivation
        EXPECT_EQ(page.paJUPU.feTelefon->text(), QStringLiteral("+420 123 456 789"));
        EXPECT_TRUE(dialog.CancelPage());
        EXPECT_EQ(record->State(), dsBrowse);
        EXPECT_TRUE(record->FieldByName(QStringLiteral("RejstrikZnacka"))->AsString().isEmpty());
        // The copy still holds the number although the stored company, checked next, has none.
        EXPECT_EQ(page.WorkingCopy()->Telefon, QStringLiteral("+420 123 456 789"));
        EXPECT_TRUE(storedFirma()->Telefon.isEmpty());
    });
}

TEST_F(FirmaSettingsTest, ClosingAChangedPageAsksWhatToDo)
{
    const struct
    {
        const char *Name;
        int Answer;
        bool Closes;
        const char *Stored;
    } rows[] = {
        {"cancel keeps the dialog", IDCANCEL, false, "Pekárna s.r.o."},
        {"no drops the changes", IDNO, true, "Pekárna s.r.o."},
        {"yes saves them", IDYES, true, "Uložený název"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        // Every row runs on a directory of its own, so the company of one row is not there when
        // the next creates its own.
        QTemporaryDir fresh;
        ASSERT_TRUE(fresh.isValid());
        CopyDataImage(fresh.path()); // as the fixture's root has it
        // After the swap inProgram works in the fresh directory. The swap at the end of the turn
        // gives the fixture its root back and leaves the used directory in fresh, which deletes it
        // when it goes out of scope.
        std::swap(root, fresh);
        inProgram("P", [&](TfmFirmaNastaveni &dialog) {
            TfmLFirmaZakladni &page = basicPage(dialog);
            type(page.paJUPU.feNazev, QStringLiteral("Uložený název"));
            // Tells afterwards whether the dialog is still there; the references dialog and page
            // must not be touched once it is null.
            QPointer<TfmFirmaNastaveni> open = &dialog;
            messages->Answer(row.Answer);
            dialog.Close();
            QApplication::processEvents();
            EXPECT_EQ(messages->Last().Text,
                      QStringLiteral("Chcete uložit provedené změny?\n\nAno - uložit změny\nNe - "
                                     "zrušit změny\nStorno - pokračovat v editaci"));
            EXPECT_EQ(messages->Last().Caption, Root);
            EXPECT_EQ(open.isNull(), row.Closes);
            EXPECT_EQ(storedFirma()->Nazev, QString::fromUtf8(row.Stored));
            // Only the "cancel" row gets here with a live dialog: the typed name is still in the
            // edit while the stored one is the old.
            if (open)
                EXPECT_EQ(page.paJUPU.feNazev->text(), QStringLiteral("Uložený název"));
        });
        std::swap(root, fresh);
    }
}

TEST_F(FirmaSettingsTest, WithoutTheRightToChangeThePagesAreReadOnlyButCanBeBrowsed)
{
    // The right is taken away before the dialog exists, so the page is built without it.
    beforeDialog = [] { CurrentUser().SetRightState(CommonRights, 7010, rsNotGranted, frChange); };
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        TfmLFirmaZakladni &page = basicPage(dialog);
        EXPECT_FALSE(page.paJUPU.feNazev->isEnabled());
        EXPECT_FALSE(page.feOznaceni->isEnabled());
        EXPECT_FALSE(page.fdbeRejstrikSoud->isEnabled());
        // The tree has to stay enabled, or a user without the right could not look at the other
        // pages.
        EXPECT_TRUE(dialog.Tree()->isEnabled());
        EXPECT_TRUE(dialog.SelectPath(Note));
        EXPECT_TRUE(dialog.SelectPath(Basic));
    });
    // The counterpart: with the right granted the same edit is enabled, which shows that the right
    // alone made the difference above.
    beforeDialog = [] { CurrentUser().SetRightState(CommonRights, 7010, rsGranted, frChange); };
    inProgram("P", [&](TfmFirmaNastaveni &dialog) { EXPECT_TRUE(basicPage(dialog).paJUPU.feNazev->isEnabled()); });
}

TEST_F(FirmaSettingsTest, APostcodeFillsTownDistrictAndState)
{
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        TfmLFirmaZakladni &page = basicPage(dialog);
        auto &p = page.paJUPU;
        // The first character decides the state: 6 gives "ČR", while 8, 0 and 9 give "SK". A
        // letter gives none, and as that row follows a Slovak one, it also shows that an earlier
        // "SK" is cleared.
        const struct
        {
            const char *Name;
            const char *Psc;
            const char *Stat;
        } rows[] = {
            {"Czech", "60200", "ČR"},     {"Slovak, 8", "81101", "SK"}, {"Slovak, 0", "04001", "SK"},
            {"Slovak, 9", "94901", "SK"}, {"letter", "A1010", ""},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            // Set without the typing signal, as a town that is already there when the postcode is
            // typed.
            p.feMisto->setText(QStringLiteral("Typed before"));
            type(p.fePSC, QString::fromLatin1(row.Psc));
            EXPECT_EQ(p.feStat->text(), QString::fromUtf8(row.Stat));
            // Compared with the lookup itself, so the test holds whatever towns the installed list
            // contains.
            EXPECT_EQ(p.feMisto->text(), GetObecByPsc(QString::fromLatin1(row.Psc)))
                << "the postcode overwrites the town";
            EXPECT_EQ(page.WorkingCopy()->Stat, QString::fromUtf8(row.Stat));
        }
    });
}

TEST_F(FirmaSettingsTest, TheDicDefaultTakesTheIcoWhileNoStateIsFilledIn)
{
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        TfmLFirmaZakladni &page = basicPage(dialog);
        auto &p = page.paJUPU;
        type(p.feICO, QStringLiteral("12345678"));
        // With the state empty, the default is "CZ" followed by the number: 12345678 becomes
        // CZ12345678. Once the state is filled in below, the tax number stays empty.
        p.feStat->clear();
        page.DefaultDIC();
        EXPECT_EQ(p.feDIC->text(), QStringLiteral("CZ12345678"));
        p.feDIC->clear();
        type(p.feStat, QStringLiteral("ČR"));
        page.DefaultDIC();
        EXPECT_TRUE(p.feDIC->text().isEmpty());
        p.feStat->clear();
        // No postcode has been typed yet, so the proposal is a bare "@" with no domain ending.
        page.DefaultEmail(p);
        EXPECT_EQ(p.feEmail->text(), QStringLiteral("@"));
        // Each proposal replaces the one before: "@" becomes "@.sk" for 94901 and then "@.cz" for
        // 81101.
        type(p.fePSC, QStringLiteral("94901"));
        page.DefaultEmail(p);
        EXPECT_EQ(p.feEmail->text(), QStringLiteral("@.sk"));
        type(p.fePSC, QStringLiteral("81101"));
        page.DefaultEmail(p);
        EXPECT_EQ(p.feEmail->text(), QStringLiteral("@.cz")) << "8 is Slovak but only 9 proposes .sk";
        // For the same postcode 81101 the state is "SK", although the e-mail proposal ends in .cz:
        // the two defaults follow different rules.
        page.DefaultStat(p);
        EXPECT_EQ(p.feStat->text(), QStringLiteral("SK"));
    });
}

// The household panel edits the same working copy through fewer fields, so a change made there
// must not blank the numbers it does not show.
TEST_F(FirmaSettingsTest, AHouseholdHasItsOwnPanelAndKeepsTheFirmNumbers)
{
    inProgram("H", [&](TfmFirmaNastaveni &dialog) {
        EXPECT_EQ(dialog.Caption(), QStringLiteral("Nastavení domácnosti"));
        TfmLFirmaZakladni &page = basicPage(dialog);
        EXPECT_TRUE(page.paDU.Box->isVisibleTo(&dialog));
        EXPECT_FALSE(page.paJUPU.Box->isVisibleTo(&dialog));
        EXPECT_EQ(page.paDU.feNazev->text(), QStringLiteral("Pekárna s.r.o."));
        // Noted before typing, so the check holds whether or not a new household has a number.
        const QString ico = page.WorkingCopy()->ICO;
        type(page.paDU.feNazev, QStringLiteral("Domácnost Novákových"));
        EXPECT_EQ(page.WorkingCopy()->Nazev, QStringLiteral("Domácnost Novákových"));
        EXPECT_EQ(page.WorkingCopy()->ICO, ico);
        EXPECT_TRUE(dialog.SavePage());
        EXPECT_EQ(storedFirma()->Nazev, QStringLiteral("Domácnost Novákových"));
    });
}

TEST_F(FirmaSettingsTest, APageBindsTheFieldMetadataAndKeepsItsColumnWidths)
{
    inProgram("J", [&](TfmFirmaNastaveni &) {
        // The metadata: the kind's name visible everywhere and read-only, the account only in double entry,
        // the turnover hidden, the VAT type with a list the program knows, the opposite kind with one it does not.
        TFTable &fields = *dmG().taFields;
        const struct
        {
            const char *Field;
            const char *ProUcto;
            bool Visible;
            bool ReadOnly;
            const char *LKForm;
        } rows[] = {
            {"Druh", "", true, false, ""},      {"Nazev", "", true, true, ""},
            {"UcetMD", "P", true, false, ""},   {"Obrat", "", false, false, ""},
            {"TypDPH", "", true, false, "IDE"}, {"ProtiDruh", "", true, false, "TfmNeznamyFormular"},
        };
        // The test's own rows stand in for those the program installs for the kinds.
        const QString kinds = TfmFirmaAbsPage::Ledger()->taDruhy->TableName();
        // The delete goes straight to the database, past the open dataset, so the refresh below is
        // needed before new rows are appended.
        fields.Database()->ExecSQL(QStringLiteral("DELETE FROM GZFIELDS WHERE TableName = ?"), {kinds});
        fields.Refresh();
        for (const auto &row : rows) {
            fields.Append();
            fields.FieldByName(QStringLiteral("TableName"))
                ->SetAsString(TfmFirmaAbsPage::Ledger()->taDruhy->TableName());
            fields.FieldByName(QStringLiteral("FieldName"))->SetAsString(QString::fromLatin1(row.Field));
            fields.FieldByName(QStringLiteral("ProUcto"))->SetAsString(QString::fromLatin1(row.ProUcto));
            fields.FieldByName(QStringLiteral("Visible"))->SetAsBoolean(row.Visible);
            fields.FieldByName(QStringLiteral("ReadOnly"))->SetAsBoolean(row.ReadOnly);
            fields.FieldByName(QStringLiteral("LKForm"))->SetAsString(QString::fromLatin1(row.LKForm));
            fields.FieldByName(QStringLiteral("ShortHint"))
                ->SetAsString(QStringLiteral("Nápověda ") + QString::fromLatin1(row.Field));
            fields.Post();
        }
        // The catalogue has to be applied after the rows are posted and before the page is
        // created, since the page's bindings are checked against it.
        dmG().ApplyFieldCatalogToAll();

        FormPtr<KindsPage> page = TForm::Create<KindsPage>();
        // The page is made on its own, outside the dialog, so the test calls the binding itself.
        // The books are single entry: UcetMD is meant for "P" and drops out, and Obrat drops out
        // as not visible.
        page->BindFieldMetadata();
        EXPECT_EQ(page->Columns(), (QStringList{"Druh", "Nazev"})) << "single entry: no account, no hidden turnover";
        // Indexes count the columns that are left: 1 is Nazev, marked read-only, and 0 is Druh.
        EXPECT_TRUE(page->grid->ColumnReadOnly(1));
        EXPECT_FALSE(page->grid->ColumnReadOnly(0));
        EXPECT_TRUE(page->label->LkpMode) << "IDE counts as a list";
        EXPECT_EQ(page->label->toolTip(), QStringLiteral("Klepnutí otevře seznam"));
        EXPECT_FALSE(page->otherLabel->LkpMode) << "a list form nobody knows is no list";
        EXPECT_EQ(page->edit->toolTip(), QStringLiteral("Nápověda TypDPH"));

        // The width is set on Druh, the first column both in the bound page and in a newly created
        // one.
        page->grid->Columns().SetWidth(0, 123);
        page.reset(); // the widths are written when the page goes
        // The second page gets its width although the test does not call BindFieldMetadata on it,
        // so restoring does not hang on that call.
        FormPtr<KindsPage> again = TForm::Create<KindsPage>();
        EXPECT_EQ(again->grid->Columns().Items(0).Width, 123);
        // The section joins the names of page and grid with a dot and the key is the field name,
        // so a width belongs to a field and not to a position.
        TExIniFile ini(MainForm()->GetUserIniName());
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("fmTestDruhy.fdbgDruhy"), QStringLiteral("Druh"), 0), 123);
    });
}

// Escape closes the dialog when no edit is under way; with the company record in edit state it
// must not take the dialog along.
TEST_F(FirmaSettingsTest, EscClosesTheDialogUnlessARecordIsBeingEdited)
{
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        TfmLFirmaZakladni &page = basicPage(dialog);
        QPointer<TfmFirmaNastaveni> open = &dialog;
        TFTable *record = TfmFirmaAbsPage::CompanyRecord();
        page.fdbeRejstrikSoud->setFocus();
        record->Edit();
        EXPECT_FALSE(dialog.CanCloseByEscape());
        QTest::keyClick(page.fdbeRejstrikSoud, Qt::Key_Escape);
        QApplication::processEvents();
        // A fatal check, because the lines below use the dialog, which would be gone if the first
        // Escape had closed it.
        ASSERT_FALSE(open.isNull()) << "the record being edited keeps the dialog";
        record->Cancel();
        EXPECT_TRUE(dialog.CanCloseByEscape());
        QTest::keyClick(page.fdbeRejstrikSoud, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(open.isNull());
    });
}

TEST_F(FirmaSettingsTest, ACalculatorResultReachesOnlyAFieldThatMayChange)
{
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        TFTable *record = TfmFirmaAbsPage::CompanyRecord();
        TField *field = record->FieldByName(QStringLiteral("MaxProcRozdilDPHPrizn"));
        // Accepting the result puts the record into edit state if it was not there and writes the
        // value, without posting it.
        EXPECT_TRUE(SetFieldFromCalculator(dialog.Caption(), *field, 1.25));
        EXPECT_EQ(record->State(), dsEdit);
        EXPECT_DOUBLE_EQ(field->AsFloat(), 1.25);
        // Drops the 1.25, so the second half starts from browse state and the stored value.
        record->Cancel();

        // The installed catalogue names the field already; it is marked read-only there.
        TFTable &fields = *dmG().taFields;
        // Edit works on the table's current row, so this branch relies on the lookup having moved
        // there. Appending instead would give the field a second row in the catalogue.
        if (dmG().FindFieldInfo(record->TableName(), field->FieldName())) {
            fields.Edit();
        } else {
            fields.Append();
            fields.FieldByName(QStringLiteral("TableName"))->SetAsString(record->TableName());
            fields.FieldByName(QStringLiteral("FieldName"))->SetAsString(field->FieldName());
        }
        fields.FieldByName(QStringLiteral("ReadOnly"))->SetAsBoolean(true);
        fields.Post();
        EXPECT_FALSE(SetFieldFromCalculator(dialog.Caption(), *field, 2));
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Údaj %1 nelze změnit").arg(field->DisplayLabel()));
        // The refusal comes before the record is touched: it is not even put into edit state, and
        // the field still holds its earlier 0.5.
        EXPECT_EQ(record->State(), dsBrowse);
        EXPECT_DOUBLE_EQ(field->AsFloat(), 0.5);
    });
}

namespace {

const QString Dph = QStringLiteral("Nastavení firmy - DPH");
const QString Obdobi = QStringLiteral("Nastavení firmy - Zpracovávané období");

// Moves to a path and returns the page as its own type. A refused move and a page of another type
// raise different messages, so a failure tells which of the two happened.
template <class Page>
Page &pageAt(TfmFirmaNastaveni &dialog, const QString &path)
{
    if (!dialog.SelectPath(path))
        throw Exception(QStringLiteral("the page cannot be chosen: ") + path);
    auto *page = dynamic_cast<Page *>(dialog.Page());
    if (!page)
        throw Exception(QStringLiteral("the page is not shown: ") + path);
    return *page;
}

// Reads the record as it is now, unsaved edits included. A null field becomes an invalid date,
// which is how the tests recognise an open-ended period.
QDate firmaDate(const char *field)
{
    const TField *f = TfmFirmaAbsPage::CompanyRecord()->FieldByName(field);
    return f->IsNull() ? QDate() : f->AsDateTime().date();
}

// A flag of the company record as it is stored, not as the page's edit holds it.
bool storedFirmaFlag(const char *field)
{
    // Queries the table directly, so a change still being edited in the dataset does not show. A
    // column name cannot be a bound parameter, hence it is put into the text; callers pass fixed
    // names.
    return TfmFirmaAbsPage::Ledger()
        ->dbS()
        ->SelectValue(QStringLiteral("SELECT %1 FROM LFIRMA").arg(QLatin1String(field)))
        .toBool();
}

bool vatPeriodLocked()
{
    // The call needs somewhere to put its description of the lock; here only the yes or no counts.
    QString info;
    return TfmFirmaAbsPage::Ledger()->GetObdobiDPHLockInfo(info);
}

} // namespace

TEST_F(FirmaSettingsTest, ALockedVatPeriodIsUnlockedOnlyWithTheRightAndAfterYes)
{
    // The first row scripts "yes" and still expects the lock to stay: without the right, no reply
    // may open the period.
    const struct
    {
        const char *Name;
        bool Right;
        int Answer;
        bool StaysLocked;
    } rows[] = {
        {"WithoutTheRightTheButtonIsDisabledAndRefuses", false, IDYES, true},
        {"NoKeepsTheLock", true, IDNO, true},
        {"YesUnlocks", true, IDYES, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        QTemporaryDir fresh;
        CopyDataImage(fresh.path()); // as the fixture's root has it
        std::swap(root, fresh);
        beforeDialog = [&] {
            CurrentUser().SetRightState(CommonRights, 7010, row.Right ? rsGranted : rsNotGranted, frChange);
            // The lock is set before the dialog is made, so the page finds it when it is first
            // shown. A failed ASSERT leaves just this lambda.
            ASSERT_TRUE(TfmFirmaAbsPage::Ledger()->LockObdobiDPH(QDate(2026, 1, 1), QDate(2026, 1, 31)));
        };
        inProgram("P", [&](TfmFirmaNastaveni &dialog) {
            auto &page = pageAt<TfmLFirmaDPH>(dialog, Dph);
            EXPECT_TRUE(page.laObdobiDPHLocked->isVisibleTo(&dialog));
            EXPECT_TRUE(page.laObdobiDPHLocked->text().startsWith(
                QStringLiteral("Období zpracování DPH bylo zamčeno uživatelem ") + CurrentUser().UserName()));
            EXPECT_TRUE(page.btObdobiDPHUnlock->isVisibleTo(&dialog));
            EXPECT_FALSE(page.fedObdobiDPHOd->isEnabled());
            EXPECT_FALSE(page.fedObdobiDPHDo->isEnabled());
            EXPECT_EQ(page.btObdobiDPHUnlock->isEnabled(), row.Right);
            messages->Answer(row.Answer);
            // Called directly and not through the button, which is disabled in the first row; so
            // the method's own refusal is tested as well.
            page.UnlockObdobi();
            EXPECT_EQ(vatPeriodLocked(), row.StaysLocked);
            EXPECT_EQ(page.btObdobiDPHUnlock->isVisibleTo(&dialog), row.StaysLocked);
            // The dates can be edited exactly when the period is not locked, so the page must
            // refresh its controls after unlocking.
            EXPECT_EQ(page.fedObdobiDPHOd->isEnabled(), !row.StaysLocked);
            // The warning is expected only with the right, as without it the unlocking is refused
            // before this question matters.
            if (row.Right)
                EXPECT_EQ(messages->Last().Text,
                          QStringLiteral("Odemknutí období zpracování DPH může znehodnotit výsledky zpracování DPH.\n\n"
                                         "Opravdu chcete odemknout období zpracování DPH?"));
        });
        std::swap(root, fresh);
    }
    beforeDialog = [] { CurrentUser().SetRightState(CommonRights, 7010, rsGranted, frChange); };
}

TEST_F(FirmaSettingsTest, TheVatPageSavesCancelsAndSetsTheRoundingOfSlovakVat)
{
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        auto &page = pageAt<TfmLFirmaDPH>(dialog, Dph);
        EXPECT_FALSE(page.IsPageModified());
        EXPECT_FALSE(page.laObdobiDPHLocked->isVisibleTo(&dialog));
        EXPECT_TRUE(page.fedObdobiDPHOd->isEnabled());
        // Taken before the click, so the stored value can be compared with its opposite whatever
        // the default is.
        const bool payer = page.fcbPlatceDPH->isChecked();
        page.fcbPlatceDPH->click();
        EXPECT_TRUE(page.IsPageModified());
        EXPECT_TRUE(page.SavePage());
        EXPECT_EQ(storedFirma()->PlatDPH, !payer);
        EXPECT_FALSE(page.IsPageModified());

        // In Qt, click() does not move the focus as a mouse press would, so it is set first.
        page.fcbDPHSlovensko->setFocus();
        page.fcbDPHSlovensko->click();
        EXPECT_FALSE(page.fcbZaokrouhlovatDan->isEnabled());
        EXPECT_FALSE(page.rbgZaokMist->isEnabled());
        TFTable *firma = TfmFirmaAbsPage::CompanyRecord();
        // Ticking Slovak VAT also changes other fields at once: DPHZaokMist becomes 9 and rounding
        // up is switched off, and the controls for both are disabled.
        EXPECT_EQ(firma->FieldByName(QStringLiteral("DPHZaokMist"))->AsInteger(), 9);
        EXPECT_FALSE(firma->FieldByName(QStringLiteral("ZaokDPHNahoru"))->AsBoolean());
        EXPECT_TRUE(page.IsPageModified());
        // Cancel drops the record's edit, and after the reload the controls follow the restored
        // fields, so rounding can be chosen again.
        EXPECT_TRUE(page.CancelPage());
        page.ReloadPage();
        EXPECT_FALSE(firma->FieldByName(QStringLiteral("DPHSlovensko"))->AsBoolean());
        EXPECT_TRUE(page.fcbZaokrouhlovatDan->isEnabled());
    });
}

// What the agendas compute VAT by follows the page once it is saved, not while it is only ticked.
TEST_F(FirmaSettingsTest, TheAgendasTakeTheVatRoundingWhenThePageIsSaved)
{
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        auto &page = pageAt<TfmLFirmaDPH>(dialog, Dph);
        TdmL &ledger = *TfmFirmaAbsPage::Ledger();
        // The stored flag is read, not assumed; the expectations below are written for either
        // starting value.
        const bool up = storedFirmaFlag("ZaokDPHNahoru");
        page.fcbZaokrouhlovatDan->click();
        EXPECT_TRUE(page.IsPageModified());
        // The ledger keeps its own VAT settings apart from the record being edited, so invoices
        // computed meanwhile do not change with an unsaved tick.
        EXPECT_EQ(ledger.FirmaDph().ZaokDPHNahoru, up) << "ticked, not saved";
        EXPECT_TRUE(page.SavePage());
        EXPECT_EQ(ledger.FirmaDph().ZaokDPHNahoru, !up);
        // 100.33 × 0.21 = 21.0693: 21.07, or up to tenths 21.1
        const TFirmaDph firma = ledger.FirmaDph();
        // The flag has been toggled by now, so "up" tells the old setting: if it was on, the
        // result is the ordinary 21.07, and if it was off, it is now rounded up to 21.1.
        EXPECT_DOUBLE_EQ(CalcDphFirma(firma, firma.DPHZaokMist, 21, 100.33), up ? 21.07 : 21.1);
    });
}

TEST_F(FirmaSettingsTest, TheQuickChoicesOfTheProcessedPeriodFollowAndSetItsDates)
{
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        auto &page = pageAt<TfmLFirmaObdobi>(dialog, Obdobi);
        // Choices 1 to 12 are months and the date supplies the year: 3 with 15 August 2005 gives 1
        // to 31 March 2005. The buttons in rbZ count from zero, so March is at index 2.
        page.ChooseQuickChoice(3, QDate(2005, 8, 15));
        EXPECT_EQ(firmaDate("ZpracovavaneObdobiOd"), QDate(2005, 3, 1));
        EXPECT_EQ(firmaDate("ZpracovavaneObdobiDo"), QDate(2005, 3, 31));
        EXPECT_TRUE(page.rbZ.at(2)->isChecked());
        EXPECT_TRUE(page.IsPageModified());
        EXPECT_TRUE(page.SavePage());
        EXPECT_FALSE(page.IsPageModified());

        TFTable *firma = TfmFirmaAbsPage::CompanyRecord();
        firma->Edit();
        firma->FieldByName(QStringLiteral("ZpracovavaneObdobiOd"))->SetAsDateTime(QDate(2005, 1, 1).startOfDay());
        firma->FieldByName(QStringLiteral("ZpracovavaneObdobiDo"))->SetAsDateTime(QDate(2005, 12, 30).startOfDay());
        // From 1 January to 30 December is a day short of the year and no single month either, so
        // no button may be checked. The dates were set on the record, so the buttons follow its
        // fields and not just their own clicks.
        EXPECT_FALSE(page.rbZRok->isChecked());
        for (QRadioButton *month : page.rbZ)
            EXPECT_FALSE(month->isChecked()) << month->text().toStdString();
        EXPECT_TRUE(page.CancelPage());
        EXPECT_TRUE(page.rbZ.at(2)->isChecked()) << "the cancelled dates are the saved March again";

        // Choice 0 stands for no limit: it empties the dates, and the date passed along does not
        // matter.
        page.ChooseQuickChoice(0, QDate(2005, 8, 15));
        EXPECT_FALSE(firmaDate("ZpracovavaneObdobiOd").isValid());
        EXPECT_TRUE(page.rbZNeomezene->isChecked());
        // Drops that choice, so the page is unchanged again and the check after the nonsense date
        // below speaks for that text alone.
        EXPECT_TRUE(page.CancelPage());

        // The panel with the opening date of the books is there just for double entry.
        EXPECT_TRUE(page.paPU->isHidden() == !CurrentFirma()->IsPU());
        if (!page.paPU->isHidden()) {
            type(page.feDatumOtevKnih, QStringLiteral("nesmysl"));
            EXPECT_FALSE(page.IsPageModified()) << "an invalid date is not taken over";
            // The day comes first: 01.02.2026 is stored as 1 February 2026. This date goes to the
            // company object, not to the record that holds the period.
            type(page.feDatumOtevKnih, QStringLiteral("01.02.2026"));
            EXPECT_TRUE(page.SavePage());
            EXPECT_EQ(storedFirma()->DatumOtevUcetKnih, QDate(2026, 2, 1));
        }
    });
}
