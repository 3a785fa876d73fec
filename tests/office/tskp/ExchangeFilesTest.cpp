/*
 * Checks the exchange of files and data with the program that fills in tax forms. Files in a
 * shared folder carry requests and answers, and they must be readable by their owner only and go
 * away at the end. The tests cover reading a statement request, writing statement values and the
 * list of forms from database tables, and composing a form's title. The last test joins the steps:
 * a request lying in the status file is polled, answered into a file of its own and marked as
 * prepared.
 */
#include "office/tskp/ExchangeFiles.h"
#include "office/tskp/FormExchange.h"
#include "office/tskp/FormList.h"
#include "office/tskp/TskpTitle.h"
#include "office/tskp/VykazRequest.h"

#include "data/schema/FolderBuilders.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/sys/Exception.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(ExchangeFile, IsReadableByItsOwnerOnlyAlsoWhenItReplacesAnOpenFile)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("DKform.frm"));
    struct Row
    {
        const char *name;
        bool before; // a file open to everyone lies there
    } rows[] = {{"a new file", false}, {"an open file replaced", true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the file of the previous row, so that the first case really starts without one.
        QFile::remove(path);
        if (row.before) {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.close();
            // Rights of 0644 on the old file. Writing into it in place would keep them, so this
            // row fails unless the rights are set anew as well.
            ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        WriteExchangeFile(path, QByteArrayLiteral("R1=1\r\n"));
        struct stat st{};
        ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
        // The mask drops the file type and leaves the nine permission bits; 0600 is reading and
        // writing for the owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArrayLiteral("R1=1\r\n"));
    }
}

TEST(ExchangeFile, AllOfThemGoAtTheEndAndOtherFilesStay)
{
    QTemporaryDir dir;
    // One file outside the list of exchange names is added, to show that removal goes by name and
    // does not empty the folder.
    for (const QString &name : ExchangeFileNames() + QStringList{QStringLiteral("FormKompas.exe")})
        WriteExchangeFile(QDir(dir.path()).filePath(name), QByteArrayLiteral("x"));
    RemoveExchangeFiles(dir.path());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("FormKompas.exe")});
    RemoveExchangeFiles(dir.path()); // nothing left to remove is fine
}

TEST(ExchangeFile, OneThatCannotBeWrittenIsNamed)
{
    QTemporaryDir dir;
    // The folder "chybi" does not exist, so the file cannot be created.
    const QString path = QDir(dir.path()).filePath(QStringLiteral("chybi/DKresult.txt"));
    try {
        WriteExchangeFile(path, QByteArrayLiteral("x"));
        FAIL() << "written";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nelze vytvořit soubor %1.").arg(QDir::toNativeSeparators(path)));
    }
}

TEST(StatementRequest, ThePeriodAndUnitOfTheRequest)
{
    // Used only when the written days cannot be read; it lies in a different year from those in
    // the rows, so the fallback is easy to tell.
    const QDate today(2026, 12, 15);
    struct Row
    {
        const char *name;
        const char *status;
        QDate from, to;
        // True unless VJednotkach says TRUE in any case of letters; a missing line or another word
        // such as ANO means thousands.
        bool thousands;
    } rows[] = {
        {"both days", "ObdobiOd=1.4.2025\r\nObdobiDo=30.6.2025\r\nVJednotkach=TRUE", {2025, 4, 1}, {2025, 6, 30}, false},
        {"no first day: from the last day's new year", "ObdobiOd=\r\nObdobiDo=31.3.2005", {2005, 1, 1}, {2005, 3, 31}, true},
        {"days with leading zeros", "ObdobiOd=01.01.2024\r\nObdobiDo=31.12.2024\r\nVJednotkach=true", {2024, 1, 1},
         {2024, 12, 31}, false},
        {"no date: the whole current year", "ObdobiOd=brzy\r\nObdobiDo=31.3.2005", {2026, 1, 1}, {2026, 12, 31}, true},
        {"an impossible day: the whole current year", "ObdobiOd=1.1.2025\r\nObdobiDo=31.2.2025", {2026, 1, 1},
         {2026, 12, 31}, true},
        {"anything but TRUE is thousands", "ObdobiDo=31.3.2005\r\nVJednotkach=ANO", {2005, 1, 1}, {2005, 3, 31}, true},
    };
    // Reading days such as 1.4.2025 must not alter the program's own date format, so it is noted
    // here and compared at the end.
    const QString before = QLocale().dateFormat(QLocale::ShortFormat);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A missing first day becomes 1 January of the last day's year: 31.3.2005 alone gives 1.1.
        // to 31.3.2005. If either day is unreadable or impossible, such as 31.2.2025, both are
        // dropped and the whole of 2026 is taken.
        const TVykazRequest r = ReadVykazRequest(
            QString(QStringLiteral("[FaResult]\r\nResult=RequireVykaz\r\nVykazID=DP5\r\n") + QString::fromUtf8(row.status))
                .split(QStringLiteral("\r\n")),
            today);
        EXPECT_EQ(r.VykazId, QStringLiteral("DP5"));
        EXPECT_EQ(r.From, row.from);
        EXPECT_EQ(r.To, row.to);
        EXPECT_EQ(r.Thousands, row.thousands);
    }
    EXPECT_EQ(QLocale().dateFormat(QLocale::ShortFormat), before) << "the program's date format stays";
}

// The company's statement rows and the form list, on a folder of the run's engine.
class ExchangeTables : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<TDatabase>(dir.path());
    }
    // Each call gives a table object of its own on the shared database. A filter set on one
    // therefore does not narrow what another reads.
    std::unique_ptr<TFTable> open(const QString &name)
    {
        auto table = std::make_unique<TFTable>(db.get());
        table->SetTableName(name);
        table->ConfirmUsrPost = false;
        table->Open();
        return table;
    }

    // Declared first and so destroyed last: the database object goes before the folder and the
    // server database it was opened with.
    TestServerDatabase serverDatabase;
    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
};

TEST_F(ExchangeTables, StatementValuesAreWholeNumbersWithThePreviousOnesWhereThereAreAny)
{
    CreateLDataSTables(*db);
    auto rows = open(QStringLiteral("LALGORIT.DB"));
    const auto add = [&rows](const char *vykaz, int radek, const char *spec, double value, double previous) {
        rows->Append();
        rows->FieldByName(QStringLiteral("VykazId"))->SetAsString(QString::fromLatin1(vykaz));
        rows->FieldByName(QStringLiteral("Radek"))->SetAsInteger(radek);
        rows->FieldByName(QStringLiteral("Spec"))->SetAsString(QString::fromLatin1(spec));
        rows->FieldByName(QStringLiteral("Hodnota"))->SetAsFloat(value);
        rows->FieldByName(QStringLiteral("MinulaHodnota"))->SetAsFloat(previous);
        rows->Post();
    };
    // Halves round away from zero: 1234.5 gives 1235, -2.5 gives -3 and -1700.5 gives -1701. The
    // previous value 0.4 is zero once rounded and gets no _LAST line, whereas a current value of
    // zero is still written, as 20=0.
    add("DP5", 0, "", 1234.5, 0);
    add("DP5", 10, "a", -2.5, 0.4);
    add("DP5", 20, "", 0, -1700.5);
    add("RZ", 1, "", 99, 99);
    // The filter hides all the rows that are asked for. The values must be found in spite of it,
    // and afterwards both the filter and the current row must be as before.
    rows->SetFilter(QStringLiteral("VykazId = 'RZ'"));
    rows->SetFiltered(true);
    // The statement is asked for in small letters and found as DP5, and the "a" of row 10 comes
    // out as a capital in 10A.
    EXPECT_EQ(VykazValuesText(*rows, QStringLiteral("dp5")),
              QStringLiteral("0=1235\r\n10A=-3\r\n20=0\r\n20_LAST=-1701\r\n"));
    EXPECT_TRUE(rows->Filtered()) << "the filter is kept";
    EXPECT_EQ(rows->FieldByName(QStringLiteral("VykazId"))->AsString(), QStringLiteral("RZ"));
}

TEST_F(ExchangeTables, TheFormListHoldsEveryFormByTaxYearWithItsTitle)
{
    CreateKDataSTables(*db);
    auto tskp = open(QStringLiteral("KTSKP.DB"));
    const auto add = [&tskp](int klic, int tskpCode, int year, const char *caption, const char *period, bool locked) {
        tskp->Append();
        tskp->FieldByName(QStringLiteral("Klic"))->SetAsInteger(klic);
        tskp->FieldByName(QStringLiteral("Tskp"))->SetAsInteger(tskpCode);
        tskp->FieldByName(QStringLiteral("RokZdanovaciObdobi"))->SetAsInteger(year);
        tskp->FieldByName(QStringLiteral("RokPodani"))->SetAsInteger(year + 1);
        tskp->FieldByName(QStringLiteral("Caption"))->SetAsString(QString::fromUtf8(caption));
        tskp->FieldByName(QStringLiteral("Period"))->SetAsString(QString::fromUtf8(period));
        tskp->FieldByName(QStringLiteral("UsrLock"))->SetAsBoolean(locked);
        // Characters with a meaning in XML, so the golden file shows how the list writes them.
        tskp->FieldByName(QStringLiteral("UsrPozn"))->SetAsString(QStringLiteral("<&>"));
        tskp->FieldByName(QStringLiteral("Body"))->SetAsString(QStringLiteral("[FormHead]\r\nDefID=x\r\n"));
        tskp->Post();
    };
    // The later year is added first and the two rows differ in period and lock, so the list cannot
    // pass by repeating the order of adding or one row's values.
    add(1, -1, 2025, "Přiznání k DPH", "leden 2025", false);
    add(2, -1, 2024, "Kontrolní hlášení", "", true);
    tskp->SetFilter(QStringLiteral("Klic = 1"));
    tskp->SetFiltered(true);
    // A second table object, free of the filter above. With the filtered one only the first form
    // could be listed.
    std::unique_ptr<TFTable> all = open(QStringLiteral("KTSKP.DB"));
    all->SetIndexName(QStringLiteral("ixDisplayByObdobi"));
    ExpectGolden(QStringLiteral("tests/office/tskp/golden/Tskps.mtd"), FormListXml(*all));
}

// Caption, period and system note are joined by commas and the user's note follows after a dash.
// An empty part takes its separator with it, so "Přiznání" with the note "moje" becomes "Přiznání
// - moje".
TEST(TaxFormTitle, AFormOfTheFillerShowsItsCaptionPeriodAndNotes)
{
    struct Row
    {
        const char *name;
        const char *caption, *period, *sys, *usr, *title;
    } rows[] = {
        {"all parts", "Přiznání k DPH", "leden 2025", "řádné", "opraveno", "Přiznání k DPH, leden 2025, řádné - opraveno"},
        {"caption alone", "Přiznání k DPH", "", "", "", "Přiznání k DPH"},
        {"user's note only", "Přiznání", "", "", "moje", "Přiznání - moje"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TskpRegisterTitle(-1, QString::fromUtf8(row.caption), QString::fromUtf8(row.period),
                                    QString::fromUtf8(row.sys), QString::fromUtf8(row.usr)),
                  QString::fromUtf8(row.title));
    }
}

TEST(FormExchangeRequest, AStatementRequestIsAnsweredOnceIntoItsFileAndTheStatus)
{
    QTemporaryDir dir;
    const QString status = QDir(dir.path()).filePath(QStringLiteral("DKresult.txt"));
    WriteExchangeFile(status, QByteArrayLiteral("[FaResult]\r\nResult=RequireVykaz\r\nVykazID=DP5\r\nObdobiOd=\r\n"
                                                "ObdobiDo=31.3.2005\r\nVJednotkach=TRUE\r\n"));
    TFormExchange exchange(dir.path(), std::nullopt);
    std::vector<TVykazRequest> asked;
    // No filled form lies in the folder, so a call of this function is itself a failure.
    const auto store = [](const TFilledForm &, std::optional<int>) -> std::optional<int> {
        ADD_FAILURE() << "nothing was saved";
        return std::nullopt;
    };
    // Notes each request, so the test can tell how often the question was asked and with what
    // period.
    const auto answer = [&asked](const TVykazRequest &request) {
        asked.push_back(request);
        return QStringLiteral("10=1235\r\n");
    };
    // The first poll answers the request and changes the status. The second finds it already
    // prepared and must not ask again, which the count of one confirms.
    EXPECT_EQ(exchange.Poll(store, answer), TExchangeState::Waiting);
    EXPECT_EQ(exchange.Poll(store, answer), TExchangeState::Waiting) << "the answered request waits";
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].VykazId, QStringLiteral("DP5"));
    // ObdobiOd is empty in the request, so the period starts with the new year of the last day,
    // 31.3.2005.
    EXPECT_EQ(asked[0].From, QDate(2005, 1, 1));
    EXPECT_EQ(asked[0].To, QDate(2005, 3, 31));
    EXPECT_FALSE(asked[0].Thousands);
    const auto read = [&dir](const char *name) {
        QFile f(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        // A file that cannot be opened reads as "(none)", which keeps it apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    EXPECT_EQ(read("Vykaz.txt"), QByteArrayLiteral("10=1235\r\n"));
    // Only the Result line changes; the remaining lines of the request stay as they were written.
    EXPECT_EQ(read("DKresult.txt"), QByteArrayLiteral("[FaResult]\r\nResult=VykazPrepared\r\nVykazID=DP5\r\nObdobiOd=\r\n"
                                                      "ObdobiDo=31.3.2005\r\nVJednotkach=TRUE\r\n"));
    // Qt reports the owner's rights a second time as those of the current user, so the four flags
    // together mean 0600.
    EXPECT_EQ(QFile::permissions(QDir(dir.path()).filePath(QStringLiteral("Vykaz.txt"))),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

} // namespace
