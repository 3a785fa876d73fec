/*
 * Runs the whole program on a temporary root and checks what opening, switching and closing a
 * company does to the data module, the windows, the menus and the caption. The test body runs in
 * the hook before the message loop, with a recording module in slot L. That module and the test
 * windows append to the shared g_log what they were told and which company they saw, so one list
 * shows the order across all of them. Messages shown to the user are collected and can be compared
 * after the program has ended.
 */
#include "TestCompany.h"
#include "TestForms.h"

#include "app/AgendaRegistry.h"
#include "app/FirmaSwitch.h"
#include "app/QFAbsMdi.h"
#include "app/QFMain.h"
#include "app/StartUp.h"
#include "data/DataModG.h"
#include "data/DataModuleContext.h"
#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "data/rights/TAccessRight.h"
#include "data/rights/TGrantedRights.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/EventPump.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TAction.h"
#include "tests/support/ScriptedMessages.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace {

// What the data modules and the windows saw, in order.
QStringList g_log;

// Evaluated at the moment of the call, so a log entry shows whether the company had already been
// switched when its writer was told.
QString stateText()
{
    return IsFirmaOpen() ? CurrentFirma()->Oznaceni : QStringLiteral("žádná");
}

// A company data module standing in for one that is not built: it records its calls.
class RecordingModule : public TdmAbs
{
public:
    explicit RecordingModule(const TDataModuleContext &context)
        : TdmAbs(QStringLiteral("TdmL"), context)
    {}
    // The call is logged before its outcome, so a failed connection leaves its entry too. A
    // damaged file takes precedence over a refusal; with neither set, msg is emptied and the
    // connection succeeds.
    bool ConnectData(const QString &, const QString &, QString &msg, bool) override
    {
        g_log << QStringLiteral("připojit");
        // The exchange clears the path as it is thrown, so damage is reported once, while a
        // refusal stands until the test changes it.
        if (!damagedFile.isEmpty())
            throw EDataDamaged(std::exchange(damagedFile, QString()));
        msg = refusal;
        return refusal.isEmpty();
    }
    void Disconnect() override { g_log << QStringLiteral("odpojit"); }
    void FirmaChanged() override { g_log << QStringLiteral("modul: ") + stateText(); }

    QString refusal;
    QString damagedFile; // found damaged at the next connection
};

// Windows of the kinds the company switch treats apart, which it knows by the class names they inherit.
// The database windows record what they were told under the kind's name.
void logWindowSeen(const char *kind)
{
    g_log << QString::fromLatin1(kind) + QStringLiteral(": ") + stateText();
}

class SwitchDbWindow : public TfmAbsDb
{
    Q_OBJECT
public:
    // The entry is logged first; the reaction then runs while the switch is still telling the
    // windows.
    void OnFirmaChanged() override
    {
        logWindowSeen("TfmAbsDb");
        if (reaction)
            reaction();
    }

    std::function<void()> reaction;
};

class SwitchClientsWindow : public ClientsList
{
    Q_OBJECT
public:
    void OnFirmaChanged() override { logWindowSeen("TfmGPoplatnici"); }
};

// It logs nothing. Q_OBJECT gives it a class name of its own in the meta-object, where otherwise
// the name of its base would stand.
class TfmPreview : public TfmAbsMdi
{
    Q_OBJECT
};

// The program started on a temporary root with one company; each test runs inside its message loop.
class FirmaSwitchTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    // Both recorder and scripted point to locals in here, so tests may use them inside body alone.
    void inProgram(const std::function<void()> &body)
    {
        ScriptedMessages messages;
        scripted = &messages;
        TStartUpHooks hooks;
        hooks.BeforeMessageLoop = [&] {
            RecordingModule module(context);
            dmG().SetCompanyModule(TCompanyModule::L, &module);
            recorder = &module;
            firmaId = CreateTestFirma(QStringLiteral("Pekárna"), QStringLiteral("PEKARNA"));
            // The expected lists are compared whole, so nothing logged during the setup may
            // remain.
            g_log.clear();
            body();
            recorder = nullptr;
            // The company is closed while the module is still in its slot, so that it can be
            // disconnected; the slot is emptied before the local module is destroyed.
            CloseFirma();
            dmG().SetCompanyModule(TCompanyModule::L, nullptr);
            return false;
        };
        ASSERT_EQ(RunProgram(root.path(), {QStringLiteral("tovrel"), root.path()}, true, hooks), 0);
        // Copied because messages ends with this method, while tests look at shown afterwards.
        shown = messages.Asked();
    }

    // Reads the record through a fresh list, so a test sees what was saved and not the state of
    // the open company's object.
    static std::unique_ptr<TBoFirma> loadFirma(int id)
    {
        TBoFirmy list(&DbFirmy(), &DbFirma());
        return list.LoadFirma(id);
    }

    template <class F>
    static F *openChild()
    {
        F *form = MainForm()->AddChild(TForm::Create<F>());
        form->show();
        return form;
    }

    QTemporaryDir root;
    TDataModuleContext context;
    RecordingModule *recorder = nullptr;
    ScriptedMessages *scripted = nullptr;
    int firmaId = 0;
    std::vector<MessageRequest> shown;
};

TEST_F(FirmaSwitchTest, OpeningConnectsThenTellsModulesThenWindowsThenMenus)
{
    inProgram([&] {
        auto *form = openChild<SwitchDbWindow>();
        // A window that reacts by registering an agenda: its menu item is enabled only when the menus
        // are refreshed after the windows were told.
        form->reaction = [] { RegisterAgenda(QStringLiteral("TfmCPokladna"), [] {}); };
        QString error;
        EXPECT_TRUE(TryOpenFirmaById(firmaId, error, true));
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(g_log, (QStringList{QStringLiteral("připojit"), QStringLiteral("modul: Pekárna"),
                                      QStringLiteral("TfmAbsDb: Pekárna")}));
        EXPECT_EQ(MainForm()->Caption(), QStringLiteral("Tovrel 2006, Pekárna"));
        EXPECT_TRUE(MainForm()->MenuItem(QStringLiteral("miLPokladna"))->isEnabled());
        // The date of use is read back from the saved record; the failed opening further down must
        // leave it unset.
        EXPECT_TRUE(loadFirma(firmaId)->KdyPouziti.isValid());
        // The registration is not tied to the fixture, so the test takes it back for those that
        // follow.
        UnregisterAgenda(QStringLiteral("TfmCPokladna"));
    });
}

TEST_F(FirmaSwitchTest, ClosingClosesDatabaseWindowsAndPreviewsButKeepsTheClientsList)
{
    inProgram([&] {
        OpenFirmaById(firmaId, false);
        QPointer<SwitchDbWindow> db = openChild<SwitchDbWindow>();
        QPointer<SwitchClientsWindow> clients = openChild<SwitchClientsWindow>();
        QPointer<TfmPreview> preview = openChild<TfmPreview>();
        g_log.clear();
        // The database window is closed before the remaining windows are told, so the log below
        // has no entry from it.
        CloseFirma();
        // Closed windows are destroyed while events are processed; before that the pointers could
        // still be set.
        ProcessMessages();
        EXPECT_FALSE(IsFirmaOpen());
        EXPECT_TRUE(db.isNull());
        EXPECT_TRUE(preview.isNull());
        ASSERT_FALSE(clients.isNull());
        // The modules and the windows already see no company.
        EXPECT_EQ(g_log, (QStringList{QStringLiteral("odpojit"), QStringLiteral("modul: žádná"),
                                      QStringLiteral("TfmGPoplatnici: žádná")}));
        EXPECT_EQ(MainForm()->Caption(), QStringLiteral("Tovrel 2006"));

        // With no company open, closing changes nothing: nothing to disconnect, nobody to tell; a preview
        // still goes, as the data it shows may be about to change.
        preview = openChild<TfmPreview>();
        g_log.clear();
        CloseFirma();
        ProcessMessages();
        EXPECT_EQ(g_log, QStringList{});
        EXPECT_TRUE(preview.isNull());
        EXPECT_FALSE(clients.isNull());
    });
}

TEST_F(FirmaSwitchTest, SwitchingStraightToAnotherCompanyKeepsDatabaseWindowsAndClosesPreviews)
{
    inProgram([&] {
        const int other = CreateTestFirma(QStringLiteral("Mlýn"), QStringLiteral("MLYN"));
        OpenFirmaById(firmaId, false);
        QPointer<SwitchDbWindow> db = openChild<SwitchDbWindow>();
        QPointer<TfmPreview> preview = openChild<TfmPreview>();
        g_log.clear();
        OpenFirmaById(other, false);
        ProcessMessages();
        EXPECT_EQ(stateText(), QStringLiteral("Mlýn"));
        ASSERT_FALSE(db.isNull());
        EXPECT_TRUE(preview.isNull());
        // There is no disconnection in between: the new company is connected straight over the old
        // one, and a single round of notices follows.
        EXPECT_EQ(g_log, (QStringList{QStringLiteral("připojit"), QStringLiteral("modul: Mlýn"),
                                      QStringLiteral("TfmAbsDb: Mlýn")}));
    });
}

TEST_F(FirmaSwitchTest, PreviewThatAlreadyAgreedToCloseKeepsTheOtherPreviewsOpen)
{
    inProgram([&] {
        QPointer<TfmPreview> closing = openChild<TfmPreview>();
        QPointer<TfmPreview> other = openChild<TfmPreview>();
        // CloseQuery has agreed, but the window is not closed yet. An opening that meets a preview
        // in this state leaves both previews standing.
        ASSERT_TRUE(closing->CloseQuery());
        OpenFirmaById(firmaId, false);
        ProcessMessages();
        EXPECT_FALSE(closing.isNull());
        EXPECT_FALSE(other.isNull());
    });
}

TEST_F(FirmaSwitchTest, FailedConnectionLeavesNoCompanyAndStampsNothing)
{
    inProgram([&] {
        recorder->refusal = QStringLiteral("Disk není připojen.");
        openChild<SwitchClientsWindow>();
        // The stale text shows that the call replaces the error instead of adding to it.
        QString error = QStringLiteral("stará chyba");
        EXPECT_FALSE(TryOpenFirmaById(firmaId, error, true));
        EXPECT_EQ(error, QStringLiteral("Chyba při připojování dat Pekárna s.r.o.\nDisk není připojen."));
        EXPECT_FALSE(IsFirmaOpen());
        // Told twice, each time with no company: once by the nested close, once by the failed open.
        const QStringList closed{QStringLiteral("odpojit"), QStringLiteral("modul: žádná"),
                                 QStringLiteral("TfmGPoplatnici: žádná")};
        // Six entries: the attempt, the three of the nested close, then the last two of those
        // again, as there is nothing left to disconnect.
        EXPECT_EQ(g_log, QStringList{QStringLiteral("připojit")} + closed + closed.mid(1));
        EXPECT_FALSE(loadFirma(firmaId)->KdyPouziti.isValid());
        EXPECT_EQ(MainForm()->Caption(), QStringLiteral("Tovrel 2006"));

        // The refusal still stands, so this opening fails too and shows the error itself.
        // TryOpenFirmaById hands the text back without showing it, hence the single message
        // checked after the run.
        OpenFirmaById(firmaId, true);
        EXPECT_FALSE(IsFirmaOpen());
    });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().Caption, QStringLiteral("Tovrel 2006"));
    EXPECT_EQ(shown.front().Text, QStringLiteral("Chyba při připojování dat Pekárna s.r.o.\nDisk není připojen."));
}

// A company whose data are found damaged as it opens: the user may have them checked, and the company
// is opened again after the check; a file the check does not reach is only reported.
struct DamagedCompanyRow
{
    const char *name;
    bool companyFile; // else a file the check does not reach
    // The button pressed in reply to the offer; 0 when no question is expected and no answer is
    // scripted.
    int answer;
    bool opens;
    // Number of messages: the error, and after a check also its result.
    size_t shown;
};

class DamagedCompany : public FirmaSwitchTest, public testing::WithParamInterface<DamagedCompanyRow>
{};

TEST_P(DamagedCompany, IsOfferedTheDataCheck)
{
    const DamagedCompanyRow &row = GetParam();
    QString file;
    inProgram([&] {
        // The first path lies in the company's own data folder, the second elsewhere under the
        // root. Nothing here damages either file; the module merely throws the name, so the check
        // finds the data in order.
        file = row.companyFile
                   ? TDatabase::DataFileOf(JoinPath(loadFirma(firmaId)->GetDataDir(), QStringLiteral("LDATA/S")))
                   : root.filePath(QStringLiteral("jinde/tables.sqlite"));
        recorder->damagedFile = file;
        if (row.answer)
            scripted->Answer(row.answer);
        // With IDYES the module is connected twice: the first attempt throws, the check runs, and
        // the second attempt succeeds because the path has been cleared.
        OpenFirmaById(firmaId, true);
        EXPECT_EQ(IsFirmaOpen(), row.opens);
    });
    // Fatal on a mismatch, since front() below needs at least one message.
    ASSERT_EQ(shown.size(), row.shown);
    EXPECT_TRUE(shown.front().Text.startsWith(
        QStringLiteral("Chyba při připojování dat Pekárna s.r.o.\nData v souboru %1 jsou poškozena.")
            .arg(QDir::toNativeSeparators(file))))
        << shown.front().Text.toStdString();
    EXPECT_EQ(shown.front().Text.endsWith(QStringLiteral("Chcete nyní spustit kontrolu dat?")), row.companyFile);
    if (row.shown == 2)
        EXPECT_EQ(shown.back().Text, QStringLiteral("Kontrola dat skončila, data jsou v pořádku."));
}

// The names become part of the test names, which the test library limits to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Answers, DamagedCompany,
                         testing::Values(DamagedCompanyRow{"checkedAndOpened", true, IDYES, true, 2},
                                         DamagedCompanyRow{"declined", true, IDNO, false, 1},
                                         DamagedCompanyRow{"notReached", false, 0, false, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(FirmaSwitchTest, CompanyIdWithoutRecordCannotBeOpened)
{
    inProgram([&] {
        QString error;
        // The root holds one company, so an id a hundred higher has no record; the failure comes
        // back as an error text, not as an exception.
        EXPECT_FALSE(TryOpenFirmaById(firmaId + 100, error, true));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Chyba při připojování dat ")));
        EXPECT_FALSE(IsFirmaOpen());
    });
}

TEST_F(FirmaSwitchTest, UserWhoMayNotUseTheOpenCompanyClosesIt)
{
    inProgram([&] {
        constexpr int CompanyManager = 110;
        constexpr int CommonRights = 1;
        OpenFirmaById(firmaId, false);
        TBoUser &user = CurrentUser();
        // Each change of the user's rights below is followed by this notice, which has the open
        // company checked against them again.
        user.NotifyChange();
        EXPECT_TRUE(IsFirmaOpen()) << "the administrator may use every company";

        // Takes away the right by which the administrator may use every company, so that from here
        // on the user's own list of companies decides.
        user.SetRightState(CommonRights, CompanyManager, rsNotGranted, frAccessAll);
        user.SetFirmaAccess(firmaId, true, nullptr);
        user.NotifyChange();
        EXPECT_TRUE(IsFirmaOpen()) << "the company is among the user's";

        user.SetFirmaAccess(firmaId, false, nullptr);
        user.NotifyChange();
        EXPECT_FALSE(IsFirmaOpen());
    });
}

TEST_F(FirmaSwitchTest, SwitchingTheSharedDataFolderClosesTheCompanyFirst)
{
    inProgram([&] {
        OpenFirmaById(firmaId, false);
        const QString other = root.filePath(QStringLiteral("JINA"));
        QDir().mkpath(other);
        // Scripted beforehand, because ChangeDataDir asks its question during the call.
        scripted->Answer(IDYES); // fill the empty folder with the program data
        g_log.clear();
        EXPECT_TRUE(PrgParam().ChangeDataDir(other));
        EXPECT_FALSE(IsFirmaOpen());
        // On an empty log value(0) gives an empty string, so a missing disconnection fails the
        // test instead of crashing it.
        EXPECT_EQ(g_log.value(0), QStringLiteral("odpojit"));
        // The change of folder closes the company but leaves the user logged on.
        EXPECT_TRUE(CurrentUser().LoggedOn());
        EXPECT_EQ(MainForm()->Caption(), QStringLiteral("Tovrel 2006"));
    });
}

} // namespace

#include "FirmaSwitchTest.moc"
