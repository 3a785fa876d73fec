/*
 * Drives the company settings pages other than the two for bank accounts, inside a running program
 * that inProgram() sets up. Two tests go through the tree or a table of fields and repeat the same
 * steps for each entry; the others look closely at single pages, such as the logo, the memo texts,
 * the currencies or the legal rates. Many settings are fields of one shared company record, which
 * the tests edit directly while the page is asked whether it is modified and told to save or
 * cancel. Tests that try a value without saving it finish with CancelPage(), so no edit is left
 * behind.
 */
#include "ledger/settings/FirmaPages.h"
#include "ledger/settings/TfmFirmaLegislativa.h"
#include "ledger/settings/TfmLFirmaCodeLists.h"
#include "ledger/settings/TfmLFirmaLogo.h"
#include "ledger/settings/TfmLFirmaPoznamka.h"
#include "ledger/settings/TfmLFirmaProdej.h"
#include "ledger/settings/TfmLFirmaTiskopisy.h"
#include "ledger/settings/TfmLFirmaUctyUzaverky.h"

#include "ledger/DataModL.h"

#include "data/DataModG.h"
#include "data/DataModLsys.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/rights/TAccessRight.h"
#include "data/rights/TGrantedRights.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FDBRadioGroup.h"
#include "lib/controls/FEdit.h"
#include "lib/controls/FLabel.h"
#include "lib/datasets/FDBTable.h"
#include "platform/ui/TGridColumns.h"
#include "tests/support/FirmaSettingsFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QImage>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

using FirmaCompanyPagesTest = FirmaSettingsFixture;

// Looks the field up in the shared company record at each call, so the company has to be open.
// During an edit the value read is the edited one.
TField *firmaField(const char *name)
{
    return TfmFirmaAbsPage::CompanyRecord()->FieldByName(name);
}

void setField(TFTable &table, const char *name, const QVariant &value)
{
    // An edit is opened only when none is under way, so several calls add up to one pending
    // change. Nothing is posted here: the caller saves or cancels through the page. A rule of the
    // field may throw at SetValue(), after Edit() has already been called.
    if (table.State() != dsEdit && table.State() != dsInsert)
        table.Edit();
    table.FieldByName(name)->SetValue(value);
}

// The pages another piece of work brings; their nodes may still be greyed.
bool pageOfOtherWork(const QString &pageClass)
{
    return pageClass == u"TfmLFirmaBaUcty" || pageClass == u"TfmLFirmaHomebanking";
}

} // namespace

// For each kind of company, a node's page is opened, compared with the class named in the node,
// saved as it stands and found unmodified. A failed ASSERT_ ends the walk for that kind, and the
// next kind still runs.
TEST_F(FirmaCompanyPagesTest, EveryNodeOfTheTreeOpensItsPageAndSavesIt)
{
    for (const char *typ : {"P", "J", "H"}) {
        SCOPED_TRACE(typ);
        inProgram(typ, [&](TfmFirmaNastaveni &dialog) {
            // The nodes are collected before the first page is opened, so the walk does not depend
            // on what opening does to the tree.
            QList<QTreeWidgetItem *> nodes;
            for (QTreeWidgetItemIterator it(dialog.Tree()); *it; ++it)
                nodes << *it;
            ASSERT_FALSE(nodes.isEmpty());
            for (QTreeWidgetItem *node : nodes) {
                const QString path = TfmFirmaNastaveni::NodePath(node);
                // The node carries the class name of its page as user data. className() gives the
                // actual class of the object, so a page of a base class does not pass for the
                // expected one.
                const QString pageClass = node->data(0, Qt::UserRole).toString();
                SCOPED_TRACE(path.toStdString());
                if (pageOfOtherWork(pageClass))
                    continue;
                ASSERT_TRUE(dialog.SelectPath(path));
                ASSERT_TRUE(dialog.Page());
                EXPECT_EQ(QString::fromLatin1(dialog.Page()->metaObject()->className()), pageClass);
                EXPECT_TRUE(dialog.Page()->SavePage());
                // The logo page reports itself modified even when nothing was changed, so it is
                // left out.
                if (pageClass != u"TfmLFirmaLogo")
                    EXPECT_FALSE(dialog.Page()->IsPageModified());
            }
            EXPECT_TRUE(messages->Asked().empty()) << "no page showed a message while it was opened and saved";
        });
    }
}

TEST_F(FirmaCompanyPagesTest, CompanyRecordPagesSaveCancelAndReloadTheirFields)
{
    const struct
    {
        const char *Name;
        const char *Path;
        const char *Field;
        // The comparisons below turn both sides into text, so the type given here need not match
        // the one the field returns.
        QVariant Value;
    } rows[] = {
        {"sales due days", "Prodej", "SplatnostPohl", 21},
        {"sales constant symbol", "Prodej", "ImplKonSym", QStringLiteral("0308")},
        {"sales total rounding", "Prodej", "ZaokCelkem", 0},
        {"sales intrastat", "Prodej", "Intrastat", true},
        {"closing account", "Účetnictví - Parametry účtování", "UcetHV", QStringLiteral("431")},
        {"opening balance account", "Účetnictví - Parametry účtování", "UcetPocatecniRozvazny", QStringLiteral("701")},
        {"advances VAT account", "Účetnictví - Parametry účtování", "Filler1", QStringLiteral("324")},
        {"tax office number", "Tiskopisy", "KodFU", QStringLiteral("451")},
        {"representative", "Tiskopisy", "ZastupcePrijmeni", QStringLiteral("Novák")},
        {"main business", "Tiskopisy", "PredmetPodnikaniHlavni", QStringLiteral("Pekařství")},
        {"opening kind", "Nastavení firmy - Druhy účtování", "DruhPS", QStringLiteral("PD")},
        {"typed texts added", "Nastavení firmy - Texty", "PridavatTextyDoSez", true},
        {"cost centres followed", "Nastavení firmy - Organizační struktura", "Strediska", true},
        {"foreign currencies", "Nastavení firmy - Měny", "PouzitCiziMeny", true},
        {"posting method", "Účetnictví", "ImplZpusobUctovani", QStringLiteral("N")},
    };
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            if (!dialog.SelectPath(QString::fromUtf8(row.Path))) {
                // A missing page fails its own row and the loop goes on, which ASSERT_ would not
                // allow.
                ADD_FAILURE() << "no page " << row.Path;
                continue;
            }
            try {
                TfmFirmaAbsPage &page = *dialog.Page();
                TFTable &firma = *TfmFirmaAbsPage::CompanyRecord();
                // Each row tries its value twice. The first time it is cancelled and the value
                // kept in before has to come back; the second time it is saved and has to stay.
                const QVariant before = firma.FieldByName(row.Field)->Value();
                setField(firma, row.Field, row.Value);
                EXPECT_TRUE(page.IsPageModified());
                EXPECT_TRUE(page.CancelPage());
                EXPECT_EQ(firmaField(row.Field)->Value().toString(), before.toString())
                    << "cancel brings the stored value back";
                setField(firma, row.Field, row.Value);
                // discrepancies holds the objections of the company's rules and so explains a
                // refused save.
                EXPECT_TRUE(page.SavePage()) << discrepancies.join(QLatin1Char('\n')).toStdString();
                EXPECT_FALSE(page.IsPageModified());
                // Rereads the record, so the check sees what was stored and not the edited copy.
                firma.Refresh();
                EXPECT_EQ(firmaField(row.Field)->Value().toString(), row.Value.toString()) << "saved";
            } catch (const Exception &e) {
                ADD_FAILURE() << e.Message().toStdString() << ": "
                              << discrepancies.join(QLatin1Char('\n')).toStdString();
                // An exception can leave the record in edit; cancelling it keeps the failure from
                // spreading to the next row.
                TfmFirmaAbsPage::CompanyRecord()->Cancel();
            }
        }
    });
}

TEST_F(FirmaCompanyPagesTest, TheNoteAndTheTaxFormPersonDataGoIntoTheCompany)
{
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        auto &note = pageAt<TfmLFirmaPoznamka>(dialog, QStringLiteral("Nastavení firmy - Poznámka"));
        EXPECT_FALSE(note.IsPageModified());
        note.mePoznamka->setPlainText(QStringLiteral("Pečeme od pěti.\nZavřeno v neděli."));
        EXPECT_TRUE(note.IsPageModified());
        EXPECT_TRUE(dialog.SelectPath(QStringLiteral("Tiskopisy"))) << "leaving the note saves it";
        EXPECT_EQ(storedFirma()->Poznamka, QStringLiteral("Pečeme od pěti.\nZavřeno v neděli."));

        auto &forms = pageAt<TfmLFirmaTiskopisy>(dialog, QStringLiteral("Tiskopisy"));
        // The texts stay in the controls until SavePage(): the open company still has an empty
        // ObchJmeno after them, and the stored one has both values once the page is saved.
        forms.FirmaEdit(QStringLiteral("ObchJmeno"))->setText(QStringLiteral("Pekárna Klasik s.r.o."));
        forms.FirmaEdit(QStringLiteral("RodneCislo"))->setText(QStringLiteral("7001011234"));
        EXPECT_EQ(CurrentFirma()->ObchJmeno, QString()) << "the open company changes only on save";
        EXPECT_TRUE(forms.IsPageModified());
        EXPECT_TRUE(forms.SavePage());
        const auto stored = storedFirma();
        EXPECT_EQ(stored->ObchJmeno, QStringLiteral("Pekárna Klasik s.r.o."));
        EXPECT_EQ(stored->RodneCislo, QStringLiteral("7001011234"));
        EXPECT_FALSE(forms.IsPageModified());
        EXPECT_TRUE(forms.laTskpZPKod->LkpMode) << "the insurer code opens the list of insurers";
    });
}

TEST_F(FirmaCompanyPagesTest, TheDefaultKeyKeepsEveryTaxFormFieldButTheTaxOffice)
{
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        auto &forms = pageAt<TfmLFirmaTiskopisy>(dialog, QStringLiteral("Tiskopisy"));
        TFTable &firma = *TfmFirmaAbsPage::CompanyRecord();
        // Jan stands for a value the user has typed; asking for the default must leave it alone.
        setField(firma, "ZastupceJmeno", QStringLiteral("Jan"));
        TFDBEdit *jmeno = forms.FieldEdit(QStringLiteral("ZastupceJmeno"));
        ASSERT_TRUE(jmeno);
        jmeno->DoDefaultDBValue(jmeno->Field());
        EXPECT_EQ(firmaField("ZastupceJmeno")->AsString(), QStringLiteral("Jan"));
        TFDBEdit *misto = forms.FieldEdit(QStringLiteral("TskpFU"));
        ASSERT_TRUE(misto);
        // The word nic is a marker that has to disappear. Its replacement is not compared with a
        // name, because a company without a postcode gives no tax office to expect.
        setField(firma, "TskpFU", QStringLiteral("nic"));
        misto->DoDefaultDBValue(misto->Field());
        EXPECT_NE(firmaField("TskpFU")->AsString(), QStringLiteral("nic"))
            << "the tax office comes from the company's postcode (none here)";
        EXPECT_TRUE(forms.CancelPage());
    });
}

TEST_F(FirmaCompanyPagesTest, TheLogoIsAPictureFileInTheCompanyFolder)
{
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        auto &logo = pageAt<TfmLFirmaLogo>(dialog, QStringLiteral("Nastavení firmy - Logo"));
        const QString file = TfmLFirmaLogo::LogoFileName();
        EXPECT_TRUE(file.startsWith(CurrentFirma()->GetDataDir()));
        EXPECT_TRUE(logo.Image1->pixmap().isNull()) << "no logo: an empty picture and no message";
        EXPECT_TRUE(logo.IsPageModified()) << "the logo page always asks on closing";

        // The size of 20 by 10 serves as the picture's mark: later checks read it to tell that the
        // logo file still holds this picture.
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString chosen = root.filePath(QStringLiteral("novelogo.png"));
        ASSERT_TRUE(picture.save(chosen));
        QFile garbage(root.filePath(QStringLiteral("pokazene.bmp")));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        // A picture by its file name only. It is closed before use so that its contents are
        // written out when the page tries to read them.
        garbage.write("not a picture");
        garbage.close();

        ScriptedDialogs dialogs;
        dialogs.Answer(chosen);
        logo.NactiLogo();
        ASSERT_TRUE(QFile::exists(file));
        EXPECT_EQ(QImage(file).size(), QSize(20, 10));
        EXPECT_FALSE(logo.Image1->pixmap().isNull());
        EXPECT_TRUE(messages->Asked().empty());

        const struct
        {
            const char *Name;
            QVariant Answer;
        } refused[] = {{"unreadable picture", garbage.fileName()},
                       {"missing file", root.filePath(QStringLiteral("neni.bmp"))}};
        for (const auto &row : refused) {
            SCOPED_TRACE(row.Name);
            // The rows share one list of messages, so each refused file is checked by the growth
            // of the list, exactly one message per attempt.
            const std::size_t asked = messages->Asked().size();
            dialogs.Answer(row.Answer);
            logo.NactiLogo();
            ASSERT_EQ(messages->Asked().size(), asked + 1);
            EXPECT_EQ(messages->Asked().back().Text, QStringLiteral("Chyba při čtení obrázku loga"));
            EXPECT_EQ(QImage(file).size(), QSize(20, 10)) << "the old logo stays";
        }
        dialogs.Cancel();
        logo.NactiLogo();
        EXPECT_TRUE(QFile::exists(file)) << "a cancelled choice changes nothing";

        const std::size_t asked = messages->Asked().size();
        // The second call finds no file and must pass silently.
        logo.SmazLogo();
        logo.SmazLogo();
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_TRUE(logo.Image1->pixmap().isNull());
        EXPECT_EQ(messages->Asked().size(), asked) << "deleting twice raises no message";
    });
}

TEST_F(FirmaCompanyPagesTest, InvoiceAndOrderTextsAreStoredWhenTheirMemoIsLeft)
{
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        auto &page = pageAt<TfmLFirmaProdej>(dialog, QStringLiteral("Prodej"));
        TdmLsys *lsys = dynamic_cast<TdmLsys *>(dmG().CompanyModule(TCompanyModule::Lsys));
        ASSERT_TRUE(lsys);
        // Follows the key in the company record to the text kept under it. A NULL key means no
        // text, and ReadMemo() is not called for it.
        const auto storedText = [&](const char *key) {
            QString text;
            TField *field = firmaField(key);
            if (!field->IsNull())
                lsys->ReadMemo(*field, text);
            return text;
        };
        page.MemoNadPolozky->setFocus();
        page.MemoNadPolozky->setPlainText(QStringLiteral("Fakturujeme Vám za dodané pečivo:"));
        page.ObjMemoPodPolozky->setPlainText(QStringLiteral("Dodejte do pátku."));
        EXPECT_TRUE(page.IsMemoChanged());
        EXPECT_FALSE(page.IsPageModified()) << "a changed text alone is no pending change";
        // Called directly, so storing does not depend on a real change of focus. It stores the
        // texts and puts their keys into the company record without leaving a pending change on
        // the page.
        ASSERT_TRUE(page.StoreMemos());
        EXPECT_EQ(storedText("TextNadKlic"), QStringLiteral("Fakturujeme Vám za dodané pečivo:"));
        EXPECT_EQ(storedText("ObjTextPodKlic"), QStringLiteral("Dodejte do pátku."));
        EXPECT_EQ(firmaField("TextPodKlic")->AsInteger(), 0) << "an empty text has no key";
        EXPECT_FALSE(page.IsMemoChanged());
        EXPECT_FALSE(page.IsPageModified());

        // Emptying goes through SavePage() this time: the key returns to 0, while the order text,
        // which was not touched, keeps its own.
        page.MemoNadPolozky->clear();
        EXPECT_TRUE(page.SavePage());
        EXPECT_EQ(firmaField("TextNadKlic")->AsInteger(), 0) << "emptying a memo removes its text";
        EXPECT_EQ(storedText("ObjTextPodKlic"), QStringLiteral("Dodejte do pátku."));
        // The streamed part is evaluated only when the check fails, so back() is not called on an
        // empty list.
        EXPECT_TRUE(messages->Asked().empty()) << messages->Asked().back().Text.toStdString();
    });
}

TEST_F(FirmaCompanyPagesTest, TheOwnCurrencyFollowsTheForeignCurrencySwitchAndItsKind)
{
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        auto &page = pageAt<TfmLFirmaMeny>(dialog, QStringLiteral("Nastavení firmy - Měny"));
        TFTable &firma = *TfmFirmaAbsPage::CompanyRecord();
        // Foreign currencies have to be on first, as the choice of the own currency is disabled
        // without them.
        setField(firma, "PouzitCiziMeny", true);
        EXPECT_TRUE(page.rbgTypMeny->isEnabled());
        // Button 2 is clicked first, which makes the click on 0 a real change of choice. Button 0
        // writes Kč, 1 writes Sk, and 2 leaves the code to be typed.
        page.rbgTypMeny->Button(2)->click();
        EXPECT_FALSE(page.feMena->isReadOnly()) << "another own currency takes its code";
        page.rbgTypMeny->Button(0)->click();
        EXPECT_EQ(firmaField("Mena")->AsString(), QStringLiteral("Kč"));
        EXPECT_TRUE(page.feMena->isReadOnly());
        page.rbgTypMeny->Button(1)->click();
        EXPECT_EQ(firmaField("Mena")->AsString(), QStringLiteral("Sk"));
        setField(firma, "PouzitCiziMeny", false);
        EXPECT_FALSE(page.rbgTypMeny->isEnabled()) << "without foreign currencies the group is off";
        EXPECT_TRUE(page.feMena->isReadOnly());
        EXPECT_TRUE(page.CancelPage());
    });
}

TEST_F(FirmaCompanyPagesTest, ACodeListTheUserMayNotSeeIsHiddenWithItsButton)
{
    // The rights have to be in place before the dialog opens, because the pages are checked as
    // they first appear. The first call gives 1110 the level rlNoAccess, which hides one list with
    // its button; the second withdraws 7010, which locks the company record but leaves the account
    // classes editable.
    beforeDialog = [] {
        CurrentUser().SetRightState(CommonRightsFirma, 1110, rsGranted, rlNoAccess);
        CurrentUser().SetRightState(CommonRightsFirma, 7010, rsNotGranted, frChange);
    };
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        auto &page = pageAt<TfmLFirmaPodvojne>(dialog, QStringLiteral("Účetnictví"));
        // Block() finds a code list by its name and gives its grid and button together. Both must
        // disappear, so that no button is left for a list that is not shown.
        TCodeListBlock *rozvrh = page.Block(QStringLiteral("Rozvrh"));
        TCodeListBlock *tridy = page.Block(QStringLiteral("Tridy"));
        ASSERT_TRUE(rozvrh && tridy);
        EXPECT_FALSE(rozvrh->Grid->isVisibleTo(&page));
        EXPECT_FALSE(rozvrh->Button->isVisibleTo(&page));
        EXPECT_TRUE(tridy->Grid->isVisibleTo(&page)) << "the account classes stay";
        EXPECT_FALSE(tridy->Grid->ReadOnly()) << "the lists keep their own rights";
        EXPECT_FALSE(page.rbgZpusobUctovani->isEnabled()) << "the company record follows the settings right";

        auto &saldo = pageAt<TfmLFirmaPSSaldo>(dialog, QStringLiteral("Účetnictví - Saldokonto"));
        EXPECT_TRUE(saldo.Block(QStringLiteral("PSSaldo"))->Grid->ReadOnly())
            << "the opening saldo is edited only with the settings right";
    });
    beforeDialog = [] {
        CurrentUser().SetRightState(CommonRightsFirma, 1110, rsNotGranted, rlNoAccess);
        CurrentUser().SetRightState(CommonRightsFirma, 7010, rsGranted, frChange);
    };
}

TEST_F(FirmaCompanyPagesTest, LegalRatesAreProgramWideAndFollowTheProgramSettingsRight)
{
    const struct
    {
        const char *Name;
        bool ProgramRight;
    } rows[] = {{"may change the program settings", true}, {"may change only the company settings", false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        beforeDialog = [&row] {
            CurrentUser().SetRightState(CommonRightsFirma, 7030, row.ProgramRight ? rsGranted : rsNotGranted, frChange);
        };
        inProgram("P", [&](TfmFirmaNastaveni &dialog) {
            const char *const pages[] = {"Sazby DPH", "Ostatní daně", "Odčitatelné položky", "Odpisové sazby"};
            for (const char *caption : pages) {
                SCOPED_TRACE(caption);
                // One page type covers the four captions, so the same checks of the warning and
                // the grids apply to each.
                auto &page = pageAt<TfmFirmaLegislativaPage>(dialog, QStringLiteral("Legislativní nastavení - ") +
                                                                         QString::fromUtf8(caption));
                EXPECT_TRUE(page.laWarning->text().endsWith(QStringLiteral("firmy.")));
                for (TFDBGrid *grid : page.findChildren<TFDBGrid *>())
                    EXPECT_EQ(grid->ReadOnly(), !row.ProgramRight);
            }
            auto &rates = pageAt<TfmFirmaSazbyDPH>(dialog, QStringLiteral("Legislativní nastavení"));
            EXPECT_EQ(rates.GetFirstControl(), rates.fdbgDph);
            // Without the right there is nothing to post. The return leaves the body alone, so the
            // next row still runs.
            if (!row.ProgramRight)
                return;
            TFTable &dph = *dmG().taDph;
            // The new rate goes into the program-wide table, not into the company record; the page
            // still has to notice the pending row and post it.
            dph.Append();
            dph.FieldByName(QStringLiteral("DatumOd"))->SetAsDateTime(QDate(2030, 1, 1).startOfDay());
            dph.FieldByName(QStringLiteral("SazbaDPHz"))->SetAsFloat(23);
            EXPECT_TRUE(rates.IsPageModified());
            EXPECT_TRUE(rates.SavePage()) << "posted without the confirmation question";
            EXPECT_FALSE(rates.IsPageModified());
            EXPECT_TRUE(dph.Locate(QStringLiteral("DatumOd"), QDate(2030, 1, 1).startOfDay(), {}));
        });
    }
    beforeDialog = [] { CurrentUser().SetRightState(CommonRightsFirma, 7030, rsGranted, frChange); };
}

TEST_F(FirmaCompanyPagesTest, AnAccountParameterTheCompanyRulesRefuseIsNotTaken)
{
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        ASSERT_TRUE(dialog.SelectPath(QStringLiteral("Účetnictví - Parametry účtování")));
        TfmFirmaAbsPage *page = dialog.Page();
        TFTable &firma = *TfmFirmaAbsPage::CompanyRecord();
        // The value is refused while it is being set: EAbort is thrown and the reason is added to
        // discrepancies. setField() has already put the record into edit, so CancelPage() clears
        // it before another page is chosen.
        EXPECT_THROW(setField(firma, "DruhFAP", QStringLiteral("XX")), EAbort);
        EXPECT_TRUE(discrepancies.contains(
            QStringLiteral("Chybný druh účtování XX. Opravte druh nebo jej doplňte do seznamu druhů.")));
        EXPECT_NE(firmaField("DruhFAP")->AsString(), QStringLiteral("XX"));
        EXPECT_TRUE(page->CancelPage());
        EXPECT_TRUE(dialog.SelectPath(QStringLiteral("Prodej")));
    });
}

TEST_F(FirmaCompanyPagesTest, AListTheFieldCatalogueDoesNotDescribeKeepsThePageColumns)
{
    inProgram("J", [&](TfmFirmaNastaveni &dialog) {
        auto &page = pageAt<TfmLFirmaJednoduche>(dialog, QStringLiteral("Účetnictví"));
        // The names are compared as a whole list, so an added, missing or moved column fails.
        const TGridColumns &columns = page.Block(QStringLiteral("Sloupce"))->Grid->Columns();
        QStringList names;
        for (int i = 0; i < columns.Count(); ++i)
            names << columns.Items(i).FieldName;
        EXPECT_EQ(names, (QStringList{"Sloupec", "Nazev", "Typ"})) << "not every stored field";
    });
}

// A rate typed into the currencies' grid stays when the page is saved while its cell is still being typed
// in: the row is stored with what was typed.
TEST_F(FirmaCompanyPagesTest, ARateTypedIntoTheCurrencyGridIsKept)
{
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        auto &page = pageAt<TfmLFirmaMeny>(dialog, QStringLiteral("Nastavení firmy - Měny"));
        setField(*TfmFirmaAbsPage::CompanyRecord(), "PouzitCiziMeny", true);
        TFDBGrid *grid = page.Block(QStringLiteral("Meny"))->Grid;
        ASSERT_TRUE(grid && grid->isVisible());
        TFTable &meny = *TfmFirmaAbsPage::Ledger()->taMeny;
        ASSERT_TRUE(meny.Locate(QStringLiteral("Mena"), QStringLiteral("EUR"), {}));
        const int column = grid->Columns().IndexOf(QStringLiteral("Kurz"));
        ASSERT_GE(column, 0);
        grid->setFocus();
        // Locate() has moved the grid to the EUR row, so the current row is kept and only the
        // column changes.
        grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), column));
        meny.Edit(); // as a key of the grid that begins the work does
        // The first key goes to the grid and opens the cell's editor; the rest goes to the editor
        // itself. Together they make 26,5, which is stored as 26.5.
        QTest::keyClicks(grid, QStringLiteral("2"));
        // the dialog need not be the active window: the cell's editor is the grid's open line edit
        QLineEdit *editor = nullptr;
        for (QLineEdit *line : grid->findChildren<QLineEdit *>())
            if (line->isVisible())
                editor = line;
        ASSERT_TRUE(editor) << "no cell editor " << grid->findChildren<QLineEdit *>().size() << " " << grid->isVisible() << " " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "-");
        QTest::keyClicks(editor, QStringLiteral("6,5"));
        QCoreApplication::processEvents();
        // The editor is still open here, so SavePage() has to take over its text before it posts
        // the row.
        EXPECT_TRUE(page.SavePage());
        // Asked of the database directly, because the table could show the value from its own
        // buffer.
        EXPECT_DOUBLE_EQ(meny.Database()->SelectValue(QStringLiteral("SELECT Kurz FROM LMENY WHERE Mena = 'EUR'")).toDouble(),
                         26.5);
    });
}

// The series grid of the settings shows every series' name and its agenda's name whole, not cut to a
// few letters ("Přijaté zálohové faktury", "Inventura", "Pohledávky a závazky").
TEST_F(FirmaCompanyPagesTest, TheSeriesGridShowsTheNamesWhole)
{
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        auto &page = pageAt<TfmLFirmaDoklRady>(dialog, QStringLiteral("Nastavení firmy - Dokladové řady"));
        TFDBGrid *grid = page.Block(QStringLiteral("DoklRady"))->Grid;
        ASSERT_TRUE(grid);
        TFTable &rady = *TfmFirmaAbsPage::Ledger()->taDoklRady;
        const QFontMetrics metrics(grid->font());
        int rows = 0;
        // Goes through the series from first to last, since a single long name is enough to need a
        // wider column.
        for (rady.First(); !rady.Eof(); rady.Next(), ++rows)
            for (const char *name : {"Nazev", "CaNazevAgendy"}) {
                const int column = grid->Columns().IndexOf(QLatin1String(name));
                ASSERT_GE(column, 0) << name;
                const QString text = rady.FieldByName(QLatin1String(name))->DisplayText();
                // The column must hold the text as measured in the grid's font plus 6 pixels: a
                // text 100 pixels wide asks for at least 106.
                EXPECT_GE(grid->columnWidth(column), metrics.horizontalAdvance(text) + 6)
                    << name << " " << text.toStdString();
            }
        // Guards against an empty table, with which the loop would check nothing and pass.
        EXPECT_GT(rows, 10) << "the series of the new company";
    });
}
