/*
 * Drives the account re-posting dialog on a small company database and checks what it does to the
 * rows behind it. The fixture plants account 311 in three tables and opens the dialog; the tests
 * type a source and a target account, click OK, and read the modal result, the recorded messages
 * and raw row counts. Because the counts come from SQL and not from the dialog, a refusal that had
 * already rewritten a row would show. The last test needs neither dialog nor database and checks
 * the list of rewritten fields alone.
 */
#include "tests/ledger/LedgerFixture.h"

#include "ledger/PreuctovaniRights.h"
#include "ledger/forms/TfmLPreuctovani.h"
#include "ledger/posting/Preuctovani.h"

#include "data/PostingRoutines.h"
#include "data/rights/TAccessRight.h"
#include "data/schema/FolderBuilders.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FEdit.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

#include <QPushButton>
#include <QTest>

#include <utility>
#include <vector>

namespace {

// A double-entry company with 311 and its new analytic 311001 in the chart; 311 is held by a journal
// line, a cash voucher and the company settings.
class PreuctovaniDialog : public LedgerFixture
{
protected:
    void SetUp() override
    {
        // The base has to run first, since the data module dm, and through it the database, is
        // used from the next line on.
        LedgerFixture::SetUp();
        db = dm->taRozvrh->Database();
        CreateCDataSTables(*db);
        for (const char *ucet : {"311", "311001", "602"})
            ensureRow(*dm->taRozvrh, QStringLiteral("Ucet"), QString::fromLatin1(ucet));
        // Turnovers start at zero, so the 1000 that a test later reads on 311001 can come only
        // from the rebuild after the re-posting.
        db->ExecSQL(QStringLiteral("UPDATE LROZVRH SET TypUctu = 'A', PSMD = 0, PSD = 0, ObratMD = 0, ObratD = 0"));
        db->ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, KdyUcPripad, UcetMD, "
                                   "UcetD, Celkem, SmerPlatby) VALUES ('PP', '1', 0, 0, ?, '311', '602', 1000, 'P')"),
                    {QStringLiteral("2026-05-01")});
        db->ExecSQL(QStringLiteral("INSERT INTO CPOKL (UcetMD, UcetD) VALUES ('311', '211')"));
        db->ExecSQL(QStringLiteral("UPDATE LFIRMA SET UcetHV = '311'"));
        // The chart was changed by plain SQL behind this dataset, so it is read again before the
        // dialog is created on it.
        dm->taRozvrh->Refresh();
        dialog = TForm::Create<TfmLPreuctovani>(*dm, std::vector<TdmAbs *>{dm.get()});
    }
    void TearDown() override
    {
        // The dialog was created on dm, so it goes before the base takes the data module down.
        dialog.reset();
        LedgerFixture::TearDown();
    }
    // Counts the rows whose field holds the account. Table and field names cannot be bound as SQL
    // parameters and are put into the text; the account is bound.
    int holders(const char *table, const char *field, const char *ucet)
    {
        return db
            ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                              .arg(QString::fromLatin1(table), QString::fromLatin1(field)),
                          {QString::fromLatin1(ucet)})
            .toInt();
    }
    // Setting the texts is enough to bring the OK button up to date; no key press or change of
    // focus is simulated.
    void fill(const char *z, const char *na)
    {
        dialog->fedZUctu->setText(QString::fromLatin1(z));
        dialog->fedNaUcet->setText(QString::fromLatin1(na));
    }

    TDatabase *db = nullptr;
    FormPtr<TfmLPreuctovani> dialog;
};

TEST_F(PreuctovaniDialog, OkNeedsBothAccountsInTheChart)
{
    struct Row
    {
        const char *name, *z, *na;
        bool enabled;
    };
    for (const Row &row : {Row{"both exist", "311", "311001", true}, Row{"unknown target", "311", "999", false},
                           Row{"unknown source", "399", "311001", false}, Row{"empty target", "311", "", false}}) {
        SCOPED_TRACE(row.name);
        fill(row.z, row.na);
        EXPECT_EQ(dialog->btOK->isEnabled(), row.enabled);
    }
}

TEST_F(PreuctovaniDialog, ReplacesTheAccountAndRebuildsTheChart)
{
    // The journal line of 1000 moves from 311 to 311001 on its debit side, so the rebuilt chart
    // must show a debit turnover of 1000 there.
    fill("311", "311001");
    dialog->btOK->click();
    EXPECT_EQ(dialog->ModalResult(), mrOk);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Přeúčtování bylo provedeno"));
    EXPECT_EQ(messages->Last().Caption, QStringLiteral("Přeúčtování"));
    EXPECT_EQ(holders("CDENIK", "UcetMD", "311001"), 1);
    EXPECT_EQ(holders("CPOKL", "UcetMD", "311"), 0);
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT ObratMD FROM LROZVRH WHERE Ucet = '311001'")).toDouble(), 1000.0);
}

// Rights a user may lack: those of what holds the account stop the re-posting before anything changes.
TEST_F(PreuctovaniDialog, RefusedWithoutTheRightsOfWhatItRewrites)
{
    struct Row
    {
        const char *name;
        std::vector<std::pair<int, int>> withdrawn; // entity, right
        std::vector<std::pair<int, int>> granted;
        bool refused;
    };
    // A row withdraws full rights on an entity and may give back a narrower one. Editing only
    // one's own journal records is not enough to re-post, while editing all records of the cash
    // desk is.
    const Row rows[] = {
        {"everything on the chart", {{1110, rlFull}}, {}, true},
        {"the journal beyond own records", {{1070, rlFull}}, {{1070, rlEditOwn}}, true},
        {"the company settings", {{7010, 102}}, {}, true},
        {"the cash desk, editing all records", {{1010, rlFull}}, {{1010, rlEditAll}}, false},
        {"bank statements, which do not hold the account", {{1020, rlFull}}, {}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Also puts the rights back between rows: the cash desk row can succeed only if the chart
        // rights withdrawn in the first row are there again.
        CurrentUser().AddFirmaWithAdminDefaults(5);
        for (const auto &[entity, right] : row.withdrawn)
            CurrentUser().GrantRight(5, entity, false, right);
        for (const auto &[entity, right] : row.granted)
            CurrentUser().GrantRight(5, entity, true, right);
        // A row that succeeds moves the journal line to 311001, so it is set back to 311 for the
        // next one.
        db->ExecSQL(QStringLiteral("UPDATE CDENIK SET UcetMD = '311'"));
        // The same dialog serves all the rows; without the reset, an mrOk left by an earlier row
        // would make a refusal look like a success.
        dialog->SetModalResult(mrNone);
        fill("311", "311001");
        dialog->btOK->click();
        EXPECT_EQ(dialog->ModalResult() == mrOk, !row.refused);
        EXPECT_EQ(holders("CDENIK", "UcetMD", "311"), row.refused ? 1 : 0);
        if (row.refused)
            EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Nemáte přístupové oprávnění")));
    }
}

TEST_F(PreuctovaniDialog, ATableInUseElsewhereStopsBeforeAnyChange)
{
    // A second connection to the same folder plays the other user; its open CPOKL is what the
    // dialog cannot get.
    TDatabase other(db->Folder());
    TTable cpokl(&other);
    cpokl.SetTableName(QStringLiteral("CPOKL"));
    cpokl.Open();
    fill("311", "311001");
    dialog->btOK->click();
    EXPECT_NE(dialog->ModalResult(), mrOk);
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Nelze otevřít tabulku CPOKL. Může mít rozpracovaný a neuložený záznam nebo je blokována "
                             "jiným uživatelem. Přeúčtování se neprovedlo. Zajistěte uvolnění tabulky a pak spusťte "
                             "přeúčtování znovu."));
    EXPECT_EQ(holders("CDENIK", "UcetMD", "311"), 1);
    // The edits still hold both accounts, so once the table is free a second click repeats the
    // same run.
    cpokl.Close();
    dialog->btOK->click();
    EXPECT_EQ(dialog->ModalResult(), mrOk) << "the tables taken before were released";
}

TEST(PreuctovaniEntities, EveryRewrittenTableHasItsAgenda)
{
    // An entity of 0 means the table has none, so a table added to the field list without its
    // entity fails here under its own name.
    for (const TUcetField &field : PreuctovaniFields()) {
        SCOPED_TRACE(field.Table.toStdString());
        EXPECT_NE(PreuctovaniEntity(field.Table), 0);
    }
}

} // namespace
