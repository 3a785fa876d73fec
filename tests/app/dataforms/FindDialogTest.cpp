/*
 * Drives the find dialog over a window with three banks by filling its first filter row as a user
 * would, then reads which bank the table stands on. Each change of the value moves the table at
 * once, so the dialog's closing only settles where it stays: Storno goes back to the start, Ok
 * keeps the record and stores the search. A later dialog on the same source offers that search in
 * its history. The source, the search and the dialog are built in this order, each one on the one
 * before.
 */
#include "DataFormsFixture.h"
#include "SampleAgenda.h"

#include "app/dataforms/QFHledani.h"
#include "lib/controls/FDBFilterGrid.h"
#include "lib/search/DataSetSearch.h"
#include "lib/search/QGHledani.h"
#include "platform/db/TField.h"
#include "platform/ui/TStatusBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace {

class FindDialogTest : public DataFormsFixture
{
protected:
    void SetUp() override
    {
        DataFormsFixture::SetUp();
        banky = makeBanky(3);
        form = main->AddChild(TForm::Create<TfmBanky>(*banky));
        form->show();
        banky->First();
        source = std::make_unique<TDataSourceSearch>(*form->MainDataSource(),
                                                     form->SearchSourceName(*form->MainDataSource()));
        search = std::make_unique<THledani>(source.get());
        dialog = TForm::Create<TfmHledani>();
        ASSERT_TRUE(dialog->Setup(*search, *form, *form->MainDataSource()));
    }
    void TearDown() override
    {
        // Taken down in the reverse order of building: the dialog was set up with the search, and
        // the search was given a plain pointer to the source. All three must go before the base
        // fixture ends the window they refer to.
        dialog.reset();
        search.reset();
        source.reset();
        DataFormsFixture::TearDown();
    }
    void type(const QString &field, const QString &value)
    {
        // The field comes first, so that the text typed next is searched in the right column.
        choose(*dialog, field);
        dialog->FDBFilterGrid1->ValueEdit(0)->setText(value);
    }
    // The user picks the field from the first row's list.
    static void choose(TfmHledani &d, const QString &field)
    {
        QComboBox *fields = d.FDBFilterGrid1->FieldCombo(0);
        const int index = fields->findText(field);
        fields->setCurrentIndex(index);
        // In Qt setCurrentIndex does not emit activated, which is reserved for a choice by the
        // user, so the signal is sent by hand.
        Q_EMIT fields->activated(index);
    }
    QString current() const { return banky->FieldByName(QStringLiteral("Nazev"))->AsString(); }

    TFTable *banky = nullptr;
    QPointer<TfmBanky> form;
    std::unique_ptr<TDataSourceSearch> source;
    std::unique_ptr<THledani> search;
    FormPtr<TfmHledani> dialog;
};

TEST_F(FindDialogTest, EveryChangeFindsTheFirstMatchingRecord)
{
    struct Row
    {
        const char *name;
        const char *field;
        const char *value;
        const char *found;
    };
    // The rows depend on their order, as each starts where the previous one ended. The second must
    // go back from 0800 to 0100, and the last finds nothing and must stay on ČSOB from the third.
    const Row rows[] = {
        {"code found further on", "Kod", "0800", "Česká spořitelna"},
        {"code found back again", "Kod", "0100", "Komerční banka"},
        {"beginning of a name", "Nazev", "ČS", "ČSOB"},
        {"no match keeps the record", "Nazev", "Zádná", "ČSOB"},
    };
    EXPECT_EQ(dialog->Caption(), QStringLiteral("Hledání ve formuláři Banky"));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        type(QString::fromUtf8(row.field), QString::fromUtf8(row.value));
        EXPECT_EQ(current(), QString::fromUtf8(row.found));
    }
    // The failed last search left the table on ČSOB, the second of the three banks by code, and
    // the status bar must still say so.
    EXPECT_EQ(dialog->StatusBar1->PanelText(0), QStringLiteral("Záznam  2"));
}

TEST_F(FindDialogTest, StornoReturnsToTheStartAndOkRemembersTheSearch)
{
    type(QStringLiteral("Kod"), QStringLiteral("0800"));
    ASSERT_EQ(current(), QStringLiteral("Česká spořitelna"));
    dialog->Storno();
    EXPECT_EQ(dialog->ModalResult(), mrCancel);
    // The dialog was set up on the first bank, 0100, so Storno returns there from 0800.
    EXPECT_EQ(current(), QStringLiteral("Komerční banka"));

    auto second = TForm::Create<TfmHledani>();
    THledani again(source.get());
    ASSERT_TRUE(second->Setup(again, *form, *form->MainDataSource()));
    choose(*second, QStringLiteral("Kod"));
    // The two boxes are what the history text below shows as (U,W).
    second->ckCaseSensitive->setChecked(true);
    second->ckFullCompare->setChecked(true);
    second->FDBFilterGrid1->ValueEdit(0)->setText(QStringLiteral("0300"));
    EXPECT_EQ(current(), QStringLiteral("ČSOB"));
    second->Ok();
    EXPECT_EQ(second->ModalResult(), mrOk);
    EXPECT_EQ(current(), QStringLiteral("ČSOB"));

    auto third = TForm::Create<TfmHledani>();
    THledani latest(source.get());
    ASSERT_TRUE(third->Setup(latest, *form, *form->MainDataSource()));
    ASSERT_GE(third->cbHistory->count(), 1);
    // Entry 0 must be the search confirmed by Ok, not the one for 0800 that Storno dropped.
    EXPECT_EQ(third->cbHistory->itemText(0), QStringLiteral("Kod='0300'; (U,W)"));
    // Moves away from ČSOB first, otherwise the check after the choice would pass even if nothing
    // was searched.
    banky->First();
    third->ChooseHistory(0);
    EXPECT_EQ(current(), QStringLiteral("ČSOB"));
    EXPECT_TRUE(third->ckFullCompare->isChecked());
}

} // namespace
