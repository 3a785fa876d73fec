/*
 * Drives the stock pages of the company settings dialog as a user would and compares what they
 * show with what the database holds. Each test gives inProgram a lambda that receives an open
 * dialog for books of kind P or J, selects a page by its path and changes the shared parameter
 * record. Page and test work on the same table, so a pending edit makes the page modified until
 * SavePage or CancelPage settles it. Where the stored value matters, it is read again after a
 * refresh or by direct SQL. Answers to message and folder dialogs are queued before the action
 * that asks.
 */
#include "stock/DataModS.h"
#include "stock/SklParPickers.h"
#include "stock/forms/StockModule.h"
#include "stock/settings/TfmLFirmaFakturyUct.h"
#include "stock/settings/TfmLFirmaSklady.h"
#include "stock/settings/TfmLFirmaSkladyInv.h"

#include "data/rights/TAccessRight.h"
#include "data/rights/TGrantedRights.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBEdit.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "tests/support/FirmaSettingsFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QGroupBox>
#include <QPointer>

namespace {

using StockPagesTest = FirmaSettingsFixture;

// Asked anew on each call instead of being kept, because a test may run inProgram several times
// and a reference from an earlier run could be stale.
TFTable &sklPar()
{
    return *StockModule()->taSklPar;
}

void setParam(const char *name, const QVariant &value)
{
    TFTable &t = sklPar();
    // Edit is called only when no edit is open, so a second change joins the pending one. Nothing
    // is posted here: the change stays pending for the page to save or cancel.
    if (t.State() != dsEdit && t.State() != dsInsert)
        t.Edit();
    t.FieldByName(name)->SetValue(value);
}

} // namespace

TEST_F(StockPagesTest, TheStockParameterPagesStoreTheOneRecord)
{
    // All rows run in one dialog and save into one record, so each names a different field and
    // doesn't depend on what the rows before it stored.
    const struct
    {
        const char *Name;
        const char *Path;
        const char *Field;
        QVariant Value;
    } rows[] = {
        {"received goods kind", "Účetnictví - Faktury přijaté", "PFDruhZ", QStringLiteral("NM")},
        {"received rounding text", "Účetnictví - Faktury přijaté", "PFTextZaokr", QStringLiteral("Zaokrouhlení")},
        {"issued service kind", "Účetnictví - Faktury vydané", "VFDruhL", QStringLiteral("TZ")},
        {"margin", "Sklady - Nastavení skladu", "Marze", 25},
        {"negative stock", "Sklady - Nastavení skladu", "MinusProdej", true},
        {"inventory surplus of goods", "Sklady - Skladové operace", "IPTypPZ", QStringLiteral("INVPM")},
        {"issue note of a set", "Sklady - Skladové operace", "VTypPohybuS", QStringLiteral("INVMZ")},
    };
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        EXPECT_EQ(sklPar().RecordCount(), 1) << "a new company brings its stock parameters";
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            // A failed assertion returns from the lambda, so the page is not used when its path
            // can't be selected.
            ASSERT_TRUE(dialog.SelectPath(QString::fromUtf8(row.Path)));
            TfmFirmaAbsPage &page = *dialog.Page();
            EXPECT_FALSE(page.IsPageModified());
            setParam(row.Field, row.Value);
            EXPECT_TRUE(page.IsPageModified());
            // The same change is made twice, first cancelled and then saved, which also shows that
            // a page can be edited again after a cancel.
            EXPECT_TRUE(page.CancelPage());
            EXPECT_FALSE(page.IsPageModified());
            setParam(row.Field, row.Value);
            // the dialog has asked before it saves the page, or leaves the page without a question
            EXPECT_TRUE(page.SavePage());
            EXPECT_FALSE(page.IsPageModified());
            // Rereads the record, so the comparison below sees what reached the database and not
            // the edited buffer.
            sklPar().Refresh();
            EXPECT_EQ(sklPar().RecordCount(), 1) << "one record of parameters";
            // Compared as text, since one column of the table carries strings, a number and a
            // flag: 25 is expected as "25".
            EXPECT_EQ(sklPar().FieldByName(row.Field)->Value().toString(), row.Value.toString());
        }
    });
}

TEST_F(StockPagesTest, ClosingAfterAChangeAsksOneQuestion)
{
    // Each row has its own inProgram run. The 0 expected after "no" and "cancel" relies on the 37
    // saved by the first row not being carried over.
    const struct
    {
        const char *Name;
        int Answer;
        bool Closed;
        int StoredMarze;
    } rows[] = {{"yes saves and closes", IDYES, true, 37},
                {"no drops the change and closes", IDNO, true, 0},
                {"cancel goes on editing", IDCANCEL, false, 0}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        inProgram("P", [&](TfmFirmaNastaveni &dialog) {
            pageAt<TfmLFirmaSklady>(dialog, QStringLiteral("Sklady - Nastavení skladu"));
            setParam("Marze", 37);
            // Closing may destroy the dialog. QPointer turns null then, where a plain reference
            // would dangle in the checks below.
            const QPointer<TfmFirmaNastaveni> shown(&dialog);
            messages->Answer(row.Answer);
            dialog.Close();
            QApplication::processEvents();
            ASSERT_EQ(messages->Asked().size(), 1u);
            EXPECT_TRUE(messages->Asked().front().Text.startsWith(QStringLiteral("Chcete uložit provedené změny?")));
            // A destroyed dialog and a hidden one both count as closed.
            EXPECT_EQ(!shown || !shown->isVisible(), row.Closed);
            // After "cancel" the edit must still be open, so the table is not back in browse
            // state.
            EXPECT_EQ(sklPar().State() == dsBrowse, row.Closed);
            // Read with SQL, past the dataset, because a pending 37 would otherwise look like a
            // stored one.
            const QVariant stored = StockModule()->dbS()->SelectValue(QStringLiteral("SELECT Marze FROM SPARAMSKL"));
            EXPECT_EQ(stored.toInt(), row.StoredMarze);
        });
    }
}

TEST_F(StockPagesTest, TheMethodAGroupIsShownForDoubleEntryWithMethodA)
{
    // MetodaSkladu is the method GetMetodaSkladu should report, which can differ from the stored
    // Metoda: an empty method reads as B in P books, and a stored A reads as B in J books.
    const struct
    {
        const char *Name;
        const char *Typ;
        const char *Metoda;
        bool MethodShown;
        bool GroupShown;
        const char *MetodaSkladu;
    } rows[] = {{"double entry, method A", "P", "A", true, true, "A"},
                {"double entry, method B", "P", "B", true, false, "B"},
                {"double entry, no method", "P", "", true, false, "B"},
                {"single entry keeps B", "J", "A", false, false, "B"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        inProgram(row.Typ, [&](TfmFirmaNastaveni &dialog) {
            // stored as it may be found; a save would refuse the empty method of double-entry books
            StockModule()->dbS()->ExecSQL(QStringLiteral("UPDATE SPARAMSKL SET MetodaSkladu = ?"),
                                          {QString::fromLatin1(row.Metoda)});
            // The UPDATE went past the dataset, which would keep the old method without this.
            sklPar().Refresh();
            auto &page = pageAt<TfmLFirmaSklady>(dialog, QStringLiteral("Sklady - Nastavení skladu"));
            page.ApplyFormAccess();
            EXPECT_EQ(GetMetodaSkladu(), QString::fromLatin1(row.MetodaSkladu));
            // isVisibleTo asks whether the widget would show if the page were shown, so the result
            // doesn't depend on the dialog being on screen.
            EXPECT_EQ(page.paMetodaSkladu->isVisibleTo(&page), row.MethodShown);
            EXPECT_EQ(page.gbMetodaA->isVisibleTo(&page), row.GroupShown);
            if (row.MethodShown) {
                // The method is passed in, not read from the record, so the group must appear even
                // in the rows that store B or nothing.
                page.ShowMetodaA(QStringLiteral("A"));
                EXPECT_TRUE(page.gbMetodaA->isVisibleTo(&page)) << "leaving the method edit with A shows the group";
            }
        });
    }
}

TEST_F(StockPagesTest, ThePicturesFolderComesFromTheFolderDialog)
{
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        auto &page = pageAt<TfmLFirmaSklady>(dialog, QStringLiteral("Sklady - Nastavení skladu"));
        ScriptedDialogs dialogs;
        dialogs.Cancel();
        page.ChooseObrRoot();
        EXPECT_FALSE(page.IsPageModified()) << "a cancelled choice changes nothing";
        dialogs.Answer(root.path());
        page.ChooseObrRoot();
        EXPECT_TRUE(page.IsPageModified());
        // The chosen folder is already in the pending record before the page is saved.
        EXPECT_EQ(sklPar().FieldByName(QStringLiteral("ObrRoot"))->AsString(), root.path());
        EXPECT_TRUE(page.SavePage());
    });
}

TEST_F(StockPagesTest, StockPagesFollowTheRightToChangeTheCompanySettings)
{
    // The right is withdrawn in a hook that is set before inProgram, so that it is in force when
    // the pages are built.
    beforeDialog = [] { CurrentUser().SetRightState(CommonRightsFirma, 7010, rsNotGranted, frChange); };
    inProgram("P", [&](TfmFirmaNastaveni &dialog) {
        for (const char *path :
             {"Sklady - Nastavení skladu", "Sklady - Skladové operace", "Účetnictví - Faktury přijaté"}) {
            SCOPED_TRACE(path);
            ASSERT_TRUE(dialog.SelectPath(QString::fromUtf8(path)));
            const QList<TFDBEdit *> edits = dialog.Page()->PageContent()->findChildren<TFDBEdit *>();
            // Without this the loop below would pass on a page where no edits were found.
            ASSERT_FALSE(edits.isEmpty());
            for (TFDBEdit *edit : edits)
                EXPECT_FALSE(edit->isEnabled()) << edit->objectName().toStdString();
        }
    });
    beforeDialog = [] { CurrentUser().SetRightState(CommonRightsFirma, 7010, rsGranted, frChange); };
}
