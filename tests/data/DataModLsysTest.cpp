/*
 * Tests the key generators, the long texts kept by key and the stored check messages of TdmLsys on
 * real tables in a temporary folder. LKLICE holds the next key for each table name, and
 * KeyGenNext() and WriteMemo() both depend on it, so many cases set or remove a generator row and
 * read it back afterwards. Opening the module's tables starts the generator of LMEMO. One case
 * starts this executable a second time, to have two processes draw from the same generator.
 */
#include "data/DataModLsys.h"
#include "data/schema/FolderBuilders.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/MessageService.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScriptedMessages.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace {

constexpr const char *rootVariable = "TOVREL_DM_ROOT";
// Shared by parent and child, which run the same executable, so the parent can work out the exact
// range: 2 * 150 keys from 17 on end at 316.
constexpr int keysPerProcess = 150;

// Connects the module to the company folders under Root; Create makes the system tables first.
std::unique_ptr<TdmLsys> connectedModule(const TDataModuleContext &context, const QString &root, bool create)
{
    // The steps depend on each other: ConnectData() provides the databases, the tables are created
    // in them, and OpenTables() needs those tables. A failed connection becomes an exception with
    // the module's message, so a caller gets an opened module or none.
    auto dm = std::make_unique<TdmLsys>(context);
    QString msg;
    if (!dm->ConnectData(root, root, msg, true))
        throw Exception(msg);
    if (create) {
        CreateLDataSTables(*dm->dbS());
        CreateLDataLTables(*dm->dbL());
    }
    dm->OpenTables();
    return dm;
}

class SystemModule : public testing::Test
{
protected:
    // UserId is set before the module is made from the context; its 3 comes back as the UID stamp
    // of new records. The generator at 17 is the starting point of the key tests.
    void SetUp() override
    {
        context.UserId = [] { return 3; };
        dm = connectedModule(context, dir.path(), true);
        setGenerator(QStringLiteral("SCENIK.DB"), 17);
    }

    // Changes the row if the name is there and adds it if not, so a test can set the same
    // generator repeatedly without a second row.
    void setGenerator(const QString &name, int next)
    {
        TFTable &k = *dm->taKlice;
        if (k.FindKey({name}))
            k.Edit();
        else
            k.Append();
        k.FieldByName(QStringLiteral("Nazev"))->SetAsString(name);
        k.FieldByName(QStringLiteral("DalsiHodnota"))->SetAsInteger(next);
        k.Post();
    }

    // Refreshes first, because the value may have been changed by SQL or by another process. The
    // result -1 means that there is no row for the name.
    int generator(const QString &name)
    {
        dm->taKlice->Refresh();
        return dm->taKlice->FindKey({name}) ? dm->taKlice->FieldByName(QStringLiteral("DalsiHodnota"))->AsInteger()
                                            : -1;
    }

    // A record that keeps its long text in LMEMO by key.
    std::unique_ptr<TFTable> hostTable()
    {
        auto t = std::make_unique<TFTable>(dm->dbS());
        t->SetTableName(QStringLiteral("DOKLADY.DB"));
        t->FieldDefs().AddCode(QStringLiteral("Id"), QStringLiteral("I"));
        t->FieldDefs().AddCode(QStringLiteral("PoznKlic"), QStringLiteral("I"));
        t->IndexDefs().Add(QString(), QStringLiteral("Id"), ixPrimary | ixUnique);
        t->CreateTable();
        t->ConfirmUsrPost = false;
        t->DisplayLabel = QStringLiteral("Doklady");
        t->Open();
        // Together with the table's label this gives the "Doklady.Poznámka" that the error texts
        // are expected to contain.
        t->FieldByName(QStringLiteral("PoznKlic"))->SetDisplayLabel(QStringLiteral("Poznámka"));
        // Left in the middle of an insert: Id is set, PoznKlic is still null and nothing is
        // posted, so the memo calls can write the key field.
        t->Append();
        t->FieldByName(QStringLiteral("Id"))->SetAsInteger(1);
        return t;
    }

    QTemporaryDir dir;
    TDataModuleContext context;
    // Declared after dir, so it is destroyed while the folder of its databases still exists.
    std::unique_ptr<TdmLsys> dm;
    ScriptedMessages messages;
};

TEST_F(SystemModule, KeyGenNextHandsOutTheStoredValueAndKeepsTheNext)
{
    EXPECT_EQ(dm->KeyGenNext(QStringLiteral("SCENIK.DB")), 17);
    EXPECT_EQ(generator(QStringLiteral("SCENIK.DB")), 18);
    EXPECT_EQ(dm->KeyGenNext(QStringLiteral("SCENIK.DB")), 18);
    EXPECT_EQ(dm->KeyGenNext(QStringLiteral("SCENIK.DB")), 19);
    EXPECT_EQ(generator(QStringLiteral("SCENIK.DB")), 20);
    // Inside the caller's transaction the key goes back with it.
    dm->dbS()->StartTransaction();
    EXPECT_EQ(dm->KeyGenNext(QStringLiteral("SCENIK.DB")), 20);
    dm->dbS()->Rollback();
    // 20 comes out a second time: the rollback also undid the generator's step to 21, so a key
    // drawn in a transaction that is rolled back leaves no gap.
    EXPECT_EQ(dm->KeyGenNext(QStringLiteral("SCENIK.DB")), 20);
}

// A block of keys for rows one statement writes: the first of them, the generator past the last; a block
// of none tells the next key without taking it.
TEST_F(SystemModule, KeyGenReserveHandsOutABlock)
{
    EXPECT_EQ(dm->KeyGenReserve(QStringLiteral("SCENIK.DB"), 0), 17);
    EXPECT_EQ(generator(QStringLiteral("SCENIK.DB")), 17);
    // Takes 17 to 21, so the generator moves to 17 + 5 = 22, and the next single key is 22.
    EXPECT_EQ(dm->KeyGenReserve(QStringLiteral("SCENIK.DB"), 5), 17);
    EXPECT_EQ(generator(QStringLiteral("SCENIK.DB")), 22);
    EXPECT_EQ(dm->KeyGenNext(QStringLiteral("SCENIK.DB")), 22);
}

TEST_F(SystemModule, MissingGeneratorIsAnErrorNotKeyZero)
{
    try {
        dm->KeyGenNext(QStringLiteral("SFAKTURY.DB"));
        FAIL() << "no error";
    } catch (const EKeyGenError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Systémová chyba KeyGenNext\nGenerátor pro SFAKTURY.DB nenalezen."));
    }
    // The failed call must leave nothing behind: no generator row, no open transaction, and
    // taKlice out of its edit state.
    EXPECT_EQ(generator(QStringLiteral("SFAKTURY.DB")), -1);
    EXPECT_FALSE(dm->dbS()->InTransaction());
    EXPECT_EQ(dm->taKlice->State(), dsBrowse);
}

TEST_F(SystemModule, CheckKeyGenBringsTheGeneratorUpToTheHighestKey)
{
    auto memo = dm->taMemo;
    memo->Open();
    // With 40 as the highest key, a generator of 12 is behind: it goes to 41, and false reports
    // that it was wrong. A generator of 50 is already past it and stays. With no table the answer
    // is false and both values are -1.
    for (int key : {5, 40}) {
        memo->Append();
        memo->FieldByName(QStringLiteral("Klic"))->SetAsInteger(key);
        memo->Post();
    }
    memo->Close();
    int before = 0;
    int after = 0;
    setGenerator(QStringLiteral("LMEMO.DB"), 12);
    EXPECT_FALSE(dm->CheckKeyGen(memo, before, after));
    EXPECT_EQ(before, 12);
    EXPECT_EQ(after, 41);
    setGenerator(QStringLiteral("LMEMO.DB"), 50);
    EXPECT_TRUE(dm->CheckKeyGen(memo, before, after));
    EXPECT_EQ(after, 50);
    EXPECT_FALSE(dm->CheckKeyGen(nullptr, before, after));
    EXPECT_EQ(before, -1);
    EXPECT_EQ(after, -1);
}

// A table without a generator gets one past its highest key, as a new record of the module: stamped with
// its user.
TEST_F(SystemModule, CheckKeyGenMakesAMissingGeneratorPastTheHighestKey)
{
    // Opening the tables in the set-up has already made this generator, so it has to go first.
    // Both statements go past the module and leave key 7 in use with no generator.
    dm->dbS()->ExecSQL(QStringLiteral("DELETE FROM LKLICE WHERE Nazev = 'LMEMO.DB'"));
    dm->dbS()->ExecSQL(QStringLiteral("INSERT INTO LMEMO (Klic) VALUES (7)"));
    int before = 0;
    int after = 0;
    EXPECT_TRUE(dm->CheckKeyGen(dm->taMemo, before, after));
    EXPECT_EQ(before, -1);
    EXPECT_EQ(after, 8);
    // Two columns joined into one value: the next key 8, one past 7, and user 3 from the context.
    EXPECT_EQ(dm->dbS()->SelectValue(QStringLiteral("SELECT DalsiHodnota || '/' || UID FROM LKLICE WHERE Nazev = 'LMEMO.DB'")),
              QStringLiteral("8/3"));
    EXPECT_EQ(generator(QStringLiteral("LMEMO.DB")), 8);
}

TEST_F(SystemModule, OpeningTheTablesStartsTheMemoGenerator)
{
    EXPECT_EQ(generator(QStringLiteral("LMEMO.DB")), 1);
}

// Two processes draw keys from one generator at the same time; no key is handed out twice.
TEST_F(SystemModule, TwoProcessesNeverGetTheSameKey)
{
    QProcess child;
    QProcessEnvironment env = ChildProcess::Environment();
    env.insert(QString::fromLatin1(rootVariable), dir.path());
    child.setProcessEnvironment(env);
    // Errors of the child go to the parent's error output, while its standard output stays apart
    // for the READY and KEY lines.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=SystemModuleChild.DISABLED_DrawKeys")});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray line;
    // GoogleTest's own lines come first and are skipped until READY. The child then waits for GO,
    // so its connecting is over before either side draws and the two really compete for the keys.
    while (line != "READY") {
        while (!child.canReadLine())
            ASSERT_TRUE(child.waitForReadyRead(10000)) << "the child did not start";
        line = child.readLine().trimmed();
    }
    child.write("GO\n");
    child.waitForBytesWritten();

    QList<int> keys;
    for (int i = 0; i < keysPerProcess; ++i)
        keys << dm->KeyGenNext(QStringLiteral("SCENIK.DB"));
    // QProcess keeps the child's output in its buffer, so the KEY lines can be read after the
    // child has ended.
    ASSERT_TRUE(child.waitForFinished(30000));
    ASSERT_EQ(child.exitCode(), 0);
    int childKeys = 0;
    while (child.canReadLine()) {
        line = child.readLine().trimmed();
        if (line.startsWith("KEY ")) {
            keys << line.mid(4).toInt();
            ++childKeys;
        }
    }
    EXPECT_EQ(childKeys, keysPerProcess);
    const QSet<int> distinct(keys.begin(), keys.end());
    // 300 distinct keys with 17 as the lowest and 316 as the highest leave no room for a duplicate
    // or a gap; the generator then stands at 317.
    EXPECT_EQ(distinct.size(), keys.size());
    EXPECT_EQ(*std::min_element(keys.begin(), keys.end()), 17);
    EXPECT_EQ(*std::max_element(keys.begin(), keys.end()), 17 + 2 * keysPerProcess - 1);
    EXPECT_EQ(generator(QStringLiteral("SCENIK.DB")), 17 + 2 * keysPerProcess);
}

// The other process of the test above: connects, says it is ready, waits for the start and draws keys.
TEST(SystemModuleChild, DISABLED_DrawKeys)
{
    const QString root = qEnvironmentVariable(rootVariable);
    ASSERT_FALSE(root.isEmpty());
    TDataModuleContext context;
    // Passes false because the parent has already created the tables in this folder.
    auto dm = connectedModule(context, root, false);
    // endl also flushes. The parent sends GO after it has read this line, so a line left in the
    // buffer would keep both sides waiting.
    std::cout << "READY" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    for (int i = 0; i < keysPerProcess; ++i)
        std::cout << "KEY " << dm->KeyGenNext(QStringLiteral("SCENIK.DB")) << '\n';
    std::cout << std::flush;
}

TEST_F(SystemModule, LongTextRoundTrip)
{
    auto host = hostTable();
    TField &key = *host->FieldByName(QStringLiteral("PoznKlic"));
    QString text;
    EXPECT_TRUE(dm->ReadMemo(key, text)); // no key: no text
    EXPECT_TRUE(text.isEmpty());

    const QString longText = QStringLiteral("Dodávka dle smlouvy č. 12/2024;\nřádek druhý — ěščřžýáíé").repeated(40);
    ASSERT_TRUE(dm->WriteMemo(key, longText));
    EXPECT_EQ(key.AsInteger(), 1); // the first key of the memo generator
    EXPECT_TRUE(dm->ReadMemo(key, text));
    EXPECT_EQ(text, longText);
    EXPECT_FALSE(dm->taMemo->Active());

    // A changed text goes under the key the record already has; the key field must stay at 1.
    ASSERT_TRUE(dm->WriteMemo(key, QStringLiteral("Oprava")));
    EXPECT_EQ(key.AsInteger(), 1);
    EXPECT_TRUE(dm->ReadMemo(key, text));
    EXPECT_EQ(text, QStringLiteral("Oprava"));

    // An empty text removes the row and the key.
    ASSERT_TRUE(dm->WriteMemo(key, QString()));
    EXPECT_TRUE(key.IsNull());
    dm->taMemo->Open();
    EXPECT_TRUE(dm->taMemo->IsEmpty());
    dm->taMemo->Close();
    EXPECT_TRUE(messages.Asked().empty());
}

TEST_F(SystemModule, ReadingAMissingTextNamesTheFieldAndKey)
{
    auto host = hostTable();
    TField &key = *host->FieldByName(QStringLiteral("PoznKlic"));
    // A key with no row in LMEMO, unlike the null key, which counts as an empty text and gives no
    // error.
    key.SetAsInteger(12);
    QString text;
    EXPECT_FALSE(dm->ReadMemo(key, text));
    ASSERT_EQ(messages.Asked().size(), 1u);
    EXPECT_EQ(messages.Last().Text,
              QStringLiteral("Systémová chyba: čtení textu.\nKlíč Doklady.Poznámka = 12 nebyl nenalezen."));
}

TEST_F(SystemModule, AMemoWithoutGeneratorIsNotStoredUnderKeyZero)
{
    // FindKey() places taKlice on the row that Delete() then removes, the generator made when the
    // tables were opened.
    dm->taKlice->FindKey({QStringLiteral("LMEMO.DB")});
    dm->taKlice->Delete();
    auto host = hostTable();
    TField &key = *host->FieldByName(QStringLiteral("PoznKlic"));
    // The generator's error does not leave WriteMemo() as an exception: the call returns false and
    // shows one message of its own with the KeyGenNext text at the end. The key stays null and no
    // row is written.
    EXPECT_FALSE(dm->WriteMemo(key, QStringLiteral("Text")));
    EXPECT_TRUE(key.IsNull());
    ASSERT_EQ(messages.Asked().size(), 1u);
    EXPECT_EQ(messages.Last().Text,
              QStringLiteral("Systémová chyba: vložení textu.\nChyba při vložení textu Doklady.Poznámka = Null.\n"
                             "Systémová chyba KeyGenNext\nGenerátor pro LMEMO.DB nenalezen."));
    dm->taMemo->Open();
    EXPECT_TRUE(dm->taMemo->IsEmpty());
}

TEST_F(SystemModule, CheckMessagesOfOneRecordAreStoredWithoutKeyCollisions)
{
    auto host = hostTable();
    host->Post();
    host->Edit();
    TField *field = host->FieldByName(QStringLiteral("PoznKlic"));
    // The code at the start of a text, such as C001, ends up in Kod and the rest in Text. The two
    // errors are equal in text and field and must still give two rows.
    TCheckMessages errors{{QStringLiteral("C001 Chybí text."), field}, {QStringLiteral("C001 Chybí text."), field}};
    TCheckMessages warnings{{QStringLiteral("C002 Neobvyklá částka."), nullptr}};
    TCheckMessages tips{{QStringLiteral("C003 Zkontrolujte datum."), nullptr}};
    // Written well within one millisecond: the stamps keep the rows apart.
    EXPECT_EQ(dm->StoreMessages(QStringLiteral("TfmDoklady"), nullptr, host.get(), nullptr, errors, warnings, tips), 4);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(tips.isEmpty());
    TFTable &msg = *dm->taMsg;
    ASSERT_EQ(msg.RecordCount(), 4);
    QList<int> types;
    for (msg.First(); !msg.Eof(); msg.Next()) {
        types << msg.FieldByName(QStringLiteral("Typ"))->AsInteger();
        EXPECT_EQ(msg.FieldByName(QStringLiteral("FormClass"))->AsString(), QStringLiteral("TfmDoklady"));
        EXPECT_EQ(msg.FieldByName(QStringLiteral("TableName"))->AsString(), QStringLiteral("DOKLADY.DB"));
        EXPECT_TRUE(msg.FieldByName(QStringLiteral("Valid"))->AsBoolean());
        const QString kod = msg.FieldByName(QStringLiteral("Kod"))->AsString();
        EXPECT_EQ(msg.FieldByName(QStringLiteral("FieldName"))->AsString(),
                  kod == QLatin1String("C001") ? QStringLiteral("PoznKlic") : QString());
        if (kod == QLatin1String("C002")) {
            EXPECT_EQ(msg.FieldByName(QStringLiteral("Text"))->AsString(), QStringLiteral("Neobvyklá částka."));
        }
    }
    std::sort(types.begin(), types.end());
    // Sorted, so the check does not depend on the order of the rows: Typ 0 for the two errors, and
    // 1 and 2 for the warning and the tip between them.
    EXPECT_EQ(types, (QList<int>{0, 0, 1, 2}));

    // Storing again from the field's change handler replaces only that field's messages of the record.
    TCheckMessages again{{QStringLiteral("C004 Jiná chyba."), field}};
    // StoreMessages() empties the lists it is given, so the calls pass variables and not temporary
    // lists.
    TCheckMessages none;
    TCheckMessages none2;
    EXPECT_EQ(dm->StoreMessages(QStringLiteral("TfmDoklady"), nullptr, host.get(), field, again, none, none2), 1);
    // Four rows less the two C001 of this field plus the new C004 make 3; C002 and C003 belong to
    // no field and stay.
    EXPECT_EQ(msg.RecordCount(), 3);
    EXPECT_FALSE(msg.Locate(QStringLiteral("Kod"), QStringLiteral("C001")));
    EXPECT_TRUE(msg.Locate(QStringLiteral("Kod"), QStringLiteral("C004")));

    // A form that closes removes all its messages.
    dm->ClearMessages(QStringLiteral("TfmDoklady"), host.get(), nullptr, false);
    EXPECT_EQ(msg.RecordCount(), 0);
}

} // namespace
