#include "tests/support/DocumentsFixture.h"

#include "platform/sys/Exception.h"
#include "platform/sys/SysErrors.h"

#include <functional>

namespace {

const QString postQuestion =
    QStringLiteral("Chcete uložit rozpracovaný záznam?\n\nAno - uložit záznam\nNe - pokračovat v editaci");

class FDBTableTest : public ControlsFixture
{
protected:
    // An open table with FV 12 and FV 15, standing on FV 12, its events logged from here on.
    std::unique_ptr<LoggedTable> openWithTwo()
    {
        auto t = makeTable();
        t->Open();
        addDoc(*t, QStringLiteral("FV"), 12, 100);
        addDoc(*t, QStringLiteral("FV"), 15, 200);
        t->First();
        log.attach(*t);
        log.clear();
        return t;
    }
    static void setText(TFTable &t, const QString &value) { t.FieldByName(QStringLiteral("Text"))->SetAsString(value); }
};

} // namespace

TEST_F(FDBTableTest, PostRunsTheConfirmationTheEventsAndTheStepsInOrder)
{
    auto t = openWithTwo();
    messages.Answer(IDYES);
    t->Append();
    t->FieldByName(QStringLiteral("DoklRada"))->SetAsString(QStringLiteral("FP"));
    t->FieldByName(QStringLiteral("DoklCislo"))->SetAsInteger(1);
    log.clear();
    t->Post();
    // The null filling shows as the changes of the fields that were empty.
    EXPECT_EQ(log.entries(), (QStringList{"ask:yes", "BeforePost", "Change:Castka", "Change:Text", "Change:Hotovo",
                                          "OnSysBeforePost", "write", "flush", "AfterPost"}));
    EXPECT_EQ(messages.Last().Text, postQuestion);
    EXPECT_EQ(messages.Last().Caption, QStringLiteral("Doklady"));
    EXPECT_EQ(messages.Last().Flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(t->LastBookmark(), t->GetBookmark());
}

TEST_F(FDBTableTest, InsertEditAndDeleteRunTheSystemEventsInTheirPlaces)
{
    struct Case
    {
        const char *name;
        std::function<void(TFTable &)> action;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"insert",
         [](TFTable &t) { t.Insert(); },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "OnSysNewRecord", "AfterInsert", "AfterScroll"}},
        {"edit", [](TFTable &t) { t.Edit(); }, {"BeforeEdit", "OnSysBeforeEdit", "AfterEdit"}},
        {"delete",
         [](TFTable &t) { t.Delete(); },
         {"OnSysBeforeDelete", "ask:yes", "BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto t = openWithTwo();
        messages.Answer(IDYES);
        c.action(*t);
        EXPECT_EQ(log.entries(), c.expected);
        log.clear();
        t->Cancel();
        t.reset();
        TFTable cleaner(db.get());
        cleaner.SetTableName(QStringLiteral("Doklady"));
        cleaner.EmptyTable();
    }
}

// The edge cases of the table dataset, one row each.
TEST_F(FDBTableTest, EdgeCases)
{
    struct Row
    {
        EventLog &log;
        LoggedMessages &messages;
    };
    struct Case
    {
        const char *name;
        std::function<void(Row &, LoggedTable &)> run;
    };
    const std::vector<Case> cases = {
        {"declining the post keeps the record in edit with its values, without BeforePost",
         [](Row &f, LoggedTable &t) {
             t.Edit();
             setText(t, QStringLiteral("rozepsáno"));
             f.log.clear();
             f.messages.Answer(IDNO);
             EXPECT_THROW(t.Post(), EAbort);
             EXPECT_EQ(f.log.entries(), QStringList{"ask:no"});
             EXPECT_EQ(t.State(), dsEdit);
             EXPECT_EQ(t.FieldByName(QStringLiteral("Text"))->AsString(), QStringLiteral("rozepsáno"));
         }},
        {"empty number, text and yes/no fields are filled, a date stays empty",
         [](Row &f, LoggedTable &t) {
             t.ConfirmUsrPost = false;
             t.Append();
             t.FieldByName(QStringLiteral("DoklRada"))->SetAsString(QStringLiteral("ID"));
             t.FieldByName(QStringLiteral("DoklCislo"))->SetAsInteger(1);
             t.Post();
             EXPECT_TRUE(t.Locate(QStringLiteral("DoklRada;DoklCislo"), QVariantList{"ID", 1}));
             EXPECT_FALSE(t.FieldByName(QStringLiteral("Castka"))->IsNull());
             EXPECT_EQ(t.FieldByName(QStringLiteral("Castka"))->AsFloat(), 0.0);
             EXPECT_EQ(t.FieldByName(QStringLiteral("Text"))->AsString(), QString());
             EXPECT_FALSE(t.FieldByName(QStringLiteral("Hotovo"))->IsNull());
             EXPECT_FALSE(t.FieldByName(QStringLiteral("Hotovo"))->AsBoolean());
             EXPECT_TRUE(t.FieldByName(QStringLiteral("Datum"))->IsNull());
         }},
        {"BeforePost still sees the nulls, OnSysBeforePost sees the filled values",
         [](Row &f, LoggedTable &t) {
             t.ConfirmUsrPost = false;
             bool nullBefore = false;
             bool nullAfter = true;
             t.BeforePost = [&](TDataSet &ds) { nullBefore = ds.FieldByName(QStringLiteral("Hotovo"))->IsNull(); };
             t.OnSysBeforePost = [&](TDataSet &ds) { nullAfter = ds.FieldByName(QStringLiteral("Hotovo"))->IsNull(); };
             t.Append();
             t.FieldByName(QStringLiteral("DoklRada"))->SetAsString(QStringLiteral("ID"));
             t.FieldByName(QStringLiteral("DoklCislo"))->SetAsInteger(2);
             t.Post();
             EXPECT_TRUE(nullBefore);
             EXPECT_FALSE(nullAfter);
         }},
        {"a declined delete has run OnSysBeforeDelete but not BeforeDelete",
         [](Row &f, LoggedTable &t) {
             f.messages.Answer(IDNO);
             EXPECT_THROW(t.Delete(), EAbort);
             EXPECT_EQ(f.log.entries(), (QStringList{"OnSysBeforeDelete", "ask:no"}));
             EXPECT_EQ(f.messages.Last().Text, QStringLiteral("Smazat záznam?"));
             EXPECT_EQ(t.RecordCount(), 2);
         }},
        {"emNoDelete makes Delete do nothing, without a question",
         [](Row &f, LoggedTable &t) {
             t.ExMode = emNoDelete;
             EXPECT_THROW(t.Delete(), EAbort);
             EXPECT_TRUE(f.log.entries().isEmpty());
             EXPECT_TRUE(f.messages.Asked().empty());
             EXPECT_EQ(t.RecordCount(), 2);
         }},
        {"emNoInsert makes Append do nothing",
         [](Row &f, LoggedTable &t) {
             t.ExMode = emNoInsert;
             EXPECT_THROW(t.Append(), EAbort);
             EXPECT_TRUE(f.log.entries().isEmpty());
             EXPECT_EQ(t.State(), dsBrowse);
         }},
        {"a post in append mode leaves a new record and aborts; a cancel ends the mode",
         [](Row &f, LoggedTable &t) {
             t.ConfirmUsrPost = false;
             t.SetAppendMode(true);
             EXPECT_EQ(t.State(), dsInsert);
             t.FieldByName(QStringLiteral("DoklRada"))->SetAsString(QStringLiteral("PF"));
             t.FieldByName(QStringLiteral("DoklCislo"))->SetAsInteger(7);
             EXPECT_THROW(t.Post(), EAbort);
             EXPECT_EQ(t.State(), dsInsert);
             EXPECT_TRUE(t.AppendMode());
             EXPECT_EQ(t.RecordCount(), 3);
             t.Cancel();
             EXPECT_FALSE(t.AppendMode());
         }},
        {"a cancel while the grid duplicates (Tag 100) keeps the append mode",
         [](Row &f, LoggedTable &t) {
             t.SetAppendMode(true);
             t.Tag = 100;
             t.Cancel();
             EXPECT_TRUE(t.AppendMode());
         }},
        {"append mode switched on while editing a modified record stores it first",
         [](Row &f, LoggedTable &t) {
             t.ConfirmUsrPost = false;
             t.Edit();
             setText(t, QStringLiteral("uloženo"));
             t.SetAppendMode(true);
             EXPECT_TRUE(t.AppendMode());
             EXPECT_EQ(t.State(), dsInsert);
             t.Cancel();
             EXPECT_TRUE(t.Locate(QStringLiteral("DoklCislo"), 12));
             EXPECT_EQ(t.FieldByName(QStringLiteral("Text"))->AsString(), QStringLiteral("uloženo"));
         }},
        {"append mode switched on while editing an unmodified record cancels it first",
         [](Row &f, LoggedTable &t) {
             t.Edit();
             f.log.clear();
             t.SetAppendMode(true);
             EXPECT_TRUE(f.log.entries().contains(QStringLiteral("AfterCancel")));
             EXPECT_FALSE(f.log.entries().contains(QStringLiteral("BeforePost")));
             EXPECT_EQ(t.State(), dsInsert);
         }},
        {"append mode switched off stores a modified record",
         [](Row &f, LoggedTable &t) {
             t.ConfirmUsrPost = false;
             t.SetAppendMode(true);
             t.FieldByName(QStringLiteral("DoklRada"))->SetAsString(QStringLiteral("PF"));
             t.FieldByName(QStringLiteral("DoklCislo"))->SetAsInteger(8);
             t.SetAppendMode(false);
             EXPECT_EQ(t.State(), dsBrowse);
             EXPECT_EQ(t.RecordCount(), 3);
         }},
        {"setting the append mode it already has is an internal assertion",
         [](Row &f, LoggedTable &t) { EXPECT_THROW(t.SetAppendMode(false), EAssertionFailed); }},
        {"a failing flush raises from Post after the record is stored",
         [](Row &f, LoggedTable &t) {
             t.ConfirmUsrPost = false;
             t.FailFlush = true;
             t.Edit();
             setText(t, QStringLiteral("na disku"));
             EXPECT_THROW(t.Post(), EDatabaseError);
             EXPECT_EQ(t.State(), dsBrowse);
             EXPECT_EQ(t.FieldByName(QStringLiteral("Text"))->AsString(), QStringLiteral("na disku"));
         }},
        {"EditBookmark is kept by a cancelled edit and cleared by a cancelled insert",
         [](Row &f, LoggedTable &t) {
             TBookmark seen;
             t.AfterCancel = [&](TDataSet &) { seen = t.EditBookmark(); };
             const TBookmark current = t.GetBookmark();
             t.Edit();
             t.Cancel();
             EXPECT_EQ(seen, current);
             t.Insert();
             t.Cancel();
             EXPECT_TRUE(seen.isEmpty());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            LoggedMessages scoped(log); // each row answers its own questions
            auto t = openWithTwo();
            Row row{log, scoped};
            c.run(row, *t);
            EXPECT_EQ(scoped.PendingAnswers(), 0u);
            if (t->State() != dsBrowse)
                t->Cancel();
        }
        TFTable cleaner(db.get());
        cleaner.SetTableName(QStringLiteral("Doklady"));
        cleaner.EmptyTable();
    }
}

TEST_F(FDBTableTest, TableNameReadsBackInUpperCase)
{
    TFTable t(db.get());
    t.SetTableName(QStringLiteral("cdenik.db"));
    EXPECT_EQ(t.TableName(), QStringLiteral("CDENIK.DB"));
}

// A delete whose unit fails after the delete's write, before its commit, is undone whole: the record is
// stored still, the table shows it and stands on it, and the delete tried again deletes that record, not
// the one that had moved under the cursor.
TEST_F(FDBTableTest, ADeleteUndoneBeforeItsCommitLeavesTheTableOnTheRecord)
{
    auto t = openWithTwo();
    t->ConfirmUsrDelete = false;
    const auto cislo = [&t] { return t->FieldByName(QStringLiteral("DoklCislo"))->AsInteger(); };
    ASSERT_EQ(cislo(), 12);
    t->BeginUnit();
    t->BeforeCommit = [] { throw Exception(QStringLiteral("Disk je plný.")); };
    EXPECT_THROW(t->Delete(), Exception);
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT COUNT(*) FROM Doklady")).toInt(), 2);
    EXPECT_EQ(t->RecordCount(), 2);
    EXPECT_EQ(cislo(), 12);
    t->BeforeCommit = nullptr;
    t->Delete();
    EXPECT_EQ(db->SelectValue(QStringLiteral("SELECT DoklCislo FROM Doklady")).toInt(), 15);
    EXPECT_EQ(cislo(), 15);
}

TEST_F(FDBTableTest, IsInDTIntervalAsksItsHandler)
{
    TFTable t(db.get());
    EXPECT_TRUE(t.IsInDTInterval());
    t.OnIsInDTInterval = [](TFTable &, bool &isIn) {
        EXPECT_TRUE(isIn);
        isIn = false;
    };
    EXPECT_FALSE(t.IsInDTInterval());
}

namespace {
struct LastBookmarkCase
{
    const char *name;
    std::function<void(TFTable &)> action; // on the table of FV 12 and FV 15 standing on FV 12
    const char *named;                     // the record the last bookmark names ("FV15"); empty: none
};
} // namespace

// The last bookmark names the record of the last move, opening, post or cancel, also when it is asked
// only after the rows have moved (another cursor's write before the record), and none on a new record.
TEST_F(FDBTableTest, LastBookmarkNamesTheRecordOfTheLastMove)
{
    // A QString, not the builder of one: the builder would hold the two temporaries past their statement.
    const auto key = [](TFTable &t) -> QString {
        return t.FieldByName(QStringLiteral("DoklRada"))->AsString() +
               QString::number(t.FieldByName(QStringLiteral("DoklCislo"))->AsInteger());
    };
    const LastBookmarkCase cases[] = {
        {"opening", [](TFTable &) {}, "FV12"},
        {"a move to the next record", [](TFTable &t) { t.Next(); }, "FV15"},
        {"a move to the last record and back",
         [](TFTable &t) {
             t.Last();
             t.Prior();
         },
         "FV12"},
        {"a new record", [](TFTable &t) { t.Append(); }, ""},
        {"a new record cancelled",
         [](TFTable &t) {
             t.Next();
             t.Append();
             t.Cancel();
         },
         "FV15"},
        {"a new record posted",
         [&](TFTable &t) {
             t.ConfirmUsrPost = false;
             t.Append();
             t.FieldByName(QStringLiteral("DoklRada"))->SetAsString(QStringLiteral("FV"));
             t.FieldByName(QStringLiteral("DoklCislo"))->SetAsInteger(14);
             t.Post();
         },
         "FV14"},
        {"an edit cancelled",
         [](TFTable &t) {
             t.Next();
             t.Edit();
             t.Cancel();
         },
         "FV15"},
        {"a record deleted",
         [](TFTable &t) {
             t.ConfirmUsrDelete = false;
             t.Delete();
         },
         "FV15"},
        {"another cursor's write before the record",
         [&](TFTable &t) {
             t.Next();
             auto other = makeTable();
             other->Open();
             addDoc(*other, QStringLiteral("FV"), 1);
             addDoc(*other, QStringLiteral("FA"), 3);
         },
         "FV15"},
    };
    for (const LastBookmarkCase &c : cases) {
        SCOPED_TRACE(c.name);
        db->ExecSQL(QStringLiteral("DELETE FROM main.DOKLADY"));
        auto t = openWithTwo();
        c.action(*t);
        const TBookmark last = t->LastBookmark();
        if (QString::fromLatin1(c.named).isEmpty()) {
            EXPECT_TRUE(last.isEmpty());
            continue;
        }
        if (t->State() != dsBrowse)
            t->Cancel();
        ASSERT_TRUE(t->BookmarkValid(last));
        t->GotoBookmark(last);
        EXPECT_EQ(key(*t), QString::fromLatin1(c.named));
    }
}
