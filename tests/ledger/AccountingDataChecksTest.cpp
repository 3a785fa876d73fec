/*
 * Runs the six data checks of the accounting agendas over a small company whose documents are
 * partly faulty, and compares what each check leaves in the protocol. SetUp fills the lists first
 * and the documents after them; run then calls one step on a new TUdrzbaItem and gathers its
 * caption and findings through the item's callbacks. Expected lines name the document and, for an
 * item, its number in brackets, so the seeded rows and the expected texts must be changed
 * together. Further tests cover stopping, failing, unsaved edits and the state the steps leave
 * behind.
 */
#include "AgendaFixture.h"

#include "ledger/AccountingDataChecks.h"
#include "ledger/Banka.h"
#include "ledger/DataModL.h"

#include "data/maintenance/TUdrzbaItem.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

#include <QDate>
#include <QRegularExpression>

namespace {

using TDataCheckStepFn = void (*)(TdmC &, TUdrzbaItem &);

// What one step left in the protocol: its pass caption and its three lists.
struct TDataCheckSeen
{
    // Stays empty when the step never ends its pass, since run fills these fields from OnCheckEnd
    // alone.
    QString Caption;
    QStringList Warnings, Errors, Critical;
};

const QDate kCheckDay(2026, 3, 2);

} // namespace

// A double-entry company with documents of every accounting agenda, some of them faulty, stored past
// the rules as a conversion or an older version would have left them.
class AccountingDataChecks : public AgendaFixture
{
protected:
    void SetUp() override
    {
        AgendaFixture::SetUp();
        // A fatal failure in the base class only returns from its own SetUp. Without this check
        // the seeding would go on without a connected dmC.
        if (HasFatalFailure())
            return;
        // Account 999000 is left out of the chart here, and kind XYZ out of the kinds below.
        // Adding either would remove findings that the tests expect.
        addAccounts({"211", "211000", "221", "221000", "602", "602000"});
        addKind(QStringLiteral("PRI"), QStringLiteral("P"), QStringLiteral("211000"), QStringLiteral("602000"));
        addKind(QStringLiteral("BPR"), QStringLiteral("P"), QStringLiteral("221000"), QStringLiteral("602000"));
        // Each pair is a document series and its agenda. The two codes can differ: payment orders
        // use series PR under agenda PP.
        for (const auto &[rada, agenda] : {std::pair{"PD", "P"}, std::pair{"BV", "B"}, std::pair{"ID", "ID"},
                                           std::pair{"PR", "PP"}, std::pair{"PZ", "PZ"}})
            addRada(QString::fromLatin1(rada), QString::fromLatin1(agenda), QStringLiteral("0001"));
        seedCash();
        seedBank();
        seedInternal();
        seedOrders();
        seedReceivables();
        seedJournal();
    }

    // PD0001 of an unknown kind; PD0002 a summary voucher whose second item has an unknown kind.
    void seedCash()
    {
        // addRow stores with the table's store events detached, so a voucher whose kind is not in
        // the list goes in without the rules that hang on them.
        addRow(*dmC->taPokladna, {{"Doklad", QStringLiteral("PD0001")},
                                  {"DoklRada", QStringLiteral("PD")},
                                  {"DoklCislo", QStringLiteral("0001")},
                                  {"KdyVystaveno", kCheckDay},
                                  {"KdyUcPripad", kCheckDay},
                                  {"Druh", QStringLiteral("XYZ")},
                                  {"SmerPlatby", QStringLiteral("P")},
                                  {"ZpusobUctovani", QStringLiteral("N")},
                                  {"Castka", 100.0},
                                  {"CastkaVlastni", 100.0}});
        // The head itself has a known kind, PRI, and its 200 is the sum of the two items of 100.
        // That leaves the second item as the voucher's one expected fault.
        addRow(*dmC->taPokladna, {{"Doklad", QStringLiteral("PD0002")},
                                  {"DoklRada", QStringLiteral("PD")},
                                  {"DoklCislo", QStringLiteral("0002")},
                                  {"KdyVystaveno", kCheckDay},
                                  {"KdyUcPripad", kCheckDay},
                                  {"Druh", QStringLiteral("PRI")},
                                  {"SmerPlatby", QStringLiteral("P")},
                                  {"ZpusobUctovani", QStringLiteral("S")},
                                  {"SlozenyDokl", true},
                                  {"Castka", 200.0},
                                  {"CastkaVlastni", 200.0}});
        // Items carry no Doklad of their own; DoklRada and DoklCislo tie them to the voucher. Klic
        // 1 gets the known kind and Klic 2 the unknown one, which gives the finding PD0002(2).
        for (const auto &[klic, druh] : {std::pair{1, "PRI"}, std::pair{2, "XYZ"}})
            addRow(*dmC->taPokladnaSD, {{"DoklRada", QStringLiteral("PD")},
                                        {"DoklCislo", QStringLiteral("0002")},
                                        {"Klic", klic},
                                        {"Druh", QString::fromLatin1(druh)},
                                        {"ZpusobUctovani", QStringLiteral("N")},
                                        {"Castka", 100.0},
                                        {"CastkaVlastni", 100.0}});
    }

    // BV0001 without its date, its line of an unknown kind.
    void seedBank()
    {
        // KdyVystaveno is missing from the head, while the line below has its own KdyUcPripad. The
        // missing date is therefore reported for BV0001 and the unknown kind for BV0001(1).
        addRow(*dmC->taBanka, {{"Doklad", QStringLiteral("BV0001")},
                               {"DoklRada", QStringLiteral("BV")},
                               {"DoklCislo", QStringLiteral("0001")}});
        addRow(*dmC->taBankaP, {{"DoklRada", QStringLiteral("BV")},
                                {"DoklCislo", QStringLiteral("0001")},
                                {"Klic", 1},
                                {"KdyUcPripad", kCheckDay},
                                {"Druh", QStringLiteral("XYZ")},
                                {"SmerPlatby", QStringLiteral("P")},
                                {"ZpusobUctovani", QStringLiteral("N")},
                                {"Castka", 50.0},
                                {"CastkaVlastni", 50.0}});
    }

    // ID0001 of an unknown kind.
    void seedInternal()
    {
        addRow(*dmC->taIntDokl, {{"Doklad", QStringLiteral("ID0001")},
                                 {"DoklRada", QStringLiteral("ID")},
                                 {"DoklCislo", QStringLiteral("0001")},
                                 {"KdyVystaveno", kCheckDay},
                                 {"KdyUcPripad", kCheckDay},
                                 {"Druh", QStringLiteral("XYZ")},
                                 {"SmerPlatby", QStringLiteral("P")},
                                 {"ZpusobUctovani", QStringLiteral("N")},
                                 {"Castka", 10.0},
                                 {"CastkaVlastni", 10.0}});
    }

    // PR0001 without its due date, its item without an account.
    void seedOrders()
    {
        // Only the keys are filled in. The head therefore lacks BaUcet too, which is an error,
        // while the missing DatumSpl is a warning; the item below also lacks VarSym, reported as
        // PR0001(1).
        addRow(*dmC->taPrevPrik, {{"Doklad", QStringLiteral("PR0001")},
                                  {"DoklRada", QStringLiteral("PR")},
                                  {"DoklCislo", QStringLiteral("0001")}});
        addRow(
            *dmC->taPrevPrikP,
            {{"DoklRada", QStringLiteral("PR")}, {"DoklCislo", QStringLiteral("0001")}, {"Klic", 1}, {"Castka", 10.0}});
    }

    // PZ0001 without its kind; PZ0002 of a received invoice, just as incomplete.
    void seedReceivables()
    {
        // The two rows differ only in their number and Agenda, and both lack Druh. Whatever is
        // reported for one and not for the other therefore comes from the agenda, PZ or PF.
        for (const auto &[cislo, agenda] : {std::pair{"0001", "PZ"}, std::pair{"0002", "PF"}})
            addRow(*dmC->taPZ, {{"DokladS", QString(QStringLiteral("PZ") + QString::fromLatin1(cislo))},
                                {"DoklSRada", QStringLiteral("PZ")},
                                {"DoklSCislo", QString::fromLatin1(cislo)},
                                {"Agenda", QString::fromLatin1(agenda)},
                                {"KdyVystaveno", kCheckDay},
                                {"KdyUcPripad", kCheckDay},
                                {"DatumSpl", kCheckDay},
                                {"SmerPlatby", QStringLiteral("P")},
                                {"Celkem", 10.0},
                                {"CelkemVlastni", 10.0}});
    }

    // A journal line of ID0001 to an account not in the chart.
    void seedJournal()
    {
        // UcetMD is the wrong side here, since UcetD 602000 is in the chart. The finding names
        // ID0001 without a number in brackets, unlike those of document items.
        addRow(*dmC->taDenik, {{"Doklad", QStringLiteral("ID0001")},
                               {"DoklRada", QStringLiteral("ID")},
                               {"DoklCislo", QStringLiteral("0001")},
                               {"Klic", 0},
                               {"Poradi", 0},
                               {"Agenda", QStringLiteral("ID")},
                               {"KdyUcPripad", kCheckDay},
                               {"UcetMD", QStringLiteral("999000")},
                               {"UcetD", QStringLiteral("602000")},
                               {"Celkem", 10.0}});
    }

    // Runs a step on a fresh item; StopAt: the progress step whose answer asks to stop (0: none).
    TDataCheckSeen run(TDataCheckStepFn step, int stopAt = 0)
    {
        // Each run replaces the item, so no status or findings carry over from an earlier step. It
        // is kept in the fixture because tests read its status after run returns.
        item = std::make_unique<TUdrzbaItem>(QStringLiteral("Firma"), QString(), QString());
        TDataCheckSeen seen;
        // The callback holds seen by reference, and seen belongs to this one call. The item lives
        // on, so nothing may end another check on it after run returns.
        item->OnCheckEnd = [&seen](TUdrzbaItem &it, const QStringList &w, const QStringList &e, const QStringList &c,
                                   qint64) {
            seen.Caption = it.CheckCaption();
            seen.Warnings = w;
            seen.Errors = e;
            seen.Critical = c;
        };
        // True asks the step to stop. The comparison is >= so that the answer stays the same if
        // the step asks again: with a stopAt of 2, count 1 goes on and 2 or more stops.
        item->OnCheckStep = [stopAt](TUdrzbaItem &, const QString &, const QString &, int count) {
            return stopAt > 0 && count >= stopAt;
        };
        item->SetCheckState(usRunning); // as in the item's check phase
        step(*dmC, *item);
        return seen;
    }

    std::unique_ptr<TUdrzbaItem> item;
};

// A finding of a step: the list it stands in and its line.
struct DataCheckRow
{
    const char *name;
    TDataCheckStepFn step;
    bool warning;
    const char *line;
};

// A row needs its whole line to be present but allows others beside it, because one step can
// report several of the seeded faults. PR0001, for one, appears with two errors and a warning,
// spread over three rows.
TEST_F(AccountingDataChecks, EveryAgendasFindingsNameTheirDocument)
{
    const DataCheckRow rows[] = {
        {"a cash voucher of an unknown kind", &CheckPokladnaData, false,
         "PD0001: Chybný druh účtování XYZ. Opravte druh nebo jej doplňte do seznamu druhů."},
        {"the second item of a summary voucher", &CheckPokladnaData, false,
         "PD0002(2): Chybný druh účtování XYZ. Opravte druh nebo jej doplňte do seznamu druhů."},
        {"a statement without its date", &CheckBankaData, false,
         "BV0001: Nezadaná hodnota údaje KdyVystaveno. Údaj musí obsahovat nějakou hodnotu, zadejte ji."},
        {"a statement line of an unknown kind", &CheckBankaData, false,
         "BV0001(1): Chybný druh účtování XYZ. Opravte druh nebo jej doplňte do seznamu druhů."},
        {"an internal document of an unknown kind", &CheckIntDoklData, false,
         "ID0001: Chybný druh účtování XYZ. Opravte druh nebo jej doplňte do seznamu druhů."},
        {"a payment order without the account paid from", &CheckPrevPrikData, false,
         "PR0001: Nezadaná hodnota údaje BaUcet. Údaj musí obsahovat nějakou hodnotu, zadejte ji."},
        {"a payment order's item without its variable symbol", &CheckPrevPrikData, false,
         "PR0001(1): Nezadaná hodnota údaje VarSym. Údaj musí obsahovat nějakou hodnotu, zadejte ji."},
        {"the same payment order without its due date, a warning", &CheckPrevPrikData, true,
         "PR0001: Nezadaná hodnota údaje DatumSpl. Údaj musí obsahovat nějakou hodnotu, zadejte ji."},
        {"a receivable without its kind", &CheckPZData, false,
         "PZ0001: Nezadaná hodnota údaje Druh. Údaj musí obsahovat nějakou hodnotu, zadejte ji."},
        {"a journal line to an account not in the chart", &CheckDenikData, false,
         "ID0001: Účet 999000 není v účtovém rozvrhu. Opravte účet nebo jej doplňte do účtového rozvrhu."},
    };
    for (const DataCheckRow &row : rows) {
        SCOPED_TRACE(row.name);
        const TDataCheckSeen seen = run(row.step);
        const QStringList &list = row.warning ? seen.Warnings : seen.Errors;
        EXPECT_TRUE(list.contains(QString::fromUtf8(row.line))) << list.join(u'\n').toStdString();
        // Faulty data is an ordinary result: it fills the lists but must give no critical entry,
        // and the item's status stays good for the steps that follow.
        EXPECT_TRUE(seen.Critical.isEmpty()) << seen.Critical.join(u'\n').toStdString();
        EXPECT_TRUE(item->IsStatusOk());
    }
}

// The caption is read from the item inside OnCheckEnd, so an equal text also shows that the step
// did close its pass.
TEST_F(AccountingDataChecks, EachStepIsAPassOfItsOwnInTheProtocol)
{
    const struct
    {
        const char *name;
        TDataCheckStepFn step;
        const char *caption;
    } rows[] = {
        {"cash desk", &CheckPokladnaData, "Pokladna - kontroly"},
        {"bank statements", &CheckBankaData, "Bankovní výpisy - kontroly"},
        {"internal documents", &CheckIntDoklData, "Interní doklady - kontroly"},
        {"payment orders", &CheckPrevPrikData, "Příkazy k úhradě - kontroly"},
        {"receivables and payables", &CheckPZData, "Pohledávky a závazky - kontroly"},
        {"journal", &CheckDenikData, "Účetní deník - kontroly"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(run(row.step).Caption, QString::fromUtf8(row.caption));
    }
}

// The errors must equal one line, so neither the head PD0002 nor its first item, PD0002(1), may
// appear. The ^ keeps the filter to lines that begin with the document.
TEST_F(AccountingDataChecks, ASummaryVoucherIsNamedOnlyByItsFailingItem)
{
    const TDataCheckSeen seen = run(&CheckPokladnaData);
    EXPECT_EQ(seen.Errors.filter(QRegularExpression(QStringLiteral("^PD0002"))),
              QStringList{QStringLiteral("PD0002(2): Chybný druh účtování XYZ. Opravte druh nebo jej doplňte do "
                                         "seznamu druhů.")});
    EXPECT_TRUE(seen.Warnings.filter(QRegularExpression(QStringLiteral("^PD0002"))).isEmpty())
        << seen.Warnings.join(u'\n').toStdString();
}

TEST_F(AccountingDataChecks, AnItemIsCountedWithinItsOwnDocument)
{
    // a second statement whose only line fails as well: its line is the first of its statement
    addRow(*dmC->taBanka, {{"Doklad", QStringLiteral("BV0002")},
                           {"DoklRada", QStringLiteral("BV")},
                           {"DoklCislo", QStringLiteral("0002")},
                           {"KdyVystaveno", kCheckDay}});
    // Klic is 2 although this is the statement's one line. The expected BV0002(1) shows that the
    // number in brackets is the line's position within its document and not its Klic.
    addRow(*dmC->taBankaP, {{"DoklRada", QStringLiteral("BV")},
                            {"DoklCislo", QStringLiteral("0002")},
                            {"Klic", 2},
                            {"KdyUcPripad", kCheckDay},
                            {"Druh", QStringLiteral("XYZ")},
                            {"SmerPlatby", QStringLiteral("P")},
                            {"ZpusobUctovani", QStringLiteral("N")},
                            {"Castka", 50.0},
                            {"CastkaVlastni", 50.0}});
    const QStringList errors = run(&CheckBankaData).Errors;
    EXPECT_TRUE(errors.contains(
        QStringLiteral("BV0002(1): Chybný druh účtování XYZ. Opravte druh nebo jej doplňte do seznamu druhů.")))
        << errors.join(u'\n').toStdString();
    EXPECT_TRUE(errors.filter(QStringLiteral("BV0002(2)")).isEmpty());
}

// PZ0002 has the same gaps as PZ0001, which EveryAgendasFindingsNameTheirDocument expects to be
// reported. Its agenda PF is what keeps it out of both lists.
TEST_F(AccountingDataChecks, AReceivableOfAnInvoiceIsLeftToTheInvoices)
{
    const TDataCheckSeen seen = run(&CheckPZData);
    for (const QStringList *list : {&seen.Errors, &seen.Warnings})
        EXPECT_TRUE(list->filter(QStringLiteral("PZ0002")).isEmpty()) << list->join(u'\n').toStdString();
}

// Both added vouchers have the unknown kind, so each would be reported if the step reached it.
// Without them, a stop and the end of the table would look the same.
TEST_F(AccountingDataChecks, AStopHalfWayEndsTheStepAsStopped)
{
    for (const char *cislo : {"0003", "0004"})
        addRow(*dmC->taPokladna, {{"Doklad", QString(QStringLiteral("PD") + QString::fromLatin1(cislo))},
                                  {"DoklRada", QStringLiteral("PD")},
                                  {"DoklCislo", QString::fromLatin1(cislo)},
                                  {"KdyVystaveno", kCheckDay},
                                  {"KdyUcPripad", kCheckDay},
                                  {"Druh", QStringLiteral("XYZ")},
                                  {"SmerPlatby", QStringLiteral("P")},
                                  {"ZpusobUctovani", QStringLiteral("N")},
                                  {"Castka", 100.0},
                                  {"CastkaVlastni", 100.0}});
    // the user stops while the second voucher is reported
    const TDataCheckSeen seen = run(&CheckPokladnaData, 2);
    EXPECT_EQ(seen.Caption, QStringLiteral("Pokladna - kontroly")) << "the pass is closed with what it found";
    // The stop takes effect after the current voucher: the finding for the second one is still
    // kept.
    EXPECT_FALSE(seen.Errors.filter(QStringLiteral("PD0002(2)")).isEmpty());
    EXPECT_TRUE(seen.Errors.filter(QRegularExpression(QStringLiteral("^PD000[34]"))).isEmpty())
        << seen.Errors.join(u'\n').toStdString();
    EXPECT_EQ(item->GetStatus(), usStopped);
    EXPECT_FALSE(item->IsStatusOk()) << "the following steps see the stop";
}

TEST_F(AccountingDataChecks, TheStepsOnlyRead)
{
    // Covers the lists LDOKLADY, LDRUHY and LROZVRH besides the documents, so a step that stored a
    // missing kind or account would be caught too.
    const std::initializer_list<const char *> tables{"CPOKL",      "CPOKLSD", "CBANKA",  "CBANKAP", "CINTDOKL",
                                                     "CINTDOKLSD", "CPREPR",  "CPREPRP", "CPZ",     "CDENIK",
                                                     "LDOKLADY",   "LDRUHY",  "LROZVRH"};
    const QStringList before = snapshot(tables);
    // The steps work on the same table objects as the windows, so the cash check has to bring the
    // cursor back to PD0002 after going through the vouchers.
    locate(*dmC->taPokladna, QStringLiteral("PD"), QStringLiteral("0002"));
    // the bank window shows its statement's lines; the other item tables are not linked
    ASSERT_TRUE(dmC->Banka().RelinkBankaP());
    for (TDataCheckStepFn step :
         {&CheckPokladnaData, &CheckBankaData, &CheckIntDoklData, &CheckPrevPrikData, &CheckPZData, &CheckDenikData})
        run(step);
    EXPECT_EQ(snapshot(tables), before);
    EXPECT_EQ(dmC->taPokladna->FieldByName(QStringLiteral("Doklad"))->AsString(), QStringLiteral("PD0002"))
        << "the voucher stands where it stood";
    EXPECT_EQ(dmC->taPokladnaSD->MasterSource(), nullptr) << "the items not linked before are not linked after";
    // RelinkBankaP answers true when it had to make the link, as above, and false when the link is
    // already there.
    EXPECT_FALSE(dmC->Banka().RelinkBankaP()) << "the lines linked before are linked after";
    dmC->Banka().UnlinkBankaP();
}

// A failing check must not throw out of the step: the run returns normally, with one critical
// entry that starts with the document being checked.
TEST_F(AccountingDataChecks, ACheckThatFailsEndsTheStepNamingItsDocument)
{
    // the posting kinds cannot be read: the first voucher's check fails
    db().ExecSQL(QStringLiteral("ALTER TABLE LDRUHY RENAME TO LDRUHYX"));
    const TDataCheckSeen seen = run(&CheckPokladnaData);
    // The name is put back before any assertion, because ASSERT_EQ leaves the test at once and the
    // table would stay renamed for the teardown.
    db().ExecSQL(QStringLiteral("ALTER TABLE LDRUHYX RENAME TO LDRUHY"));
    ASSERT_EQ(seen.Critical.size(), 1);
    EXPECT_TRUE(seen.Critical.first().startsWith(QStringLiteral("PD0001: "))) << seen.Critical.first().toStdString();
    EXPECT_TRUE(seen.Errors.filter(QStringLiteral("PD0002")).isEmpty()) << "the step ended at the first voucher";
    EXPECT_EQ(item->CheckResult(), crCritical);
}

// A step that finds its table being edited refuses to work: it neither posts nor cancels, and its
// one critical entry tells of unsaved records.
TEST_F(AccountingDataChecks, AVoucherLeftUnsavedInTheWindowStaysUnsaved)
{
    locate(*dmC->taPokladna, QStringLiteral("PD"), QStringLiteral("0001"));
    dmC->taPokladna->Edit();
    dmC->taPokladna->FieldByName(QStringLiteral("Text"))->SetAsString(QStringLiteral("rozepsáno"));
    const TDataCheckSeen seen = run(&CheckPokladnaData);
    ASSERT_EQ(seen.Critical.size(), 1);
    EXPECT_TRUE(seen.Critical.first().contains(QStringLiteral("obsahují rozpracované a neuložené záznamy")))
        << seen.Critical.first().toStdString();
    EXPECT_EQ(dmC->taPokladna->State(), dsEdit) << "the edit goes on in the window";
    // Reads the stored row past the dataset, whose buffer still holds the new text.
    EXPECT_TRUE(value(QStringLiteral("SELECT Text FROM CPOKL WHERE Doklad = ?"), {QStringLiteral("PD0001")}).isNull())
        << "nothing was stored";
    dmC->taPokladna->Cancel();
}
