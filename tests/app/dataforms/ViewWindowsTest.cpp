#include "ViewsFixture.h"

#include "app/AgendaRegistry.h"
#include "app/dataforms/FilterBoxEdit.h"
#include "app/dataforms/FilterHistory.h"
#include "app/dataforms/FormPohledy.h"
#include "app/dataforms/QFPohEditor.h"
#include "app/dataforms/QFPohledy.h"
#include "app/dataforms/ViewCommands.h"
#include "data/PohledOps.h"
#include "data/ProgramFolders.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "platform/ui/EventPump.h"
#include "platform/ui/TGridColumns.h"
#include "platform/ui/TStatusBar.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

class ViewWindowsTest : public ViewsFixture
{
protected:
    void SetUp() override
    {
        ViewsFixture::SetUp();
        openBanky();
    }
    TFormPohled present() const
    {
        TFormPohled view = form->Pohledy()->NewPohled();
        form->Pohledy()->ReadFromForm(view);
        return view;
    }
    FormPtr<TfmPohEditor> editor(TFormPohled &view, TfmPohledy *manager = nullptr, bool filterPage = false,
                                 TField *field = nullptr)
    {
        FormPtr<TfmPohEditor> e = TForm::Create<TfmPohEditor>();
        EXPECT_TRUE(e->Init(*form, view, form->MainDataSource(), field, filterPage, manager));
        return e;
    }
    static QStringList items(const QListWidget *list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    static void check(QListWidget *list, const QString &text, bool on)
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == text)
                list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
};

TEST_F(ViewWindowsTest, EditorListsTheColumnsOfTheWindow)
{
    TFormPohled view = present();
    auto e = editor(view);
    EXPECT_EQ(e->Caption(), QStringLiteral("Vlastnosti pohledu - současné nastavení"));
    EXPECT_FALSE(e->paNazev->isVisibleTo(e.get())) << "one data source hides the part line";
    EXPECT_EQ(items(e->cklbSloupce),
              (QStringList{QStringLiteral("Kod"), QStringLiteral("Nazev"), QStringLiteral("Swift")}));
    EXPECT_EQ(e->edSloupecWidth->text(), QStringLiteral("50"));
    EXPECT_EQ(items(e->cklbTrideni).size(), 3);
    EXPECT_EQ(e->cklbTrideni->item(0)->checkState(), Qt::Checked); // sorted by the code
}

TEST_F(ViewWindowsTest, EditorOkAppliesOnlyAChangedView)
{
    struct Row
    {
        const char *name;
        std::function<void(TfmPohEditor &)> act;
        QStringList columns;
    };
    const Row rows[] = {
        {"OK without change applies nothing", [](TfmPohEditor &) {}, {"Kod", "Nazev", "Swift"}},
        {"a hidden column leaves the grid",
         [](TfmPohEditor &e) { check(e.cklbSloupce, QStringLiteral("Swift"), false); },
         {"Kod", "Nazev"}},
        {"a column moved up comes first",
         [](TfmPohEditor &e) {
             e.cklbSloupce->setCurrentRow(2);
             e.bibSloupecUp->click();
             e.bibSloupecUp->click();
         },
         {"Swift", "Kod", "Nazev"}},
    };
    const TFormPohled original = present();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        form->Pohledy()->Apply(original);
        TFormPohled view = present();
        auto e = editor(view);
        row.act(*e);
        e->ButtonOK->click();
        EXPECT_EQ(e->ModalResult(), mrOk);
        EXPECT_EQ(gridFields(), row.columns);
    }
}

TEST_F(ViewWindowsTest, EditorStornoUndoesWhatUseApplied)
{
    TFormPohled view = present();
    auto e = editor(view);
    check(e->cklbSloupce, QStringLiteral("Nazev"), false);
    e->btPouzitSloupce->click();
    EXPECT_EQ(gridFields(), (QStringList{QStringLiteral("Kod"), QStringLiteral("Swift")}));
    e->btStorno->click();
    EXPECT_EQ(e->ModalResult(), mrCancel);
    EXPECT_EQ(gridFields(), (QStringList{QStringLiteral("Kod"), QStringLiteral("Nazev"), QStringLiteral("Swift")}));
}

TEST_F(ViewWindowsTest, EditorRefusesAViewWithoutAVisibleColumn)
{
    TFormPohled view = present();
    auto e = editor(view);
    e->btClearSloupceVse->click();
    EXPECT_FALSE(e->btPouzitSloupce->isEnabled());
    e->pcMain->setCurrentIndex(2);
    e->ButtonOK->click();
    EXPECT_EQ(e->ModalResult(), mrNone);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Alespoň jeden sloupec musí být zadán jako viditelný."));
    EXPECT_EQ(e->pcMain->currentIndex(), 0);
}

TEST_F(ViewWindowsTest, EditorRejectsABadColumnWidth)
{
    TFormPohled view = present();
    auto e = editor(view);
    e->cklbSloupce->setCurrentRow(1);
    e->edSloupecWidth->setText(QStringLiteral("-5"));
    Q_EMIT e->edSloupecWidth->editingFinished();
    EXPECT_EQ(messages->Last().Caption, QStringLiteral("Chyba"));
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Neplatná hodnota šírky sloupce\r-5"));
    e->edSloupecWidth->setText(QStringLiteral("120"));
    Q_EMIT e->edSloupecWidth->editingFinished();
    e->ButtonOK->click();
    EXPECT_EQ(form->FDBGrid1->Columns().Items(1).Width, 120);
}

TEST_F(ViewWindowsTest, EditorSortPageSortsTheTable)
{
    TFormPohled view = present();
    auto e = editor(view);
    check(e->cklbTrideni, QStringLiteral("Kod"), false);
    check(e->cklbTrideni, QStringLiteral("Nazev"), true);
    e->rbKlesajici->setChecked(true);
    e->btPouzitTrideni->click();
    EXPECT_EQ(tableOrder(QStringLiteral("Kod")),
              (QStringList{QStringLiteral("0100"), QStringLiteral("0300"), QStringLiteral("0800")}));
    e->rbRostouci->setChecked(true);
    e->btPouzitTrideni->click();
    EXPECT_EQ(tableOrder(QStringLiteral("Kod")),
              (QStringList{QStringLiteral("0800"), QStringLiteral("0300"), QStringLiteral("0100")}));
}

// A click on an unsorted column passes the list's grayed state; it must land checked and sorted ascending.
TEST_F(ViewWindowsTest, EditorSortListSkipsTheGrayedState)
{
    TFormPohled view = present();
    auto e = editor(view);
    QListWidgetItem *nazev = e->cklbTrideni->item(1);
    ASSERT_EQ(nazev->text(), QStringLiteral("Nazev"));
    EXPECT_TRUE(nazev->flags() & Qt::ItemIsUserTristate);
    nazev->setCheckState(Qt::PartiallyChecked);
    EXPECT_EQ(nazev->checkState(), Qt::Checked);
    e->bibTrideniUp->setEnabled(true);
    e->cklbTrideni->setCurrentRow(1);
    e->bibTrideniUp->click();
    EXPECT_EQ(e->cklbTrideni->item(0)->text(), QStringLiteral("Nazev"));
    EXPECT_EQ(e->cklbTrideni->item(0)->checkState(), Qt::Checked) << "moving keeps the state";
    EXPECT_EQ(e->CurrentPart()->Sloupce.at(1).SortDir, 1);
}

TEST_F(ViewWindowsTest, EditorColumnListShowsCalculatedFieldsInTheFormsColour)
{
    TField *swift = banky->FieldByName(QStringLiteral("Swift"));
    swift->SetFieldKind(fkCalculated);
    TFormPohled view = present();
    auto e = editor(view);
    swift->SetFieldKind(fkData);
    for (int row = 0; row < e->cklbSloupce->count(); ++row) {
        const QListWidgetItem *item = e->cklbSloupce->item(row);
        SCOPED_TRACE(item->text().toStdString());
        const bool calculated = item->text() == QStringLiteral("Swift");
        EXPECT_EQ(item->data(Qt::ForegroundRole).value<QBrush>().color() == form->CalcColor(), calculated);
    }
}

TEST_F(ViewWindowsTest, EditorFilterPageFiltersAndKeepsAHistory)
{
    banky->First();
    banky->Next(); // ČSOB
    TFormPohled view = present();
    auto e = editor(view, nullptr, true, banky->FieldByName(QStringLiteral("Kod")));
    EXPECT_EQ(e->pcMain->currentIndex(), 1);
    ASSERT_EQ(e->PSCFltBox1->ConditionCount(), 1);
    const TFilterCondition prefilled = e->PSCFltBox1->Box().Conditions.first();
    EXPECT_EQ(prefilled.Field, QStringLiteral("Kod"));
    EXPECT_EQ(prefilled.Template, QStringLiteral("je (přesně)"));
    EXPECT_EQ(prefilled.Value1, QStringLiteral("0300"));
    EXPECT_EQ(e->fedFilterUsrName->text(), QStringLiteral("Kod je (přesně) 0300"));
    e->btFilterPouzit->click();
    EXPECT_TRUE(banky->Filtered());
    EXPECT_EQ(tableOrder(QStringLiteral("Nazev")), QStringList{QStringLiteral("ČSOB")});
    ASSERT_EQ(e->cbHistory->count(), 1);
    EXPECT_EQ(e->cbHistory->itemText(0), QStringLiteral("Kod je (přesně) 0300"));

    e->btFilterNovy->click();
    EXPECT_FALSE(banky->Filtered());
    EXPECT_EQ(e->PSCFltBox1->ConditionCount(), 0);

    e->ChooseHistory(QStringLiteral("Kod je (přesně) 0300"));
    EXPECT_EQ(e->PSCFltBox1->ConditionCount(), 1);
    QFile::remove(TFilterHistory(GetFiltryDir(), view.Parts[0].DataName).EntryFileName(false, QStringLiteral("1")));
    e->ChooseHistory(QStringLiteral("Kod je (přesně) 0300"));
    EXPECT_EQ(e->PSCFltBox1->ConditionCount(), 0);
    EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Soubor ")));
    EXPECT_TRUE(messages->Last().Text.endsWith(QStringLiteral(" nenalezen.")));
}

TEST_F(ViewWindowsTest, SixthRecentFilterDropsTheOldest)
{
    const QString dir = GetFiltryDir();
    TFilterHistory history(dir, QStringLiteral("taTest"));
    const auto never = [](QString &, const QStringList &) { return false; };
    for (int i = 1; i <= 6; ++i)
        history.SaveFilter(QStringLiteral("filtr %1").arg(i), QStringLiteral("{}"), false, false, never);
    history.Load();
    EXPECT_EQ(history.RecentValues(),
              (QStringList{QStringLiteral("filtr 6"), QStringLiteral("filtr 5"), QStringLiteral("filtr 4"),
                           QStringLiteral("filtr 3"), QStringLiteral("filtr 2")}));
    EXPECT_FALSE(QFile::exists(history.EntryFileName(false, QStringLiteral("1"))));
    EXPECT_TRUE(QFile::exists(history.EntryFileName(false, QStringLiteral("6"))));

    // A named filter under an existing name asks, then replaces it; Storno writes nothing.
    history.SaveFilter(QStringLiteral("můj"), QStringLiteral("{}"), true, true, never);
    history.Load();
    EXPECT_EQ(history.NamedValues(), QStringList{QStringLiteral("můj")});
    int asked = 0;
    history.SaveFilter(QStringLiteral("můj"), QStringLiteral("{\"x\":1}"), false, true,
                       [&](QString &, const QStringList &names) {
                           ++asked;
                           EXPECT_EQ(names, QStringList{QStringLiteral("můj")});
                           return true;
                       });
    history.Load();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(history.Named.size(), 1);
    TFilterFileContent content;
    ASSERT_TRUE(ReadFilterFileContent(history.FindEntryFile(QStringLiteral("můj")), content));
    EXPECT_EQ(content.Text, QStringLiteral("{\"x\":1}"));
    history.SaveFilter(QStringLiteral("můj"), QStringLiteral("{}"), false, true, never);
    history.Load();
    EXPECT_EQ(history.Named.size(), 1);

    history.RemoveFilter(QStringLiteral("můj"));
    history.Load();
    EXPECT_TRUE(history.Named.isEmpty());
}

class ViewManagerTest : public ViewWindowsTest
{
protected:
    void SetUp() override
    {
        ViewWindowsTest::SetUp();
        form->ActivateForm();
        manager = TfmPohledy::Open();
        ASSERT_NE(manager, nullptr);
        manager->EditPohled = [this](TfmAbsDb &, TFormPohled &view, TfmPohledy *) {
            if (editView)
                editView(view);
            return editOk;
        };
        manager->AskName = [this](TFormPohledy &, TFormPohled &view) {
            if (answerName.isEmpty())
                return false;
            view.Name = answerName;
            return true;
        };
    }
    void TearDown() override
    {
        if (manager)
            manager->Close();
        ProcessMessages();
        ViewWindowsTest::TearDown();
    }
    QPointer<TfmPohledy> manager;
    bool editOk = true;
    std::function<void(TFormPohled &)> editView;
    QString answerName;
};

TEST_F(ViewManagerTest, NewViewIsSavedAppliedAndCurrent)
{
    manager->Fill();
    EXPECT_EQ(manager->Form(), form.data());
    EXPECT_EQ(manager->Caption(), QStringLiteral("Pohledy - Banky"));
    EXPECT_EQ(manager->lbSeznam->count(), 0);
    editView = [](TFormPohled &view) {
        for (TSloupec &c : view.Parts[0].Sloupce)
            if (c.Field == u"Swift")
                c.Visible = false;
    };
    answerName = QStringLiteral("Bez SWIFT");
    manager->btNovy->click();
    EXPECT_EQ(items(manager->lbSeznam), QStringList{QStringLiteral("Bez SWIFT")});
    EXPECT_EQ(gridFields(), (QStringList{QStringLiteral("Kod"), QStringLiteral("Nazev")}));
    EXPECT_EQ(form->Caption(), QStringLiteral("Banky - Bez SWIFT"));
    EXPECT_EQ(manager->StatusBar1->PanelText(0), QStringLiteral("Pohled: Bez SWIFT"));
    EXPECT_TRUE(manager->btSmazat->isEnabled());

    // A copy is proposed as "Kopie …", saved, not applied.
    answerName = QStringLiteral("Kopie Bez SWIFT");
    manager->btZkopirovat->click();
    EXPECT_EQ(items(manager->lbSeznam), (QStringList{QStringLiteral("Bez SWIFT"), QStringLiteral("Kopie Bez SWIFT")}));
    EXPECT_EQ(form->Pohledy()->List().GetAktualniPohledName(), QStringLiteral("Bez SWIFT"));

    // Deleting the current view asks and clears the window's current view.
    manager->lbSeznam->setCurrentRow(0);
    messages->Answer(IDNO);
    manager->btSmazat->click();
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Opravdu smazat pohled Bez SWIFT?"));
    EXPECT_EQ(manager->lbSeznam->count(), 2);
    messages->Answer(IDYES);
    manager->btSmazat->click();
    EXPECT_EQ(items(manager->lbSeznam), QStringList{QStringLiteral("Kopie Bez SWIFT")});
    EXPECT_EQ(form->Pohledy()->List().GetAktualniPohledName(), QString());
    EXPECT_EQ(CurrentUser().GetView(QStringLiteral("Banky")), QString());
    EXPECT_EQ(gridFields(), (QStringList{QStringLiteral("Kod"), QStringLiteral("Nazev")})) << "the grid stays";

    // Use applies the selected view.
    manager->lbSeznam->setCurrentRow(0);
    manager->btPouzit->click();
    EXPECT_EQ(form->Caption(), QStringLiteral("Banky - Kopie Bez SWIFT"));
}

TEST_F(ViewManagerTest, CancelledEditorOrNameLeavesEverything)
{
    editOk = false;
    answerName = QStringLiteral("x");
    manager->btNovy->click();
    EXPECT_EQ(manager->lbSeznam->count(), 0);
    editOk = true;
    answerName.clear();
    manager->btNovy->click();
    EXPECT_EQ(manager->lbSeznam->count(), 0);
}

TEST_F(ViewManagerTest, AdministratorsViewIsSharedButNotOwn)
{
    TFormPohled shared = present();
    shared.Name = QStringLiteral("Správce");
    shared.UID = TPohledStore::AdminUid;
    TPohledStore adminStore(dmG(), TPohledStore::AdminUid, GetFiltryDir());
    adminStore.Save(shared);
    form->Pohledy()->Load();
    manager->Fill();
    ASSERT_EQ(manager->lbSeznam->count(), 1);
    QListWidgetItem *item = manager->lbSeznam->item(0);
    EXPECT_TRUE(item->font().bold());
    EXPECT_EQ(item->foreground().color(), QColor(0, 0, 0x80));
    manager->lbSeznam->setCurrentRow(0);
    EXPECT_FALSE(manager->btSmazat->isEnabled());
    EXPECT_FALSE(manager->btVlastnosti->isEnabled());
    EXPECT_TRUE(manager->btPouzit->isEnabled());
}

TEST_F(ViewManagerTest, WithoutADatabaseWindowTheManagerIsEmptyAndDisabled)
{
    closeBanky();
    manager->Fill();
    EXPECT_EQ(manager->Caption(), QStringLiteral("Pohledy"));
    EXPECT_EQ(manager->StatusBar1->PanelText(0), QStringLiteral("Pohled: "));
    EXPECT_FALSE(manager->btNovy->isEnabled());
    EXPECT_FALSE(manager->lbSeznam->isEnabled());
}

TEST_F(ViewManagerTest, ClosingTheWindowItFollowsLetsGoAtOnce)
{
    manager->Fill();
    ASSERT_EQ(manager->Caption(), QStringLiteral("Pohledy - Banky"));
    closeBanky();
    EXPECT_EQ(manager->Form(), nullptr);
    EXPECT_EQ(manager->Caption(), QStringLiteral("Pohledy"));
    EXPECT_FALSE(manager->btNovy->isEnabled());
    EXPECT_FALSE(manager->lbSeznam->isEnabled());
}

// The start-up reopens the manager through its window name, on the active database window.
TEST_F(ViewManagerTest, ReopensByItsWindowName)
{
    manager->Close();
    ProcessMessages();
    ASSERT_TRUE(manager.isNull());
    RegisterViewCommands();
    form->ActivateForm();
    EXPECT_NO_THROW(OpenAgenda(QStringLiteral("TfmPohledy")));
    manager = TfmPohledy::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Form(), form.data());
    UnregisterViewCommands();
}

} // namespace
