/*
 * Runs whole bank statement files through the import and checks what reaches the books. The
 * builders write the same two movements, 1000.00 received for receivable FV001 and 250.00 paid
 * out, in three formats; the parameterized fixture sets the own account to the format under test
 * and imports the file. The remaining tests use the base fixture's account and look at numbering,
 * refusal half way, other accounts, damaged files, the processed period and moving the finished
 * file. Refusals are checked by comparing state() before and after, so the snapshot has to be
 * taken after all preparation of the data.
 */
#include "BankFileRecords.h"
#include "ImportFixture.h"

#include "exchange/bank/StatementImport.h"

#include "ledger/DataModC.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

#include <QFile>
#include <QRandomGenerator>

#include <functional>

namespace {

QString Utf(const char *text)
{
    return QString::fromUtf8(text);
}

// An ABO file of statement Number dated DDMMYY: its first movement pays the receivable FV001 by its
// variable symbol, the second pays 250.00 out to a partner without a symbol.
QStringList aboStatementFile(const QString &number = Utf("015"), const QString &ddmmyy = Utf("020326"))
{
    // Six digits of prefix and ten of number without a hyphen: 000019 and 2000145399 stand for
    // account 19-2000145399.
    const QString own = Utf("0000192000145399");
    // Amounts are in hellers, so 000000100000 is 1000.00 and 000000025000 is 250.00. Code 2 is
    // money received and 1 money paid out. The 078 record adds a message to the movement before
    // it. Tests below damage these lines by index, so their order matters.
    return {Abo074(own, number, ddmmyy),
            Abo075(own, Utf("0000000123456789"), Utf("000000100000"), Utf("2"), Utf("0002026001"), Utf("0100"),
                   Utf("0308"), Utf("0000000000"), Utf("Platba faktury"), ddmmyy),
            FixedRecord({{1, Utf("078")}, {4, Utf("Dekujeme")}}, 33),
            Abo075(own, Utf("0000000987654321"), Utf("000000025000"), Utf("1"), Utf("0000000000"), Utf("0300"),
                   Utf("0000"), Utf("0000000000"), Utf("Najem"), ddmmyy)};
}

// The same movements in a CITIBANK file of the own account 2000145399, which gives no statement number.
QStringList citibankStatementFile(const QString &ddmmyyyy = Utf("02032026"))
{
    // Fields are separated by commas and amounts use a decimal point. The first line gives the
    // account and date, and each movement has its own date again. With no statement number in the
    // file, the document has to take the next number of the series.
    return {Utf("1,2000145399,x,x,x,") + ddmmyyyy,
            Utf("2,01,x,x,x,") + ddmmyyyy + Utf(",1000.00,2,,123456789,0100,0308,2026001,,Platba faktury,Dekujeme"),
            Utf("2,01,x,x,x,") + ddmmyyyy + Utf(",250.00,1,,987654321,0300,,,,Najem,")};
}

// The same movements in an MT940 file of bank 2700.
QStringList mt940StatementFile()
{
    // Statement number 00015/001 has to lead to document BU0015. The first movement has an entry
    // date 0302 after its value date 260302, and both have their details in the :86: line that
    // follows.
    return {Utf(":20:STARTUMS"),
            Utf(":25:2700/0000192000145399"),
            Utf(":28C:00015/001"),
            Utf(":60F:C260302CZK0,00"),
            Utf(":61:2603020302C1000,00NTRF"),
            Utf(":86:0?20123456789/0100?21KS0308?22VS2026001?23?24Dekujeme"),
            Utf(":61:2603020302D250,00NTRF"),
            Utf(":86:0?20987654321/0300?24Najem"),
            Utf(":62F:C260302CZK750,00")};
}

// One format under test: the settings of the own account, the builder of its file, and the
// expected document number with the next number of the series after the import.
struct FormatRow
{
    const char *name;
    const char *format, *kodBanky, *baUcet;
    // Default arguments are not part of a function's type, so the builders that have them are
    // wrapped in lambdas in the table, while mt940StatementFile is assigned directly.
    std::function<QStringList()> file;
    const char *doklad, *pristiCislo;
};

// GoogleTest finds this overload by the argument's type and prints the row's name in its messages;
// otherwise it would print the bytes of the struct.
void PrintTo(const FormatRow &row, std::ostream *os)
{
    *os << row.name;
}

// ABO and MT940 carry number 15, so the document is BU0015 and the series goes on with 0016.
// CITIBANK carries none, so it uses the series' 0001 and leaves 0002.
const FormatRow kFormats[] = {
    {"ABO", "ABO", "0800", "19-2000145399", [] { return aboStatementFile(); }, "BU0015", "0016"},
    {"CITIBANK", "CITIBANK", "2600", "2000145399", [] { return citibankStatementFile(); }, "BU0001", "0002"},
    {"MT940", "MCC", "2700", "19-2000145399", mt940StatementFile, "BU0015", "0016"},
};

// ImportFixture is already a GoogleTest fixture, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class StatementImport : public ImportFixture, public testing::WithParamInterface<FormatRow>
{
protected:
    TStatementImport import(const QString &fileName = Utf("vypis.txt"))
    {
        const FormatRow &row = GetParam();
        // This has to come before the account is looked up for series BU below: the importer gets
        // no format of its own, only that account.
        ownAccount(Utf(row.format), Utf(row.kodBanky), Utf(row.baUcet));
        // as in the program: a save asks before it stores, which an import must not wait for
        dmC->SetConfirmUsr(true, true);
        const QString path = writeFile(fileName, row.file());
        return ImportStatementFile(*dmC, Utf("BU"), GetHBAccountForRada(*dmC, Utf("BU")), path);
    }
};

TEST_P(StatementImport, AFilesLinePaysTheReceivableItsSymbolFindsAndIsPosted)
{
    const FormatRow &row = GetParam();
    const TStatementImport result = import();
    ASSERT_TRUE(result.Ok) << result.Message.toStdString();
    // A single statement in the file gives a single document in the list.
    EXPECT_EQ(result.Doklady, QStringList{Utf(row.doklad)});
    EXPECT_EQ(text(Utf("SELECT Doklad FROM CBANKA")), Utf(row.doklad));
    EXPECT_EQ(text(Utf("SELECT Poznamka FROM CBANKA")), Utf("vypis.txt"));
    EXPECT_EQ(pristiCislo(Utf("BU")), Utf(row.pristiCislo));

    // the paying line took the receivable's data and was posted; the receivable is paid
    EXPECT_EQ(text(Utf("SELECT DokladS FROM CBANKAP WHERE VarSym = '2026001'")), Utf("FV001"));
    EXPECT_EQ(text(Utf("SELECT Druh FROM CBANKAP WHERE VarSym = '2026001'")), Utf("UHR"));
    EXPECT_EQ(text(Utf("SELECT KonSym FROM CBANKAP WHERE VarSym = '2026001'")), Utf("0308"));
    // The receivable is found by the symbol 2026001, stored without the zeros of 0002026001. The
    // whole 1000.00 counts as paid, so its state becomes U.
    EXPECT_DOUBLE_EQ(number(Utf("SELECT Uhrazeno FROM CPZ WHERE DokladS = 'FV001'")), 1000.0);
    EXPECT_EQ(text(Utf("SELECT StavUhrad FROM CPZ WHERE DokladS = 'FV001'")), Utf("U"));
    EXPECT_DOUBLE_EQ(
        number(Utf("SELECT SUM(Celkem) FROM CDENIK WHERE DoklRada = 'BU' AND UcetMD = '221000' AND UcetD = '311000'")),
        1000.0);
    // the line without a symbol waits to be posted later
    EXPECT_EQ(text(Utf("SELECT ZpusobUctovani FROM CBANKAP WHERE Castka = 250")), Utf("P"));
    // Only the paying line reaches the journal; the waiting 250.00 is in the statement's totals
    // below but has no entry here.
    EXPECT_EQ(number(Utf("SELECT COUNT(*) FROM CDENIK")), 1.0);

    EXPECT_DOUBLE_EQ(number(Utf("SELECT CelkemKredit FROM CBANKA")), 1000.0);
    EXPECT_DOUBLE_EQ(number(Utf("SELECT CelkemDebet FROM CBANKA")), 250.0);
    EXPECT_EQ(number(Utf("SELECT PocetPolozek FROM CBANKA")), 2.0);
    expectTotalsOfLines();
    expectChartMatchesJournal();
    expectSeriesTurnovers(Utf("BU"), 1000, 250, 0);
}

TEST_P(StatementImport, TheSameFileImportedAgainIsRefusedAndChangesNothing)
{
    ASSERT_TRUE(import().Ok);
    const QStringList before = state();
    // The other file name shows that the repeat is recognised by content and not by name.
    const TStatementImport again = import(Utf("jiny-nazev.txt"));
    EXPECT_FALSE(again.Ok);
    EXPECT_TRUE(again.Message.startsWith(Utf("Chyba při zpracování importovaného výpisu. Chyba při importu : ")))
        << again.Message.toStdString();
    // ABO and MT940 would create BU0015 again, so the existing document can stop them. A CITIBANK
    // file would get the fresh number 0002, so it has to be recognised in another way, and either
    // wording is accepted.
    EXPECT_TRUE(again.Message.contains(Utf("již existuje")) || again.Message.contains(Utf("patrně již importován")))
        << again.Message.toStdString();
    EXPECT_EQ(state(), before);
    EXPECT_DOUBLE_EQ(number(Utf("SELECT Uhrazeno FROM CPZ WHERE DokladS = 'FV001'")), 1000.0)
        << "the receivable is not paid twice";
}

// The name of each test ends in the format code, except that MCC is shown as MT940. GoogleTest
// requires these endings to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Formats, StatementImport, testing::ValuesIn(kFormats),
                         [](const testing::TestParamInfo<FormatRow> &info) { return std::string(info.param.name) == "MT940"
                                                                                      ? std::string("MT940")
                                                                                      : std::string(info.param.format); });

// Uses CITIBANK files because they have no number of their own, so the document number is the
// series' next number exactly as it is stored.
TEST_F(ImportFixture, StatementTotalsAreRightForEveryNumberingOfTheSeries)
{
    struct Row
    {
        const char *name;
        QString pristiCislo, ddmmyyyy;
        QString doklad, next;
    };
    // The width of the number is kept where it can be: 001 is followed by 002, 7 by 8, and 00999
    // by 01000 within the same five characters. Each row has its own date, so the files differ
    // although their movements are alike.
    const Row rows[] = {
        {"a number of three characters", Utf("001"), Utf("02032026"), Utf("BU001"), Utf("002")},
        {"a number of one character", Utf("7"), Utf("03032026"), Utf("BU7"), Utf("8")},
        {"a number rolling over to a longer one", Utf("00999"), Utf("04032026"), Utf("BU00999"), Utf("01000")},
    };
    ownAccount(Utf("CITIBANK"), Utf("2600"), Utf("2000145399"));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        db().ExecSQL(Utf("UPDATE LDOKLADY SET PristiCislo = ? WHERE Rada = 'BU'"), {row.pristiCislo});
        const QString path = writeFile(Utf("citi.csv"), citibankStatementFile(row.ddmmyyyy));
        const TStatementImport result =
            ImportStatementFile(*dmC, Utf("BU"), GetHBAccountForRada(*dmC, Utf("BU")), path);
        ASSERT_TRUE(result.Ok) << result.Message.toStdString();
        EXPECT_EQ(result.Doklady, QStringList{row.doklad});
        EXPECT_EQ(pristiCislo(Utf("BU")), row.next);
        // The statements of earlier rows stay in the database, so the totals are read by document
        // number.
        EXPECT_DOUBLE_EQ(number(Utf("SELECT CelkemKredit FROM CBANKA WHERE Doklad = ?"), {row.doklad}), 1000.0);
        EXPECT_DOUBLE_EQ(number(Utf("SELECT CelkemDebet FROM CBANKA WHERE Doklad = ?"), {row.doklad}), 250.0);
        EXPECT_EQ(number(Utf("SELECT PocetPolozek FROM CBANKA WHERE Doklad = ?"), {row.doklad}), 2.0);
    }
    expectTotalsOfLines();
}

TEST_F(ImportFixture, AFileRefusedHalfWayLeavesNothingOfIt)
{
    // the file's second statement is in the books already
    db().ExecSQL(Utf("INSERT INTO CBANKA (DoklRada, DoklCislo, Doklad, KdyVystaveno) VALUES ('BU', '0016', 'BU0016', ?)"),
                 {QDate(2026, 3, 3)});
    // The header was inserted by SQL past the open dataset, which would otherwise not show it.
    dmC->taBanka->Refresh();
    // The first half, statement 015, can be stored without trouble, and only statement 016
    // collides with BU0016. The refusal therefore comes when there is already something to take
    // back.
    QStringList lines = aboStatementFile(Utf("015"), Utf("020326"));
    lines << aboStatementFile(Utf("016"), Utf("030326"));
    const QString path = writeFile(Utf("dva.gpc"), lines);
    const QStringList before = state();
    const TStatementImport result = ImportStatementFile(*dmC, Utf("BU"), GetHBAccountForRada(*dmC, Utf("BU")), path);
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Message, Utf("Chyba při zpracování importovaného výpisu. Chyba při importu : Doklad BU0016 již "
                                  "existuje, zkontrolujte nebo jej nejprve smažte"));
    EXPECT_EQ(state(), before) << "the first statement, its lines, payment and posting are gone with the file";
    expectChartMatchesJournal();
}

TEST_F(ImportFixture, AnotherAccountsStatementsAreLeftOutWithANote)
{
    // The own statement comes first, followed by one of account 99999 with a movement of 700.00. A
    // file with only a foreign statement is refused instead, as the table in the next test shows.
    QStringList lines = aboStatementFile();
    lines << Abo074(Utf("0000000000099999"), Utf("016"), Utf("020326"))
          << Abo075(Utf("0000000000099999"), Utf("0000000123456789"), Utf("000000070000"), Utf("2"), Utf("0000000000"),
                    Utf("0100"), Utf("0000"), Utf("0000000000"), Utf("Cizi"), Utf("020326"));
    const QString path = writeFile(Utf("dva-ucty.gpc"), lines);
    const TStatementImport result = ImportStatementFile(*dmC, Utf("BU"), GetHBAccountForRada(*dmC, Utf("BU")), path);
    ASSERT_TRUE(result.Ok) << result.Message.toStdString();
    EXPECT_EQ(result.Doklady, QStringList{Utf("BU0015")});
    EXPECT_EQ(result.Note, Utf("Importovaný soubor obsahuje ještě pohyby dalšího bankovního účtu 0000000000099999"));
    // Only the two movements of the own account are stored.
    EXPECT_EQ(number(Utf("SELECT COUNT(*) FROM CBANKAP")), 2.0);
}

TEST_F(ImportFixture, HostileFilesAreRefusedWithTheirReasonAndNothingImported)
{
    // The fixed seed gives the same garbage in each run, so a failure can be repeated.
    QRandomGenerator random(63);
    // Returns 4096 random bytes. With zeros the values run from 0 to 255, without them from 1 to
    // 255. The difference decides which check refuses the file: a zero byte marks it as not text,
    // otherwise it gets as far as the format's reader.
    const auto garbage = [&random](bool zeros) {
        QByteArray bytes(4096, '\0');
        for (char &b : bytes)
            b = char(zeros ? random.bounded(256) : 1 + random.bounded(255));
        return bytes;
    };
    QStringList cut = aboStatementFile();
    cut[3].truncate(50);
    QStringList letters = aboStatementFile();
    // The amount takes 12 characters from index 48. The last two zeros become letters O, and the
    // length stays the same, so only the amount is wrong.
    letters[1].replace(48, 12, Utf("0000001000OO"));
    QStringList wrongLength = aboStatementFile();
    wrongLength[0].truncate(100);
    struct Row
    {
        const char *name;
        std::function<void(const QString &path)> write;
        QString message;
    };
    // The returned function runs after this call has ended, so it keeps its own copy of the lines;
    // the lambda for bytes does the same.
    const auto lines = [](const QStringList &l) {
        return [l](const QString &path) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(l.join(Utf("\n")).toLatin1());
        };
    };
    const auto bytes = [](const QByteArray &b) {
        return [b](const QString &path) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(b);
        };
    };
    const Row rows[] = {
        {"a file of 100 MB",
         [](const QString &path) {
             QFile f(path);
             f.open(QIODevice::WriteOnly);
             // The file is only stretched to its size, which fills it with zero bytes. It would
             // also fail as not being text, so the expected message shows that the size is checked
             // first.
             f.resize(100LL * 1024 * 1024);
         },
         Utf("Soubor je příliš velký (100 MB), soubor z banky nemůže mít více než 16 MB.")},
        {"binary garbage", bytes(garbage(true)), Utf("Soubor není textový, patrně se nejedná o soubor přijatý z banky.")},
        {"garbage without zero bytes", bytes(garbage(false)),
         Utf("Chyba při importu výpisu. Importovaný soubor nemá požadovanou strukturu, patrně se nejedná o výpis z účtu "
             "přijatý z banky nebo je jiný formát souboru.")},
        {"a movement cut short", lines(cut),
         Utf("Chyba při importu výpisu. Řádek 4 je kratší, než formát souboru předepisuje (50 znaků místo 61).")},
        {"a statement header of the wrong length", lines(wrongLength),
         Utf("Chyba při importu výpisu. Řádek 1 je kratší, než formát souboru předepisuje (100 znaků místo 114).")},
        {"letters where the amount belongs", lines(letters),
         Utf("Chyba při importu výpisu. Chybná částka \"0000001000OO\" na řádku 2.")},
        {"an empty file", bytes(QByteArray()), Utf("Soubor neobsahuje výpis z účtu")},
        {"a statement of another account", lines({Abo074(Utf("0000000000099999"), Utf("015"), Utf("020326"))}),
         Utf("Bankovní účet 19-2000145399, přiřazený vybrané dokladové řadě, neodpovídá číslu účtu 0000000000099999 v "
             "importovaném výpisu.")},
    };
    const QStringList before = state();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = dir.filePath(Utf("hostile.gpc"));
        // All rows write to the same path, so the previous row's file, which may have 100 MB, is
        // removed first.
        QFile::remove(path);
        row.write(path);
        const TStatementImport result =
            ImportStatementFile(*dmC, Utf("BU"), GetHBAccountForRada(*dmC, Utf("BU")), path);
        EXPECT_FALSE(result.Ok);
        EXPECT_EQ(result.Message, row.message);
        EXPECT_EQ(state(), before);
    }
}

} // namespace

namespace {

TEST_F(ImportFixture, AStatementOutsideTheProcessedPeriodIsRefusedBeforeAnythingIsWritten)
{
    struct Row
    {
        const char *name;
        QDate start, end;
        bool imported;
    };
    // The statement is dated 2 March 2026. The accepted row has to be last: its import changes the
    // state the refused rows are compared with and uses up document BU0015.
    const Row rows[] = {
        {"a statement dated before the period", QDate(2026, 4, 1), QDate(2026, 12, 31), false},
        {"a statement dated after the period", QDate(2026, 1, 1), QDate(2026, 2, 28), false},
        {"before the start of a period without an end, which the statement's own save refuses too", QDate(2026, 4, 1),
         QDate(), false},
        {"within the period", QDate(2026, 3, 1), QDate(2026, 3, 31), true},
    };
    dm->SetPeriodCheck(true);
    const QString path = writeFile(Utf("obdobi.gpc"), aboStatementFile());
    const QStringList before = state();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A row without an end date passes an empty QDateTime, which leaves the period open at
        // that side.
        dm->SetPeriod(row.start.startOfDay(), row.end.isValid() ? row.end.startOfDay() : QDateTime());
        const TStatementImport result =
            ImportStatementFile(*dmC, Utf("BU"), GetHBAccountForRada(*dmC, Utf("BU")), path);
        EXPECT_EQ(result.Ok, row.imported) << result.Message.toStdString();
        if (!row.imported) {
            EXPECT_TRUE(result.Message.startsWith(Utf("Iportovaný výpis ze dne "))) << result.Message.toStdString();
            EXPECT_EQ(state(), before);
        }
    }
    // The refusals come back in result.Message, so the caller decides whether to show them.
    EXPECT_TRUE(messages->Asked().empty()) << "nothing is asked or shown inside the import";
}

TEST_F(ImportFixture, TheFileMovesToTheFolderOfProcessedStatementsWhenTheAccountAsksForIt)
{
    struct Row
    {
        const char *name;
        bool folderExists;
        bool moved;
        QString note;
    };
    // The %1 in each note is filled with the folder when it is compared. In both rows the import
    // itself succeeds: a move that fails only changes the note.
    const Row rows[] = {
        {"the folder exists: the file is moved", true, true, Utf("Soubor vypis1.gpc byl po importu přesunut do %1.")},
        {"the folder is missing: the file stays and the note says so", false, false,
         Utf("Soubor vypis2.gpc nebylo možné po importu přesunut do %1. Přesuňte jej ručně a zkontrolujte cesty v "
             "Nastavení firmy, Homebanking.")},
    };
    // The counter gives each row its own folder, file name and statement number, so the second row
    // does not depend on the first.
    int n = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ++n;
        const QString folder = dir.filePath(QStringLiteral("zpracovane%1").arg(n));
        if (row.folderExists)
            QDir().mkpath(folder);
        db().ExecSQL(Utf("UPDATE LFIRMAUC SET PresunoutVypisPoZprac = 1, CestaProPresunVypisu = ?"), {folder});
        const QString name = QStringLiteral("vypis%1.gpc").arg(n);
        // 14 + n padded to three digits gives 015 and then 016; the same number twice would be
        // refused as an existing document.
        const QString path = writeFile(name, aboStatementFile(QStringLiteral("%1").arg(14 + n, 3, 10, QLatin1Char('0'))));
        const TStatementImport result = ImportStatementFile(*dmC, Utf("BU"), GetHBAccountForRada(*dmC, Utf("BU")), path);
        ASSERT_TRUE(result.Ok) << result.Message.toStdString();
        EXPECT_EQ(result.Note, row.note.arg(folder));
        EXPECT_EQ(QFile::exists(path), !row.moved);
        // Together with the check above this shows that the file is in exactly one of the two
        // places.
        EXPECT_EQ(QFile::exists(QDir(folder).filePath(name)), row.moved);
    }
}

} // namespace
