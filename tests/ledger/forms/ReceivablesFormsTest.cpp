/*
 * Exercises the receivables and payables window, its payment picker, the address book and the
 * lookup of forms by class name in an open company. Tests seed rows through addPZ or storeRow,
 * open windows by name, and read results from the datasets, the database or the recorded messages.
 * The windows work on the shared dataset dmC->taPZ, so a record chosen in one place is the current
 * one in another. A modal dialog blocks the call that opens it, so its handling is queued with
 * whenShown before that call.
 */
#include "FormsFixture.h"
#include "tests/ledger/AccountingFixture.h"

#include "ledger/DataModC.h"
#include "ledger/PostingService.h"
#include "ledger/forms/AccountingForms.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmCPZ.h"
#include "ledger/forms/TfmCVyberUhrDoklPZ.h"
#include "ledger/forms/TfmLAdresy.h"
#include "ledger/forms/TfmZauctovani.h"

#include "app/dialogs/TfmRecordList.h"
#include "data/AgendaForms.h"
#include "data/schema/FolderBuilders.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/ui/TObjectTree.h"
#include "platform/ui/TPanelStatusBar.h"
#include "platform/ui/TTabSet.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Records the addresses the desktop would have opened.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QStringList Opened;
public Q_SLOTS:
    // QDesktopServices calls this slot by its name, which is why the class needs Q_OBJECT and the
    // moc include at the end of the file.
    void open(const QUrl &url) { Opened << url.toString(); }
};

// The forms of the receivables and payables and of the address book in an open double-entry company.
class ReceivablesForms : public FormsFixture
{
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        // A fatal failure in the base only returns from the base's own SetUp, so without this
        // check the code below would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        dmC = ConnectAccounting(context, *dm, dir.path());
        // The module is handed over as a plain pointer while dmC keeps the ownership, so TearDown
        // has to withdraw it before dmC is destroyed.
        g->SetCompanyModule(TCompanyModule::C, dmC.get());
        // The series starts at 0001, which gives the first record made through the window the
        // designation PZ0001.
        addRada(QStringLiteral("PZ"), QStringLiteral("PZ"), QStringLiteral("0001"));
        // From here on, opening a mailto or http address reaches urls instead of starting a
        // program on the desktop.
        for (const char *scheme : {"mailto", "http"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &urls, "open");
    }
    void TearDown() override
    {
        // The handlers point at a member of this fixture and must not outlive it.
        for (const char *scheme : {"mailto", "http"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        // The windows work on the datasets of dmC and dm, so they go before both. Deleting the
        // null pointer of a window that was never opened does nothing.
        for (const char *name : {"TfmCPZ", "TfmLAdresy"})
            delete FindLForm(QString::fromLatin1(name));
        // TearDown runs after a failed SetUp too, when g may not have been set.
        if (g)
            g->SetCompanyModule(TCompanyModule::C, nullptr);
        dmC.reset();
        FormsFixture::TearDown();
    }

    // Stores a record straight through the dataset, without the window's checks. The designation
    // is cut after two characters, so PZ0001 gives the series PZ and the number 0001; a series of
    // another length would be split wrongly. No due date is set.
    void addPZ(const char *doklad, const char *varSym, const char *firma, const char *smer, double celkem)
    {
        TFTable &t = *dmC->taPZ;
        // With the dataset's events attached, the append would be refused for want of a chosen
        // series and the post for want of a due date. They are attached again once the record is
        // stored.
        TStoreEvents events(t);
        events.DetachAll();
        t.Append();
        t.FieldByName(QStringLiteral("DokladS"))->SetAsString(QString::fromLatin1(doklad));
        t.FieldByName(QStringLiteral("DoklSRada"))->SetAsString(QString::fromLatin1(doklad).left(2));
        t.FieldByName(QStringLiteral("DoklSCislo"))->SetAsString(QString::fromLatin1(doklad).mid(2));
        t.FieldByName(QStringLiteral("VarSym"))->SetAsString(QString::fromLatin1(varSym));
        t.FieldByName(QStringLiteral("Firma"))->SetAsString(QString::fromLatin1(firma));
        t.FieldByName(QStringLiteral("SmerPlatby"))->SetAsString(QString::fromLatin1(smer));
        t.FieldByName(QStringLiteral("CelkemVlastni"))->SetAsFloat(celkem);
        t.FieldByName(QStringLiteral("Celkem"))->SetAsFloat(celkem);
        t.FieldByName(QStringLiteral("KdyVystaveno"))->SetValue(QDate(2026, 3, 2));
        t.Post();
        events.AttachAll();
    }

    // The window shown in the active main window, on the record of the designation; none with a failure.
    TfmCPZ *openShownAt(const char *doklad)
    {
        // The window is opened before the record is located, because both work on taPZ and the
        // position has to be set last.
        OpenLForm(QStringLiteral("TfmCPZ"));
        auto *form = qobject_cast<TfmCPZ *>(FindLForm(QStringLiteral("TfmCPZ")));
        if (!form || !dmC->taPZ->Locate(QStringLiteral("DokladS"), QString::fromLatin1(doklad))) {
            // The fatal assertions of the test library return without a value and cannot be used
            // in a function that returns a pointer. The caller therefore has to check the result
            // for null.
            ADD_FAILURE() << "no receivables window on " << doklad;
            return nullptr;
        }
        // Keyboard focus is given only inside an active top-level window, so the tests that set
        // focus or send keys need the main window shown and active first.
        QWidget *main = form->window();
        main->show();
        main->activateWindow();
        if (!QTest::qWaitForWindowActive(main)) {
            ADD_FAILURE() << "the main window is not active";
            return nullptr;
        }
        form->ActivateForm();
        return form;
    }

    // Queues a step for the next modal dialog of class F. Call it before the code that opens the
    // dialog: the zero timer fires in the dialog's own event loop, while the opening call is still
    // waiting. The step has to close the dialog, or that call does not return.
    template <class F>
    static void whenShown(std::function<void(F &)> step)
    {
        // The step is moved into the lambda because whenShown has returned long before the timer
        // fires.
        QTimer::singleShot(0, [step = std::move(step)] {
            // The dialog is found by its class among the visible top-level windows, and the first
            // match is used. If none is visible when the timer fires, the test fails instead of
            // passing with its step never run.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *form = qobject_cast<F *>(w); form && form->isVisible()) {
                    step(*form);
                    return;
                }
            ADD_FAILURE() << "no dialog " << F::staticMetaObject.className() << " is shown";
        });
    }

    std::unique_ptr<TdmC> dmC;
    UrlCatcher urls;
};

TEST_F(ReceivablesForms, AReceivableIsKeptOnTheDatabaseForm)
{
    OpenLForm(QStringLiteral("TfmCPZ"));
    auto *form = qobject_cast<TfmCPZ *>(FindLForm(QStringLiteral("TfmCPZ")));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Caption(), QStringLiteral("Pohledávky a závazky"));
    TFTable &pz = *dmC->taPZ;
    // Without a series chosen in the tree no record is made.
    EXPECT_THROW(pz.Append(), EAbort);
    EXPECT_TRUE(
        messages->Last().Text.startsWith(QStringLiteral("Nový záznam nelze pořídit bez výběru dokladové řady.")));
    // Choosing the series node in the tree supplies what the refused append lacked. All nodes are
    // searched, since the series need not be at the top level.
    for (QTreeWidgetItem *node : form->twNavig->AllNodes())
        if (node->text(0).startsWith(QLatin1String("PZ")))
            form->twNavig->setCurrentItem(node);
    pz.Append();
    EXPECT_EQ(pz.FieldByName(QStringLiteral("DokladS"))->AsString(), QStringLiteral("PZ0001"));
    // Entering the issue date also fills the accounting date, which is read back on the next line.
    pz.FieldByName(QStringLiteral("KdyVystaveno"))->SetValue(QDate(2026, 3, 2));
    EXPECT_EQ(pz.FieldByName(QStringLiteral("KdyUcPripad"))->AsDateTime().date(), QDate(2026, 3, 2));
    // An unknown kind is refused as it is typed.
    EXPECT_THROW(pz.FieldByName(QStringLiteral("Druh"))->SetAsString(QStringLiteral("TRZBA")), EAbort);
    EXPECT_TRUE(shownErrors.contains(
        QStringLiteral("Chybný druh účtování TRZBA. Opravte druh nebo jej doplňte do seznamu druhů.")));
    // Once the kind is stored with the direction P, the entry refused a moment ago is accepted and
    // brings its direction into the record.
    storeDruh(QStringLiteral("TRZBA"), QStringLiteral("P"), QString(), 0, QVariant());
    pz.FieldByName(QStringLiteral("Druh"))->SetAsString(QStringLiteral("TRZBA"));
    EXPECT_EQ(pz.FieldByName(QStringLiteral("SmerPlatby"))->AsString(), QStringLiteral("P"));
    pz.FieldByName(QStringLiteral("Mena"))->SetAsString(QStringLiteral("CZK"));
    pz.FieldByName(QStringLiteral("CelkemVlastni"))->SetAsFloat(1000);
    pz.FieldByName(QStringLiteral("ZpusobUctovani"))->SetAsString(QStringLiteral("N"));
    // Without a due date the discrepancy window shows the error and the record stays unsaved.
    EXPECT_THROW(pz.Post(), EAbort);
    // The refused post leaves the record in insert state with its values, so adding the due date
    // and posting again saves the same record.
    EXPECT_EQ(pz.State(), dsInsert);
    EXPECT_EQ(dmC->dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM CPZ")).toInt(), 0);
    pz.FieldByName(QStringLiteral("DatumSpl"))->SetValue(QDate(2026, 3, 16));
    pz.Post();
    // With no payment recorded, the stored payment state is N, and the last panel of the status
    // bar carries the matching text.
    EXPECT_EQ(dmC->dbS()->SelectValue(QStringLiteral("SELECT StavUhrad FROM CPZ")).toString(), QStringLiteral("N"));
    EXPECT_EQ(form->StatusBar1->PanelText(form->StatusBar1->PanelCount() - 1), form->StavUhradText());
    EXPECT_TRUE(form->StavUhradText().startsWith(QStringLiteral("Bez úhrad")));
}

TEST_F(ReceivablesForms, ThePickerFindsAVariableSymbolWithAnApostropheExactly)
{
    // The two symbols differ only in the apostrophe. A search that dropped it would find PZ0002
    // instead, and one that put it unescaped into the SQL text would break the statement.
    addPZ("PZ0001", "12'3", "MLYN", "P", 1000);
    addPZ("PZ0002", "123", "MLYN", "P", 2000);
    bool takeData = false;
    QVariantList row;
    whenShown<TfmCVyberUhrDoklPZ>([](TfmCVyberUhrDoklPZ &f) {
        // The expected caption ends with a space after the symbol.
        EXPECT_EQ(f.Caption(), QStringLiteral("Pohledávky a závazky s variabilním symbolem 12'3 "));
        EXPECT_EQ(f.Q->RecordCount(), 1);
        EXPECT_TRUE(f.btOK->isVisible());
        EXPECT_TRUE(f.btOkAll->isDefault());
        // The second tab lists the data to be taken over as plain text, with the designation,
        // amount, text and partner first.
        f.TabSet1->setCurrentIndex(1);
        EXPECT_TRUE(
            f.meSeznamUdaju->toPlainText().startsWith(QStringLiteral("Uhrazovaný doklad\nČástka\nText\nFirma")));
        // This button takes over the data as well as the designation, so takeData comes back true
        // and row holds 14 values with the designation at index 0.
        f.btOkAll->click();
    });
    EXPECT_TRUE(VyberUhrDoklPZByVarSym(*dmC, QStringLiteral("12'3"), true, takeData, row));
    EXPECT_TRUE(takeData);
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("PZ0001"));
    EXPECT_EQ(row.size(), 14);

    whenShown<TfmCVyberUhrDoklPZ>([](TfmCVyberUhrDoklPZ &f) {
        EXPECT_FALSE(f.btOK->isVisible()); // the take-over question offers no designation-only choice
        f.btOkAll->click();
    });
    EXPECT_TRUE(AskPrevzitUdajePZ(*dmC, QStringLiteral("PZ0002"), false, true, takeData, row));
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("PZ0002"));

    // A lone apostrophe matches neither stored symbol, so the picker shows its message and hides
    // the button that would accept a record.
    whenShown<TfmCVyberUhrDoklPZ>([](TfmCVyberUhrDoklPZ &f) {
        EXPECT_TRUE(f.paMsg->isVisible());
        EXPECT_EQ(f.laMsg->text(), QStringLiteral("Nenalezen žádný odpovídající záznam."));
        EXPECT_FALSE(f.btOkAll->isVisible());
        f.btCancel->click();
    });
    // The variable row still holds PZ0002 from the call before, so this also checks that a
    // cancelled pick empties it.
    EXPECT_FALSE(VyberUhrDoklPZByVarSym(*dmC, QStringLiteral("'"), false, takeData, row));
    EXPECT_FALSE(takeData);
    EXPECT_TRUE(row.isEmpty());
}

TEST_F(ReceivablesForms, TheAddressBookShowsThePartnersTotalsAndOpensTheChosenRecord)
{
    storeRow(QStringLiteral("LADRESY"), {{QStringLiteral("Firma"), QStringLiteral("MLYN")},
                                         {QStringLiteral("Nazev"), QStringLiteral("Mlýn u potoka")},
                                         {QStringLiteral("Email"), QStringLiteral("mlyn@example.cz")}});
    addPZ("PZ0001", "1", "MLYN", "P", 1000);
    addPZ("PZ0002", "2", "MLYN", "P", 250);
    addPZ("PZ0003", "3", "MLYN", "V", 90);
    // storeRow writes to the table beside the open dataset, which sees the new partner only after
    // a refresh.
    dm->taAdresy->Refresh();
    OpenLForm(QStringLiteral("TfmLAdresy"));
    auto *form = qobject_cast<TfmLAdresy *>(FindLForm(QStringLiteral("TfmLAdresy")));
    ASSERT_TRUE(form);
    ASSERT_TRUE(dm->taAdresy->Locate(QStringLiteral("Firma"), QStringLiteral("MLYN")));
    // The captions format amounts by the default locale, and the expected texts have a decimal
    // comma.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    // The receivables are 1000 + 250 = 1250 and the single payable is 90. Nothing is paid, so the
    // unpaid amounts equal the totals, and without due dates nothing is overdue.
    EXPECT_EQ(form->PohledavkyCaption(QStringLiteral("P")),
              QStringLiteral("Pohledávky (celkem: 1250,00 neuhrazené: 1250,00 po splatnosti: 0,00 CZK)"));
    EXPECT_EQ(form->PohledavkyCaption(QStringLiteral("V")),
              QStringLiteral("Závazky (celkem: 90,00 neuhrazené: 90,00 po splatnosti: 0,00 CZK)"));
    // The default locale holds for the whole process, so it is set back before other code formats
    // or reads numbers.
    QLocale::setDefault(QLocale::c());
    // Moving on by one record and accepting must lead to PZ0002; accepting the first offered
    // record would not show that the choice counts.
    whenShown<TfmRecordList>([](TfmRecordList &f) {
        f.Q->Next();
        f.btOK->click();
    });
    form->ShowPohledavky(QStringLiteral("P"));
    auto *cpz = qobject_cast<TfmCPZ *>(FindLForm(QStringLiteral("TfmCPZ")));
    ASSERT_TRUE(cpz);
    EXPECT_EQ(dmC->taPZ->FieldByName(QStringLiteral("DokladS"))->AsString(), QStringLiteral("PZ0002"));

    // Emitting the signal stands for a click on the link. The link text is only a placeholder, and
    // the address comes from the current record of the address book.
    Q_EMIT form->laEmail->linkActivated(QStringLiteral("#"));
    dm->taAdresy->Edit();
    dm->taAdresy->FieldByName(QStringLiteral("WWW"))->SetAsString(QStringLiteral("HTTP://mlyn.example.cz"));
    dm->taAdresy->Post();
    Q_EMIT form->laWWW->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(urls.Opened,
              (QStringList{QStringLiteral("mailto:mlyn@example.cz"), QStringLiteral("http://mlyn.example.cz")}));
}

TEST_F(ReceivablesForms, AnEmptyAddressAsksFirst)
{
    storeRow(QStringLiteral("LADRESY"), {{QStringLiteral("Firma"), QStringLiteral("PEKAR")}});
    dm->taAdresy->Refresh();
    OpenLForm(QStringLiteral("TfmLAdresy"));
    auto *form = qobject_cast<TfmLAdresy *>(FindLForm(QStringLiteral("TfmLAdresy")));
    ASSERT_TRUE(form);
    // The answer is queued before the call because the question is asked inside it. After a
    // refusal nothing may reach the desktop, which the empty list at the end confirms for both
    // questions.
    messages->Answer(IDNO);
    form->NapsatEmail(true);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("E-mailová adresa není zadána, chcete přesto psát e-mail?"));
    messages->Answer(IDNO);
    form->JitNaWWW();
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Adresa není zadána, chcete přesto jít na Internet?"));
    EXPECT_TRUE(urls.Opened.isEmpty());
}

TEST_F(ReceivablesForms, TheDispatcherKnowsTheReceivablesAndTheJournal)
{
    // Both flags start with the opposite of what the first call should report, so a call that left
    // them untouched would fail.
    bool existed = true, known = false;
    // The name matches in any letter case. With the third argument false, a known form that is not
    // open gives null and is not created.
    EXPECT_EQ(GetAgendaForm(QStringLiteral("tfmcdenik"), existed, false, known), nullptr);
    EXPECT_TRUE(known);
    EXPECT_FALSE(existed);
    EXPECT_EQ(GetAgendaForm(QStringLiteral("TfmCPZ"), existed, false, known), nullptr);
    // The form is created by this call, so existed is false although a form is returned. The next
    // two calls get the same window with existed true, whether or not creation is allowed.
    TForm *opened = GetAgendaForm(QStringLiteral("tfmcpz"), existed, true, known);
    EXPECT_TRUE(qobject_cast<TfmCPZ *>(opened));
    EXPECT_FALSE(existed);
    EXPECT_EQ(GetAgendaForm(QStringLiteral("TfmCPZ"), existed, true, known), opened);
    EXPECT_TRUE(existed);
    EXPECT_EQ(GetAgendaForm(QStringLiteral("TfmCPZ"), existed, false, known), opened);
    // The ledger's own lists are in the same table; the general code lists are not.
    GetLFormByClassName(QStringLiteral("TfmLRozvrh"), existed, false, known);
    EXPECT_TRUE(known);
    GetLFormByClassName(QStringLiteral("TfmCDenik"), existed, false, known);
    EXPECT_TRUE(known);
    // The flag is still true from the call before, so the lookup must clear it for a name it does
    // not have.
    GetLFormByClassName(QStringLiteral("TfmGBanky"), existed, false, known);
    EXPECT_FALSE(known);
}

TEST_F(ReceivablesForms, AnOpenerOfAFormNotYetRegisteredSaysSo)
{
    // a program built without the form (the fixture registers the forms again for the next test)
    UnregisterLedgerForm(QStringLiteral("TfmCPSSaldo"));
    // The exception is caught by hand, not with EXPECT_THROW, because its text is checked too.
    try {
        OpenCPSSaldo();
        ADD_FAILURE() << "the opening balances form opened";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Formulář TfmCPSSaldo není k dispozici."));
    }
}

TEST_F(ReceivablesForms, AReceivableMadeElsewhereIsOpenedForCompletion)
{
    addPZ("PZ0007", "7", "MLYN", "P", 500);
    const QString hint = QStringLiteral("Doplňte případné chybějící údaje, zkontrolujte doklad a uložte jej.");
    // The series and the number are joined into the designation PZ0007, and the record is left in
    // edit state for the user to complete.
    ShowDokladVPZ(QStringLiteral("Pokladna"), QStringLiteral("PZ"), QStringLiteral("0007"));
    EXPECT_EQ(dmC->taPZ->State(), dsEdit);
    EXPECT_EQ(dmC->taPZ->FieldByName(QStringLiteral("DokladS"))->AsString(), QStringLiteral("PZ0007"));
    EXPECT_EQ(messages->Last().Text, hint);
    // Leaves edit state, so that the dsBrowse expected at the end tells that the second call
    // opened nothing.
    dmC->taPZ->Cancel();

    ShowDokladVPZ(QStringLiteral("Pokladna"), QStringLiteral("PZ"), QStringLiteral("0099"));
    // The size is unsigned, so with fewer than two messages the index size - 2 below would wrap
    // round to a huge number.
    ASSERT_GE(messages->Asked().size(), 2u);
    // For a missing record two messages come in order: first that PZ0099 was not found, then the
    // same hint as for a record that exists.
    EXPECT_EQ(messages->Asked()[messages->Asked().size() - 2].Text,
              QStringLiteral("V pohledávkách a závazcích není odpovídající záznam PZ0099, nebo je rozpracovaný a "
                             "neuložený záznam."));
    EXPECT_EQ(messages->Last().Text, hint);
    EXPECT_EQ(dmC->taPZ->State(), dsBrowse);
}

// In double-entry books the window has a posting tab: its page shows the record's journal lines, a line
// saved there is posted under the record's own designation, names no other document, and marks the record
// posted by hand.
TEST_F(ReceivablesForms, ThePostingTabPostsTheRecordsLines)
{
    dmC->SetPosting(MakeEnginePosting(*dmC));
    // The journal line below is posted on these two accounts, so they have to be in the chart.
    for (const char *ucet : {"311000", "602000"})
        storeRow(QStringLiteral("LROZVRH"), {{QStringLiteral("Ucet"), QString::fromLatin1(ucet)},
                                             {QStringLiteral("TypUctu"), QStringLiteral("A")},
                                             {QStringLiteral("PocetAU"), 0}});
    addPZ("PZ0001", "111", "", "P", 1000);
    OpenLForm(QStringLiteral("TfmCPZ"));
    auto *form = qobject_cast<TfmCPZ *>(FindLForm(QStringLiteral("TfmCPZ")));
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->ZauctovaniPage());
    ASSERT_EQ(form->TabSet1->count(), 2);
    EXPECT_EQ(form->TabSet1->tabText(1), QStringLiteral("&Zaúčtování"));
    form->TabSet1->setCurrentIndex(1);
    // The main window is not shown in this test, so isVisible would be false for both. isVisibleTo
    // asks whether the widget would be visible if the form were.
    EXPECT_TRUE(form->paZauctovani->isVisibleTo(form));
    EXPECT_FALSE(form->FDBGrid1->isVisibleTo(form));
    TfmZauctovani &page = *form->ZauctovaniPage();
    EXPECT_EQ(page.laZbyva->text(), QStringLiteral("Doklad není zaúčtován"));
    TFTable &w = page.taZauctovani();
    w.Append();
    // The appended line takes its agenda and designation from the receivable. DokladS stays empty,
    // because it would name another document and this line belongs to the record itself.
    EXPECT_EQ(w.FieldByName(QStringLiteral("Agenda"))->AsString(), QStringLiteral("PZ"));
    EXPECT_EQ(w.FieldByName(QStringLiteral("Doklad"))->AsString(), QStringLiteral("PZ0001"));
    EXPECT_EQ(w.FieldByName(QStringLiteral("DokladS"))->AsString(), QString());
    w.FieldByName(QStringLiteral("UcetMD"))->SetAsString(QStringLiteral("311000"));
    w.FieldByName(QStringLiteral("UcetD"))->SetAsString(QStringLiteral("602000"));
    w.FieldByName(QStringLiteral("Celkem"))->SetAsFloat(1000);
    w.Post();
    // The designation PZ0001 is stored in the journal in two parts, the series PZ and the number
    // 0001.
    EXPECT_EQ(dmC->dbS()
                  ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM CDENIK WHERE DoklRada = 'PZ' AND DoklCislo = '0001'"))
                  .toInt(),
              1);
    EXPECT_EQ(dmC->dbS()->SelectValue(QStringLiteral("SELECT Uctovano FROM CPZ")).toString(), QStringLiteral("R"));
    // The line of 1000 covers the record's whole amount, so the label changes from not posted to
    // posted.
    EXPECT_EQ(page.laZbyva->text(), QStringLiteral("Doklad je zaúčtován"));
    EXPECT_EQ(form->GetTabImageIndex(1), 11);
    form->TabSet1->setCurrentIndex(0);
    EXPECT_TRUE(form->FDBGrid1->isVisibleTo(form));
    EXPECT_FALSE(form->paZauctovani->isVisibleTo(form));
}

// The assist on the related document offers the partner's other records; the chosen one is taken over.
TEST_F(ReceivablesForms, TheRelatedDocumentIsChosenFromThePartnersRecords)
{
    // PZ0001 is the current record, PZ0002 belongs to the same partner and PZ0003 to another, so
    // the list must offer PZ0002 alone.
    addPZ("PZ0001", "1", "MLYN", "P", 1000);
    addPZ("PZ0002", "2", "MLYN", "P", 2000);
    addPZ("PZ0003", "3", "JINY", "P", 3000);
    TfmCPZ *form = openShownAt("PZ0001");
    ASSERT_TRUE(form);
    TFTable &pz = *dmC->taPZ;
    QWidget *edit = form->FindEditControlOfField(pz.FieldByName(QStringLiteral("SouvisejiciDoklad")));
    ASSERT_TRUE(edit);
    // ExecFieldAssist is given no field, so the focus has to be on the related document's edit
    // before the call.
    edit->setFocus();
    QStringList offered;
    QString caption;
    // Capturing the locals by reference is possible because the step runs inside ExecFieldAssist,
    // while they still exist.
    whenShown<TfmRecordList>([&](TfmRecordList &f) {
        caption = f.Caption();
        for (f.Q->First(); !f.Q->Eof(); f.Q->Next())
            offered << f.Q->Fields(0)->AsString();
        // The loop ended past the last record, so the cursor is put back on the one to be taken
        // over.
        f.Q->First();
        f.btOK->click();
    });
    EXPECT_TRUE(form->ExecFieldAssist());
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Pohledávky a závazky k firmě"))) << caption.toStdString();
    EXPECT_EQ(offered, QStringList{QStringLiteral("PZ0002")}) << "the partner's other records only";
    EXPECT_EQ(pz.FieldByName(QStringLiteral("SouvisejiciDoklad"))->AsString(), QStringLiteral("PZ0002"));
    // The assist left the record in an unsaved edit, which is dropped before the window is closed.
    pz.Cancel();
}

// Enter goes where the record needs the user next: from a partner of the address book to the VAT date,
// from an empty VAT date past the VAT amounts to the amount, from a kind to the text; an unknown partner
// stays with the window's own order.
TEST_F(ReceivablesForms, EnterGoesWhereTheRecordNeedsTheUserNext)
{
    storeRow(QStringLiteral("LADRESY"),
             {{QStringLiteral("Firma"), QStringLiteral("MLYN")}, {QStringLiteral("Nazev"), QStringLiteral("Mlýn")}});
    storeRow(QStringLiteral("LDRUHY"), {{QStringLiteral("Druh"), QStringLiteral("ZBOZI")},
                                        {QStringLiteral("Nazev"), QStringLiteral("Zboží")},
                                        {QStringLiteral("SmerPlatby"), QStringLiteral("P")}});
    addPZ("PZ0001", "1", "", "P", 1000);
    TfmCPZ *form = openShownAt("PZ0001");
    ASSERT_TRUE(form);
    TFTable &pz = *dmC->taPZ;
    // The edits are found by object name, the prefix fed followed by the field name, for example
    // fedFirma. An unknown name gives null.
    const auto edit = [form](const char *field) {
        return form->findChild<QWidget *>(QStringLiteral("fed") + QLatin1String(field));
    };
    const struct
    {
        const char *name, *field, *value, *next; // next empty: not the VAT date
    } rows[] = {
        {"a partner of the address book", "Firma", "MLYN", "DatumDPH"},
        {"an unknown partner", "Firma", "NIKDO", ""},
        {"an empty VAT date", "DatumDPH", "", "CastkaVlastni"},
        {"a kind", "Druh", "ZBOZI", "Text"},
    };
    // The rows run in order on the same unsaved record, so values set by one row are still there
    // in the next.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The record goes into edit state for the first row and normally stays there; calling Edit
        // only from browse state keeps the loop independent of that.
        if (pz.State() == dsBrowse)
            pz.Edit();
        pz.FieldByName(QLatin1String(row.field))->SetAsString(QString::fromUtf8(row.value));
        QWidget *from = edit(row.field);
        ASSERT_TRUE(from);
        // The focus is set explicitly because the row before left it in another edit, and the step
        // taken by Enter starts from the focused one.
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        // An empty string has the terminating zero as its first character, so the unknown partner
        // takes the else branch, where any focus but the VAT date passes.
        if (*row.next)
            EXPECT_EQ(QApplication::focusWidget(), edit(row.next));
        else
            EXPECT_NE(QApplication::focusWidget(), edit("DatumDPH"));
    }
    pz.Cancel();
}

} // namespace

#include "ReceivablesFormsTest.moc"
