/*
 * Exercises the series counters, the search for used designations, the offer of a free number and
 * the checks of documents and series on real tables of a test company. The usual path is that
 * GetNextDoklad proposes a designation from the counter, the document is saved and IncPristiCislo
 * moves the counter past the number used. When the key refuses the save, OfferNextFreeDokl
 * supplies another number from the stored documents. One test plays this through with two
 * processes, which share the company directory and keep in step through lines on the child's
 * standard input and output.
 */
#include "LedgerFixture.h"

#include "ledger/DoklRady.h"
#include "ledger/DoklRadyChecks.h"

#include "data/Nesrovnalosti.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "tests/support/ChildProcess.h"

#include <QCoreApplication>
#include <QProcess>

#include <iostream>
#include <string>

namespace {

// Environment variable through which the parent hands the company directory to the child process.
constexpr const char *kRootVariable = "TOVREL_LEDGER_ROOT";

using DoklRady = LedgerFixture;

TEST_F(DoklRady, SplitReadsTheSeriesOfTheCompany)
{
    addRada(QStringLiteral("P"), QStringLiteral("P"), QStringLiteral("0001"));
    addRada(QStringLiteral("PF"), QStringLiteral("PF"), QStringLiteral("0001"));
    QString rada, cislo;
    // Both P and PF fit the start of "PF0001", and the longer one is taken. The lower case "p0001"
    // below finds no series at all.
    EXPECT_TRUE(SplitDoklad(*dm, QStringLiteral("PF0001"), rada, cislo));
    EXPECT_EQ(rada, QStringLiteral("PF"));
    EXPECT_EQ(cislo, QStringLiteral("0001"));
    EXPECT_FALSE(SplitDoklad(*dm, QStringLiteral("p0001"), rada, cislo));
    EXPECT_EQ(GetNextDoklad(*dm, QStringLiteral("PF")), QStringLiteral("PF0001"));
    // An unknown series gives an empty proposal rather than an error.
    EXPECT_EQ(GetNextDoklad(*dm, QStringLiteral("X")), QString());
}

struct RaiseRow
{
    const char *name;
    QString stored, used, expected;
};

// The counter becomes the used number plus one when that number is not lower than the stored one,
// and otherwise stays. Comparison is by value: with 0010 stored, 999 is higher and gives 1000,
// while with 999 stored, 0010 changes nothing. Leading zeros are kept (0009 gives 0010) and the
// width grows when it must (9999 gives 10000).
TEST_F(DoklRady, CounterMovesOnlyForward)
{
    const RaiseRow rows[] = {
        {"raised past the used number", QStringLiteral("0005"), QStringLiteral("0009"), QStringLiteral("0010")},
        {"a lower number leaves it", QStringLiteral("0010"), QStringLiteral("0003"), QStringLiteral("0010")},
        {"the offered number itself", QStringLiteral("0010"), QStringLiteral("0010"), QStringLiteral("0011")},
        {"9999 grows a digit", QStringLiteral("9999"), QStringLiteral("9999"), QStringLiteral("10000")},
        {"0010 is lower than 999", QStringLiteral("0010"), QStringLiteral("999"), QStringLiteral("1000")},
        {"999 is higher than 0010", QStringLiteral("999"), QStringLiteral("0010"), QStringLiteral("999")},
        {"10 after 9", QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11")},
    };
    int n = 0;
    for (const RaiseRow &row : rows) {
        SCOPED_TRACE(row.name);
        // A series of its own for the row, R1, R2 and so on, keeps the counter of one row from
        // affecting the next.
        const QString rada = QStringLiteral("R%1").arg(++n);
        addRada(rada, QStringLiteral("P"), row.stored);
        EXPECT_TRUE(IncPristiCislo(*dm, rada, row.used));
        EXPECT_EQ(pristiCislo(rada), row.expected);
    }
    // Leaving the counter where it is counts as success too, so none of the rows may show a
    // message.
    EXPECT_TRUE(messages->Asked().empty());
}

TEST_F(DoklRady, WorkedExampleOfTwoSaves)
{
    addRada(QStringLiteral("P"), QStringLiteral("P"), QStringLiteral("0005"));
    EXPECT_TRUE(IncPristiCislo(*dm, QStringLiteral("P"), QStringLiteral("0009")));
    EXPECT_EQ(pristiCislo(QStringLiteral("P")), QStringLiteral("0010"));
    // Saving the lower number 0003 after 0009 must not pull the counter back, or 0009 would be
    // proposed again later.
    EXPECT_TRUE(IncPristiCislo(*dm, QStringLiteral("P"), QStringLiteral("0003")));
    EXPECT_EQ(pristiCislo(QStringLiteral("P")), QStringLiteral("0010"));
    // A document without a series has no counter to move, and that is reported as success, unlike
    // the unknown series in the next test.
    EXPECT_TRUE(IncPristiCislo(*dm, QString(), QStringLiteral("0003")));
}

TEST_F(DoklRady, UnknownSeriesIsReported)
{
    EXPECT_FALSE(IncPristiCislo(*dm, QStringLiteral("Q"), QStringLiteral("0001")));
    ASSERT_EQ(messages->Asked().size(), 1u);
    EXPECT_TRUE(messages->Last().Text.startsWith(
        QStringLiteral("Nepodařilo se zvýšit číslo dokladu v řadě Q (nenalezena dokladová řada).")));
}

TEST_F(DoklRady, HighestNumberIsFoundByValueAndOffered)
{
    // The stored counter is 1, far from the documents added below. The 11 offered later can
    // therefore only come from the highest number in use.
    addRada(QStringLiteral("P"), QStringLiteral("P"), QStringLiteral("1"));
    auto docs = documentTable(dm->dbS());
    // The order matters: 10 is neither the last record added nor the highest as text, which would
    // be 9. Only a comparison by value finds it.
    for (const char *cislo : {"9", "10", "2"}) {
        docs->Append();
        docs->FieldByName(QStringLiteral("DoklRada"))->SetAsString(QStringLiteral("P"));
        docs->FieldByName(QStringLiteral("DoklCislo"))->SetAsString(QString::fromLatin1(cislo));
        docs->Post();
    }
    EXPECT_EQ(GetMaxFieldValue(*docs, QStringLiteral("DoklRada"), QStringLiteral("DoklCislo"), QStringLiteral("P")),
              QStringLiteral("10"));
    EXPECT_EQ(GetMaxFieldValue(*docs, QStringLiteral("DoklRada"), QStringLiteral("DoklCislo"), QStringLiteral("X")),
              QString());

    // A new, unposted record repeats the stored designation P9. The highest number of P is 10, so
    // 11 is offered, not the 10 that would simply follow 9.
    docs->Append();
    docs->FieldByName(QStringLiteral("DoklRada"))->SetAsString(QStringLiteral("P"));
    docs->FieldByName(QStringLiteral("DoklCislo"))->SetAsString(QStringLiteral("9"));
    QString offered;
    // The answer has to be set before the call, because the question is asked inside it.
    messages->Answer(IDYES);
    EXPECT_TRUE(OfferNextFreeDokl(*docs->FieldByName(QStringLiteral("DoklRada")),
                                  *docs->FieldByName(QStringLiteral("DoklCislo")), QStringLiteral("Pokladna"),
                                  offered));
    EXPECT_EQ(offered, QStringLiteral("11"));
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Označení dokladu P9 je již použité. Chcete nastavit označení "
                                                    "dokladu podle posledního použitého čísla na P11?"));

    // Declined: no number; the record's own stored designation: not asked.
    messages->Answer(IDNO);
    // The result is true although the user said no. It tells that the designation is taken, so a
    // caller has to look at the offered number as well, which is empty after a refusal.
    EXPECT_TRUE(OfferNextFreeDokl(*docs->FieldByName(QStringLiteral("DoklRada")),
                                  *docs->FieldByName(QStringLiteral("DoklCislo")), QStringLiteral("Pokladna"),
                                  offered));
    EXPECT_TRUE(offered.isEmpty());
    const size_t asked = messages->Asked().size();
    // P and 9 are passed as the earlier designation and equal what the fields hold now. The record
    // would otherwise be reported as a duplicate of its own number.
    EXPECT_FALSE(OfferNextFreeDoklIfChanged(*docs->FieldByName(QStringLiteral("DoklRada")),
                                            *docs->FieldByName(QStringLiteral("DoklCislo")), QStringLiteral("P"),
                                            QStringLiteral("9"), QStringLiteral("Pokladna"), offered));
    EXPECT_EQ(messages->Asked().size(), asked);
    // Nothing stored uses P12, so there is nothing to offer and the result is false.
    docs->FieldByName(QStringLiteral("DoklCislo"))->SetAsString(QStringLiteral("12"));
    EXPECT_FALSE(OfferNextFreeDokl(*docs->FieldByName(QStringLiteral("DoklRada")),
                                   *docs->FieldByName(QStringLiteral("DoklCislo")), QStringLiteral("Pokladna"),
                                   offered));
    docs->Cancel();
}

struct DesignationRow
{
    const char *name;
    QString rada, cislo;
    bool used;
};

// The designation check compares each column as stored: set values exactly, a blank one as blank.
TEST_F(DoklRady, DesignationInUseIsFoundByBothColumns)
{
    auto docs = documentTable(dm->dbS());
    // Stores three designations: one with both parts, one with a blank number and one with a blank
    // series.
    for (const auto &[rada, cislo] : {std::pair{"P", "9"}, std::pair{"Q", ""}, std::pair{"", "7"}}) {
        docs->Append();
        docs->FieldByName(QStringLiteral("DoklRada"))->SetAsString(QString::fromLatin1(rada));
        docs->FieldByName(QStringLiteral("DoklCislo"))->SetAsString(QString::fromLatin1(cislo));
        docs->Post();
    }
    // The last row is the telling one: Q and 9 are both in the table but in different records, so
    // the pair Q9 counts as unused. The two columns must match within one record.
    const DesignationRow rows[] = {
        {"both set and used", QStringLiteral("P"), QStringLiteral("9"), true},
        {"another number", QStringLiteral("P"), QStringLiteral("8"), false},
        {"the series in another case", QStringLiteral("p"), QStringLiteral("9"), false},
        {"a blank number used", QStringLiteral("Q"), QString(), true},
        {"a blank number not used", QStringLiteral("P"), QString(), false},
        {"a blank series used", QString(), QStringLiteral("7"), true},
        {"a number of another series", QStringLiteral("Q"), QStringLiteral("9"), false},
    };
    for (const DesignationRow &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(LocateByTwoFields(*docs, QStringLiteral("DoklRada"), QStringLiteral("DoklCislo"), row.rada, row.cislo),
                  row.used);
    }
}

// A designation is found by its series and number as the table holds them, a blank part too: a
// document without a series is no other document's duplicate, and one with the same blank series is.
TEST_F(DoklRady, DesignationWithABlankPartIsFound)
{
    auto docs = documentTable(dm->dbS());
    docs->Append();
    // The series field is never assigned here, whereas the test above sets it to empty text.
    docs->FieldByName("DoklCislo")->SetAsString(QStringLiteral("7"));
    docs->Post();
    // A null string and an empty one must both find the record whose series was left out. A real
    // series P with the same number must not.
    const struct
    {
        const char *name;
        QString rada, cislo;
        bool found;
    } rows[] = {
        {"same blank series", QString(), QStringLiteral("7"), true},
        {"empty text as series", QStringLiteral(""), QStringLiteral("7"), true},
        {"other number", QString(), QStringLiteral("8"), false},
        {"a series where there is none", QStringLiteral("P"), QStringLiteral("7"), false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(LocateByTwoFields(*docs, QStringLiteral("DoklRada"), QStringLiteral("DoklCislo"), row.rada, row.cislo),
                  row.found);
    }
}

struct SeriesCheckRow
{
    const char *name;
    QString doklad;
    QString agenda;
    QStringList expected;
};

// The findings are compared as a list, so their order counts as well: an empty designation first
// reports the unknown series and then the missing number. The agenda is judged by the series
// found. PF0001 is accepted for the agenda PZ, though the series belongs to PF, but is refused for
// P.
TEST_F(DoklRady, SeriesCheckOfADocument)
{
    addRada(QStringLiteral("P"), QStringLiteral("P"), QStringLiteral("0001"));
    addRada(QStringLiteral("PF"), QStringLiteral("PF"), QStringLiteral("0001"));
    const QString unknown = QStringLiteral("Řada dokladu není v seznamu dokladových řad, opravte označení dokladu, "
                                           "případně zkontrolujte seznam dokladových řad.");
    const QString noNumber = QStringLiteral("Nezadané číslo dokladu, opravte označení dokladu (musí obsahovat řadu "
                                            "dokladu a číslo, např. p0001).");
    const QString wrongAgenda = QStringLiteral("Chybná řada dokladů, můžete použít pouze řadu odpovídající "
                                               "zpracovávané agendě. Agenda je určena v seznamu dokladových řad.");
    const SeriesCheckRow rows[] = {
        {"good", QStringLiteral("P0001"), QStringLiteral("P"), {}},
        {"unknown series", QStringLiteral("X0001"), QStringLiteral("P"), {unknown}},
        {"empty designation", QString(), QStringLiteral("P"), {unknown, noNumber}},
        {"no number", QStringLiteral("PF"), QStringLiteral("PF"), {noNumber}},
        {"receivable in an invoice series", QStringLiteral("PF0001"), QStringLiteral("PZ"), {}},
        {"cash voucher in an invoice series", QStringLiteral("PF0001"), QStringLiteral("P"), {wrongAgenda}},
    };
    auto docs = documentTable(dm->dbS());
    for (const SeriesCheckRow &row : rows) {
        SCOPED_TRACE(row.name);
        docs->Append();
        docs->FieldByName(QStringLiteral("Doklad"))->SetAsString(row.doklad);
        // A new list for the row, so that the returned count can be compared with the number of
        // texts in it.
        TCheckList list;
        // No series table is passed here, so the position of the navigator plays no part. The call
        // after the loop passes it.
        const int count =
            CheckDokladRada(*dm, list, *docs->FieldByName(QStringLiteral("Doklad")), nullptr, true, row.agenda);
        QStringList texts;
        for (const TCheckEntry &e : list)
            texts << e.Text;
        EXPECT_EQ(texts, row.expected);
        EXPECT_EQ(count, row.expected.size());
        docs->Cancel();
    }
    // With the navigator on one series only that series may be used.
    dm->taDoklRady->FindKey({QStringLiteral("P")});
    // PF is a known series, yet with the table standing on P the document is refused and the
    // message names P.
    docs->Append();
    docs->FieldByName(QStringLiteral("Doklad"))->SetAsString(QStringLiteral("PF0001"));
    TCheckList list;
    EXPECT_EQ(CheckDokladRada(*dm, list, *docs->FieldByName(QStringLiteral("Doklad")), dm->taDoklRady, false,
                              QStringLiteral("P")),
              1);
    EXPECT_EQ(list.value(0).Text,
              QStringLiteral("Chybná řada dokladů, můžete použít pouze řadu P nastavenou v obsahu."));
    docs->Cancel();
}

// The direction of payment decides which side takes the account of the series. For "P" the debit
// account 311000 gives way to 211000 and the credit stays 602000. For "V" the credit account
// 602000 gives way and the debit stays 311000.
TEST_F(DoklRady, AccountsOfAPostingKindTakeTheSeriesAccount)
{
    addRada(QStringLiteral("P"), QStringLiteral("P"), QStringLiteral("0001"), QStringLiteral("211000"));
    for (const char *ucet : {"311", "311000", "602", "602000"})
        storeRow(QStringLiteral("LROZVRH.DB"), {{QStringLiteral("Ucet"), QString::fromLatin1(ucet)}});
    TFTable &d = *dm->taDruhy;
    // The apostrophe in the first kind is deliberate: the lookup must take it as part of the
    // value.
    for (const auto &[druh, smer] : {std::pair{"PRI'J", "P"}, std::pair{"VYD", "V"}}) {
        d.Append();
        d.FieldByName(QStringLiteral("Druh"))->SetAsString(QString::fromLatin1(druh));
        d.FieldByName(QStringLiteral("UcetMD"))->SetAsString(QStringLiteral("311000"));
        d.FieldByName(QStringLiteral("UcetD"))->SetAsString(QStringLiteral("602000"));
        d.FieldByName(QStringLiteral("SmerPlatby"))->SetAsString(QString::fromLatin1(smer));
        d.Post();
    }
    QString md, dal;
    EXPECT_TRUE(GetUctyForDruhARada(*dm, QStringLiteral("P"), QStringLiteral("PRI'J"), md, dal));
    EXPECT_EQ(md, QStringLiteral("211000"));
    EXPECT_EQ(dal, QStringLiteral("602000"));
    EXPECT_TRUE(GetUctyForDruhARada(*dm, QStringLiteral("P"), QStringLiteral("VYD"), md, dal));
    EXPECT_EQ(md, QStringLiteral("311000"));
    EXPECT_EQ(dal, QStringLiteral("211000"));
    // Text that looks like a condition must be compared as a plain value and so match no kind. The
    // debit account still holds 311000 from the call before, so finding it empty proves that it is
    // cleared on failure.
    EXPECT_FALSE(GetUctyForDruhARada(*dm, QStringLiteral("P"), QStringLiteral("X' OR '1'='1"), md, dal));
    EXPECT_TRUE(md.isEmpty());
}

// Two processes propose the same number; the second to save is refused by the key, takes the next free
// number, and the counter ends past the higher.
TEST_F(DoklRady, TwoProcessesSavingTheSameProposal)
{
    addRada(QStringLiteral("P"), QStringLiteral("P"), QStringLiteral("0001"));
    // Closed again at once, so the parent does not hold the documents open while the child starts.
    // It opens them anew for its own save.
    documentTable(dm->dbS())->Close();

    QProcess child;
    QProcessEnvironment env = ChildProcess::Environment();
    env.insert(QString::fromLatin1(kRootVariable), dir.path());
    child.setProcessEnvironment(env);
    // Only the error output is forwarded. Standard output stays a pipe, since the parent reads the
    // child's progress from it.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The variable can name another executable to start; without it the running test program
    // starts itself.
    const QString exe = qEnvironmentVariable("TOVREL_TEST_EXE", QCoreApplication::applicationFilePath());
    // The child's test is marked as disabled, so the first argument is needed to run it, and the
    // filter keeps the child to that one test.
    child.start(exe, {QStringLiteral("--gtest_also_run_disabled_tests"),
                      QStringLiteral("--gtest_filter=DoklRadyChild.DISABLED_SaveProposal")});
    ASSERT_TRUE(child.waitForStarted());
    // Skips lines that do not begin with the prefix, such as the test framework's own output. A
    // wait without new data for 20 seconds, or a child that has ended, returns TIMEOUT, which
    // fails the comparison instead of hanging the test.
    const auto readLine = [&child](const QByteArray &prefix) {
        QByteArray line;
        while (!line.startsWith(prefix)) {
            while (!child.canReadLine())
                if (!child.waitForReadyRead(20000))
                    return QByteArray("TIMEOUT");
            line = child.readLine().trimmed();
        }
        return line;
    };
    // The child must have made its proposal before the parent saves. Read later, the counter would
    // already give P0002 and there would be no collision.
    ASSERT_EQ(readLine("PROPOSED"), QByteArray("PROPOSED P0001"));

    const QString proposal = GetNextDoklad(*dm, QStringLiteral("P"));
    ASSERT_EQ(proposal, QStringLiteral("P0001"));
    auto docs = documentTable(dm->dbS());
    docs->Append();
    docs->FieldByName(QStringLiteral("Doklad"))->SetAsString(proposal);
    docs->FieldByName(QStringLiteral("DoklRada"))->SetAsString(QStringLiteral("P"));
    docs->FieldByName(QStringLiteral("DoklCislo"))->SetAsString(QStringLiteral("0001"));
    docs->Post();
    // Moves the counter from 0001 to 0002 while the child still holds its old proposal P0001.
    ASSERT_TRUE(IncPristiCislo(*dm, QStringLiteral("P"), QStringLiteral("0001")));

    // The line break is needed, because the child waits for a whole line.
    child.write("GO\n");
    child.waitForBytesWritten();
    // One refused save is expected: P0001 is taken by the parent, so the child ends up with 0002.
    EXPECT_EQ(readLine("SAVED"), QByteArray("SAVED P0002 REFUSED 1"));
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitCode(), 0);
    // The child saved 0002, so its own raise has to leave 0003, which the parent reads from the
    // shared table.
    EXPECT_EQ(pristiCislo(QStringLiteral("P")), QStringLiteral("0003"));
    EXPECT_EQ(GetNextDoklad(*dm, QStringLiteral("P")), QStringLiteral("P0003"));
}

// The child's half of the two-process test. It proposes, waits for the parent to save the same
// number, then saves and recovers from the refusal. Started without the directory variable it
// fails at the first assertion.
TEST(DoklRadyChild, DISABLED_SaveProposal)
{
    const QString root = qEnvironmentVariable(kRootVariable);
    ASSERT_FALSE(root.isEmpty());
    ScriptedMessages messages;
    // There is no user in the child, so the question about the next free number gets its yes in
    // advance.
    messages.Answer(IDYES);
    TDataModuleContext context;
    BindRunObjects(context.Company);
    context.Company.Banky = [] { return nullptr; };
    context.Company.Lsys = [] { return nullptr; };
    auto dm = ConnectLedger(context, root);
    const QString proposal = GetNextDoklad(*dm, QStringLiteral("P"));
    // std::endl also flushes. Without that the line could stay in the buffer while the child waits
    // below, and the parent would time out.
    std::cout << "PROPOSED " << proposal.toStdString() << std::endl;
    std::string go;
    // Blocks until the parent has saved. The text of the line is not looked at.
    std::getline(std::cin, go);

    auto docs = DocumentTable(dm->dbS());
    QString rada, cislo;
    ASSERT_TRUE(SplitDoklad(*dm, proposal, rada, cislo));
    docs->Append();
    docs->FieldByName(QStringLiteral("Doklad"))->SetAsString(proposal);
    docs->FieldByName(QStringLiteral("DoklRada"))->SetAsString(rada);
    docs->FieldByName(QStringLiteral("DoklCislo"))->SetAsString(cislo);
    int refused = 0;
    try {
        docs->Post();
    } catch (const EDatabaseError &) {
        // Counted so that the parent can tell a save that was refused first from one that went
        // through at once.
        ++refused;
        QString next;
        // The fields still hold P and 0001, which the parent has stored by now. The highest number
        // in use is 0001, so 0002 comes back.
        ASSERT_TRUE(OfferNextFreeDokl(*docs->FieldByName(QStringLiteral("DoklRada")),
                                      *docs->FieldByName(QStringLiteral("DoklCislo")), QStringLiteral("Pokladna"),
                                      next));
        docs->FieldByName(QStringLiteral("DoklCislo"))->SetAsString(next);
        // The full designation is stored beside its two parts and has to be changed with them, or
        // the record would still carry P0001.
        docs->FieldByName(QStringLiteral("Doklad"))->SetAsString(rada + next);
        docs->Post();
        // The counter must be raised past the number that was saved, not the refused one. With
        // 0001 it would stay at 0002, which is now taken.
        cislo = next;
    }
    ASSERT_TRUE(IncPristiCislo(*dm, rada, cislo));
    // The parent compares this whole line, so a change of its wording has to be made on both
    // sides.
    std::cout << "SAVED " << QString(rada + cislo).toStdString() << " REFUSED " << refused << std::endl;
    docs->Close();
}

} // namespace

namespace {

// Errors and warnings are kept apart, and both lists are compared in full. A row therefore also
// fails on a finding it does not name.
struct RadaCheckRow
{
    const char *name;
    QString agenda, pristi, typ, mena;
    QStringList errors, warnings;
};

TEST_F(DoklRady, RecordChecksOfASeries)
{
    // CZK is the currency added for the test, and P and PF are the agendas. The rows with EUR and
    // XX rely on those being absent.
    TFTable &meny = *dm->taMeny;
    meny.Append();
    meny.FieldByName(QStringLiteral("Mena"))->SetAsString(QStringLiteral("CZK"));
    meny.Post();
    TFTable &agendy = *dm->taAgendy;
    for (const auto &[code, name] : {std::pair{"P", "Pokladna"}, std::pair{"PF", "Přijaté faktury"}}) {
        agendy.Append();
        agendy.FieldByName(QStringLiteral("Agenda"))->SetAsString(QString::fromLatin1(code));
        agendy.FieldByName(QStringLiteral("Nazev"))->SetAsString(QString::fromUtf8(name));
        agendy.Post();
    }
    // Expected as a warning, while the other findings below are errors.
    const QString shortNumber = QStringLiteral("Krátké číslo dokladu 100. Pro srávné třídění používejte alespoň 4 "
                                               "místná čísla s levostrannými nulami nebo 6 místná s předčíslím roku.");
    // The same empty type is right for the agenda P and an error for PF, and the type F is an
    // error for P. The two spaces in the message about the missing type are where the empty value
    // was put in. The EUR row gets two errors, one for the missing currency and one because
    // foreign currencies are not in use.
    const RadaCheckRow rows[] = {
        {"good", QStringLiteral("P"), QStringLiteral("0001"), QString(), QStringLiteral("CZK"), {}, {}},
        {"short number",
         QStringLiteral("P"),
         QStringLiteral("100"),
         QString(),
         QStringLiteral("CZK"),
         {},
         {shortNumber}},
        {"letters in the number",
         QStringLiteral("P"),
         QStringLiteral("10a"),
         QString(),
         QStringLiteral("CZK"),
         {QStringLiteral("Chybný nenumerický znak. Zadejte pouze číslice (0..9).")},
         {}},
        {"invoice series without a type",
         QStringLiteral("PF"),
         QStringLiteral("0001"),
         QString(),
         QStringLiteral("CZK"),
         {QStringLiteral("Chybný typ dokladu  (seznam možných hodnot zobrazíte klávesou F12).")},
         {}},
        {"cash series with a type",
         QStringLiteral("P"),
         QStringLiteral("0001"),
         QStringLiteral("F"),
         QStringLiteral("CZK"),
         {QStringLiteral("Chybný typ dokladu F (u agendy \"Pokladna\" nevyplňujte typ dokladu).")},
         {}},
        {"unknown agenda",
         QStringLiteral("XX"),
         QStringLiteral("0001"),
         QString(),
         QStringLiteral("CZK"),
         {QStringLiteral("Chybný typ agendy XX (seznam možných hodnot zobrazíte klávesou F12).")},
         {}},
        {"foreign currency not in use",
         QStringLiteral("P"),
         QStringLiteral("0001"),
         QString(),
         QStringLiteral("EUR"),
         {QStringLiteral("Měna EUR není v seznamu měn. Opravte měnu nebo ji doplňte do seznamu měn."),
          QStringLiteral("Použitá cizí měna při nastavení, kdy se cizí měny nepoužívají. Zadejte tuzemskou měnu nebo "
                         "opravte nastavení firmy.")},
         {}},
    };
    TFTable &t = *dm->taDoklRady;
    for (const RadaCheckRow &row : rows) {
        SCOPED_TRACE(row.name);
        // The rows hold what the field checks would refuse on entry; the record check is asked here.
        TStoreEvents events(t);
        // Only the validation of fields is taken off. With it in place, "10a" or the agenda XX
        // would already be refused when set, and the record check would never see them.
        events.Detach(seOnValidate);
        t.Append();
        t.FieldByName(QStringLiteral("Rada"))->SetAsString(QStringLiteral("R"));
        t.FieldByName(QStringLiteral("Agenda"))->SetAsString(row.agenda);
        t.FieldByName(QStringLiteral("PristiCislo"))->SetAsString(row.pristi);
        t.FieldByName(QStringLiteral("TypDokladu"))->SetAsString(row.typ);
        t.FieldByName(QStringLiteral("Mena"))->SetAsString(row.mena);
        TCheckLists lists;
        // Gets no table or record, so it judges the series record being edited in the data module.
        // It has to be called before the cancel below.
        CheckDoklRadaRecord(*dm, lists, nullptr);
        QStringList errors, warnings;
        for (const TCheckEntry &e : lists.Errors)
            errors << e.Text;
        for (const TCheckEntry &e : lists.Warnings)
            warnings << e.Text;
        EXPECT_EQ(errors, row.errors);
        EXPECT_EQ(warnings, row.warnings);
        // The record is never posted, so the same series R can be used again in the next row.
        t.Cancel();
        // Puts the validation back before the next row takes it off again, and leaves it in place
        // after the last one.
        events.Attach();
    }
    // An invoice agenda has a default type, here F for VF, while SO has none and gives an empty
    // string.
    EXPECT_EQ(DefaultTypDokladu(QStringLiteral("VF")), QStringLiteral("F"));
    EXPECT_EQ(DefaultTypDokladu(QStringLiteral("SO")), QString());
}

} // namespace

namespace {

TEST_F(DoklRady, TypedDesignationFillsSeriesAndNumber)
{
    addRada(QStringLiteral("PF"), QStringLiteral("PF"), QStringLiteral("0001"));
    QStringList shown;
    // Takes the place of the discrepancy window, records its caption and first text and returns a
    // default answer. It refers to the local list, so it must not stay set after the test.
    TNesrovnalostiServices::Window = [&shown](TNesrovnalostiModel &model) {
        shown << model.Caption() << model.Entry(0).Text;
        return TNesrovnalostiAnswer{};
    };
    auto docs = documentTable(dm->dbS());
    docs->Append();
    TField &doklad = *docs->FieldByName(QStringLiteral("Doklad"));
    TField &rada = *docs->FieldByName(QStringLiteral("DoklRada"));
    TField &cislo = *docs->FieldByName(QStringLiteral("DoklCislo"));
    doklad.SetAsString(QStringLiteral("PF0042"));
    SetRadaCisloFromDoklad(*dm, doklad, QStringLiteral("Přijaté faktury"), rada, cislo);
    EXPECT_EQ(rada.AsString(), QStringLiteral("PF"));
    EXPECT_EQ(cislo.AsString(), QStringLiteral("0042"));
    // A designation that splits well fills both fields without showing a window.
    EXPECT_TRUE(shown.isEmpty());

    doklad.SetAsString(QStringLiteral("X0001"));
    // The unknown series shows the window first and then ends in EAbort, so a caller has to expect
    // the exception.
    EXPECT_THROW(SetRadaCisloFromDoklad(*dm, doklad, QStringLiteral("Přijaté faktury"), rada, cislo), EAbort);
    // The series field still holds PF from the first designation, so a refused one does not
    // overwrite it.
    EXPECT_EQ(rada.AsString(), QStringLiteral("PF"));
    // Exactly two texts mean that the window came up once. Its caption is built from the agenda
    // name passed to the call.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Nesrovnalosti - Přijaté faktury"),
                                  QStringLiteral("Řada dokladu není v seznamu dokladových řad, opravte označení "
                                                 "dokladu, případně zkontrolujte seznam dokladových řad.")}));
    docs->Cancel();
    // Removes the function that refers to the local list before that list goes out of scope.
    TNesrovnalostiServices::Window.Reset();
}

} // namespace
