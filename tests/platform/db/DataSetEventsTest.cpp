/*
 * Checks the order in which a dataset runs its events, the state it is in during and after each
 * operation, and what data sources and field links get to see. A recorder hooks itself onto a
 * table and appends event names to a list, which is compared whole, so a missing, extra or
 * misplaced event fails the case. It is attached after the table is opened and filled, so only the
 * tested action is logged. The other tests drive a table step by step, and each step relies on the
 * state the one before it left.
 */
#include "DbTestSupport.h"

#include "platform/db/TDataSource.h"

namespace {
// Records every dataset event by name.
struct EventLog
{
    QStringList events;
    void attach(TDataSet &ds)
    {
        // Builds a handler that holds this log's address, so the log must stay in place for as
        // long as the dataset can still run events.
        const auto rec = [this](const char *name) {
            return [this, name](TDataSet &) { events << QLatin1String(name); };
        };
        ds.BeforeInsert = rec("BeforeInsert");
        ds.AfterInsert = rec("AfterInsert");
        ds.BeforeEdit = rec("BeforeEdit");
        ds.AfterEdit = rec("AfterEdit");
        ds.BeforePost = rec("BeforePost");
        ds.AfterPost = rec("AfterPost");
        ds.BeforeCancel = rec("BeforeCancel");
        ds.AfterCancel = rec("AfterCancel");
        ds.BeforeDelete = rec("BeforeDelete");
        ds.AfterDelete = rec("AfterDelete");
        ds.BeforeScroll = rec("BeforeScroll");
        ds.AfterScroll = rec("AfterScroll");
        ds.OnNewRecord = rec("OnNewRecord");
        ds.BeforeOpen = rec("BeforeOpen");
        ds.AfterOpen = rec("AfterOpen");
        ds.BeforeClose = rec("BeforeClose");
        ds.AfterClose = rec("AfterClose");
        ds.BeforeRefresh = rec("BeforeRefresh");
        ds.AfterRefresh = rec("AfterRefresh");
    }
};

struct EventCase
{
    const char *name;
    std::function<void(TTable &)> action;
    QStringList expected;
};

class DataSetEvents : public DbFixture
{};
} // namespace

TEST_F(DataSetEvents, RecordOperationsRunTheirEventsInOrder)
{
    // Scrolling is nested in inserting: BeforeScroll follows BeforeInsert, and AfterInsert comes
    // before AfterScroll. The cases below that append add their own ending to this list.
    const QStringList append = {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"};
    const std::vector<EventCase> cases = {
        {"open",
         [](TTable &t) {
             t.Close();
             t.Open();
         },
         {"BeforeClose", "AfterClose", "BeforeOpen", "AfterOpen", "AfterScroll"}},
        {"append", [](TTable &t) { t.Append(); }, append},
        {"append and post",
         [](TTable &t) {
             t.Append();
             t.FieldByName("Kod")->SetAsInteger(9);
             t.Post();
         },
         append + QStringList{"BeforePost", "AfterPost"}},
        {"append and cancel",
         [](TTable &t) {
             t.Append();
             t.Cancel();
         },
         append + QStringList{"BeforeCancel", "AfterCancel"}},
        {"edit", [](TTable &t) { t.Edit(); }, {"BeforeEdit", "AfterEdit"}},
        {"edit and post",
         [](TTable &t) {
             t.Edit();
             t.FieldByName("Jmeno")->SetAsString("X");
             t.Post();
         },
         {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost"}},
        {"unmodified edit left by scrolling",
         [](TTable &t) {
             t.Edit();
             // Nothing was changed, so leaving the record cancels the edit instead of posting it.
             t.Next();
         },
         {"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel", "BeforeScroll", "AfterScroll"}},
        {"modified edit posted by scrolling",
         [](TTable &t) {
             t.Edit();
             t.FieldByName("Jmeno")->SetAsString("X");
             // The changed field makes the move post first; the scroll begins only after
             // AfterPost.
             t.Next();
         },
         {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}},
        {"delete", [](TTable &t) { t.Delete(); }, {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
        {"delete of an inserted record cancels it",
         [](TTable &t) {
             t.Insert();
             t.Delete();
         },
         QStringList{"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforeCancel",
                     "AfterCancel"}},
        {"next at the end scrolls once",
         [](TTable &t) {
             t.First();
             t.Next();
             t.Next();
             // With two rows, First and the first Next give a pair each, and the second Next gives
             // a pair while finding the end. This third one starts at the end and stops after
             // BeforeScroll, so four BeforeScroll meet three AfterScroll.
             t.Next();
         },
         {"BeforeScroll", "AfterScroll", "BeforeScroll", "AfterScroll", "BeforeScroll", "AfterScroll", "BeforeScroll"}},
        {"last sets the end",
         [](TTable &t) {
             t.Last();
             // Last has already set the end, so this runs BeforeScroll alone.
             t.Next();
         },
         {"BeforeScroll", "AfterScroll", "BeforeScroll"}},
        {"refresh", [](TTable &t) { t.Refresh(); }, {"BeforeRefresh", "AfterRefresh"}},
    };
    // The same order whether each read stands alone or the reads of the turn share a read snapshot.
    for (const bool inTurn : {false, true}) {
        for (const EventCase &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (inTurn ? ", in a turn of the event loop" : ""));
            // Each case gets a database in a folder of its own, and the suffix keeps the second
            // pass from opening the files of the first, whose keys 1 and 2 would clash.
            db = std::make_unique<TDatabase>(
                dir.filePath(QString::fromLatin1(c.name).replace(' ', '_') + (inTurn ? "_turn" : "")));
            createPeople();
            EventLog log; // outlives the table, whose destruction closes it
            auto t = makeTable();
            const auto run = [&] {
                t->Open();
                addPerson(*t, 1, "Adam");
                addPerson(*t, 2, "Bára");
                // Goes back to Adam so that a Next in the action has a row to move to; done before
                // attaching, as it scrolls too.
                t->First();
                log.attach(*t);
                c.action(*t);
            };
            if (inTurn)
                InOneTurn(run);
            else
                run();
            EXPECT_EQ(log.events, c.expected);
        }
    }
}

TEST_F(DataSetEvents, PostErrorActionsFailAbortOrRetry)
{
    createPeople();
    auto t = makeTable();
    t->Open();
    addPerson(*t, 1, "Adam");
    int calls = 0;
    t->OnPostError = [&](TDataSet &ds, EDatabaseError &, TDataAction &action) {
        ++calls;
        // Only the first call asks for a retry. Key 1 is taken by Adam, key 2 is free, so the
        // second attempt succeeds and calls stays at 1; a further failure would leave the action
        // unset here and not loop.
        if (calls == 1) {
            ds.FieldByName("Kod")->SetAsInteger(2); // mend the key and try again
            action = daRetry;
        }
    };
    t->Append();
    t->FieldByName("Kod")->SetAsInteger(1);
    t->Post();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t->RecordCount(), 2);

    t->OnPostError = [](TDataSet &, EDatabaseError &, TDataAction &action) { action = daAbort; };
    t->Append();
    t->FieldByName("Kod")->SetAsInteger(1);
    EXPECT_THROW(t->Post(), EAbort);
    // Aborting keeps the unposted record, which the next part posts again with the same key.
    EXPECT_EQ(t->State(), dsInsert);

    // Without a handler the engine's own error reaches the caller.
    t->OnPostError = nullptr;
    try {
        t->Post();
        FAIL() << "key violation expected";
    } catch (const EDBEngineError &e) {
        EXPECT_TRUE(e.HasCode(DbErrorCode::KeyViolation));
    }
    t->Cancel();
    // Adam and the record mended to key 2; the cancelled one left nothing.
    EXPECT_EQ(t->RecordCount(), 2);
}

TEST_F(DataSetEvents, StatesFollowTheOperations)
{
    createPeople();
    auto t = makeTable();
    EXPECT_EQ(t->State(), dsInactive);
    t->Open();
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_TRUE(t->IsEmpty());
    t->Edit(); // an empty table inserts
    EXPECT_EQ(t->State(), dsInsert);
    t->FieldByName("Kod")->SetAsInteger(1);
    t->FieldByName("Jmeno")->SetAsString("Eva");
    t->Post();
    EXPECT_EQ(t->State(), dsBrowse);
    t->Edit();
    EXPECT_EQ(t->State(), dsEdit);
    t->Cancel();
    t->SetKey();
    EXPECT_EQ(t->State(), dsSetKey);
    t->Cancel();
    EXPECT_EQ(t->State(), dsBrowse);

    TDataSetState inCalc = dsInactive;
    auto calc = std::make_unique<TTable>(db.get());
    calc->SetTableName("OSOBY");
    for (const char *name : {"Kod", "Jmeno"})
        calc->CreateField<TStringField>(fkData, name, 20);
    TStringField *popis = calc->CreateField<TStringField>(fkCalculated, "Popis", 40);
    TDataSetState inFilter = dsInactive;
    calc->OnCalcFields = [&](TDataSet &ds) {
        // The state is noted inside the handler because it lasts only while the fields are
        // calculated; the same goes for the filter below.
        inCalc = ds.State();
        popis->SetAsString(ds.FieldByName("Jmeno")->AsString() + "!");
    };
    calc->Open();
    EXPECT_EQ(popis->AsString(), "Eva!");
    EXPECT_EQ(inCalc, dsCalcFields);
    calc->SetOnFilterRecord([&](TDataSet &ds, bool &accept) {
        inFilter = ds.State();
        accept = true;
    });
    // Turning the filter on is what runs the handler, so inFilter has its value right after.
    calc->SetFiltered(true);
    EXPECT_EQ(inFilter, dsFilter);
    calc->Close();
    t->Close();
    EXPECT_EQ(t->State(), dsInactive);
}

TEST_F(DataSetEvents, DataSourceSeesStateAndFieldChanges)
{
    createPeople();
    auto t = makeTable();
    TDataSource ds(t.get());
    QStringList seen;
    ds.OnStateChange = [&](TDataSource &s) { seen << QStringLiteral("state %1").arg(int(s.State())); };
    // A null field means that the whole record changed, not a single field.
    ds.OnDataChange = [&](TDataSource &, TField *f) { seen << (f ? f->FieldName() : QStringLiteral("record")); };
    t->Open();
    t->Append();
    t->FieldByName("Jmeno")->SetAsString("Eva");
    EXPECT_TRUE(seen.contains("state 1"));
    EXPECT_TRUE(seen.contains("state 3"));
    EXPECT_EQ(seen.last(), "Jmeno");

    seen.clear();
    t->DisableControls();
    // Disabling is counted: two calls need two EnableControls, so the first of them still lets
    // nothing through. The second passes on the held-back changes as one state and one record.
    t->DisableControls();
    t->Cancel();
    t->EnableControls();
    EXPECT_TRUE(t->ControlsDisabled());
    EXPECT_TRUE(seen.isEmpty());
    t->EnableControls();
    EXPECT_FALSE(t->ControlsDisabled());
    EXPECT_EQ(seen, (QStringList{"state 1", "record"}));
}

TEST_F(DataSetEvents, FieldLinkFindsTheNewFieldAfterAReopenWhileControlsAreDisabled)
{
    createPeople();
    auto t = makeTable();
    TDataSource ds(t.get());
    TFieldDataLink link;
    link.SetDataSource(&ds);
    link.SetFieldName(QStringLiteral("Jmeno"));
    t->Open();
    ASSERT_EQ(link.Field(), t->FieldByName("Jmeno"));
    // The link hears nothing of the close and reopen, so it has to find the current field once
    // controls are enabled; comparing addresses catches a pointer kept from before.
    t->DisableControls();
    t->Close();
    t->Open();
    t->EnableControls();
    ASSERT_EQ(link.Field(), t->FieldByName("Jmeno"));
    EXPECT_EQ(link.Field()->FieldName(), QStringLiteral("Jmeno"));
}
