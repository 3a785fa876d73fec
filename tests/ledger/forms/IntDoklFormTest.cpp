/*
 * Tests the window of internal documents by typing into its editors and triggering its menu
 * commands, with the real posting engine behind it. SetUp stores series, a currency rate, accounts
 * and one kind of document before the window opens, and refreshes the tables it changed by SQL.
 * One test follows a euro document from its header through its items to the journal, another
 * carries the remembered date across a closed window, and a parameterised one switches the kind of
 * books under an open window.
 */
#include "FormsFixture.h"
#include "tests/ledger/AccountingFixture.h"

#include "ledger/DataModC.h"
#include "ledger/PostingService.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmCIntDokl.h"

#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/ui/TTabSet.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

// The internal documents of an open double-entry company that keeps foreign currencies, with the
// program's posting engine: the series ID in crowns and IE in euros (25.50 CZK), the kind VYN
// (311000/602000).
class IntDoklForm : public FormsFixture
{
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        if (HasFatalFailure())
            return;
        // No field counts as read-only, so the editors accept what the tests type. The callback is
        // set before the context is handed to ConnectAccounting.
        context.IsFieldReadOnly = [](const TField &) { return false; };
        dmC = ConnectAccounting(context, *dm, dir.path());
        g->SetCompanyModule(TCompanyModule::C, dmC.get());
        // The engine is what writes journal lines when a document is saved, and the tests read
        // those lines back.
        dmC->SetPosting(MakeEnginePosting(*dmC));
        addRada(QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("0001"));
        // IE is a second series of the same agenda ID, so both belong to this window and differ
        // only in the currency set below.
        addRada(QStringLiteral("IE"), QStringLiteral("ID"), QStringLiteral("0001"));
        // 25.5 crowns for a quantity of 1, so an item of 10 euros must be posted as 255 crowns.
        storeRow(QStringLiteral("LMENY"), {{QStringLiteral("Mena"), QStringLiteral("EUR")},
                                           {QStringLiteral("Kurz"), 25.5},
                                           {QStringLiteral("Mnozstvi"), 1}});
        dmC->dbS()->ExecSQL(QStringLiteral("UPDATE LDOKLADY SET Mena = ? WHERE Rada = ?"),
                            {QStringLiteral("EUR"), QStringLiteral("IE")});
        // The three-digit accounts are synthetic and get one analytic account each in PocetAU; the
        // six-digit ones get 0. The documents post to the six-digit ones.
        for (const char *ucet : {"311", "311000", "602", "602000"})
            storeRow(QStringLiteral("LROZVRH"),
                     {{QStringLiteral("Ucet"), QString::fromLatin1(ucet)},
                      {QStringLiteral("TypUctu"), QStringLiteral("A")},
                      {QStringLiteral("PocetAU"), QString::fromLatin1(ucet).size() == 3 ? 1 : 0}});
        storeRow(QStringLiteral("LDRUHY"), {{QStringLiteral("Druh"), QStringLiteral("VYN")},
                                            {QStringLiteral("Nazev"), QStringLiteral("Výnosy")},
                                            {QStringLiteral("SmerPlatby"), QStringLiteral("P")},
                                            {QStringLiteral("UcetMD"), QStringLiteral("311000")},
                                            {QStringLiteral("UcetD"), QStringLiteral("602000")}});
        dmC->dbS()->ExecSQL(QStringLiteral("UPDATE LFIRMA SET Mena = ?, ImplZpusobUctovani = ?, PouzitCiziMeny = ?"),
                            {QStringLiteral("CZK"), QStringLiteral("A"), true});
        // The rows were changed by SQL past these tables, so they are read again before the window
        // takes its settings from them.
        dm->taFirma->Refresh();
        dm->taDoklRady->Refresh();
        openForm();
    }
    void TearDown() override
    {
        // The window works on the tables of dmC, so it is deleted first; then the program-wide
        // pointer is withdrawn and only then is the module freed.
        delete FindLForm(QStringLiteral("TfmCIntDokl"));
        if (g)
            g->SetCompanyModule(TCompanyModule::C, nullptr);
        dmC.reset();
        FormsFixture::TearDown();
    }

    // Also called in the middle of a test to open the window a second time, when it points form at
    // the new object.
    void openForm()
    {
        OpenLForm(QStringLiteral("TfmCIntDokl"));
        form = qobject_cast<TfmCIntDokl *>(FindLForm(QStringLiteral("TfmCIntDokl")));
        ASSERT_TRUE(form);
        form->show();
        QCoreApplication::processEvents();
    }

    // Gives null for a name the window does not have; type checks for that before it uses the
    // edit.
    TFDBEdit *edit(const char *name) { return form->findChild<TFDBEdit *>(QString::fromLatin1(name)); }
    QAction *command(const char *name) { return form->findChild<QAction *>(QString::fromLatin1(name)); }

    // Types into an edit and confirms with Enter, as a user does (the test's keys are plain ASCII).
    void type(const char *name, const QString &text)
    {
        TFDBEdit *e = edit(name);
        ASSERT_TRUE(e) << name;
        ASSERT_TRUE(e->isVisibleTo(form)) << name;
        e->setFocus();
        // With the old content selected, the first key replaces it, so a default value does not
        // get mixed into the typed text.
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }

    std::unique_ptr<TdmC> dmC;
    TfmCIntDokl *form = nullptr;
};

// A summary document in euros with two items, typed into the window's editors and saved with the
// window's command: each item posts its own line, in crowns at the series' rate, with the euros beside.
TEST_F(IntDoklForm, ASummaryDocumentInEurosIsTypedSavedAndPosted)
{
    EXPECT_EQ(form->Caption(), QStringLiteral("Interní doklady"));
    // The series has to be chosen before the new document, which takes its number IE0001 and its
    // currency from it.
    ASSERT_TRUE(form->SelectRada(QStringLiteral("IE")));
    form->MenuItem(QStringLiteral("miNovy"))->trigger();
    TFTable &t = *dmC->taIntDokl;
    ASSERT_EQ(t.State(), dsInsert);
    EXPECT_EQ(t.FieldByName(QStringLiteral("Doklad"))->AsString(), QStringLiteral("IE0001"));
    EXPECT_EQ(t.FieldByName(QStringLiteral("Mena"))->AsString(), QStringLiteral("EUR"));
    type("fedDatum", QStringLiteral("2.3.2026"));
    type("fedDruh", QStringLiteral("VYN"));
    EXPECT_EQ(edit("fedDruhNazev")->text(), QStringLiteral("Výnosy"));
    type("fedText", QStringLiteral("Kurzove rozdily"));
    type("fedZpusUctovani", QStringLiteral("S"));
    // The header is saved before the items are entered, so that they have a stored document to
    // belong to.
    form->MenuItem(QStringLiteral("miUlozitAAktualizovat"))->trigger();
    ASSERT_EQ(t.State(), dsBrowse);

    ASSERT_TRUE(form->TabSet1Change(1));
    ASSERT_TRUE(form->TabSet2Change(1));
    // The item editor shows the currency, not the VAT.
    auto *tabs = form->findChild<TTabSet *>(QStringLiteral("tabSetDPHCiziPolozka"));
    ASSERT_TRUE(tabs);
    ASSERT_TRUE(tabs->isVisibleTo(form)) << "the company keeps foreign currencies";
    tabs->setCurrentIndex(1);
    TFTable &items = *dmC->taIntDoklSD;
    for (const auto &[text, castka] : {std::pair{"Pohledavka", "10"}, std::pair{"Zaloha", "20"}}) {
        SCOPED_TRACE(text);
        // The same menu command creates a header or an item depending on where the focus is, so
        // the focus is moved into the item editors first.
        edit("fedTextPolozka")->setFocus();
        form->MenuItem(QStringLiteral("miNovy"))->trigger();
        ASSERT_EQ(items.State(), dsInsert) << "the new record is the item's, the editor standing in the items";
        // The item takes over the currency of its header; nothing has been typed into it yet.
        EXPECT_EQ(items.FieldByName(QStringLiteral("Mena"))->AsString(), QStringLiteral("EUR"));
        type("fedTextPolozka", QString::fromLatin1(text));
        type("fedUcetMDPolozka", QStringLiteral("311000"));
        type("fedUcetDPolozka", QStringLiteral("602000"));
        type("fedZpusUctovaniPolozka", QStringLiteral("A"));
        type("fedCastkaPolozka", QString::fromLatin1(castka));
        form->MenuItem(QStringLiteral("miUlozitAAktualizovat"))->trigger();
        ASSERT_EQ(items.State(), dsBrowse);
    }

    // Saving the items changes the header's row in the database, so it is read again before the
    // totals are checked: 2 items, 10 + 20 = 30 euros, and 30 × 25.5 = 765 crowns.
    t.Refresh();
    EXPECT_EQ(t.FieldByName(QStringLiteral("PocetPolozek"))->AsInteger(), 2);
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("Castka"))->AsFloat(), 30);
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("CastkaVlastni"))->AsFloat(), 765);
    // No separate date of the accounting event was typed here, so the remembered date is the
    // document's own, 2 March.
    EXPECT_EQ(form->RememberedDate(), QDate(2026, 3, 2));
    // Reads the journal directly from the database. Sorting by the amount makes the order certain:
    // 10 × 25.5 = 255 comes before 20 × 25.5 = 510.
    TSqlStatement lines(*dmC->dbS(), QStringLiteral("SELECT UcetMD, UcetD, Text, Celkem, Agenda, Klic "
                                                    "FROM CDENIK WHERE DoklRada = ? AND DoklCislo = ? "
                                                    "ORDER BY Celkem"));
    lines.bindAll({QStringLiteral("IE"), QStringLiteral("0001")});
    QStringList journal;
    while (lines.step())
        journal << QStringLiteral("%1/%2/%3/%4/%5/%6")
                       .arg(lines.column(0).toString(), lines.column(1).toString(), lines.column(2).toString())
                       .arg(lines.column(3).toDouble())
                       .arg(lines.column(4).toString())
                       .arg(lines.column(5).toInt() > 0 ? QStringLiteral("položka") : QStringLiteral("doklad"));
    EXPECT_EQ(journal, (QStringList{QStringLiteral("311000/602000/Pohledavka/255/ID/položka"),
                                    QStringLiteral("311000/602000/Zaloha/510/ID/položka")}));
    // The item's posting tab lists its line.
    ASSERT_TRUE(form->TabSet2Change(3));
    ASSERT_TRUE(form->ZauctovaniPagePolozky());
    // The journal now holds two lines of this document, but the tab is limited to the current item
    // and shows one.
    EXPECT_EQ(form->ZauctovaniPagePolozky()->taZauctovani().RecordCount(), 1);
}

// The date of the accounting event of the last edited document is the issue date of the next; it is
// kept in the user's settings as Datum, so that it outlives the window.
TEST_F(IntDoklForm, TheEventDateOfTheLastDocumentDatesTheNext)
{
    ASSERT_TRUE(form->SelectRada(QStringLiteral("ID")));
    form->MenuItem(QStringLiteral("miNovy"))->trigger();
    // The document's date and the date of the event differ on purpose, 2 and 9 March, so the
    // result tells which of them is remembered.
    type("fedDatum", QStringLiteral("2.3.2026"));
    type("fedKdyUcPripad", QStringLiteral("9.3.2026"));
    type("fedDruh", QStringLiteral("VYN"));
    type("fedCastkaVlastni", QStringLiteral("100"));
    form->MenuItem(QStringLiteral("miUlozitAAktualizovat"))->trigger();
    ASSERT_EQ(dmC->taIntDokl->State(), dsBrowse);
    EXPECT_EQ(form->RememberedDate(), QDate(2026, 3, 9));
    {
        // This object lives only in the inner block. UpdateFile writes the settings to disk, so
        // the object opened later on the same path reads them from the file and not from memory.
        TExIniFile ini(dir.path() + QStringLiteral("/uzivatel.ini"));
        form->SaveToIni(ini);
        EXPECT_EQ(ini.ReadString(form->GetIniSection(), QStringLiteral("Datum"), QString()),
                  QStringLiteral("09.03.2026"));
        ini.UpdateFile();
    }
    form->Close();
    // The window goes away only when the events are processed. Until openForm sets it again, form
    // still holds the old address and must not be used.
    QCoreApplication::processEvents();
    ASSERT_EQ(FindLForm(QStringLiteral("TfmCIntDokl")), nullptr);
    openForm();
    TExIniFile ini(dir.path() + QStringLiteral("/uzivatel.ini"));
    // A newly opened window knows nothing of the earlier document, so the date can only come from
    // the settings loaded here.
    form->LoadFromIni(ini);
    EXPECT_EQ(form->RememberedDate(), QDate(2026, 3, 9));
    ASSERT_TRUE(form->SelectRada(QStringLiteral("ID")));
    form->MenuItem(QStringLiteral("miNovy"))->trigger();
    EXPECT_EQ(dmC->taIntDokl->FieldByName(QStringLiteral("KdyVystaveno"))->AsDateTime().date(), QDate(2026, 3, 9));
    // The new record served only to show its default date and is dropped without being saved.
    dmC->taIntDokl->Cancel();
}

// What the kind of books shows of the header; a household keeps no internal documents.
struct BooksRow
{
    const char *name;
    const char *typOrganizace;
    // False means that the window closes itself for such books; the fields after it are then not
    // read.
    bool stays;
    bool parZnak;
    bool smerPlatby;
    bool accounts;
    int druhNazevWidth;
};

class IntDoklFormBooks : public IntDoklForm, public testing::WithParamInterface<BooksRow>
{};

TEST_P(IntDoklFormBooks, TheHeaderFollowsTheKindOfBooks)
{
    const BooksRow &row = GetParam();
    // The pointer becomes null when the window is destroyed, which the plain form member would not
    // show.
    QPointer<TfmCIntDokl> window = form;
    openFirma(QString::fromLatin1(row.typOrganizace), true);
    // The window is told of the change by hand, and the events that follow let it finish closing
    // where the books do not allow it.
    form->OnFirmaChanged();
    QCoreApplication::processEvents();
    ASSERT_EQ(!window.isNull(), row.stays);
    if (!row.stays) {
        EXPECT_EQ(FindLForm(QStringLiteral("TfmCIntDokl")), nullptr);
        // Clears the address of the destroyed window, so that nothing can reach it through the
        // fixture.
        form = nullptr;
        return;
    }
    const auto shown = [this](const char *name) {
        auto *widget = form->findChild<QWidget *>(QString::fromLatin1(name));
        // A widget that does not exist counts as not shown, so a misspelt name fails only where
        // the widget is expected to be visible.
        return widget && widget->isVisibleTo(form);
    };
    EXPECT_EQ(shown("paParZnak"), row.parZnak);
    EXPECT_EQ(shown("fedSmerPlatby"), row.smerPlatby);
    EXPECT_EQ(shown("paPU"), row.accounts);
    // The two panels exclude each other: double entry shows the accounts of paPU and single entry
    // shows paJU in their place.
    EXPECT_EQ(shown("paJU"), !row.accounts);
    EXPECT_FALSE(shown("cbZalohaUct")) << "an internal document is no advance";
    EXPECT_EQ(edit("fedDruhNazev")->width(), row.druhNazevWidth);
    EXPECT_EQ(form->Caption(), QStringLiteral("Interní doklady"));
}

// The names of the rows become part of the test names, where googletest allows only letters,
// digits and underscores, hence "double_entry" with an underscore.
INSTANTIATE_TEST_SUITE_P(Rows, IntDoklFormBooks,
                         testing::Values(BooksRow{"double_entry", "P", true, true, false, true, 214},
                                         BooksRow{"single_entry", "J", true, false, true, false, 196},
                                         BooksRow{"household", "H", false, false, false, false, 0}),
                         [](const testing::TestParamInfo<BooksRow> &info) { return std::string(info.param.name); });

} // namespace
