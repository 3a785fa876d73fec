/*
 * Exercises data modules derived from TdmAbsSL and TdmAbsS against real tables in temporary
 * folders: connecting, stamping, period checks, date input, relation files, reopening and
 * settings. DataModuleBase builds a module in a fixed order, which the modules need: fill the
 * context, connect, create the tables, open them. Messages shown to the user go to a
 * ScriptedMessages recorder, so a refusal is checked both by the exception and by the recorded
 * text. The context object is shared by reference, and several tests change its slots after the
 * module exists. The CompanyModules tests at the end build their own modules, because there the
 * company file must exist before connecting.
 */
#include "data/TableCopy.h"
#include "data/dmAbsSL.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "tests/support/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A module of the shape every agenda module has: tables in its shared and local folders.
class TdmTest : public TdmAbsSL
{
public:
    // Shared tables are added before local ones on purpose: ReopenAll is expected to open the
    // local ones first, which would prove nothing if they were also added first. Each
    // AddSharedTable or AddLocalTable call takes over the unique_ptr and hands back a plain
    // pointer.
    explicit TdmTest(const TDataModuleContext &context)
        : TdmAbsSL(QStringLiteral("TdmTest"), QStringLiteral("TovrelTS"), QStringLiteral("TovrelTL"), context)
    {
        taDoklady = AddSharedTable(QStringLiteral("taDoklady"), table(QStringLiteral("TDOKLADY.DB")));
        taAdresy = AddSharedTable(QStringLiteral("taAdresy"), table(QStringLiteral("LADRESY.DB")));
        taUcty = AddSharedTable(QStringLiteral("taUcty"), table(QStringLiteral("LADRUCT.DB")));
        taLocal1 = AddLocalTable(QStringLiteral("taLocal1"), table(QStringLiteral("TLOC1.DB")));
        taLocal2 = AddLocalTable(QStringLiteral("taLocal2"), table(QStringLiteral("TLOC2.DB")));
        // The source needs taAdresy to exist already, so it comes after the table is added.
        dsAdresy = std::make_unique<TDataSource>(taAdresy);
        FinishCreate();
    }

    void GetDataFolderName(QString &name) const override { name = QStringLiteral("TDATA"); }
    // taUcty is left closed, so that one table shows that ReopenAll restores the earlier state
    // instead of opening everything. The relation tests also set up its master while it is closed.
    void OpenTables() override
    {
        for (TFTable *t : Tables())
            if (t != taUcty)
                OpenTable(*t);
    }

    // The tables a builder would have created.
    void CreateTables()
    {
        // Only this table has Uzivatel, Zmeneno and UID, the fields filled by stamping. taAdresy
        // has none of them and serves as the table that is stored unchanged.
        create(*taDoklady, {{"Id", "I"}, {"Text", "A20"}, {"Datum", "D"}, {"Uzivatel", "A10"}, {"Zmeneno", "TS"},
                            {"UID", "I"}});
        create(*taAdresy, {{"Firma", "A10"}, {"Nazev", "A30"}});
        create(*taUcty, {{"Firma", "A10"}, {"BaUcet", "A20"}});
        create(*taLocal1, {{"Id", "I"}});
        create(*taLocal2, {{"Id", "I"}});
    }

    // These pointers are borrowed: the base received the tables as unique_ptr, so nothing here may
    // delete them.
    TFTable *taDoklady;
    TFTable *taAdresy;
    TFTable *taUcty;
    TFTable *taLocal1;
    TFTable *taLocal2;
    // As a member of the derived class it is destroyed before the base part, so the source goes
    // away first.
    std::unique_ptr<TDataSource> dsAdresy;

private:
    // Confirmations are switched off because the tests post and delete without answering
    // questions, and they count the recorded messages exactly.
    static std::unique_ptr<TFTable> table(const QString &name)
    {
        auto t = std::make_unique<TFTable>();
        t->SetTableName(name);
        t->ConfirmUsrPost = false;
        t->ConfirmUsrDelete = false;
        return t;
    }
    // The first field in the list becomes the unique primary key, so the order of the fields
    // matters. For taDoklady that is Id, which is why a second record with Id 1 is a key
    // violation.
    static void create(TFTable &t, std::initializer_list<std::pair<const char *, const char *>> fields)
    {
        for (const auto &[name, code] : fields)
            t.FieldDefs().AddCode(QLatin1String(name), QLatin1String(code));
        t.IndexDefs().Add(QString(), t.FieldDefs().Items(0).Name, ixPrimary | ixUnique);
        t.CreateTable();
    }
};

// Connects one TdmTest to a fresh temporary folder, used as both the local and the shared root,
// and leaves taDoklady with a single record whose Id is 1.
class DataModuleBase : public testing::Test
{
protected:
    void SetUp() override
    {
        // Must be filled before the first Post below, because storing into taDoklady stamps the
        // user.
        context.UserId = [] { return 7; };
        dm = std::make_unique<TdmTest>(context);
        QString msg;
        // ASSERT ends SetUp here on failure, since creating tables needs the connected folders.
        // The text in msg then tells why.
        ASSERT_TRUE(dm->ConnectData(dir.path(), dir.path(), msg, true)) << msg.toStdString();
        dm->CreateTables();
        dm->OpenTables();
        // One stored record to edit and delete.
        dm->taDoklady->Append();
        dm->taDoklady->FieldByName(QStringLiteral("Id"))->SetAsInteger(1);
        dm->taDoklady->Post();
        // The recorder starts only after the preparation, so Asked() holds just what the test
        // itself causes.
        messages.emplace();
    }

    // Members are destroyed from the bottom up: the module goes before the context it was made
    // with, and before the folder that holds its files.
    QTemporaryDir dir;
    TDataModuleContext context;
    std::unique_ptr<TdmTest> dm;
    std::optional<ScriptedMessages> messages;
};

// Whoever makes the modules fills their context; a slot left empty stops the operation that needs it with
// an error naming the slot, never quietly doing without.
struct UnfilledContextRow
{
    // Serves twice: as the slot name expected in the error text and as the suffix of the generated
    // test name, so it must be unique and made of letters, digits or underscores.
    const char *name; // the slot
    std::function<void(TDataModuleContext &)> empty;
    std::function<void(TdmTest &)> run;
};

class UnfilledContext : public DataModuleBase, public testing::WithParamInterface<UnfilledContextRow>
{};

TEST_P(UnfilledContext, StopsTheOperationNamingTheSlot)
{
    // UserId was filled in SetUp, so after these four lines every slot used by the rows has a
    // value and row.empty clears exactly one. The module already exists by now, so the test
    // depends on it reading this same context object and not a copy.
    const UnfilledContextRow &row = GetParam();
    context.IsFieldReadOnly = [](const TField &) { return false; };
    context.TableDisplayLabel = [](const TFTable &) { return QStringLiteral("Doklady"); };
    context.HandleKeyViolation = [](TDataSet &, EDatabaseError &, TDataAction &) {};
    context.UserIniName = [this] { return dir.filePath(QStringLiteral("uzivatel.ini")); };
    row.empty(context);
    QString error;
    try {
        row.run(*dm);
    } catch (const EAbort &) {
        // An abort carries no text for the user; the reason was shown as a message before it. The
        // other operations throw the text in the exception itself. If nothing is thrown, error
        // stays empty and the comparison fails.
        error = messages->Asked().empty() ? QString() : messages->Asked().back().Text;
    } catch (const Exception &e) {
        error = e.Message();
    }
    EXPECT_EQ(error, QStringLiteral("Vnitřní chyba programu: služba TDataModuleContext::%1 není zaregistrována.")
                         .arg(QLatin1String(row.name)));
}

// Each row pairs a slot with an operation that needs it. Emptying only that slot ensures the error
// can name no other.
const UnfilledContextRow unfilledContextRows[] = {
    {"UserId", [](TDataModuleContext &c) { c.UserId.Reset(); },
     [](TdmTest &dm) {
         // Storing an edited record stamps the user, which asks for UserId. The failure comes out
         // as a message followed by EAbort.
         dm.taDoklady->Edit();
         dm.taDoklady->Post();
     }},
    {"UserIniName", [](TDataModuleContext &c) { c.UserIniName.Reset(); }, [](TdmTest &dm) { dm.SaveSettings(); }},
    {"TableDisplayLabel", [](TDataModuleContext &c) { c.TableDisplayLabel.Reset(); },
     [](TdmTest &dm) { dm.FirmaChanged(); }},
    {"IsFieldReadOnly", [](TDataModuleContext &c) { c.IsFieldReadOnly.Reset(); },
     [](TdmTest &dm) {
         bool canDuplicate = true;
         TFTable &t = *dm.taDoklady;
         // The event is called directly, as the table would do when asking whether a field may be
         // copied into a duplicated record.
         t.OnAskCanDuplicate(t, *t.FieldByName(QStringLiteral("Text")), canDuplicate);
     }},
    {"HandleKeyViolation", [](TDataModuleContext &c) { c.HandleKeyViolation.Reset(); },
     [](TdmTest &dm) {
         // Id 1 is already stored by SetUp, so Post hits the primary key and has to turn to the
         // missing handler.
         dm.taDoklady->Append();
         dm.taDoklady->FieldByName(QStringLiteral("Id"))->SetAsInteger(1);
         dm.taDoklady->Post();
     }},
};

INSTANTIATE_TEST_SUITE_P(Slots, UnfilledContext, testing::ValuesIn(unfilledContextRows),
                         [](const testing::TestParamInfo<UnfilledContextRow> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(DataModuleBase, ConnectsItsDatabasesToTheModuleFolders)
{
    EXPECT_TRUE(dm->IsConnected());
    EXPECT_EQ(dm->SharedPath(), dir.path() + QStringLiteral("/TDATA/S"));
    EXPECT_EQ(dm->LocalPath(), dir.path() + QStringLiteral("/TDATA/L"));
    // There is no company file here, so the shared folder gets a database file of its own. With a
    // company file that is not so, as ShareOneConnectionAndOneUnitOfWork checks.
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/TDATA/S/") + TDatabase::fileName()));
    EXPECT_TRUE(dm->OwnsDataSet(dm->taDoklady));
    EXPECT_FALSE(dm->OwnsDataSet(dm->taLocal1)); // only dbS is asked
    // Disconnecting also closes the tables.
    dm->Disconnect();
    EXPECT_FALSE(dm->IsConnected());
    EXPECT_FALSE(dm->taDoklady->Active());
}

// A company folder out of reach (a disk not connected) must not turn into a new empty company.
TEST_F(DataModuleBase, ConnectingToOpenAMissingFolderCreatesNothing)
{
    // A second module is used because the one from SetUp is already connected. The final false
    // asks only to open, where the fixture passes true to create what is missing.
    TdmTest other(context);
    QString msg;
    const QString root = dir.filePath(QStringLiteral("odpojeny"));
    EXPECT_FALSE(other.ConnectData(root, root, msg, false));
    // Both folders are missing, and the message names the local one.
    EXPECT_EQ(
        msg,
        QStringLiteral("Složka dat %1 neexistuje.").arg(QDir::toNativeSeparators(root + QStringLiteral("/TDATA/L"))));
    EXPECT_FALSE(QFileInfo::exists(root));
}

TEST_F(DataModuleBase, RegistersItsAliasesWithTheFoldersOfTheLastConnection)
{
    // Aliases belong to the session and not to a module. The guard stands before the ASSERT, so
    // they are removed even when that returns early.
    const auto forget = qScopeGuard([] {
        TDatabase::RemoveSessionAlias(QStringLiteral("TovrelTL"));
        TDatabase::RemoveSessionAlias(QStringLiteral("TovrelTS"));
    });
    QString msg;
    // The first argument is the local root and the second the shared one. SetUp used the same
    // folder for both; a separate "loc" shows that each alias follows its own root and that the
    // new connection replaces the old folders.
    ASSERT_TRUE(dm->ConnectData(dir.path() + QStringLiteral("/loc"), dir.path(), msg, true));
    EXPECT_EQ(TDatabase::SessionAliasFolder(QStringLiteral("TovrelTL")), dir.path() + QStringLiteral("/loc/TDATA/L"));
    EXPECT_EQ(TDatabase::SessionAliasFolder(QStringLiteral("TovrelTS")), dir.path() + QStringLiteral("/TDATA/S"));
    EXPECT_FALSE(dm->taDoklady->Active()); // NoOpen
    // SQL of the module reaches its shared tables by the alias, in the module's own file.
    EXPECT_EQ(dm->dbS()->SchemaFor(QStringLiteral("TovrelTS")), QStringLiteral("main"));
}

// Each operation outside the processed period is refused with its own text, and nothing changes.
TEST_F(DataModuleBase, PeriodGuardRefusesEditDeleteAndStoreOutsideThePeriod)
{
    struct Case
    {
        const char *operation;
        std::function<void(TFTable &)> run;
        QString text;
    };
    // In the store case Append is let through and only Post is refused, so that case ends with a
    // record still being inserted.
    const Case cases[] = {
        {"edit", [](TFTable &t) { t.Edit(); },
         QStringLiteral("Záznam nelze editovat, protože není ve zpracovávaném období")},
        {"delete", [](TFTable &t) { t.Delete(); },
         QStringLiteral("Záznam nelze smazat, protože není ve zpracovávaném období")},
        {"store",
         [](TFTable &t) {
             t.Append();
             t.FieldByName(QStringLiteral("Id"))->SetAsInteger(2);
             t.Post();
         },
         QStringLiteral("Záznam nelze uložit, protože není ve zpracovávaném období")},
    };
    TFTable &t = *dm->taDoklady;
    // Answers for every record that it lies outside the period, whatever its date.
    t.OnIsInDTInterval = [](TFTable &, bool &isIn) { isIn = false; };
    t.First();
    // Kept to show that a refused operation does not touch the time stamp of the stored record.
    const QDateTime stamp = t.FieldByName(QStringLiteral("Zmeneno"))->AsDateTime();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.operation);
        // A new recorder for each case, so that the count of one below means one message per
        // refusal.
        messages.emplace();
        t.First();
        EXPECT_THROW(c.run(t), EAbort);
        ASSERT_EQ(messages->Asked().size(), 1u);
        EXPECT_EQ(messages->Last().Kind, MessageKind::Info);
        EXPECT_EQ(messages->Last().Text, c.text);
        // A refused store leaves the new record unsaved in dsInsert. Refused edits and deletes
        // never left dsBrowse, so they have nothing to cancel.
        if (t.State() == dsInsert)
            t.Cancel();
        EXPECT_EQ(t.State(), dsBrowse);
        EXPECT_EQ(t.RecordCount(), 1);
        t.First();
        EXPECT_EQ(t.FieldByName(QStringLiteral("Zmeneno"))->AsDateTime(), stamp); // nothing stamped
    }
    // Without the check of the system module every record is inside the period.
    dm->SetPeriodCheck(false);
    messages.emplace();
    t.Edit();
    t.FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("oprava"));
    t.Post();
    EXPECT_TRUE(messages->Asked().empty());
    EXPECT_EQ(t.FieldByName(QStringLiteral("Uzivatel"))->AsString(), QStringLiteral("7"));
}

// A date typed into a control of a module's table is read leniently: a day and month take the current
// year, a day the current month and year; an impossible date is refused with its own message.
TEST_F(DataModuleBase, ATypedDateIsCompletedFromToday)
{
    const QDate today = QDate::currentDate();
    // Two fields give three outcomes: a valid expected date must be read as such, an invalid one
    // with cleared set means the field becomes null, and an invalid one without it means SetText
    // throws. So "5" gives the fifth of this month, "  " gives null and "31.2." is refused.
    struct Case
    {
        const char *name;
        QString text;
        QDate expected; // invalid: refused
        bool cleared = false;
    } cases[] = {
        {"day and month", QStringLiteral("16.12."), QDate(today.year(), 12, 16)},
        {"day and month without the dot", QStringLiteral("16.12"), QDate(today.year(), 12, 16)},
        {"day only", QStringLiteral("5"), QDate(today.year(), today.month(), 5)},
        {"a whole date", QStringLiteral("01.11.2026"), QDate(2026, 11, 1)},
        {"a two-digit year", QStringLiteral("1.1.05"), QDate(2005, 1, 1)},
        {"blank", QStringLiteral("  "), QDate(), true},
        {"an impossible date", QStringLiteral("31.2."), QDate()},
    };
    TFTable &t = *dm->taDoklady;
    t.First();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        t.Edit();
        TField &datum = *t.FieldByName(QStringLiteral("Datum"));
        // No case expects 15 June 2000, so a SetText that did nothing would be noticed, and a
        // refused text can be shown to leave the old value.
        datum.SetValue(QDate(2000, 6, 15));
        if (c.expected.isValid() || c.cleared) {
            datum.SetText(c.text);
            EXPECT_EQ(datum.IsNull(), c.cleared);
            if (!c.cleared) {
                EXPECT_EQ(datum.AsDateTime().date(), c.expected);
            }
        } else {
            EXPECT_THROW(datum.SetText(c.text), Exception);
            EXPECT_EQ(datum.AsDateTime().date(), QDate(2000, 6, 15));
        }
        // Drops the edit, so every case starts from the same stored record.
        t.Cancel();
    }
}

TEST_F(DataModuleBase, StoringStampsUserAndTimeAndANewRecordItsOwner)
{
    TFTable &t = *dm->taDoklady;
    // The second subtracted here and the one added below leave room for a stamp rounded to whole
    // seconds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    t.Append();
    // The owner is filled already at Append, while the user and time are written at Post.
    EXPECT_EQ(t.FieldByName(QStringLiteral("UID"))->AsInteger(), 7);
    t.FieldByName(QStringLiteral("Id"))->SetAsInteger(2);
    t.Post();
    EXPECT_EQ(t.FieldByName(QStringLiteral("Uzivatel"))->AsString(), QStringLiteral("7"));
    const QDateTime stamped = t.FieldByName(QStringLiteral("Zmeneno"))->AsDateTime();
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, QDateTime::currentDateTime().addSecs(1));
    // A table without the stamp fields is stored as it is.
    dm->taAdresy->Append();
    dm->taAdresy->FieldByName(QStringLiteral("Firma"))->SetAsString(QStringLiteral("F1"));
    dm->taAdresy->Post();
    EXPECT_EQ(dm->taAdresy->RecordCount(), 1);
    EXPECT_TRUE(messages->Asked().empty());
}

TEST_F(DataModuleBase, AFailedStampStopsTheStoreAfterItsMessage)
{
    TFTable &t = *dm->taDoklady;
    // Writing the time stamp validates the field, so throwing here makes the stamping fail in the
    // middle of Post.
    t.FieldByName(QStringLiteral("Zmeneno"))->OnValidate = [](TField &) {
        throw Exception(QStringLiteral("Hodiny stanice nejdou."));
    };
    t.Append();
    t.FieldByName(QStringLiteral("Id"))->SetAsInteger(2);
    // The original exception does not reach the caller: its text is shown as an error and EAbort
    // replaces it.
    EXPECT_THROW(t.Post(), EAbort);
    ASSERT_EQ(messages->Asked().size(), 1u);
    EXPECT_EQ(messages->Last().Kind, MessageKind::Error);
    EXPECT_EQ(messages->Last().Caption, QStringLiteral("Chyba v DoWriteSysInfo taDoklady"));
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Hodiny stanice nejdou."));
    EXPECT_EQ(t.State(), dsInsert); // the record stays in the user's hands
    t.Cancel();
    EXPECT_EQ(t.RecordCount(), 1);
}

TEST_F(DataModuleBase, MasterDetailDescriptionReplacesOCheckIni)
{
    // Makes taAdresy the master of taUcty, linked Firma to Firma. WriteOCheckIni reads the
    // relation from these table properties.
    dm->taUcty->SetMasterSource(dm->dsAdresy.get());
    dm->taUcty->SetMasterFields(QStringLiteral("Firma"));
    dm->taUcty->SetIndexFieldNames(QStringLiteral("Firma"));
    const QString folder = dir.path() + QStringLiteral("/TDATA/S");
    const QString file = folder + QStringLiteral("/OCHECK.INI");
    {
        // A leftover relation from an earlier run. It has to vanish, which shows that the file is
        // rewritten and not merged. The braces end the life of the ini object before the module
        // writes the same file.
        TExIniFile old(file);
        old.WriteString(QStringLiteral("LZRUSENA"), QStringLiteral("MASTER1"), QStringLiteral("LADRESY.DB"));
    }
    dm->WriteOCheckIni(folder);
    {
        TExIniFile ini(file);
        // The section is the detail table's name without its extension, LADRUCT from LADRUCT.DB,
        // while the MASTER1 value keeps the extension.
        EXPECT_EQ(ini.ReadSections(), QStringList{QStringLiteral("LADRUCT")});
        EXPECT_EQ(ini.ReadString(QStringLiteral("LADRUCT"), QStringLiteral("MASTER1"), {}),
                  QStringLiteral("LADRESY.DB"));
        EXPECT_EQ(ini.ReadString(QStringLiteral("LADRUCT"), QStringLiteral("MFIELDS1"), {}), QStringLiteral("Firma"));
        EXPECT_EQ(ini.ReadString(QStringLiteral("LADRUCT"), QStringLiteral("DFIELDS1"), {}), QStringLiteral("Firma"));
    }
    // A module that describes no relation leaves no file behind.
    dm->taUcty->SetMasterSource(nullptr);
    dm->WriteOCheckIni(folder);
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(DataModuleBase, MasterDetailRelationNeedsAMasterAndBothFieldLists)
{
    const QString file = dir.path() + QStringLiteral("/rel.ini");
    TExIniFile ini(file);
    // Neither call may write: the first has no master, and the second has a master but two empty
    // field lists.
    TdmAbs::WriteMasterDetail(ini, *dm->taUcty, nullptr, 1, QString(), QString());
    TdmAbs::WriteMasterDetail(ini, *dm->taUcty, dm->taAdresy, 1, QString(), QString());
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    // The number becomes the suffix of the keys, so relation 2 is stored under MASTER2.
    TdmAbs::WriteMasterDetail(ini, *dm->taUcty, dm->taAdresy, 2, QStringLiteral("Firma"), QStringLiteral("Firma"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("LADRUCT"), QStringLiteral("MASTER2"), {}), QStringLiteral("LADRESY.DB"));
}

TEST_F(DataModuleBase, ReopenAllOpensLocalThenSharedTablesInTheirFormerOrder)
{
    QStringList opened;
    // The handlers are attached after SetUp has opened the tables, so the list records only the
    // reopening. The cast holds because they are attached to TFTable objects only.
    for (TFTable *t : dm->Tables())
        t->AfterOpen = [&opened](TDataSet &ds) { opened << static_cast<TTable &>(ds).TableName(); };
    dm->CloseAll();
    for (TFTable *t : dm->Tables())
        EXPECT_FALSE(t->Active());
    EXPECT_TRUE(dm->ReopenAll());
    EXPECT_EQ(opened, (QStringList{QStringLiteral("TLOC1.DB"), QStringLiteral("TLOC2.DB"),
                                   QStringLiteral("TDOKLADY.DB"), QStringLiteral("LADRESY.DB")}));
    EXPECT_FALSE(dm->taUcty->Active()); // it was closed before
}

TEST_F(DataModuleBase, SepThousandFollowsTheUserSettingsFile)
{
    const QString iniName = dir.path() + QStringLiteral("/user.ini");
    // LoadSettings and SaveSettings ask for the file name through this slot, so it is filled
    // before either is called.
    context.UserIniName = [&] { return iniName; };
    TField *id = dm->taDoklady->FieldByName(QStringLiteral("Id"));
    TField *uid = dm->taDoklady->FieldByName(QStringLiteral("UID"));
    // The separator is the leading comma of the format: "0.00" becomes ",0.00" when it is on, and
    // goes back when it is off.
    id->SetDisplayFormat(QStringLiteral("0.00"));
    dm->LoadSettings(); // no key: True
    EXPECT_TRUE(dm->SepThousand());
    EXPECT_EQ(id->DisplayFormat(), QStringLiteral(",0.00"));
    // Applying it again must not add a second comma. UID has no format, and it must stay empty
    // instead of becoming a lone comma.
    dm->ApplySepThousand(true);
    EXPECT_EQ(id->DisplayFormat(), QStringLiteral(",0.00"));
    EXPECT_EQ(uid->DisplayFormat(), QString());
    dm->SetSepThousand(false);
    EXPECT_EQ(id->DisplayFormat(), QStringLiteral("0.00"));
    dm->SaveSettings();
    TExIniFile ini(iniName);
    // The default passed is true, so false can only come from the saved key, which is stored in
    // the section named after the module.
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("TdmTest"), QStringLiteral("SepThousand"), true));
}

// A second module of the same company, in a data folder of its own.
class TdmTotals : public TdmAbsS
{
public:
    // Derives from TdmAbsS, so it has one alias and shared tables only. Its alias and folder
    // differ from those of TdmTest, which lets both modules be connected to one company at once.
    explicit TdmTotals(const TDataModuleContext &context)
        : TdmAbsS(QStringLiteral("TdmTotals"), QStringLiteral("TovrelUS"), context)
    {
        auto t = std::make_unique<TFTable>();
        t->SetTableName(QStringLiteral("UOBRAT.DB"));
        t->ConfirmUsrPost = false;
        taObrat = AddSharedTable(QStringLiteral("taObrat"), std::move(t));
        FinishCreate();
    }

    void GetDataFolderName(QString &name) const override { name = QStringLiteral("UDATA"); }
    void OpenTables() override { OpenTable(*taObrat); }
    void CreateTables()
    {
        taObrat->FieldDefs().AddCode(QStringLiteral("Id"), QStringLiteral("I"));
        taObrat->IndexDefs().Add(QString(), QStringLiteral("Id"), ixPrimary | ixUnique);
        taObrat->CreateTable();
    }

    TFTable *taObrat;
};

// The modules of the open company work through one connection: one unit of work holds the writes of
// all of them, and the company's shared folders keep their tables in the company's one file.
TEST(CompanyModules, ShareOneConnectionAndOneUnitOfWork)
{
    QTemporaryDir dir;
    const QString company = dir.filePath(QStringLiteral("FIRMA"));
    // Has to come before ConnectData: when the modules connect, this file makes them share one
    // database in place of one per shared folder.
    TDatabase::CreateCompanyFile(company);
    TDataModuleContext context;
    context.UserId = [] { return 1; };
    TdmTest documents(context);
    TdmTotals totals(context);
    QString msg;
    ASSERT_TRUE(documents.ConnectData(company, company, msg, true)) << msg.toStdString();
    ASSERT_TRUE(totals.ConnectData(company, company, msg, true)) << msg.toStdString();
    documents.CreateTables();
    totals.CreateTables();
    documents.OpenTables();
    totals.OpenTables();
    // Compares pointers, so both modules must hold the very same database object. Even so, each
    // still counts only its own tables as owned.
    ASSERT_EQ(documents.dbS(), totals.dbS());
    EXPECT_TRUE(totals.OwnsDataSet(totals.taObrat));
    EXPECT_FALSE(totals.OwnsDataSet(documents.taDoklady));
    EXPECT_TRUE(QFileInfo::exists(QDir(company).filePath(TDatabase::CompanyFileName())));
    EXPECT_FALSE(QFileInfo::exists(QDir(company).filePath(QStringLiteral("UDATA/S/")) + TDatabase::fileName()));

    // Writes one record through each module inside one unit of work opened on the common
    // connection. With fail set, the exception leaves before Commit, and the destruction of the
    // uncommitted unit takes back both records.
    const auto save = [&](bool fail) {
        TUnitOfWork unit(*documents.dbS());
        documents.taDoklady->Append();
        documents.taDoklady->FieldByName(QStringLiteral("Id"))->SetAsInteger(1);
        documents.taDoklady->Post();
        totals.taObrat->Append();
        totals.taObrat->FieldByName(QStringLiteral("Id"))->SetAsInteger(1);
        totals.taObrat->Post();
        if (fail)
            throw Exception(QStringLiteral("selhání"));
        unit.Commit();
    };
    EXPECT_THROW(save(true), Exception);
    EXPECT_EQ(documents.taDoklady->RecordCount(), 0);
    EXPECT_EQ(totals.taObrat->RecordCount(), 0);
    // Uses Id 1 again in both tables, which the primary keys allow only because the failed attempt
    // left nothing behind.
    save(false);
    // Reads through a separate database object opened on the UDATA/S folder. It finds TDOKLADY
    // there too, since both folders lead to the company's one file.
    TDatabase other(QDir(company).filePath(QStringLiteral("UDATA/S")));
    EXPECT_EQ(other.SelectValue(QStringLiteral("SELECT count(*) FROM TDOKLADY")).toInt(), 1);
    EXPECT_EQ(other.SelectValue(QStringLiteral("SELECT count(*) FROM UOBRAT")).toInt(), 1);
}

// The company's one file holds the tables of all its shared folders; each folder lists its own.
TEST(CompanyModules, EachSharedFolderListsItsOwnTablesOfTheCompanyFile)
{
    QTemporaryDir dir;
    const QString company = dir.filePath(QStringLiteral("FIRMA"));
    TDatabase::CreateCompanyFile(company);
    {
        // Both tables are created through CDATA/S, yet LDOKLADY is expected under LDATA/S, so the
        // folder used to create a table does not decide where it is listed. The block closes the
        // database before the listing.
        TDatabase db(QDir(company).filePath(QStringLiteral("CDATA/S")));
        db.ExecSQL(QStringLiteral("CREATE TABLE CDENIK (Poradi INTEGER)"));
        db.ExecSQL(QStringLiteral("CREATE TABLE LDOKLADY (Rada TEXT)"));
    }
    EXPECT_EQ(TablesOfFolder(QDir(company).filePath(QStringLiteral("CDATA/S"))), QStringList{QStringLiteral("CDENIK")});
    EXPECT_EQ(TablesOfFolder(QDir(company).filePath(QStringLiteral("LDATA/S"))),
              QStringList{QStringLiteral("LDOKLADY")});
}

} // namespace
