/*
 * Runs the VAT record checks over the fixture's March 2026 documents and compares record counts,
 * messages, protocol text and the reaction to a stop request. A test fills the company first, then
 * hands a TVatCheckRun and a list of agendas to RunVatRecordChecks. The run object gathers
 * messages and protocol lines, while the returned result holds the totals and one set of counters
 * per agenda walked. Results and agendas are matched by index alone, so both must come from the
 * same list in the same order.
 */
#include "VatFixture.h"

#include "ledger/DataModC.h"
#include "ledger/vat/VatRecordChecks.h"

#include "data/DataModG.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"

#include <QFile>

namespace {

TdmC &dmC()
{
    // The cast is dereferenced directly, so the module registered under C has to be a TdmC.
    return *dynamic_cast<TdmC *>(dmG().CompanyModule(TCompanyModule::C));
}

std::vector<TVatCheckAgenda> everyAgenda()
{
    std::vector<TVatCheckAgenda> agendas = VatInvoiceCheckAgendas();
    // The invoice agendas stay in front and the accounting ones follow. The tests depend on this
    // order: the bank statements, for instance, are index 4.
    for (TVatCheckAgenda &a : AccountingVatCheckAgendas(dmC()))
        agendas.push_back(std::move(a));
    return agendas;
}

// Each agenda's label with the records it checked.
QStringList records(const TVatCheckResult &result, const std::vector<TVatCheckAgenda> &agendas)
{
    QStringList rows;
    // Bounded by the results and not by the agendas, because an interrupted run returns fewer
    // results than there are agendas.
    for (size_t i = 0; i < result.Agendas.size(); ++i)
        rows << QStringLiteral("%1 %2").arg(agendas[i].Label).arg(result.Agendas[i].Records);
    return rows;
}

// The head lines of the protocol's blocks.
QStringList blockHeads(const QStringList &protocol)
{
    QStringList heads;
    // A head is the line right after a rule of 60 dashes. Stopping one short keeps the look-ahead
    // inside the list when a rule comes last.
    for (qsizetype i = 0; i + 1 < protocol.size(); ++i)
        if (protocol[i] == QString(60, u'-'))
            heads << protocol[i + 1];
    return heads;
}

} // namespace

using VatRecordChecks = VatFixture;

TEST_F(VatRecordChecks, ChecksTheRecordsOfThePeriodThatCountForVat)
{
    inCompany("P", [&] {
        addVatTypes();
        addDocuments();
        TVatCheckRun run({day(1), day(31)});
        const auto agendas = everyAgenda();
        const TVatCheckResult result = RunVatRecordChecks(run, agendas);
        // not the cancelled invoice, the receivable of an invoice or the voucher of April; cash and internal
        // documents count their summary items too
        EXPECT_EQ(records(result, agendas),
                  QStringList({"Přijaté faktury 1", "Vydané faktury 3", "Pohledávky a závazky 1", "Pokladna 3",
                               "Bankovní výpisy 1", "Interní doklady 3"}));
        EXPECT_FALSE(result.Interrupted);
        EXPECT_FALSE(result.Passed());
        EXPECT_EQ(result.Text(),
                  QStringLiteral("Kontrolované záznamy prvotní evidence obsahují chyby.\nUkončete průvodce "
                                 "zpracováním DPH a chyby opravte."));
        // a block per record with messages, an invoice's items headed by the invoice's number; summary
        // items never have one
        const QStringList heads = blockHeads(run.Protocol());
        // The invoice and its item form separate blocks. The item's head repeats number, date and
        // partner, but its text field is empty here.
        EXPECT_EQ(heads.mid(0, 2), QStringList({"PF\tPF0001,\t5.3.2026,\tMateriál,\tKovo Brno",
                                                "PF\tPF0001,\t5.3.2026,\t,\tKovo Brno"}));
        EXPECT_TRUE(heads.contains(QStringLiteral("B\tVF0001,\t25.3.2026,\tSlužba,\tKovo Brno")))
            << heads.join(u'\n').toStdString();
        EXPECT_FALSE(heads.contains(QStringLiteral("P\tPO0004,\t20.3.2026,\tTržba,\t")));
        EXPECT_EQ(run.Protocol().mid(0, 2), QStringList({"Zpracování DPH, kontrola záznamů prvotní evidence",
                                                         "Období zpracování DPH 1.3.2026 - 31.3.2026"}));
    });
}

TEST_F(VatRecordChecks, EveryMessageIsARowOfTheMessageTable)
{
    inCompany("P", [&] {
        addVatTypes();
        addDocuments();
        TVatCheckRun run({day(1), day(31)});
        const TVatCheckResult result = RunVatRecordChecks(run, everyAgenda());
        auto table = WriteMsgDphTable(db(), run.Messages(), workFolder());
        int errors = 0, warnings = 0;
        QStringList first;
        for (table->First(); !table->Eof(); table->Next()) {
            // "Ch" marks an error; a row of another type counts as a warning, so the two counters
            // together cover the whole table.
            const QString typ = table->FieldByName(QStringLiteral("TypChyby"))->AsString();
            (typ == u"Ch" ? errors : warnings) += 1;
            // Filled by the first row only, which ties the table's order to the order of the
            // checks: the received invoice PF0001 comes first.
            if (first.isEmpty())
                first << table->FieldByName(QStringLiteral("Doklad"))->AsString()
                      << table->FieldByName(QStringLiteral("Agenda"))->AsString()
                      << QString::number(table->FieldByName(QStringLiteral("ZaklDPHz"))->AsFloat()) << typ;
        }
        EXPECT_EQ(errors, result.Errors);
        EXPECT_EQ(warnings, result.Warnings);
        EXPECT_EQ(first, QStringList({"PF0001", "PF", "1000", "Ch"}));
        SaveVatCheckProtocol(run.Protocol(), workFolder());
        QFile saved(QDir(workFolder()).filePath(QStringLiteral("Kontroly DPH.rtf")));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly | QIODevice::Text));
        // The file holds the protocol as plain UTF-8 text, one entry per line. Skipping empty
        // parts drops the piece that a final newline would leave.
        EXPECT_EQ(QString::fromUtf8(saved.readAll()).split(u'\n', Qt::SkipEmptyParts), run.Protocol());
    });
}

TEST_F(VatRecordChecks, APeriodWithoutRecordsPassesWithTheProtocolHeadAlone)
{
    inCompany("P", [&] {
        addVatTypes();
        addDocuments();
        // January 2025 lies outside the month of the documents, so the six agendas are still
        // walked and listed, each with zero records.
        TVatCheckRun run({QDate(2025, 1, 1), QDate(2025, 1, 31)});
        const auto agendas = everyAgenda();
        const TVatCheckResult result = RunVatRecordChecks(run, agendas);
        EXPECT_EQ(records(result, agendas),
                  QStringList({"Přijaté faktury 0", "Vydané faktury 0", "Pohledávky a závazky 0", "Pokladna 0",
                               "Bankovní výpisy 0", "Interní doklady 0"}));
        EXPECT_EQ(result.Errors + result.Warnings, 0);
        EXPECT_EQ(result.Text(), QStringLiteral("Kontrolované záznamy prvotní evidence jsou bez chyby.\nMůžete "
                                                "pokračovat tlačítkem Další."));
        EXPECT_EQ(run.Protocol(), VatCheckProtocolHead({QDate(2025, 1, 1), QDate(2025, 1, 31)}));
    });
}

TEST_F(VatRecordChecks, AStopEndsTheRunAsInterruptedAndLeavesTheTablesAsTheyWere)
{
    inCompany("P", [&] {
        addVatTypes();
        addDocuments();
        // The master link and open state of the bank lines are noted before the run, since they
        // must be the same again even when the walk is cut short.
        TFTable &lines = *dmC().taBankaP;
        TDataSource *master = lines.MasterSource();
        const QString fields = lines.MasterFields();
        const bool open = lines.Active();
        bool stop = false;
        // The empty period keeps errors out, which lets Passed() be true for an interrupted run.
        // The flag is captured by reference so that the progress callback can change the answer
        // while the run is going on.
        TVatCheckRun run({QDate(2025, 1, 1), QDate(2025, 1, 31)}, [&stop] { return stop; });
        const auto agendas = everyAgenda();
        QStringList shown;
        const TVatCheckResult result =
            RunVatRecordChecks(run, agendas, [&](int index, const TVatCheckCounters &, bool done) {
                shown << QStringLiteral("%1 %2").arg(index).arg(done ? QStringLiteral("hotovo")
                                                                     : QStringLiteral("běží"));
                // the close request comes while the bank statements are walked
                stop = index == 4;
            });
        EXPECT_TRUE(result.Interrupted);
        EXPECT_TRUE(result.Passed());
        // The interruption decides the text even though Passed() is true.
        EXPECT_EQ(result.Text(), QStringLiteral("Kontrola záznamů prvotní evidence byla přerušena."));
        EXPECT_EQ(shown.last(), QStringLiteral("4 hotovo"));
        // Agendas 0 to 3 finish normally. The first callback for index 4 raises the flag, that
        // agenda is still reported as done, and index 5 never starts, which leaves five results.
        EXPECT_EQ(result.Agendas.size(), 5u);
        EXPECT_EQ(lines.MasterSource(), master);
        EXPECT_EQ(lines.MasterFields(), fields);
        EXPECT_EQ(lines.Active(), open);
    });
}
