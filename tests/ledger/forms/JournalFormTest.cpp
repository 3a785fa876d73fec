/*
 * Drives the accounting journal window against a temporary accounting database and checks what the
 * user would see: table state, message boxes, focus, layout and saved settings. The base fixture
 * stores one receivable, posts it with the real posting engine and only then opens the window, so
 * a test starts with one journal line for it. The window and the tests share one journal table, so
 * moving or editing through either is seen by the other. Further fixtures build on this one for
 * layouts by kind of books, standard texts and the remembered series. Most table-driven tests
 * reuse one window for their rows, so each row has to set up its own starting state.
 */
#include "FormsFixture.h"
#include "tests/ledger/AccountingFixture.h"

#include "ledger/DataModC.h"
#include "ledger/DenikTableRules.h"
#include "ledger/EditRoutines.h"
#include "ledger/forms/AccountingForms.h"
#include "ledger/forms/DenikServices.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmCDenik.h"
#include "ledger/forms/TfmCPZ.h"
#include "ledger/posting/PostingEngine.h"
#include "ledger/posting/PostingSettings.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/controls/FDBEdit.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/MessageService.h"
#include "platform/sys/Exception.h"
#include "platform/ui/TObjectTree.h"

#include "tests/support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <ostream>
#include <string_view>

namespace {

// The journal form of a double-entry company whose receivable PZ0001 of 1000 is posted.
class JournalForm : public FormsFixture
{
protected:
    // Works from the bottom up: accounting module, series and accounts, source document, posting,
    // window. The window comes last so that it opens on a journal that already holds the line.
    void SetUp() override
    {
        FormsFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be checked here before dm and g are used.
        if (HasFatalFailure())
            return;
        // Answers for the whole context that no field is read-only, so the tests can edit the
        // journal without setting up rights.
        context.IsFieldReadOnly = [](const TField &) { return false; };
        dmC = ConnectAccounting(context, *dm, dir.path());
        g->SetCompanyModule(TCompanyModule::C, dmC.get());
        // This series gives the navigator its second node. Later tests rely on the order: index 0
        // is Vše, index 1 is PZ.
        addRada(QStringLiteral("PZ"), QStringLiteral("PZ"), QStringLiteral("0002"));
        // The two accounts used by the posting below, 311000 as debit and 602000 as credit.
        for (const char *ucet : {"311000", "602000"})
            storeRow(QStringLiteral("LROZVRH"), {{QStringLiteral("Ucet"), QString::fromLatin1(ucet)},
                                                 {QStringLiteral("TypUctu"), QStringLiteral("A")},
                                                 {QStringLiteral("PocetAU"), 0}});
        {
            TFTable &pz = *dmC->taPZ;
            TStoreEvents events(pz);
            // The table's handlers are kept out while the row is stored, so it holds just the
            // values listed here. They are attached again before the engine and the window use the
            // table.
            events.DetachAll();
            pz.Append();
            for (const auto &[name, value] :
                 std::initializer_list<std::pair<const char *, QVariant>>{{"DokladS", QStringLiteral("PZ0001")},
                                                                          {"DoklSRada", QStringLiteral("PZ")},
                                                                          {"DoklSCislo", QStringLiteral("0001")},
                                                                          {"Agenda", QStringLiteral("PZ")},
                                                                          {"Celkem", 1000.0},
                                                                          {"CelkemVlastni", 1000.0}})
                pz.FieldByName(name)->SetValue(value);
            pz.Post();
            events.AttachAll();
        }
        TPostingEngine engine(*dmC->dbS(), LoadPostingSettings(dmC->Company(), *dmC->dbS()));
        // The arguments repeat the stored document: same series, number, agenda and amount. Key
        // and OldKey are equal because the document is posted under an unchanged key, and the 0 in
        // the key is the line's order within the document.
        TPostToDenikArgs a;
        a.Key = {QStringLiteral("PZ"), QStringLiteral("0001"), 0};
        a.OldKey = a.Key;
        // Tests expect this date again, on the allocation line and in the text of the balances
        // message.
        a.KdyUcPripad = QDate(2026, 3, 2);
        a.Agenda = QStringLiteral("PZ");
        a.Doklad = QStringLiteral("PZ0001");
        a.DoklSRada = QStringLiteral("PZ");
        a.DoklSCislo = QStringLiteral("0001");
        a.SmerPlatby = QStringLiteral("P");
        a.Castka = 1000;
        a.UcetMD = QStringLiteral("311000");
        a.UcetD = QStringLiteral("602000");
        ASSERT_EQ(engine.PostToDenik(a), TPostResult::Posted);
        // The engine writes through the database and not through this table, so the table has to
        // be read again to show the new line.
        dmC->taDenik->Refresh();
        OpenCDenik();
        // The window is found by name among the open ones. The pointer is only borrowed: TearDown
        // deletes whatever window is then open under that name.
        form = qobject_cast<TfmCDenik *>(FindLForm(QStringLiteral("TfmCDenik")));
        ASSERT_TRUE(form);
    }
    // Runs even when SetUp stopped early, hence the test of g. The order matters: windows go first
    // because they use the module's tables, then g drops its plain pointer to the module, and only
    // then is the module destroyed.
    void TearDown() override
    {
        // Windows are looked up by name and not through the form member, because a test may have
        // closed and reopened the journal or opened the receivables window. Deleting a null result
        // does nothing.
        for (const char *name : {"TfmCDenik", "TfmCPZ"})
            delete FindLForm(QString::fromLatin1(name));
        if (g)
            g->SetCompanyModule(TCompanyModule::C, nullptr);
        dmC.reset();
        FormsFixture::TearDown();
    }

    TFTable &t() { return *dmC->taDenik; }
    // Reads the journal's current row, so the answer depends on where the window or the test last
    // moved the table.
    QString str(const char *name) { return t().FieldByName(name)->AsString(); }

    // The sole owner of the accounting module; g is only lent the pointer.
    std::unique_ptr<TdmC> dmC;
    // A test that deletes the window must set this again before using it.
    TfmCDenik *form = nullptr;
};

TEST_F(JournalForm, ShowsTheJournalUnderThePostingAgendasSeries)
{
    EXPECT_EQ(form->Caption(), QStringLiteral("Účetní deník"));
    QStringList nodes;
    // Only the first two characters of a node are compared, so the check holds whatever text
    // follows the series code.
    for (QTreeWidgetItem *node : form->twNavig->AllNodes())
        nodes << node->text(0).left(2);
    EXPECT_TRUE(nodes.contains(QStringLiteral("PZ")));
    EXPECT_EQ(str("Doklad"), QStringLiteral("PZ0001"));
}

TEST_F(JournalForm, ANewLineBecomesAnAllocationLineOfTheCurrentDocument)
{
    // The answer is given in advance, because the question is asked inside Append.
    messages->Answer(IDYES);
    // The insert itself is refused with EAbort and the table stays in browse. The allocation line
    // is started later from the event loop, which is why the state is checked twice.
    EXPECT_THROW(t().Append(), EAbort);
    EXPECT_EQ(t().State(), dsBrowse);
    QCoreApplication::processEvents(); // the allocation line starts after the refused insert
    ASSERT_EQ(t().State(), dsInsert);
    EXPECT_EQ(str("Doklad"), QStringLiteral("PZ0001"));
    EXPECT_EQ(str("Agenda"), QStringLiteral("PZ"));
    // The posted line has order 0, so the first allocation line of the same document gets 1.
    // Document, agenda and date are those of the posted line.
    EXPECT_EQ(t().FieldByName(QStringLiteral("Poradi"))->AsInteger(), 1);
    EXPECT_EQ(t().FieldByName(QStringLiteral("KdyUcPripad"))->AsDateTime().date(), QDate(2026, 3, 2));

    // A second allocation while this one is unsaved is refused.
    form->Rozuctovat();
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Záznam není uložen. Před rozúčtováním dokladu nejprve uložte "
                                                    "změny v rozpracovaném záznamu."));
    // Drops the unsaved allocation line so that the window is not closed over a pending insert.
    t().Cancel();
}

TEST_F(JournalForm, TheSourceDocumentOpensInItsAgenda)
{
    // Opens the receivables window and moves its table to the document the journal line came from.
    // That window stays open until TearDown.
    form->OpenPrvotniDoklad();
    auto *pzForm = qobject_cast<TfmCPZ *>(FindLForm(QStringLiteral("TfmCPZ")));
    ASSERT_TRUE(pzForm);
    EXPECT_EQ(dmC->taPZ->FieldByName(QStringLiteral("DokladS"))->AsString(), QStringLiteral("PZ0001"));

    // Without an agenda the line has no source document. The change is made by SQL, behind the
    // table's back, so Refresh must follow before the window can see it.
    dmC->dbS()->ExecSQL(QStringLiteral("UPDATE CDENIK SET Agenda = NULL"));
    t().Refresh();
    form->OpenPrvotniDoklad();
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Záznam byl pořízen přímo do deníku, nemá odpovídající záznam v "
                                                    "prvotní evidenci"));
}

TEST_F(JournalForm, TheBalancesOfTheLinesAccountsAtItsDate)
{
    form->ShowZustatekUctu();
    // Amounts are formatted with the default locale, so the expected text follows the separators
    // of the machine running the test. The debit of 1000 gives 1000 on 311000, the credit gives
    // -1000 on 602000, and both are padded on the left to nine characters.
    const QLocale locale;
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Zůstatek na účtech k 2.3.2026:\r\n\r\n311000 ... %1\r\n602000 ... %2")
                  .arg(locale.toString(1000.0, 'f', 2).rightJustified(9),
                       locale.toString(-1000.0, 'f', 2).rightJustified(9)));
}

TEST_F(JournalForm, DatevExportGetsTheChosenFilesFolderAndReportsAnErrorAsAnError)
{
    ScriptedDialogs dialogs;
    QString folder;
    struct Row
    {
        const char *name;
        bool fails;
        // How many message boxes the export may add: none on success, one on failure.
        std::size_t boxes;
    } rows[] = {{"DoneSaysNothingMore", false, 0}, {"FailureIsAnErrorBox", true, 1}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The export is replaced by a function that records its target and fails on demand. It
        // refers to local variables of this test, so it is reset after the loop.
        TDenikServices::ExportDatev = [&](TdmC &, const QString &target) {
            folder = target;
            if (row.fails)
                throw Exception(QStringLiteral("Adresář neexistuje"));
        };
        // The list of asked messages keeps growing over the rows, so only the difference belongs
        // to this one.
        const std::size_t before = messages->Asked().size();
        dialogs.Answer(dir.filePath(QStringLiteral("datev.txt")));
        form->ExportDatev();
        // The user picks the file datev.txt, but the export receives the folder that contains it.
        EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
        ASSERT_EQ(messages->Asked().size() - before, row.boxes);
        if (row.fails) {
            EXPECT_EQ(messages->Last().Kind, MessageKind::Error);
            EXPECT_EQ(messages->Last().Text, QStringLiteral("Chyba při exportu do formátu DATEV (Adresář neexistuje)"));
        }
    }
    TDenikServices::ExportDatev.Reset();
    // Menu visibility is computed by this call, so it must come before the item is examined.
    form->UpdateMenuItems();
    const auto *item = form->findChild<QAction *>(QStringLiteral("miExportDatev"));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isVisible()); // double entry
}

TEST_F(JournalForm, TheJumpFindsADocumentsLinesOrSaysWhy)
{
    // A successful jump moves the shared journal table to the document. The second call asks for a
    // number that was not posted, and the message joins series and number into PZ0009.
    ShowDokladVDeniku(QStringLiteral("Pohledávky a závazky"), QStringLiteral("PZ"), QStringLiteral("0001"), 0);
    EXPECT_EQ(str("Doklad"), QStringLiteral("PZ0001"));
    ShowDokladVDeniku(QStringLiteral("Pohledávky a závazky"), QStringLiteral("PZ"), QStringLiteral("0009"), 0);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("V deníku není odpovídající záznam zaúčtování dokladu PZ0009, nebo "
                                                    "je v deníku rozpracovaný a neuložený záznam."));
}

} // namespace

struct ShadeRow
{
    const char *name;
    const char *rada, *cislo;
    int poradi;
    bool doubleEntry, shaded;
};

// In double entry the number decides: 11 and 0003 are odd and shaded, 10 and 12 are not, and the
// line order plays no part. In single entry only the order decides: 0002 at order 0 is shaded
// although even, 0001 at order 1 is not although odd. In double entry a missing series or number
// means no shading.
const ShadeRow kShades[] = {
    {"double entry: a number ending in 1 is shaded", "FV", "11", 0, true, true},
    {"double entry: 10 is not", "FV", "10", 0, true, false},
    {"double entry: 12 is not, whatever its line", "FV", "12", 3, true, false},
    {"double entry: an odd number shades every line of its document", "PZ", "0003", 2, true, true},
    {"single entry: the first line of a document", "P", "0002", 0, false, true},
    {"single entry: an allocation line is not", "P", "0001", 1, false, false},
    {"no number: never", "FV", "", 0, true, false},
    {"no series: never", "", "11", 0, true, false},
};

TEST(JournalShading, DocumentsAlternateInDoubleEntryAndFirstLinesInSingleEntry)
{
    for (const ShadeRow &row : kShades) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsDenikRowShaded(QString::fromLatin1(row.rada), QString::fromLatin1(row.cislo), row.poradi,
                                   row.doubleEntry),
                  row.shaded);
    }
}

TEST_F(JournalForm, TheRememberedDateAndSeriesComeBackFromTheSettings)
{
    const QString file = dir.path() + QStringLiteral("/journal.ini");
    const QString section = form->GetIniSection();
    {
        TExIniFile ini(file);
        ini.WriteString(section, QStringLiteral("Datum"), QStringLiteral("05.04.2026"));
        // The tree has two nodes, so 99 has to end at the last of them, index 1, instead of
        // leaving nothing selected. No company is stored with the node here, and the node is still
        // used.
        ini.WriteInteger(section, QStringLiteral("SelectedRada"), 99); // beyond the last node
        form->LoadFromIni(ini);
    }
    const QList<QTreeWidgetItem *> nodes = form->twNavig->AllNodes();
    ASSERT_FALSE(nodes.isEmpty());
    EXPECT_EQ(form->twNavig->currentItem(), nodes.last());

    // Another node is chosen before saving, so the saved 0 shows that the current selection is
    // written and not the number that was loaded.
    form->twNavig->setCurrentItem(nodes.first());
    TExIniFile saved(dir.path() + QStringLiteral("/saved.ini"));
    form->SaveToIni(saved);
    EXPECT_EQ(saved.ReadString(section, QStringLiteral("Datum"), QString()), QStringLiteral("05.04.2026"));
    EXPECT_EQ(saved.ReadInteger(section, QStringLiteral("SelectedRada"), -1), 0);
}

// The journal outlives its window: a series chosen in a closed window leaves no navigator behind, and a
// window opened again can choose another.
TEST_F(JournalForm, AClosedWindowLeavesTheJournalFreeOfItsNavigator)
{
    const QList<QTreeWidgetItem *> nodes = form->twNavig->AllNodes();
    ASSERT_EQ(nodes.size(), 2); // Vše and PZ
    form->twNavig->setCurrentItem(nodes.last());
    // Choosing a series ties the journal table to the window through its master source.
    EXPECT_NE(t().MasterSource(), nullptr);
    delete form;
    // The table lives in the module and outlasts the window, so a master source left set here
    // would point to a deleted object.
    EXPECT_EQ(t().MasterSource(), nullptr);

    OpenCDenik();
    form = qobject_cast<TfmCDenik *>(FindLForm(QStringLiteral("TfmCDenik")));
    ASSERT_TRUE(form);
    // Going to the first node before the last makes the second choice a real change; Qt reports
    // none when the item is already current.
    form->twNavig->setCurrentItem(form->twNavig->AllNodes().first());
    form->twNavig->setCurrentItem(form->twNavig->AllNodes().last());
    EXPECT_EQ(str("Doklad"), QStringLiteral("PZ0001"));
}

// --- layout by the kind of books

namespace {

struct LayoutRow
{
    const char *name;
    // Kind of books given to the opened company: P is double entry, J single entry, H a household.
    const char *typOrganizace;
    const char *caption;
    // Object names of widgets, looked up below the window.
    std::vector<const char *> shown, hidden;
    // The width of the kind's name must match exactly. The other two are lower limits, as the
    // program's font may need more room.
    int druhNameWidth, detailHeight, formWidth;
    bool rozuctovat, zustatek;
};

const LayoutRow kLayouts[] = {
    {"double entry: the accounts, the pair sign",
     "P",
     "Účetní deník",
     {"paStandard", "paPU", "fedUcetMD", "fedParZnak"},
     {"paDomacnost", "paJU", "bvJU", "paJUDPH", "fedSmerPlatby", "fedSmerPlatbyNazev"},
     214,
     150,
     627,
     true,
     true},
    {"single entry: the column, its VAT and the direction",
     "J",
     "Peněžní deník",
     {"paStandard", "paJU", "bvJU", "paJUDPH", "fedSloupec", "fedSmerPlatby"},
     {"paDomacnost", "paPU", "fedParZnak"},
     196,
     150,
     627,
     true,
     false},
    {"household: its own panel",
     "H",
     "Peněžní deník",
     {"paDomacnost", "fedDokladDU", "fedSloupecDU", "fedSmerPlatbyDU"},
     {"paStandard"},
     191,
     105,
     580,
     false,
     false},
};

// Serves both parameterized and plain tests. The plain ones have no parameter, so GetParam may be
// called only in TEST_P bodies.
class JournalLayout : public JournalForm, public testing::WithParamInterface<LayoutRow>
{
protected:
    // Opens the company as another kind of books and then tells the window itself, which keeps the
    // same window throughout.
    void changeFirma(const char *typOrganizace)
    {
        openFirma(QString::fromLatin1(typOrganizace), true);
        form->OnFirmaChanged();
    }
    bool shown(const char *name)
    {
        auto *widget = form->findChild<QWidget *>(QString::fromLatin1(name));
        // isVisibleTo asks whether the widget would show if the window did, so the result does not
        // depend on the window being on screen. A name that matches no widget counts as not shown.
        return widget && widget->isVisibleTo(form);
    }
};

// googletest finds this overload by the argument's type and prints the row's name in place of its
// raw bytes.
void PrintTo(const LayoutRow &row, std::ostream *os)
{
    *os << row.name;
}

} // namespace

// The same window follows a change of company from double entry to the row's kind and back.
TEST_P(JournalLayout, TheDetailFollowsTheKindOfBooks)
{
    const LayoutRow &row = GetParam();
    // For single entry the sequence is J, P, J, so the layout checked at the end was reached from
    // double entry. Anything P switches on and the row's kind fails to switch off would show up
    // below.
    for (const char *kind : {row.typOrganizace, "P", row.typOrganizace}) {
        SCOPED_TRACE(kind);
        changeFirma(kind);
    }
    EXPECT_EQ(form->Caption(), QString::fromUtf8(row.caption));
    for (const char *name : row.shown)
        EXPECT_TRUE(shown(name)) << name;
    for (const char *name : row.hidden)
        EXPECT_FALSE(shown(name)) << name;
    // A household has a detail panel of its own, whose edits carry the ending DU.
    const char *druhName = std::string_view(row.typOrganizace) == "H" ? "fedNazevDruhuDU" : "fedNazevDruhu";
    EXPECT_EQ(form->findChild<QWidget *>(QString::fromLatin1(druhName))->width(), row.druhNameWidth);
    // The kind's sizes, widened where this program's font needs more to show the whole detail.
    EXPECT_GE(form->DefaultDetailHeight(), row.detailHeight);
    // The font may add at most 5: a double-entry detail has to end between 150 and 155, a
    // household's between 105 and 110.
    EXPECT_LE(form->DefaultDetailHeight(), row.detailHeight + 5);
    EXPECT_EQ(form->DetailHeight(), form->DefaultDetailHeight());
    EXPECT_GE(form->DesignWidth(), row.formWidth);
    EXPECT_EQ(form->FormRect().width(), form->DesignWidth());
    // Pending layout events are handled first, since the scroll bars settle only after them.
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->ScrollBox1->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(form->ScrollBox1->verticalScrollBar()->isVisible());
    form->UpdateMenuItems();
    EXPECT_EQ(form->findChild<QAction *>(QStringLiteral("miRozuctovani"))->isVisible(), row.rozuctovat);
    EXPECT_EQ(form->findChild<QAction *>(QStringLiteral("miZustatekKDatu"))->isVisible(), row.zustatek);
    // Coming from the grid, whatever its column, the detail is entered at the document.
    const QWidget *doklad = form->findChild<QWidget *>(
        QString::fromLatin1(std::string_view(row.typOrganizace) == "H" ? "fedDokladDU" : "fedDoklad"));
    EXPECT_EQ(form->FindFirstEditControl(t().FieldByName(QStringLiteral("Celkem"))), doklad);
    EXPECT_EQ(form->FindFirstEditControl(nullptr), doklad);
}

INSTANTIATE_TEST_SUITE_P(Kinds, JournalLayout, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<LayoutRow> &info) {
                             // The one-letter kind becomes part of the test's name, so it has to
                             // be unique among the rows.
                             return std::string(info.param.typOrganizace);
                         });

struct FocusRow
{
    const char *name;
    // The edit that has the focus, the kind of books then switched to, and the edit expected to
    // have the focus afterwards.
    const char *from, *typOrganizace, *to;
};

const FocusRow kFocusMoves[] = {
    {"an account gives way to the column", "fedUcetD", "J", "fedSloupec"},
    {"the column gives way to the debit account", "fedSloupec", "P", "fedUcetMD"},
    {"the pair sign of single entry gives way to the document", "fedParZnak", "J", "fedDoklad"},
    {"a household's panel is entered at the document", "fedParZnak", "H", "fedDokladDU"},
    {"a shown edit keeps the focus", "fedText", "J", "fedText"},
};

TEST_F(JournalLayout, AFocusedEditThatIsHiddenHandsTheFocusOn)
{
    for (const FocusRow &row : kFocusMoves) {
        SCOPED_TRACE(row.name);
        // The starting kind must be one that shows the edit, or it could not take the focus. The
        // column exists only in single entry; the other starting edits, fedParZnak included, begin
        // in double entry.
        changeFirma(std::string_view(row.from) == "fedSloupec" ? "J" : "P");
        form->findChild<QWidget *>(QString::fromLatin1(row.from))->setFocus();
        changeFirma(row.typOrganizace);
        // focusWidget is the window's own record of its focused child, so the check does not need
        // the window to be active.
        EXPECT_EQ(form->focusWidget(), form->findChild<QWidget *>(QString::fromLatin1(row.to)));
    }
}

// The kind's default detail height gives way to the user's own only while it is the default the user had.
struct HeightRow
{
    const char *name;
    // The default height saved with the settings, the height the user had, and the view. The
    // user's height counts only if the saved default equals the current kind's.
    int defBoxHeight, splA, viewMode;
    int detailHeight; // -1: the list view
};

// The company is double entry with a default of 150. Saved 150 with 180 keeps 180, while saved 105
// with 90 was set under another default, so 90 is dropped and the detail gets 150.
const HeightRow kHeights[] = {
    {"the user's height under this kind's default stays", 150, 180, TfmAbsDb::vmCombined, 180},
    {"a default of another kind gives way to this kind's", 105, 90, TfmAbsDb::vmCombined, 150},
    {"a list stays a list", 105, 90, TfmAbsDb::vmList, -1},
};

TEST_F(JournalLayout, TheKindsDetailHeightAndTheUsersOwn)
{
    for (const HeightRow &row : kHeights) {
        SCOPED_TRACE(row.name);
        // Each row gets its own settings file. The second and third rows share the height 105, so
        // the view mode is added to keep the names apart.
        TExIniFile ini(dir.path() + QStringLiteral("/%1.ini").arg(row.defBoxHeight * 1000 + row.viewMode));
        ini.WriteInteger(form->GetIniSection(), QStringLiteral("DefBoxHeight"), row.defBoxHeight);
        ini.WriteInteger(form->GetIniSection(), QStringLiteral("SplA"), row.splA);
        ini.WriteInteger(form->GetIniSection(), QStringLiteral("VM"), row.viewMode);
        form->LoadFromIni(ini);
        // The saved default is weighed against the kind's when the company is applied, so the
        // heights are checked after this call.
        form->OnFirmaChanged();
        EXPECT_EQ(form->DefaultDetailHeight(), 150);
        if (row.detailHeight < 0)
            EXPECT_TRUE(form->IsListView());
        else
            EXPECT_EQ(form->DetailHeight(), row.detailHeight);
        TExIniFile saved(dir.path() + QStringLiteral("/saved.ini"));
        form->SaveToIni(saved);
        // The default written back is the current kind's 150, even when 105 was loaded, so the
        // next load compares against the right one.
        EXPECT_EQ(saved.ReadInteger(form->GetIniSection(), QStringLiteral("DefBoxHeight"), 0), 150);
        // The window is shared by the rows, so a list view must not carry over into a row that
        // expects a detail.
        form->SetViewMode(TfmAbsDb::vmCombined);
    }
}

// The series chosen in the tree is a part of the journal, not a filter: the first status panel says so.
TEST_F(JournalForm, ASeriesIsNoFilterOfTheJournal)
{
    form->twNavig->setCurrentItem(form->twNavig->AllNodes().last());
    EXPECT_EQ(str("Doklad"), QStringLiteral("PZ0001"));
    EXPECT_EQ(form->StatusPanel0Text(), QStringLiteral("Vše"));
}

// --- standard texts

class JournalTexts : public JournalForm
{
protected:
    void SetUp() override
    {
        JournalForm::SetUp();
        if (HasFatalFailure())
            return;
        // Numbers new standard texts 1, 2 and so on, giving each stored row a distinct key. The
        // handler uses this fixture's counter.
        dm->taTexty->OnNewRecord = [this](TDataSet &ds) {
            ds.FieldByName(QStringLiteral("Klic"))->SetAsInteger(++lastKey);
        };
        ASSERT_TRUE(AddTextToTexty(*dm, QStringLiteral("Nákup materiálu")));
        // The first switch turns on completion while typing, the second adds typed texts to the
        // standard list; each test below depends on one of them.
        setFirmaSwitch("DoplnovatText", true);
        setFirmaSwitch("PridavatTextyDoSez", true);
        // Enter hands the focus on: the window is active, as the user's is.
        QApplication::setActiveWindow(main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        form->ActivateForm();
        edit = form->findChild<TFDBEdit *>(QStringLiteral("fedText"));
        ASSERT_TRUE(edit);
        edit->setFocus();
        ASSERT_TRUE(edit->hasFocus());
    }
    int lastKey = 0;
    // Belongs to the window and goes with it.
    TFDBEdit *edit = nullptr;
};

TEST_F(JournalTexts, ATypedLetterIsCompletedFromTheStandardTexts)
{
    messages->Answer(IDYES); // only the posting is changed
    // Selecting everything makes the typed letter replace the posted text, so completion starts
    // from that letter alone.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("n"));
    ASSERT_EQ(t().State(), dsEdit);
    // The typed n stays small although the standard text begins with a capital, so matching
    // ignores case and keeps what the user typed. The added part is selected, and typing on
    // replaces it.
    EXPECT_EQ(edit->text(), QStringLiteral("nákup materiálu"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("ákup materiálu"));
    t().Cancel();
}

TEST_F(JournalTexts, EnterAddsATypedTextToTheStandardTexts)
{
    messages->Answer(IDYES);
    edit->selectAll();
    // The only stored text begins with another letter, so nothing is completed into the typed one.
    QTest::keyClicks(edit, QStringLiteral("Prodej zbozi"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(standardTexts(), (QStringList{QStringLiteral("Nákup materiálu"), QStringLiteral("Prodej zbozi")}));
    // Enter may or may not leave the posting in edit; a pending change is dropped in either case.
    if (t().State() != dsBrowse)
        t().Cancel();
}

// --- a kind chosen from its list

struct ChosenRow
{
    const char *name;
    const char *druh;    // the line's kind after the choice
    const char *control; // the edit the choice was made for
    const char *focused; // the edit that has the focus afterwards
};

const ChosenRow kChosen[] = {
    {"a chosen kind goes on to the text", "NC", "fedDruh", "fedText"},
    {"an empty kind stays", "", "fedDruh", "fedDruh"},
    {"another field stays", "NC", "fedFirma", "fedFirma"},
};

TEST_F(JournalForm, AKindChosenFromItsListGoesOnToTheText)
{
    for (const ChosenRow &row : kChosen) {
        SCOPED_TRACE(row.name);
        // An empty kind is written as NULL through an invalid QVariant. Refresh then brings the
        // stored value to the table the window reads.
        dmC->dbS()->ExecSQL(QStringLiteral("UPDATE CDENIK SET Druh = ?"),
                            {row.druh[0] ? QVariant(QString::fromLatin1(row.druh)) : QVariant()});
        t().Refresh();
        auto *control = form->findChild<QWidget *>(QString::fromLatin1(row.control));
        control->setFocus();
        const bool druh = std::string_view(row.control) == "fedDruh";
        // Called directly with the edit and its field, as after a choice from the list. The focus
        // moves on only when the field is the kind and it has a value: in the third row the kind
        // is NC, but the choice was for the firm.
        form->RestoreFieldFocus(control, t().FieldByName(druh ? "Druh" : "Firma"));
        EXPECT_EQ(form->focusWidget(), form->findChild<QWidget *>(QString::fromLatin1(row.focused)));
    }
}

namespace {

// The series node is remembered with the company it was chosen in: the same place of another company's
// tree is another series, so there the journal shows the lines of every series.
struct RememberedSeriesCase
{
    const char *name;
    const char *firma; // the company folder remembered with the node; empty: none (older settings)
    bool sameFirma;    // the remembered folder is the open company's
    int node;          // selected after loading
};

void PrintTo(const RememberedSeriesCase &row, std::ostream *os)
{
    *os << row.name;
}

// Loading happens inside each test, so every case starts from a newly opened window.
class JournalRememberedSeries : public JournalForm, public testing::WithParamInterface<RememberedSeriesCase>
{};

TEST_P(JournalRememberedSeries, SelectsTheNodeOnlyInItsCompany)
{
    const RememberedSeriesCase &row = GetParam();
    // CurrentFirma is dereferenced below, so an open company is a precondition.
    ASSERT_TRUE(IsFirmaOpen());
    const QString section = form->GetIniSection();
    TExIniFile ini(dir.path() + QStringLiteral("/series.ini"));
    ini.WriteInteger(section, QStringLiteral("SelectedRada"), 1);
    ini.WriteString(section, QStringLiteral("SelectedRadaFirma"),
                    row.sameFirma ? CurrentFirma()->Adresar : QString::fromLatin1(row.firma));
    form->LoadFromIni(ini);
    EXPECT_EQ(form->twNavig->AllNodes().indexOf(form->twNavig->currentItem()), row.node);

    TExIniFile saved(dir.path() + QStringLiteral("/saved.ini"));
    form->SaveToIni(saved);
    // Saving always records the open company's folder. In the AnotherCompany case JINA was loaded
    // and node 0 selected, and the saved pair describes that new selection.
    EXPECT_EQ(saved.ReadString(section, QStringLiteral("SelectedRadaFirma"), QString()), CurrentFirma()->Adresar);
}

INSTANTIATE_TEST_SUITE_P(JournalForm, JournalRememberedSeries,
                         testing::Values(RememberedSeriesCase{"ThisCompany", "", true, 1},
                                         RememberedSeriesCase{"AnotherCompany", "JINA", false, 0},
                                         RememberedSeriesCase{"NoCompanyRemembered", "", false, 1}),
                         [](const testing::TestParamInfo<RememberedSeriesCase> &info) {
                             // Test names allow only letters, digits and underscores, so this
                             // table's names are single words, unlike the sentences used with
                             // SCOPED_TRACE.
                             return std::string(info.param.name);
                         });

} // namespace
