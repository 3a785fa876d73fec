/*
 * Tests the window of the company's own bank accounts: its columns, its refusal to change anything
 * without the settings right, and the shortened name of the statements' series. The fixture stores
 * one series and one account pointing to it, and open() shows the window and returns it. The
 * parameterised tests change one thing, the user's right or the name of the series, and read the
 * result from the account table shared with the window. The window is deleted before the base
 * fixture is torn down.
 */
#include "FormsFixture.h"

#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmLFirmaUct.h"

#include "app/AgendaRegistry.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "platform/ui/TGridColumns.h"

#include <QAction>
#include <QCoreApplication>

namespace {

// The own bank accounts' window on the ledger of an open company with one account, KB, whose
// statements go to the series BK.
class OwnAccountsForm : public FormsFixture
{
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        // A fatal assertion in the base SetUp ends only that function, so without this check the
        // rows would be stored through a half-built fixture.
        if (HasFatalFailure())
            return;
        // The series comes first because the account's DoklRada refers to it.
        addRada(QStringLiteral("BK"), QStringLiteral("B"), QStringLiteral("0001"));
        insert(*dm->taFirmaUct, [&](TFTable &t) {
            setText(t, "NazevUctu", QStringLiteral("KB"));
            setText(t, "BaUcet", QStringLiteral("19-2000145399"));
            setText(t, "KodBanky", QStringLiteral("0100"));
            setText(t, "DoklRada", QStringLiteral("BK"));
        });
    }
    void TearDown() override
    {
        // The window works on the fixture's tables, so it has to go before them; deleting null
        // does nothing when a test opened no window.
        delete FindLForm(QStringLiteral("TfmLFirmaUct"));
        FormsFixture::TearDown();
    }

    // Returns null when the window was not created, so the callers assert on it. The pending
    // events are handled so that the window is really shown before a test sets the focus.
    TfmLFirmaUct *open()
    {
        OpenLFirmaUct();
        auto *form = qobject_cast<TfmLFirmaUct *>(FindLForm(QStringLiteral("TfmLFirmaUct")));
        if (form) {
            form->show();
            QCoreApplication::processEvents();
        }
        return form;
    }
};

TEST_F(OwnAccountsForm, TheAccountsOpenInTheirGridOnce)
{
    EXPECT_TRUE(IsAgendaRegistered(QStringLiteral("TfmLFirmaUct"))) << "the settings' list button opens it";
    TfmLFirmaUct *form = open();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Caption(), QStringLiteral("Bankovní účty vlastní"));
    EXPECT_EQ(form->GetDefaultViewMode(), 2);
    QStringList columns;
    for (int i = 0; i < form->FDBGrid1->Columns().Count(); ++i)
        columns << form->FDBGrid1->Columns().Items(i).FieldName;
    // The comparison covers the order of the columns as well as their presence.
    EXPECT_EQ(columns, (QStringList{"NazevUctu", "BaUcet", "KodBanky", "CaNazevBanky", "Misto", "SpecSym", "Hlavni",
                                    "DoklRada", "IBAN", "SWIFT", "AdresaBanky"}));
    EXPECT_TRUE(OpenLFirmaUct()) << "a second opening brings the window forward";
    EXPECT_EQ(FindLForm(QStringLiteral("TfmLFirmaUct")), form);
}

// Without the right to change the settings no account is added, changed or deleted through the window;
// the refusal names the kind of subject.
struct RefusalRow
{
    const char *name;
    // Kind of books the company is reopened with; H changes the wording from company to household.
    const char *typOrganizace;
    // Name under which the window's MenuItem finds the action.
    const char *command;
    const char *text;
    const char *caption;
};

class OwnAccountsRefusal : public OwnAccountsForm, public testing::WithParamInterface<RefusalRow>
{};

TEST_P(OwnAccountsRefusal, WithoutTheSettingsRightTheWindowChangesNothing)
{
    const RefusalRow &row = GetParam();
    // The account stored by SetUp is expected to survive this reopening, as the count of 1 at the
    // end shows.
    openFirma(QString::fromLatin1(row.typOrganizace), true);
    TfmLFirmaUct *form = open();
    ASSERT_TRUE(form);
    // The right is taken away only after the window is open, so the refusal has to come from the
    // command and not from the opening.
    CurrentUser().GrantRight(5, 7010, false, 102);
    form->FDBGrid1->setFocus();
    QAction *command = form->MenuItem(QString::fromLatin1(row.command));
    ASSERT_TRUE(command);
    command->trigger();
    QCoreApplication::processEvents();
    ASSERT_FALSE(messages->Asked().empty());
    EXPECT_EQ(messages->Last().Text, QString::fromUtf8(row.text));
    EXPECT_EQ(messages->Last().Caption, QString::fromUtf8(row.caption));
    TFTable &t = *dm->taFirmaUct;
    // Browse state shows that the refusal came before an insert or an edit began; the count and
    // the account number rule out a deletion or an overwrite.
    EXPECT_EQ(t.State(), dsBrowse);
    EXPECT_EQ(count(t), 1);
    EXPECT_EQ(text(t, "BaUcet"), QStringLiteral("19-2000145399"));
}

// The row names become part of the test names, where GoogleTest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, OwnAccountsRefusal,
    testing::Values(RefusalRow{"insert", "P", "miNovy", "Nemáte přístupové oprávnění pro změnu nastavení firmy.",
                               "Nastavení firmy"},
                    RefusalRow{"edit", "P", "miEditovat", "Nemáte přístupové oprávnění pro změnu nastavení firmy.",
                               "Nastavení firmy"},
                    RefusalRow{"delete", "P", "miSmazat", "Nemáte přístupové oprávnění pro změnu nastavení firmy.",
                               "Nastavení firmy"},
                    RefusalRow{"household_insert", "H", "miNovy",
                               "Nemáte přístupové oprávnění pro změnu nastavení domácnosti.", "Nastavení domácnosti"}),
    [](const testing::TestParamInfo<RefusalRow> &info) { return std::string(info.param.name); });

// The statements' series as the account shows it: a long name is cut to 19 characters and "...".
struct SeriesNameRow
{
    const char *name;
    const char *nazev;
    const char *shown;
};

class OwnAccountsSeriesName : public OwnAccountsForm, public testing::WithParamInterface<SeriesNameRow>
{};

TEST_P(OwnAccountsSeriesName, TheSeriesNameIsShortenedAsTheListShowsIt)
{
    const SeriesNameRow &row = GetParam();
    TFTable &rady = *dm->taDoklRady;
    // Moves to the series first, because Edit works on the current row.
    ASSERT_TRUE(rady.FindKey({QStringLiteral("BK")}));
    rady.ConfirmUsrPost = false;
    rady.Edit();
    setText(rady, "Nazev", QString::fromUtf8(row.nazev));
    rady.Post();
    TfmLFirmaUct *form = open();
    ASSERT_TRUE(form);
    TFTable &t = *dm->taFirmaUct;
    // The shortened name belongs to the account row but comes from the series changed above, so
    // the accounts are read again before it is compared.
    t.Refresh();
    ASSERT_TRUE(t.FindKey({QStringLiteral("KB")}));
    EXPECT_EQ(text(t, "CaNazevDoklRady"), QString::fromUtf8(row.shown));
}

// The limit is 22 characters: a name of 22 stays whole, while one of 23 becomes its first 19
// characters and three dots, which is 22 again. An empty name stays empty and gets no dots.
INSTANTIATE_TEST_SUITE_P(
    Rows, OwnAccountsSeriesName,
    testing::Values(SeriesNameRow{"twenty_two_whole", "Výpisy Komerční banky1", "Výpisy Komerční banky1"},
                    SeriesNameRow{"twenty_three_cut", "Výpisy Komerční banky 2", "Výpisy Komerční ban..."},
                    SeriesNameRow{"thirty_cut", "Výpisy Komerční banky Praha 1x", "Výpisy Komerční ban..."},
                    SeriesNameRow{"empty", "", ""}),
    [](const testing::TestParamInfo<SeriesNameRow> &info) { return std::string(info.param.name); });

} // namespace
