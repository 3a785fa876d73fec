#include "DataFormsFixture.h"

#include "app/dataforms/QFAbsDb.h"
#include "data/AgendaForms.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/controls/FLabel.h"
#include "lib/controls/FormEnterNotice.h"
#include "platform/db/TField.h"
#include "platform/ui/EventPump.h"

#include <QFormLayout>
#include <QPointer>
#include <QTest>

namespace {

// An agenda over one table with an edit for each field; a field listed in lookups is chosen from the
// code-list window of that class, by its key field.
class ListForm : public TfmAbsDb
{
    Q_OBJECT
public:
    ListForm(const QString &name, TFTable &table, QHash<QString, std::pair<QString, QString>> lookups)
        : m_source(std::make_unique<TDataSource>(&table))
        , m_lookups(std::move(lookups))
    {
        setObjectName(name);
        SetCaption(name);
        AddDataSource(m_source.get());
        auto *layout = new QFormLayout(DetailPanel());
        for (int i = 0; i < table.FieldCount(); ++i) {
            auto *edit = new TFDBEdit(DetailPanel());
            edit->SetDataSource(m_source.get());
            edit->SetDataField(table.Fields(i)->FieldName());
            auto *label = new TFLabel(DetailPanel());
            label->SetCaption(table.Fields(i)->FieldName());
            label->setBuddy(edit);
            layout->addRow(label, edit);
            edits.insert(table.Fields(i)->FieldName(), edit);
            labels.insert(table.Fields(i)->FieldName(), label);
        }
    }
    bool GetLookupTarget(const TField &field, QString &formName, QString &keyFields) const override
    {
        const auto it = m_lookups.constFind(field.FieldName());
        if (it == m_lookups.constEnd())
            return false;
        formName = it->first;
        keyFields = it->second;
        return true;
    }
    QHash<QString, TFDBEdit *> edits;
    QHash<QString, TFLabel *> labels;

private:
    std::unique_ptr<TDataSource> m_source;
    QHash<QString, std::pair<QString, QString>> m_lookups;
};

class RecordChoiceTest : public DataFormsFixture
{
protected:
    void SetUp() override
    {
        DataFormsFixture::SetUp();
        obce = makeTable(QStringLiteral("Obce.DB"), {QStringLiteral("Nazev:A30")});
        addRow(*obce, {QStringLiteral("Brno")});
        addRow(*obce, {QStringLiteral("Jihlava")});
        addRow(*obce, {QStringLiteral("Zlín")});
        partneri = makeTable(QStringLiteral("Partneri.DB"), {QStringLiteral("Kod:A5"), QStringLiteral("Mesto:A30")});
        addRow(*partneri, {QStringLiteral("ALFA"), QStringLiteral("Brno")});
        addRow(*partneri, {QStringLiteral("BETA"), QStringLiteral("Zlín")});
        doklady = makeTable(QStringLiteral("Doklady.DB"), {QStringLiteral("Cislo:I"), QStringLiteral("Partner:A5")});
        addRow(*doklady, {1, QStringLiteral("ALFA")});
        // A field chosen from a code list is marked so, and its label opens the list.
        doklady->FieldByName(QStringLiteral("Partner"))->SetTag(1);
        // The code lists come from the module that owns them, as in the program.
        SetAgendaFormOpener(
            TAgendaModule::LedgerCodeLists,
            [this](const QString &className, bool &activated, bool open, bool &known) -> TForm * {
                known = className == QLatin1String("fmPartneri") || className == QLatin1String("fmObce");
                if (!known)
                    return nullptr;
                QPointer<ListForm> &form = className == QLatin1String("fmPartneri") ? partneriForm : obceForm;
                activated = !form.isNull();
                if (form || !open) {
                    if (form)
                        form->ActivateForm();
                    return form;
                }
                form = className == QLatin1String("fmPartneri")
                           ? openForm(className, *partneri,
                                      {{QStringLiteral("Mesto"), {QStringLiteral("fmObce"), QStringLiteral("Nazev")}}})
                           : openForm(className, *obce, {});
                return form;
            });
        dokladyForm = openForm(QStringLiteral("fmDoklady"), *doklady,
                               {{QStringLiteral("Partner"), {QStringLiteral("fmPartneri"), QStringLiteral("Kod")}}});
    }
    void TearDown() override
    {
        SetAgendaFormOpener(TAgendaModule::LedgerCodeLists, {});
        DataFormsFixture::TearDown();
    }

    ListForm *openForm(const QString &name, TFTable &table, QHash<QString, std::pair<QString, QString>> lookups)
    {
        ListForm *form = main->AddChild(TForm::Create<ListForm>(name, table, std::move(lookups)));
        form->show();
        form->ActivateForm();
        return form;
    }

    // The user asks for the code list from a field of a window.
    bool assist(ListForm *form, const QString &field)
    {
        form->ActivateForm();
        form->edits.value(field)->setFocus();
        return form->ExecFieldAssist();
    }

    TFTable *obce = nullptr, *partneri = nullptr, *doklady = nullptr;
    QPointer<ListForm> dokladyForm, partneriForm, obceForm;
};

TEST_F(RecordChoiceTest, ChosenRecordReturnsToTheField)
{
    ASSERT_TRUE(assist(dokladyForm, QStringLiteral("Partner")));
    ASSERT_TRUE(partneriForm);
    EXPECT_TRUE(main->ChoiceMode());
    EXPECT_EQ(partneriForm->Requester(), dokladyForm);
    // The code list stands on the value the field had.
    EXPECT_EQ(partneri->FieldByName(QStringLiteral("Kod"))->AsString(), QStringLiteral("ALFA"));

    partneri->Next();
    partneriForm->ConfirmChoice();
    ProcessMessages();
    EXPECT_EQ(doklady->State(), dsEdit);
    EXPECT_EQ(doklady->FieldByName(QStringLiteral("Partner"))->AsString(), QStringLiteral("BETA"));
    EXPECT_FALSE(main->ChoiceMode());
    EXPECT_TRUE(partneriForm.isNull()) << "a code list opened for the choice closes after it";
}

TEST_F(RecordChoiceTest, ADoubleClickChoosesTheRowAndTheWindowThatAskedStaysActive)
{
    // The focus moves as a user's does: the main window is active.
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    // Another window opened before the one that asks stays behind it.
    QPointer<ListForm> other = openForm(QStringLiteral("fmJiny"), *obce, {});
    dokladyForm->ActivateForm();
    ASSERT_TRUE(assist(dokladyForm, QStringLiteral("Partner")));
    ASSERT_TRUE(partneriForm);
    // The user double-clicks the second row.
    TFDBGrid *grid = partneriForm->FDBGrid1;
    const QRect row = grid->visualRect(grid->model()->index(1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_TRUE(grid->hasFocus());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, row.center());
    ProcessMessages();
    EXPECT_EQ(doklady->FieldByName(QStringLiteral("Partner"))->AsString(), QStringLiteral("BETA"));
    EXPECT_EQ(partneri->State(), dsBrowse) << "the double click chose the row and edited none of its cells";
    EXPECT_TRUE(partneriForm.isNull());
    EXPECT_EQ(main->GetActiveChild(), dokladyForm.data());
    EXPECT_TRUE(dokladyForm->edits.value(QStringLiteral("Partner"))->hasFocus());
    EXPECT_NE(main->GetActiveChild(), other.data());
}

TEST_F(RecordChoiceTest, CodeListOpenBeforeStaysOpenAndCancelLeavesTheRecord)
{
    partneriForm = openForm(QStringLiteral("fmPartneri"), *partneri, {});
    ASSERT_TRUE(assist(dokladyForm, QStringLiteral("Partner")));
    partneri->Next();
    partneriForm->EndChoice(TfmAbsMdiData::ChoiceCancelled);
    ProcessMessages();
    EXPECT_EQ(doklady->State(), dsBrowse);
    EXPECT_EQ(doklady->FieldByName(QStringLiteral("Partner"))->AsString(), QStringLiteral("ALFA"));
    EXPECT_FALSE(main->ChoiceMode());
    EXPECT_FALSE(partneriForm.isNull());
}

TEST_F(RecordChoiceTest, ChainOfChoicesReturnsEachValue)
{
    ASSERT_TRUE(assist(dokladyForm, QStringLiteral("Partner")));
    ASSERT_TRUE(partneriForm);
    partneri->Next(); // BETA, in Zlín
    // The code list itself asks another code list for a value of its record.
    ASSERT_TRUE(assist(partneriForm, QStringLiteral("Mesto")));
    ASSERT_TRUE(obceForm);
    EXPECT_EQ(obceForm->Requester(), partneriForm);
    EXPECT_EQ(obce->FieldByName(QStringLiteral("Nazev"))->AsString(), QStringLiteral("Zlín"));
    obce->First();
    obce->Next(); // Jihlava
    obceForm->ConfirmChoice();
    ProcessMessages();
    EXPECT_TRUE(main->ChoiceMode()) << "the outer choice is still open";
    EXPECT_TRUE(obceForm.isNull());
    EXPECT_EQ(partneri->FieldByName(QStringLiteral("Mesto"))->AsString(), QStringLiteral("Jihlava"));
    partneri->Post();

    partneriForm->ConfirmChoice();
    ProcessMessages();
    EXPECT_FALSE(main->ChoiceMode());
    EXPECT_EQ(doklady->FieldByName(QStringLiteral("Partner"))->AsString(), QStringLiteral("BETA"));
}

TEST_F(RecordChoiceTest, EnterInAFieldOfTheCodeListConfirms)
{
    ASSERT_TRUE(assist(dokladyForm, QStringLiteral("Partner")));
    partneri->Next();
    SendFormEnterNotice(partneriForm->edits.value(QStringLiteral("Kod")));
    ProcessMessages();
    EXPECT_EQ(doklady->FieldByName(QStringLiteral("Partner"))->AsString(), QStringLiteral("BETA"));
    EXPECT_FALSE(main->ChoiceMode());
}

TEST_F(RecordChoiceTest, ClickOnTheLookupLabelOpensTheCodeList)
{
    TFLabel *label = dokladyForm->labels.value(QStringLiteral("Partner"));
    ASSERT_TRUE(label->LkpMode);
    EXPECT_EQ(label->toolTip(), QStringLiteral("Klepnutí otevře seznam"));
    EXPECT_TRUE(
        dokladyForm->edits.value(QStringLiteral("Partner"))->toolTip().endsWith(QStringLiteral("F12 - otevře seznam")));
    EXPECT_FALSE(dokladyForm->labels.value(QStringLiteral("Cislo"))->LkpMode);
    QTest::mouseClick(label, Qt::LeftButton);
    ASSERT_TRUE(partneriForm);
    EXPECT_EQ(partneriForm->Requester(), dokladyForm);
    partneriForm->EndChoice(TfmAbsMdiData::ChoiceCancelled);
}

TEST_F(RecordChoiceTest, LockedMainTableRefusesTheChoice)
{
    doklady->DisplayLabel = QStringLiteral("Doklady");
    dokladyForm->LockEditControls();
    ASSERT_TRUE(assist(dokladyForm, QStringLiteral("Partner")));
    partneri->Next();
    partneriForm->ConfirmChoice();
    ProcessMessages();
    EXPECT_EQ(doklady->FieldByName(QStringLiteral("Partner"))->AsString(), QStringLiteral("ALFA"));
    ASSERT_FALSE(messages->Asked().empty());
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Tabulku Doklady nelze změnit"));
}

} // namespace

#include "RecordChoiceTest.moc"
