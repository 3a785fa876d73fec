#include "DbTestSupport.h"

#include "platform/db/EngineAccess.h"
#include "platform/db/TDataSource.h"

#include <functional>

namespace {
// People as the master; their items (Kod;Por primary) as the detail linked on Kod.
class MasterDetail : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        build(QStringLiteral("data"));
    }
    void TearDown() override { release(); }
    // A fresh data folder with three people and five items, the detail following the master.
    void build(const QString &folder)
    {
        release();
        db = std::make_unique<TDatabase>(dir.filePath(folder));
        createPeople();
        master = makeTable();
        master->Open();
        for (int kod = 1; kod <= 3; ++kod)
            addPerson(*master, kod, QStringLiteral("Osoba %1").arg(kod));
        detail = makeTable(QStringLiteral("Polozky"));
        detail->FieldDefs().AddCode(QStringLiteral("Kod"), QStringLiteral("I"));
        detail->FieldDefs().AddCode(QStringLiteral("Por"), QStringLiteral("S"));
        detail->FieldDefs().AddCode(QStringLiteral("Text"), QStringLiteral("A20"));
        detail->IndexDefs().Add(QString(), QStringLiteral("Kod;Por"), ixPrimary);
        detail->IndexDefs().Add(QStringLiteral("ixText"), QStringLiteral("Text"), ixCaseInsensitive);
        detail->CreateTable();
        detail->Open();
        const struct
        {
            int kod, por;
            const char *text;
        } rows[] = {
            {1, 1, "jedna"}, {1, 2, "dvě"}, {2, 1, "tři"}, {2, 2, "čtyři"}, {2, 3, "pět"},
        };
        for (const auto &r : rows)
            addItem(r.kod, r.por, QString::fromUtf8(r.text));
        source = std::make_unique<TDataSource>(master.get());
        detail->SetMasterFields(QStringLiteral("Kod"));
        detail->SetMasterSource(source.get());
    }
    void release()
    {
        if (detail)
            detail->SetMasterSource(nullptr);
        source.reset();
        detail.reset();
        master.reset();
    }
    void addItem(int kod, int por, const QString &text)
    {
        detail->Append();
        detail->FieldByName(QStringLiteral("Kod"))->SetAsInteger(kod);
        detail->FieldByName(QStringLiteral("Por"))->SetAsInteger(por);
        detail->FieldByName(QStringLiteral("Text"))->SetAsString(text);
        detail->Post();
    }

public:
    void gotoItem(int por) { ASSERT_TRUE(detail->Locate(QStringLiteral("Por"), por)); }

protected:
    // The items of every master, read through the link: "1:1,2 2:1,2,3 3:".
    QString itemsOfEveryMaster()
    {
        QStringList parts;
        for (int kod = 1; kod <= 3; ++kod) {
            EXPECT_TRUE(master->FindKey({kod}));
            parts << QStringLiteral("%1:%2").arg(kod).arg(column(*detail, QStringLiteral("Por")).join(','));
        }
        return parts.join(' ');
    }
    int currentPor() const { return detail->Eof() && detail->Bof() ? 0 : detail->FieldByName("Por")->AsInteger(); }

    QStringList events; // outlives the tables, whose handlers write to it up to their destruction
    std::unique_ptr<TTable> master;
    std::unique_ptr<TTable> detail;
    std::unique_ptr<TDataSource> source;
};

struct WriteCase
{
    const char *name;
    int masterKod; // the master record the detail follows
    std::function<void(MasterDetail &, TTable &)> action;
    const char *shown; // the detail's items right after the action
    int current;       // the detail's current item after the action (0: none)
    const char *everyMaster;
};
} // namespace

TEST_F(MasterDetail, WritesThroughTheLinkStayInTheirMasterRange)
{
    const auto setText = [](TTable &d, const char *text) {
        d.FieldByName("Text")->SetAsString(QString::fromUtf8(text));
    };
    const std::vector<WriteCase> cases = {
        {"append to an empty range takes the master key", 3,
         [&](MasterDetail &, TTable &d) {
             d.Append();
             d.FieldByName("Por")->SetAsInteger(1);
             setText(d, "nová");
             d.Post();
         },
         "1", 1, "1:1,2 2:1,2,3 3:1"},
        {"append ordered by the key lands inside the range", 1,
         [&](MasterDetail &, TTable &d) {
             d.Append();
             d.FieldByName("Por")->SetAsInteger(0);
             d.Post();
         },
         "0,1,2", 0, "1:0,1,2 2:1,2,3 3:"},
        {"append after the last item of the range", 1,
         [&](MasterDetail &, TTable &d) {
             d.Append();
             d.FieldByName("Por")->SetAsInteger(7);
             d.Post();
         },
         "1,2,7", 7, "1:1,2,7 2:1,2,3 3:"},
        {"insert before the current item", 2,
         [&](MasterDetail &m, TTable &d) {
             m.gotoItem(2);
             d.Insert();
             d.FieldByName("Por")->SetAsInteger(9);
             d.Post();
         },
         "1,2,3,9", 9, "1:1,2 2:1,2,3,9 3:"},
        {"edit of a non-key field keeps the item in place", 2,
         [&](MasterDetail &m, TTable &d) {
             m.gotoItem(2);
             d.Edit();
             setText(d, "změna");
             d.Post();
         },
         "1,2,3", 2, "1:1,2 2:1,2,3 3:"},
        {"edit of the order field moves the item within the range", 2,
         [&](MasterDetail &m, TTable &d) {
             m.gotoItem(1);
             d.Edit();
             d.FieldByName("Por")->SetAsInteger(8);
             d.Post();
         },
         "2,3,8", 8, "1:1,2 2:2,3,8 3:"},
        {"edit of the link field moves the item to another master", 2,
         [&](MasterDetail &m, TTable &d) {
             m.gotoItem(2);
             d.Edit();
             d.FieldByName("Kod")->SetAsInteger(3);
             d.Post();
         },
         "1,3", 3, "1:1,2 2:1,3 3:2"},
        {"delete in the middle", 2,
         [&](MasterDetail &m, TTable &d) {
             m.gotoItem(2);
             d.Delete();
         },
         "1,3", 3, "1:1,2 2:1,3 3:"},
        {"delete of the last item of the range", 2,
         [&](MasterDetail &, TTable &d) {
             d.Last();
             d.Delete();
         },
         "1,2", 2, "1:1,2 2:1,2 3:"},
        {"delete of every item of the range", 1,
         [&](MasterDetail &, TTable &d) {
             d.First();
             d.Delete();
             d.Delete();
         },
         "", 0, "1: 2:1,2,3 3:"},
        {"cancelled append leaves the range as it was", 3,
         [&](MasterDetail &, TTable &d) {
             d.Append();
             d.FieldByName("Por")->SetAsInteger(1);
             d.Cancel();
         },
         "", 0, "1:1,2 2:1,2,3 3:"},
    };
    // The same whether each read stands alone or the reads of the turn share a read snapshot.
    for (const bool inTurn : {false, true}) {
        for (const WriteCase &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (inTurn ? ", in a turn of the event loop" : ""));
            build(QString::fromLatin1(c.name).replace(' ', '_') + (inTurn ? "_turn" : ""));
            const auto run = [&] {
                ASSERT_TRUE(master->FindKey({c.masterKod}));
                c.action(*this, *detail);
                EXPECT_EQ(currentPor(), c.current);
                if (c.current) {
                    EXPECT_EQ(detail->FieldByName("Kod")->AsInteger(), c.masterKod);
                }
                EXPECT_EQ(column(*detail, "Por").join(','), QString::fromLatin1(c.shown));
                EXPECT_EQ(detail->RecordCount(), int(column(*detail, "Por").size()));
                EXPECT_EQ(itemsOfEveryMaster(), QString::fromLatin1(c.everyMaster));
            };
            if (inTurn)
                InOneTurn(run);
            else
                run();
        }
    }
}

TEST_F(MasterDetail, WriteThroughAnotherCursorShowsAtTheNextMasterScroll)
{
    ASSERT_TRUE(master->FindKey({2}));
    auto other = makeTable(QStringLiteral("Polozky"));
    other->Open();
    other->Append();
    other->FieldByName("Kod")->SetAsInteger(2);
    other->FieldByName("Por")->SetAsInteger(4);
    other->Post();
    ASSERT_TRUE(other->FindKey({1, 1}));
    other->Delete();
    EXPECT_EQ(column(*detail, "Por").join(','), "1,2,3,4");
    EXPECT_EQ(itemsOfEveryMaster(), "1:2 2:1,2,3,4 3:");
}

TEST_F(MasterDetail, FilteredDetailKeepsItsFilterAcrossScrollsAndWrites)
{
    detail->SetFilter(QStringLiteral("Text <> 'pět'"));
    detail->SetFiltered(true);
    EXPECT_EQ(itemsOfEveryMaster(), "1:1,2 2:1,2 3:");
    ASSERT_TRUE(master->FindKey({3}));
    detail->Append();
    detail->FieldByName("Por")->SetAsInteger(1);
    detail->FieldByName("Text")->SetAsString(QString::fromUtf8("pět"));
    detail->Post(); // written, but not shown: it fails the filter
    EXPECT_TRUE(detail->IsEmpty());
    detail->Append();
    detail->FieldByName("Por")->SetAsInteger(2);
    detail->FieldByName("Text")->SetAsString(QString::fromUtf8("šest"));
    detail->Post();
    EXPECT_EQ(itemsOfEveryMaster(), "1:1,2 2:1,2 3:2");
    detail->SetFiltered(false);
    EXPECT_EQ(itemsOfEveryMaster(), "1:1,2 2:1,2,3 3:1,2");
}

TEST_F(MasterDetail, DetailOnASecondaryIndexFollowsTheMasterText)
{
    // Linked by a text field on a case-insensitive index: the range takes every case of the text.
    addItem(3, 1, QStringLiteral("Osoba 1"));
    addItem(3, 2, QStringLiteral("OSOBA 1"));
    addItem(3, 3, QStringLiteral("Osoba 2"));
    detail->SetIndexName(QStringLiteral("ixText"));
    detail->SetMasterFields(QStringLiteral("Jmeno"));
    ASSERT_TRUE(master->FindKey({1}));
    EXPECT_EQ(column(*detail, "Por").join(','), "1,2");
    ASSERT_TRUE(master->FindKey({2}));
    EXPECT_EQ(column(*detail, "Por").join(','), "3");
    // A new record takes the master's text into the index field.
    detail->Append();
    EXPECT_EQ(detail->FieldByName("Text")->AsString(), "Osoba 2");
    detail->FieldByName("Kod")->SetAsInteger(1);
    detail->FieldByName("Por")->SetAsInteger(9);
    detail->Post();
    EXPECT_EQ(column(*detail, "Por").join(','), "3,9");
}

TEST_F(MasterDetail, MasterScrollSettlesTheDetailEditFirstAndScrollsItBeforeTheMasterAfterScroll)
{
    const auto rec = [this](const char *name) { return [this, name](TDataSet &) { events << QLatin1String(name); }; };
    master->BeforeScroll = rec("M.BeforeScroll");
    master->AfterScroll = rec("M.AfterScroll");
    detail->BeforeScroll = rec("D.BeforeScroll");
    detail->AfterScroll = rec("D.AfterScroll");
    detail->BeforePost = rec("D.BeforePost");
    detail->AfterPost = rec("D.AfterPost");
    detail->BeforeCancel = rec("D.BeforeCancel");
    detail->AfterCancel = rec("D.AfterCancel");
    struct Case
    {
        const char *name;
        std::function<void()> action;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"scroll", [&] { master->Next(); }, {"M.BeforeScroll", "D.BeforeScroll", "D.AfterScroll", "M.AfterScroll"}},
        {"scroll with the detail modified posts it before the master scrolls",
         [&] {
             detail->Edit();
             detail->FieldByName("Text")->SetAsString("x");
             master->Next();
         },
         {"D.BeforePost", "D.AfterPost", "M.BeforeScroll", "D.BeforeScroll", "D.AfterScroll", "M.AfterScroll"}},
        {"scroll with an unmodified detail edit cancels it",
         [&] {
             detail->Edit();
             master->Next();
         },
         {"D.BeforeCancel", "D.AfterCancel", "M.BeforeScroll", "D.BeforeScroll", "D.AfterScroll", "M.AfterScroll"}},
        {"scroll past the end",
         [&] {
             master->Last();
             events.clear();
             master->Next();
         },
         {"M.BeforeScroll"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        master->First();
        events.clear();
        c.action();
        EXPECT_EQ(events, c.expected);
    }
}

// A window's data source may die before the table that follows it: the table is then left without a
// master, shows all its records, and follows the next source it is given.
TEST_F(MasterDetail, ADetailWhoseMasterSourceDiesHasNoMasterAndFollowsTheNextOne)
{
    ASSERT_TRUE(master->FindKey({2}));
    EXPECT_EQ(column(*detail, QStringLiteral("Por")).join(','), QStringLiteral("1,2,3"));
    source.reset();
    EXPECT_EQ(detail->MasterSource(), nullptr);
    EXPECT_EQ(column(*detail, QStringLiteral("Por")).size(), 5);

    auto other = std::make_unique<TDataSource>(master.get());
    detail->SetMasterSource(other.get());
    EXPECT_EQ(detail->MasterSource(), other.get());
    ASSERT_TRUE(master->FindKey({1}));
    EXPECT_EQ(column(*detail, QStringLiteral("Por")).join(','), QStringLiteral("1,2"));
    detail->SetMasterSource(nullptr);
}

// The master's own write that keeps its key (its totals after a line was saved) leaves the detail on its
// line: the range is the same, and it is not read again from its start.
TEST_F(MasterDetail, AMasterWriteOfTheSameKeyLeavesTheDetailOnItsLine)
{
    ASSERT_TRUE(master->FindKey({2}));
    gotoItem(3);
    master->Edit();
    master->FieldByName("Castka")->SetAsFloat(250);
    master->Post();
    EXPECT_EQ(currentPor(), 3);
    // A line appended after it is read once more with the rest of the range.
    addItem(2, 4, QStringLiteral("šest"));
    master->Edit();
    master->FieldByName("Castka")->SetAsFloat(300);
    master->Post();
    EXPECT_EQ(currentPor(), 4);
    EXPECT_EQ(column(*detail, "Por").join(','), "1,2,3,4");
}

// A master saved while one of its lines is still being typed settles the line first; when the line's save
// stores the master with it (an item's save writes its header's totals), the master's own save has nothing
// left to do: it neither runs its checks again on the stored record nor writes it twice.
TEST_F(MasterDetail, AMasterStoredByItsLinesSaveIsNotSavedAgain)
{
    ASSERT_TRUE(master->FindKey({2}));
    int masterSaves = 0;
    QStringList statesAtSave;
    master->BeforePost = [&](TDataSet &ds) {
        ++masterSaves;
        statesAtSave << (ds.State() == dsEdit ? QStringLiteral("edit") : QStringLiteral("other"));
    };
    detail->AfterPost = [this](TDataSet &) {
        if (master->State() == dsEdit)
            master->Post();
    };
    master->Edit();
    master->FieldByName("Castka")->SetAsFloat(450);
    detail->Append();
    detail->FieldByName("Por")->SetAsInteger(4);
    detail->FieldByName("Text")->SetAsString(QStringLiteral("šest"));
    EXPECT_NO_THROW(master->Post());
    EXPECT_EQ(master->State(), dsBrowse);
    EXPECT_EQ(detail->State(), dsBrowse);
    EXPECT_EQ(masterSaves, 1);
    EXPECT_EQ(statesAtSave, QStringList{QStringLiteral("edit")});
    ASSERT_TRUE(master->FindKey({2}));
    EXPECT_DOUBLE_EQ(master->FieldByName("Castka")->AsFloat(), 450);
    EXPECT_EQ(column(*detail, "Por").join(','), "1,2,3,4");
}

// A master's range longer than a page: walked both ways and entered at its end like a whole table.
TEST_F(MasterDetail, ALongRangeIsReadByPages)
{
    ASSERT_TRUE(master->FindKey({3}));
    db->StartTransaction();
    for (int por = 1; por <= 1300; ++por)
        addItem(3, por, por % 3 ? QString() : QStringLiteral("Položka"));
    db->Commit();
    ASSERT_TRUE(master->FindKey({1}));
    ASSERT_TRUE(master->FindKey({3}));
    QStringList expected;
    for (int por = 1; por <= 1300; ++por)
        expected << QString::number(por);
    EXPECT_EQ(detail->RecordCount(), 1300);
    EXPECT_EQ(column(*detail, "Por"), expected);
    QStringList back;
    for (detail->Last(); !detail->Bof(); detail->Prior())
        back.prepend(detail->FieldByName("Por")->AsString());
    EXPECT_EQ(back, expected);
    ASSERT_TRUE(master->FindKey({2}));
    EXPECT_EQ(column(*detail, "Por").join(','), "1,2,3");
}

// Documents entered one after another: the master goes from its saved records to a new one (a blank key)
// and back, and its lines are appended through the link. The detail reads the right lines each time, and
// the statements of its pages for either form of the range are prepared once, not at every switch (on
// local files the engine counts each statement's runs; the server shares statements of one text anyway).
TEST_F(MasterDetail, ADetailKeepsItsPageStatementsWhileTheMasterSwitchesBetweenNewAndSaved)
{
    const auto firstPageRuns = [this] {
        int most = 0;
        sqlite3 *h = EngineHandle(*db);
        for (sqlite3_stmt *st = sqlite3_next_stmt(h, nullptr); st; st = sqlite3_next_stmt(h, st)) {
            const QString sql = QString::fromUtf8(sqlite3_sql(st));
            if (sql.contains(QLatin1String("\"POLOZKY\"")) && sql.contains(QLatin1String("IS NULL ORDER BY")))
                most = std::max(most, sqlite3_stmt_status(st, SQLITE_STMTSTATUS_RUN, 0));
        }
        return most;
    };
    for (int kod = 4; kod <= 6; ++kod) {
        master->Append();
        EXPECT_EQ(detail->RecordCount(), 0);
        master->FieldByName("Kod")->SetAsInteger(kod);
        master->Post();
        for (int por = 1; por <= 2; ++por)
            addItem(kod, por, QStringLiteral("řádek %1").arg(por));
        EXPECT_EQ(column(*detail, "Por").join(','), "1,2");
    }
    ASSERT_TRUE(master->FindKey({2}));
    EXPECT_EQ(column(*detail, "Por").join(','), "1,2,3");
    if (!db->OnServer())
        EXPECT_EQ(firstPageRuns(), 3);
}

namespace {
// A change of what the detail's pages read, made between two switches of the master from a saved
// record to a new one and back, and the items shown for master 2 afterwards.
struct PageFormCase
{
    const char *name;
    std::function<void(TTable &)> change;
    const char *shown;
};
} // namespace

TEST_F(MasterDetail, TheDetailsPagesFollowEachChangeOfFormWhileTheMasterSwitchesBetweenNewAndSaved)
{
    const std::vector<PageFormCase> cases = {
        {"nothing changed", [](TTable &) {}, "1,2,3"},
        {"a filter set",
         [](TTable &d) {
             d.SetFilter(QStringLiteral("Text <> 'pět'"));
             d.SetFiltered(true);
         },
         "1,2"},
        {"the same filter with another value", [](TTable &d) { d.SetFilter(QStringLiteral("Text <> 'tři'")); }, "2,3"},
        {"another filter", [](TTable &d) { d.SetFilter(QStringLiteral("Por < 3")); }, "1,2"},
        {"the filter off", [](TTable &d) { d.SetFiltered(false); }, "1,2,3"},
        {"another order", [](TTable &d) { d.SetIndexFieldNames(QStringLiteral("Kod;Text")); }, "2,3,1"},
        {"the order back", [](TTable &d) { d.SetIndexFieldNames(QString()); }, "1,2,3"},
    };
    int kod = 4;
    for (const PageFormCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The forms of both ranges read once before the change and once after it.
        for (int round = 0; round < 2; ++round) {
            master->Append();
            EXPECT_EQ(detail->RecordCount(), 0);
            master->Cancel();
            ASSERT_TRUE(master->FindKey({2}));
            if (round == 0)
                c.change(*detail);
        }
        EXPECT_EQ(column(*detail, "Por").join(','), c.shown);
        // A line written for a new master shows under it, and only there.
        master->Append();
        master->FieldByName("Kod")->SetAsInteger(kod);
        master->Post();
        addItem(kod, 2, QStringLiteral("řádek"));
        EXPECT_EQ(column(*detail, "Por").join(','), "2");
        ASSERT_TRUE(master->FindKey({2}));
        EXPECT_EQ(column(*detail, "Por").join(','), c.shown);
        ++kod;
    }
}

// The link keeps the fields it reads and writes between moves; when the master's or the detail's fields are
// made anew (a table closed and opened again, fields of its own in another order, another index), it follows
// the new ones: the ranges are those of each master, and a new line takes its master's key.
TEST_F(MasterDetail, TheLinkFollowsFieldsMadeAnew)
{
    struct Case
    {
        const char *name;
        std::function<void(TTable &master, TTable &detail)> change;
    };
    const Case cases[] = {
        {"the master closed and opened again", [](TTable &master, TTable &) { master.Close(), master.Open(); }},
        {"the master's fields of its own, Kod last",
         [](TTable &master, TTable &) {
             master.Close();
             master.CreateField<TStringField>(fkData, QStringLiteral("Jmeno"), 20);
             master.CreateField<TIntegerField>(fkData, QStringLiteral("Kod"));
             master.Open();
         }},
        {"the detail closed and opened again", [](TTable &, TTable &detail) { detail.Close(), detail.Open(); }},
        {"the detail's fields of its own, Kod last",
         [](TTable &, TTable &detail) {
             detail.Close();
             detail.CreateField<TStringField>(fkData, QStringLiteral("Text"), 20);
             detail.CreateField<TSmallintField>(fkData, QStringLiteral("Por"));
             detail.CreateField<TIntegerField>(fkData, QStringLiteral("Kod"));
             detail.Open();
         }},
        {"the detail on another order and back",
         [](TTable &, TTable &detail) {
             detail.SetIndexName(QStringLiteral("ixText"));
             detail.SetIndexName(QString());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        build(QStringLiteral("data_") + QString::number(&c - cases));
        EXPECT_EQ(itemsOfEveryMaster(), QStringLiteral("1:1,2 2:1,2,3 3:"));
        c.change(*master, *detail);
        EXPECT_EQ(itemsOfEveryMaster(), QStringLiteral("1:1,2 2:1,2,3 3:"));
        ASSERT_TRUE(master->FindKey({3}));
        detail->Append();
        EXPECT_EQ(detail->FieldByName(QStringLiteral("Kod"))->AsInteger(), 3);
        detail->FieldByName(QStringLiteral("Por"))->SetAsInteger(1);
        detail->Post();
        EXPECT_EQ(itemsOfEveryMaster(), QStringLiteral("1:1,2 2:1,2,3 3:1"));
    }
}
