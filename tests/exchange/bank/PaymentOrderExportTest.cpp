/*
 * Runs the homebanking export from the payment order window down to the written file and checks
 * the bytes, the messages and the state left behind. The fixture builds the accounting data module
 * on a test database, stores an own account and an order, opens the window on that order and
 * replaces the clock, the number question and the program start through THBExportServices. A test
 * stores its data before opening the window, queues answers for the message boxes and the save
 * dialog, and then calls ExportHomebanking. Parameterised suites cover the early stops, the
 * evening warning, overwriting and the start of the bank's program. Finished files are compared
 * with golden files or searched for fragments.
 */
#include "tests/ledger/AccountingFixture.h"
#include "tests/ledger/forms/FormsFixture.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedDialogs.h"

#include "exchange/bank/PaymentOrderExportCommands.h"
#include "ledger/DataModC.h"
#include "ledger/PrevPrik.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmCPrevPrik.h"

#include "data/DataModG.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/ui/MessageService.h"

#include <QFile>
#include <QTest>

namespace {

// Serves as the order's date, as Today of the payment orders and as the day of the default clock.
// The order falls due three days later, so no due date question comes up unless a test moves now.
const QDate kExportDay(2026, 3, 2);
const QString kCaption = QStringLiteral("Příkazy k úhradě");

// An unopenable file gives the same empty array as an empty one, so a missing export shows up as a
// mismatch against the golden bytes and not as a separate error.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The payment order PP0001 paid from the own account HB (19-2000145399/0100), used for homebanking in
// the ABO format, due on 5 March 2026, with two items stored in reverse order of their keys; the window
// is open on it.
class PaymentOrderExport : public FormsFixture
{
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so it has to be
        // asked for here before dm, dir and g are used.
        if (HasFatalFailure())
            return;
        context.IsFieldReadOnly = [](const TField &) { return false; };
        dmC = ConnectAccounting(context, *dm, dir.path());
        // The company module is registered as a bare pointer while the fixture keeps ownership;
        // TearDown has to withdraw it before dmC is destroyed.
        g->SetCompanyModule(TCompanyModule::C, dmC.get());
        dmC->PrevPrik().Today = [] { return kExportDay; };
        addRada(QStringLiteral("PP"), QStringLiteral("PP"), QStringLiteral("0001"));
        ASSERT_TRUE(out.isValid());
        // The lambda reads the member at the time of the call, so a test may still change now
        // after SetUp, even with the window already open.
        services.Now = [this] { return now; };
        // Confirms with 7 whatever the prompt and the offered number, and keeps the prompt for the
        // test. For bank 0100 in ABO the 7 goes into the file header, so another number here would
        // no longer match export_0100.KPC.
        services.AskNumber = [this](const QString &prompt, int) {
            asked << prompt;
            return THBAskedNumber{true, 7};
        };
        // The program is recorded before the result is returned, so a start that fails still
        // counts as an attempt in started.
        services.StartProgram = [this](const QString &program) {
            started << program;
            return startSucceeds;
        };
    }
    // Takes things down in the reverse order of their dependence: pending edits, the window, the
    // module registration, the data module and last the base fixture.
    void TearDown() override
    {
        // dmC is still null when SetUp gave up early. The items are cancelled before their header,
        // and just in the edit and insert states, where there is something to cancel.
        if (dmC)
            for (TFTable *table : {dmC->taPrevPrikP, dmC->taPrevPrik})
                if (table->Active() && (table->State() == dsEdit || table->State() == dsInsert))
                    table->Cancel();
        // The window shows the datasets of dmC, so it goes first. Deleting the null pointer of a
        // window that was not opened does nothing.
        delete FindLForm(QStringLiteral("TfmCPrevPrik"));
        if (g)
            g->SetCompanyModule(TCompanyModule::C, nullptr);
        dmC.reset();
        FormsFixture::TearDown();
    }

    TDatabase &db() { return *dmC->dbS(); }
    // Inserts one row past the datasets. QVariantMap iterates in key order and keys() returns the
    // same order, so columns and parameters line up: Klic and BaUcet give "(BaUcet, Klic) VALUES
    // (?, ?)" with the values in that sequence. Since the open datasets do not take part, the
    // caller refreshes them afterwards.
    void storeDocumentRow(const QString &table, const QVariantMap &values)
    {
        QStringList marks;
        QVariantList params;
        for (auto it = values.begin(); it != values.end(); ++it) {
            marks << QStringLiteral("?");
            params << it.value();
        }
        db().ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table, values.keys().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                     params);
    }
    // Stores the account the order is paid from, with the changes laid over the defaults: a column
    // named in both takes the changed value, a new one is added. CestaProPP leads to the temporary
    // folder, so the exported file and its remembered folder can be checked there.
    void ownAccount(const QVariantMap &changes = {})
    {
        QVariantMap row{{QStringLiteral("NazevUctu"), QStringLiteral("HB")},
                        {QStringLiteral("BaUcet"), QStringLiteral("19-2000145399")},
                        {QStringLiteral("KodBanky"), QStringLiteral("0100")},
                        {QStringLiteral("Hlavni"), true},
                        {QStringLiteral("PouzivaHB"), true},
                        {QStringLiteral("FormatHB"), QStringLiteral("ABO")},
                        {QStringLiteral("ZkrNazev"), QStringLiteral("Alfa Beta")},
                        {QStringLiteral("CisloKlienta"), QStringLiteral("1234")},
                        {QStringLiteral("CisloPobocky"), QStringLiteral("12")},
                        {QStringLiteral("IntervalOd"), QStringLiteral("5")},
                        {QStringLiteral("IntervalDo"), QStringLiteral("9")},
                        {QStringLiteral("PevnaCastKlice"), QStringLiteral("AB12")},
                        {QStringLiteral("CestaProPP"), out.path()}};
        for (auto it = changes.begin(); it != changes.end(); ++it)
            row[it.key()] = it.value();
        storeRow(QStringLiteral("LFIRMAUC"), row);
        // The row was stored behind the open account list, which is read again so that the export
        // can find it.
        dm->taFirmaUct->Refresh();
    }
    // Stores the header PP0001 and, unless withItems is false, its two items. The total 1334.5 is
    // the sum of 1234.5 and 100 and has to follow when an amount changes; without items both the
    // count and the total are zero. kodBanky sets the bank on the header alone, so tests for
    // another bank change it in ownAccount as well.
    void order(const QString &kodBanky = QStringLiteral("0100"), bool withItems = true,
               const QString &firstAccount = QStringLiteral("35-123"))
    {
        storeDocumentRow(QStringLiteral("CPREPR"), {{QStringLiteral("DoklRada"), QStringLiteral("PP")},
                                                    {QStringLiteral("DoklCislo"), QStringLiteral("0001")},
                                                    {QStringLiteral("Doklad"), QStringLiteral("PP0001")},
                                                    {QStringLiteral("Datum"), QVariant(kExportDay)},
                                                    {QStringLiteral("DatumSpl"), QVariant(QDate(2026, 3, 5))},
                                                    {QStringLiteral("NazevUctu"), QStringLiteral("HB")},
                                                    {QStringLiteral("BaUcet"), QStringLiteral("19-2000145399")},
                                                    {QStringLiteral("KodBanky"), kodBanky},
                                                    {QStringLiteral("PocetPolozek"), withItems ? 2 : 0},
                                                    {QStringLiteral("Celkem"), withItems ? 1334.5 : 0.0}});
        if (withItems) {
            // Key 2 goes in before key 1, so a file with the items in key order cannot come from
            // the order of insertion.
            item(2, firstAccount, QStringLiteral("0100"), 1234.5, QStringLiteral("2026001"), QStringLiteral("8"),
                 QString(), QStringLiteral("Nájem za březen"));
            item(1, QStringLiteral("123457"), QStringLiteral("0800"), 100, QStringLiteral("77"), QStringLiteral("0308"),
                 QStringLiteral("99"), QString());
        }
        dmC->taPrevPrik->Refresh();
        dmC->taPrevPrikP->Refresh();
    }
    // DoklRada and DoklCislo repeat the header's values and tie the item to the order; klic tells
    // the items of one order apart.
    void item(int klic, const QString &baUcet, const QString &kodBanky, double castka, const QString &varSym,
              const QString &konSym, const QString &specSym, const QString &zprava)
    {
        storeDocumentRow(QStringLiteral("CPREPRP"), {{QStringLiteral("DoklRada"), QStringLiteral("PP")},
                                                     {QStringLiteral("DoklCislo"), QStringLiteral("0001")},
                                                     {QStringLiteral("Klic"), klic},
                                                     {QStringLiteral("BaUcet"), baUcet},
                                                     {QStringLiteral("KodBanky"), kodBanky},
                                                     {QStringLiteral("Castka"), castka},
                                                     {QStringLiteral("VarSym"), varSym},
                                                     {QStringLiteral("KonSym"), konSym},
                                                     {QStringLiteral("SpecSym"), specSym},
                                                     {QStringLiteral("Zprava"), zprava}});
    }
    // Opens the window and makes sure that it stands on PP0001, since the export works on the
    // order the window shows. It comes after order(), so that the series PP already has a document
    // to select.
    void open()
    {
        OpenLForm(QStringLiteral("TfmCPrevPrik"));
        // The cast gives null both for a missing window and for one of another class, hence the
        // check before form is used.
        form = qobject_cast<TfmCPrevPrik *>(FindLForm(QStringLiteral("TfmCPrevPrik")));
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->SelectRada(QStringLiteral("PP")));
        ASSERT_EQ(form->Header().FieldByName(QStringLiteral("Doklad"))->AsString(), QStringLiteral("PP0001"));
    }
    QString file(const char *name) const { return out.filePath(QLatin1String(name)); }
    // Lists the texts of questions and plain notices alike, in the order they came up, so a
    // comparison with a full list also catches a message too many.
    QStringList texts() const
    {
        QStringList result;
        for (const MessageRequest &request : messages->Asked())
            result << request.Text;
        return result;
    }

    // Owned here, while the company module registry and the window work with it; see TearDown for
    // the order of release.
    std::unique_ptr<TdmC> dmC;
    // Not owned through this pointer: TearDown finds the window by its name and deletes it.
    TfmCPrevPrik *form = nullptr;
    // The target folder of the exports, kept apart from dir, where the data module lives, so that
    // an empty folder proves that nothing was exported.
    QTemporaryDir out;
    QDateTime now{kExportDay, QTime(10, 0)};
    THBExportServices services;
    QStringList asked;
    QStringList started;
    // What StartProgram reports back; false plays a program that cannot be started.
    bool startSucceeds = true;
};

} // namespace

TEST_F(PaymentOrderExport, OrderForBank0100IsWrittenInItsAccountsFormatByteForByte)
{
    ownAccount();
    order();
    open();
    ScriptedDialogs dialogs;
    // The answer is queued before the export, which opens the dialog and waits for its result
    // within the same call.
    dialogs.Answer(file("0203PP0001.KPC"));
    ExportHomebanking(*form, services);

    ASSERT_EQ(dialogs.Asked().size(), 1u);
    EXPECT_EQ(dialogs.Asked()[0].Kind, DialogKind::SaveFile);
    ExpectGolden(QStringLiteral("tests/exchange/bank/golden/export_0100.KPC"), readBytes(file("0203PP0001.KPC")));
    // Exactly one number is asked for, and for bank 0100 in ABO it is the number of the accounting
    // file. The MCC test below expects a different prompt.
    EXPECT_EQ(asked, QStringList{QStringLiteral("Číslo účetního souboru (pořadí příkazu k úhradě v rámci dne)")});
    EXPECT_EQ(
        texts(),
        QStringList{QStringLiteral("Export příkazu k úhradě do souboru %1 byl proveden.").arg(file("0203PP0001.KPC"))});
    EXPECT_EQ(messages->Last().Caption, kCaption);
    // A successful export remembers the folder of the file it wrote.
    EXPECT_EQ(form->ExportDir(), out.path());
    // The default account has no CestaKeKomunikSW, so there is no program to offer.
    EXPECT_TRUE(started.isEmpty());
    // Partners' accounts and names: the file is its owner's alone.
    EXPECT_EQ(QFile::permissions(file("0203PP0001.KPC")) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
}

TEST_F(PaymentOrderExport, TheWindowsItemOrderAndLinkComeBack)
{
    ownAccount();
    order();
    open();
    TFTable &items = form->Items();
    // Unlinks the items from their header and sorts them by amount, a state unlike the one the
    // export needs to read them by key. The dialog is then cancelled, so the state has to be put
    // back even on a path that writes no file.
    items.SetMasterSource(nullptr);
    items.SetIndexFieldNames(QStringLiteral("Castka"));
    ScriptedDialogs dialogs;
    dialogs.Cancel();
    ExportHomebanking(*form, services);
    EXPECT_EQ(items.MasterSource(), nullptr);
    EXPECT_EQ(items.IndexFieldNames(), QStringLiteral("Castka"));
    EXPECT_TRUE(texts().isEmpty()); // a cancelled dialog stops without a word
}

// Where the export stops before it writes anything, and what it says.
struct StopRow
{
    const char *name;
    bool withItems;
    QVariantMap account; // changes of the own account; "-" leaves it out of the list
    const char *kodBanky;
    QDateTime now;
    // Answers for the message boxes, in order; empty where the message is a plain notice.
    QList<int> answers;
    // The complete list of expected texts, so an additional message fails the row as well.
    QStringList messages;
    // Repeats the default of order(), which lets the rows that do not care about the account leave
    // it out.
    const char *firstAccount = "35-123"; // of the item with key 2
};

class PaymentOrderExportStops : public PaymentOrderExport, public testing::WithParamInterface<StopRow>
{};

// Each row spoils one condition and expects its message, no save dialog and an empty target
// folder.
TEST_P(PaymentOrderExportStops, BeforeWritingAnything)
{
    const StopRow &row = GetParam();
    // "-" is a marker and not a column, so such a row must not reach ownAccount, which would put
    // it into the INSERT.
    if (!row.account.contains(QStringLiteral("-")))
        ownAccount(row.account);
    order(QLatin1String(row.kodBanky), row.withItems, QLatin1String(row.firstAccount));
    open();
    // The clock moves after the window is open, so the row affects the export and not the
    // preparation.
    now = row.now;
    for (int answer : row.answers)
        messages->Answer(answer);
    ScriptedDialogs dialogs; // no dialog may open
    ExportHomebanking(*form, services);
    EXPECT_TRUE(dialogs.Asked().empty());
    EXPECT_EQ(texts(), row.messages);
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

// Shared by two rows: an account with PouzivaHB off and an account missing from the list lead to
// the same message.
const QString kNotUsed = QStringLiteral("Není nastaveno použití bankovního účtu HB pro homebanking. Vyplňte parametry "
                                        "pro homebanking v nastavení firmy a zašrtněte, že se má účet používat pro "
                                        "homebanking.");

// The order is due on 5 March, so a clock on 6 March brings the question about a passed due date,
// and 18:00 on the 5th the one for bank 0300. In the last row the prefix 1234567 has seven digits
// where six are allowed; the message says item 2 because that account belongs to key 2, although
// it was stored first.
INSTANTIATE_TEST_SUITE_P(
    Rows, PaymentOrderExportStops,
    testing::Values(
        StopRow{"NoItems",
                false,
                {},
                "0100",
                QDateTime(kExportDay, QTime(10, 0)),
                {},
                {QStringLiteral("Příkaz k úhradě neobsahuje žádnou položku, export nelze provést")}},
        StopRow{"AccountNotUsedForHomebanking",
                true,
                {{QStringLiteral("PouzivaHB"), false}},
                "0100",
                QDateTime(kExportDay, QTime(10, 0)),
                {},
                {kNotUsed}},
        StopRow{"AccountNotInTheList",
                true,
                {{QStringLiteral("-"), true}},
                "0100",
                QDateTime(kExportDay, QTime(10, 0)),
                {},
                {kNotUsed}},
        StopRow{"DueDatePassedAnsweredNo",
                true,
                {},
                "0100",
                QDateTime(QDate(2026, 3, 6), QTime(10, 0)),
                {IDNO},
                {QStringLiteral("Datum splatnosti je již prošlé. Pokračovat v exportu?")}},
        StopRow{"Bank0300DueTodayAtSixAnsweredNo",
                true,
                {{QStringLiteral("KodBanky"), QStringLiteral("0300")}},
                "0300",
                QDateTime(QDate(2026, 3, 5), QTime(18, 0)),
                {IDNO},
                {QStringLiteral("Příkaz k úhradě s dnešním datem splatnosti již patrně nebude bankou akceptován. "
                                "Pokračovat v exportu?")}},
        StopRow{"AccountWithoutAFormat",
                true,
                {{QStringLiteral("FormatHB"), QString()}},
                "0100",
                QDateTime(kExportDay, QTime(10, 0)),
                {},
                {QStringLiteral("Chyba při exportu: neznámý formát souborů „“. Export nebyl proveden.")}},
        StopRow{"TooLongValueNamesTheField",
                true,
                {},
                "0100",
                QDateTime(kExportDay, QTime(10, 0)),
                {},
                {QStringLiteral("Chyba při exportu: položka 2: Číslo účtu „1234567-0000000123“ je delší, než dovoluje "
                                "formát banky (předčíslí nejvýše 6 a číslo nejvýše 10 číslic). Export nebyl "
                                "proveden.")},
                "1234567-0000000123"}),
    [](const testing::TestParamInfo<StopRow> &info) { return std::string(info.param.name); });

struct EveningRow
{
    const char *name;
    const char *kodBanky;
    QTime time;
    bool warned;
};

class PaymentOrderExportEvening : public PaymentOrderExport, public testing::WithParamInterface<EveningRow>
{};

// The clock stands on the due day itself. The one save dialog in each row shows that the export
// got past the warning, and cancelling it keeps the test free of files.
TEST_P(PaymentOrderExportEvening, Bank0300WarnsOnlyFromSixOnTheDueDay)
{
    const EveningRow &row = GetParam();
    // The account and the order have to name the same bank, so the code is changed in both.
    ownAccount({{QStringLiteral("KodBanky"), QLatin1String(row.kodBanky)}});
    order(QLatin1String(row.kodBanky));
    open();
    now = QDateTime(QDate(2026, 3, 5), row.time);
    // An answer is queued just where a question is expected; the count of messages below then
    // tells whether it was asked.
    if (row.warned)
        messages->Answer(IDYES);
    ScriptedDialogs dialogs;
    dialogs.Cancel();
    ExportHomebanking(*form, services);
    EXPECT_EQ(dialogs.Asked().size(), 1u);
    EXPECT_EQ(messages->Asked().size(), row.warned ? 1u : 0u);
}

// 17:59 and 18:00 pin the limit to the minute and show that six o'clock already belongs to the
// evening. Bank 0800 at 23:00 shows that the hour alone does not cause the warning.
INSTANTIATE_TEST_SUITE_P(Rows, PaymentOrderExportEvening,
                         testing::Values(EveningRow{"Bank0300At1759", "0300", QTime(17, 59), false},
                                         EveningRow{"Bank0300At1800", "0300", QTime(18, 0), true},
                                         EveningRow{"OtherBankAt2300", "0800", QTime(23, 0), false}),
                         [](const testing::TestParamInfo<EveningRow> &info) { return std::string(info.param.name); });

TEST_F(PaymentOrderExport, TheAccountIsFoundAlsoWhileTheListIsFiltered)
{
    // The account is used for homebanking but filtered out of sight: the export still finds it.
    ownAccount();
    order();
    open();
    // No account is named JINY, so the filter hides the account HB, too.
    dm->taFirmaUct->SetFilter(QStringLiteral("NazevUctu = 'JINY'"));
    dm->taFirmaUct->SetFiltered(true);
    ScriptedDialogs dialogs;
    dialogs.Answer(file("a.KPC"));
    ExportHomebanking(*form, services);
    EXPECT_EQ(readBytes(file("a.KPC")), GoldenFile(QStringLiteral("tests/exchange/bank/golden/export_0100.KPC")));
    // The filter belongs to whoever set it, so it has to be still on after the export.
    EXPECT_TRUE(dm->taFirmaUct->Filtered());
}

struct OverwriteRow
{
    const char *name;
    int answer;
    bool replaced;
};

class PaymentOrderExportOverwrite : public PaymentOrderExport, public testing::WithParamInterface<OverwriteRow>
{};

TEST_P(PaymentOrderExportOverwrite, AnExistingFileIsReplacedWholeOnlyWhenTheUserAgrees)
{
    const OverwriteRow &row = GetParam();
    ownAccount();
    order();
    open();
    const QByteArray previous(5000, 'x'); // longer than the new file
    {
        // The inner block closes the file before the export, so the old content is on the disk
        // when the overwriting is decided.
        QFile existing(file("0203PP0001.KPC"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write(previous);
    }
    messages->Answer(row.answer);
    ScriptedDialogs dialogs;
    dialogs.Answer(file("0203PP0001.KPC"));
    ExportHomebanking(*form, services);
    // The question is asked once, by the export: the save dialog does not ask it too.
    ASSERT_EQ(dialogs.Asked().size(), 1u);
    EXPECT_FALSE(dialogs.Asked()[0].ConfirmOverwrite);
    // The first message is checked and not the last, because after a Yes the confirmation of the
    // export follows the question.
    EXPECT_EQ(messages->Asked().front().Text,
              QStringLiteral("Soubor %1 již existuje, přepsat?").arg(file("0203PP0001.KPC")));
    // Equality of the whole content catches both a refused overwrite that touched the old file and
    // an agreed one that left a tail of the 5000 bytes behind.
    EXPECT_EQ(readBytes(file("0203PP0001.KPC")),
              row.replaced ? GoldenFile(QStringLiteral("tests/exchange/bank/golden/export_0100.KPC")) : previous);
}

INSTANTIATE_TEST_SUITE_P(Rows, PaymentOrderExportOverwrite,
                         testing::Values(OverwriteRow{"Yes", IDYES, true}, OverwriteRow{"No", IDNO, false}),
                         [](const testing::TestParamInfo<OverwriteRow> &info) { return std::string(info.param.name); });

// The bank's program named in the account's settings is started only when the user agrees to it.
struct ProgramRow
{
    const char *name;
    bool programExists;
    int answer; // 0: no question
    bool startSucceeds;
    // Whether a start was attempted, not whether it succeeded: the row with a failing start has
    // true here.
    bool started;
    // UTF-8 text in which %1 stands for the exported file and %2 for the program, both known only
    // at run time.
    const char *lastMessage;
};

class PaymentOrderExportProgram : public PaymentOrderExport, public testing::WithParamInterface<ProgramRow>
{};

TEST_P(PaymentOrderExportProgram, StartsOnlyAfterTheUserAgrees)
{
    const ProgramRow &row = GetParam();
    // The name contains a blank, so the comparison with started also shows that the path arrives
    // whole and not split at the blank.
    const QString program = file("banka komunikace");
    if (row.programExists) {
        // An empty file is enough, because StartProgram is replaced and nothing is run; what
        // counts is that the path exists.
        QFile p(program);
        ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    }
    ownAccount({{QStringLiteral("CestaKeKomunikSW"), program}});
    order();
    open();
    startSucceeds = row.startSucceeds;
    // Zero means that no question may come, so nothing is queued for it.
    if (row.answer)
        messages->Answer(row.answer);
    ScriptedDialogs dialogs;
    dialogs.Answer(file("0203PP0001.KPC"));
    ExportHomebanking(*form, services);
    EXPECT_EQ(started, row.started ? QStringList{program} : QStringList());
    EXPECT_EQ(messages->Last().Text, QString::fromUtf8(row.lastMessage)
                                         .replace(QStringLiteral("%1"), file("0203PP0001.KPC"))
                                         .replace(QStringLiteral("%2"), program));
    // The file is complete in all the rows: a refused or failed start does not undo the export.
    EXPECT_EQ(readBytes(file("0203PP0001.KPC")),
              GoldenFile(QStringLiteral("tests/exchange/bank/golden/export_0100.KPC")));
}

// With an existing program the confirmation and the question share one message. After a successful
// start nothing more is said, so that question stays the last message; a failed start adds its
// own.
INSTANTIATE_TEST_SUITE_P(
    Rows, PaymentOrderExportProgram,
    testing::Values(
        ProgramRow{"NoSuchProgramOnlyTheConfirmation", false, 0, true, false,
                   "Export příkazu k úhradě do souboru %1 byl proveden."},
        ProgramRow{"UserAgrees", true, IDYES, true, true,
                   "Export příkazu k úhradě do souboru %1 byl proveden.\n\nSpustit komunikační program banky %2?"},
        ProgramRow{"UserRefuses", true, IDNO, true, false,
                   "Export příkazu k úhradě do souboru %1 byl proveden.\n\nSpustit komunikační program banky %2?"},
        ProgramRow{"StartFailsIsReported", true, IDYES, false, true,
                   "Komunikační program banky %2 se nepodařilo spustit."}),
    [](const testing::TestParamInfo<ProgramRow> &info) { return std::string(info.param.name); });

TEST_F(PaymentOrderExport, WithoutAFolderForOrdersTheLastExportsFolderIsOffered)
{
    ownAccount({{QStringLiteral("CestaProPP"), QString()}});
    order();
    open();
    // This folder need not exist: it is merely offered, and the scripted answer puts the file
    // elsewhere.
    form->SetExportDir(QStringLiteral("/tmp/posledni"));
    ScriptedDialogs dialogs;
    dialogs.Answer(file("jinam.KPC"));
    ExportHomebanking(*form, services);
    ASSERT_EQ(dialogs.Asked().size(), 1u);
    // In the offered name 0203 is the day and month of 2 March, and 0001 matches the order's
    // DoklCislo without its series.
    EXPECT_EQ(dialogs.Asked()[0].Initial.toString(), QStringLiteral("/tmp/posledni/02030001.KPC"));
    // The folder actually chosen replaces the one remembered before.
    EXPECT_EQ(form->ExportDir(), out.path());
}

TEST_F(PaymentOrderExport, PartnersAreNamedFromTheAddressBook)
{
    storeRow(QStringLiteral("LADRESY"), {{QStringLiteral("Firma"), QStringLiteral("ALFA")},
                                         {QStringLiteral("Nazev"), QStringLiteral("Alfa s.r.o.")}});
    storeRow(QStringLiteral("LADRESY"), {{QStringLiteral("Firma"), QStringLiteral("NOVAK")},
                                         {QStringLiteral("Titul"), QStringLiteral("Ing.")},
                                         {QStringLiteral("KrestniJmeno"), QStringLiteral("Jan")},
                                         {QStringLiteral("Prijmeni"), QStringLiteral("Novák")}});
    // MCC is used because it writes the partner's name into the file, in records starting with
    // KI:.
    ownAccount({{QStringLiteral("FormatHB"), QStringLiteral("MCC")}});
    order();
    // item() stores no Firma, so the links to the address book are added here: key 1 gets NOVAK
    // and key 2 ALFA. The dataset has to be read again after the direct update.
    db().ExecSQL(QStringLiteral("UPDATE CPREPRP SET Firma = CASE Klic WHEN 1 THEN 'NOVAK' ELSE 'ALFA' END"));
    dmC->taPrevPrikP->Refresh();
    open();
    ScriptedDialogs dialogs;
    dialogs.Answer(file("a.CFD"));
    ExportHomebanking(*form, services);
    const QString written = FromCp1250(readBytes(file("a.CFD")));
    // NOVAK has no Nazev, so the name is put together from the title, first name and surname, in
    // capitals as the format wants it. The line breaks on both sides pin the whole record and not
    // just a part of it.
    EXPECT_TRUE(written.contains(QStringLiteral("\r\nKI:ING. JAN NOVÁK\r\n"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("\r\nKI:ALFA S.R.O.\r\n"))) << written.toStdString();
    // The first item in the order of the keys is Novák's.
    EXPECT_LT(written.indexOf(QStringLiteral("NOVÁK")), written.indexOf(QStringLiteral("ALFA")));
    EXPECT_EQ(asked, QStringList{QStringLiteral("Pořadí příkazu k úhradě v rámci dne")});
}

TEST_F(PaymentOrderExport, AFileThatCannotBeWrittenIsReportedAndTheFolderNotRemembered)
{
    ownAccount();
    order();
    open();
    form->SetExportDir(QStringLiteral("/tmp/posledni"));
    ScriptedDialogs dialogs;
    // The folder neni is not created by the test, so the file cannot be opened for writing there.
    dialogs.Answer(out.filePath(QStringLiteral("neni/0203PP0001.KPC")));
    ExportHomebanking(*form, services);
    // The error is the one message, which means that no confirmation of the export follows it.
    ASSERT_EQ(messages->Asked().size(), 1u);
    EXPECT_EQ(messages->Last().Kind, MessageKind::Error);
    EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Chyba při uložení souboru: ")))
        << messages->Last().Text.toStdString();
    EXPECT_EQ(form->ExportDir(), QStringLiteral("/tmp/posledni"));
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("neni/0203PP0001.KPC"))));
}
