/*
 * Checks the rules of receivables and payables by typing records into taPZ and comparing the
 * stored tables with what is expected. Posting a record also writes its work row in CPZZ, its
 * journal lines in CDENIK and the account turnovers in LROZVRH, and many cases follow one change
 * through all four. Others stay with the pending record: currency conversion, default values, and
 * the error and warning checks. The fixture stores the accounts, kinds and currencies and connects
 * the posting engine; newReceivable leaves a valid record in insert state, which a test has to
 * post or cancel before the next one.
 */
#include "AccountingFixture.h"
#include "CheckHelpers.h"

#include "ledger/PZRules.h"
#include "ledger/InvoiceServices.h"
#include "ledger/PostingService.h"
#include "ledger/posting/JournalRebuild.h"
#include "ledger/posting/PostingSettings.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TForm.h"

#include <QDate>

#include <functional>
#include <map>
#include <tuple>

namespace {

// The receivables and payables of a double-entry company with the program's posting engine: a series
// "PZ", a receivable kind with its accounts and a payable kind, and two currencies.
class PZRules : public AccountingFixture
{
protected:
    void SetUp() override
    {
        AccountingFixture::SetUp();
        addRada(QStringLiteral("PZ"), QStringLiteral("PZ"), QStringLiteral("0001"));
        addRada(QStringLiteral("VF"), QStringLiteral("VF"), QStringLiteral("0001"));
        // Three-digit accounts are stored with one analytic account below them and the longer ones
        // with none. That makes 602 a synthetic account that must not be posted to, while 602000
        // may be.
        for (const char *ucet : {"311", "311000", "602", "602000", "321", "321000", "518", "518000"})
            storeRow(QStringLiteral("LROZVRH"),
                     {{QStringLiteral("Ucet"), QString::fromLatin1(ucet)},
                      {QStringLiteral("TypUctu"), QStringLiteral("A")},
                      {QStringLiteral("PocetAU"), QString::fromLatin1(ucet).size() == 3 ? 1 : 0}});
        storeRow(QStringLiteral("LDRUHY"), {{QStringLiteral("Druh"), QStringLiteral("TRZBA")},
                                            {QStringLiteral("Nazev"), QStringLiteral("Tržby")},
                                            {QStringLiteral("SmerPlatby"), QStringLiteral("P")},
                                            {QStringLiteral("UcetMD"), QStringLiteral("311000")},
                                            {QStringLiteral("UcetD"), QStringLiteral("602000")}});
        // This kind has a direction but no accounts, so a record that uses it needs its own pair.
        storeRow(QStringLiteral("LDRUHY"), {{QStringLiteral("Druh"), QStringLiteral("NAKUP")},
                                            {QStringLiteral("Nazev"), QStringLiteral("Nákup")},
                                            {QStringLiteral("SmerPlatby"), QStringLiteral("V")}});
        storeRow(QStringLiteral("LMENY"), {{QStringLiteral("Mena"), QStringLiteral("EUR")},
                                           {QStringLiteral("Kurz"), 25.0},
                                           {QStringLiteral("Mnozstvi"), 1}});
        // The rate applies to 100 units: 1000 HUF are 1000 * 2.5 / 100 = 25 in the own currency.
        storeRow(QStringLiteral("LMENY"), {{QStringLiteral("Mena"), QStringLiteral("HUF")},
                                           {QStringLiteral("Kurz"), 2.5},
                                           {QStringLiteral("Mnozstvi"), 100}});
        // The setting is changed by SQL behind the open company table, so the table is refreshed
        // for the rules to see it.
        dm->dbS()->ExecSQL(QStringLiteral("UPDATE LFIRMA SET PouzitCiziMeny = 1"));
        dm->taFirma->Refresh();
        // With the engine in place a save writes journal lines and turnovers, which the cases
        // below compare.
        dmC->SetPosting(MakeEnginePosting(*dmC));
    }

    TFTable &pz() { return *dmC->taPZ; }
    TField *f(const char *name) { return pz().FieldByName(name); }
    // Reads what is in the database, not the record being edited; params fill the question marks
    // of the statement in order.
    QVariant stored(const QString &sql, const QVariantList &params = {})
    {
        return dmC->dbS()->SelectValue(sql, params);
    }

    // A receivable of 1000 with its kind's accounts, posted automatically.
    void newReceivable(const QString &doklad = QStringLiteral("PZ0001"), double celkem = 1000)
    {
        pz().Append();
        f("DokladS")->SetAsString(doklad);
        f("KdyVystaveno")->SetValue(QDate(2026, 3, 2));
        f("DatumSpl")->SetValue(QDate(2026, 3, 16));
        f("Druh")->SetAsString(QStringLiteral("TRZBA"));
        f("Text")->SetAsString(QStringLiteral("Pečivo"));
        f("Mena")->SetAsString(QStringLiteral("CZK"));
        f("CelkemVlastni")->SetAsFloat(celkem);
        f("UcetMD")->SetAsString(QStringLiteral("311000"));
        f("UcetD")->SetAsString(QStringLiteral("602000"));
        f("ZpusobUctovani")->SetAsString(QStringLiteral("A"));
    }

    // The chart's turnovers as stored, and as a rebuild from the journal gives them.
    std::map<QString, std::pair<double, double>> chart()
    {
        std::map<QString, std::pair<double, double>> rows;
        TSqlStatement select(*dmC->dbS(), QStringLiteral("SELECT Ucet, ObratMD, ObratD FROM LROZVRH"));
        while (select.step())
            rows[select.column(0).toString()] = {select.column(1).toDouble(), select.column(2).toDouble()};
        return rows;
    }
    // Computes the turnovers a second time, from the journal alone: the stored ones are reset, the
    // journal is gone through, and the analytic accounts are brought up to date. The chart is read
    // before EndUdrzba, so the result is what the rebuild worked out, whatever the closing call
    // does with it.
    std::map<QString, std::pair<double, double>> rebuiltChart()
    {
        // The settings are a temporary: the rebuild keeps its own copy.
        TUdrzbaTotals udrzba(*dmC->dbS(), LoadPostingSettings(dmC->Company(), *dmC->dbS()));
        EXPECT_TRUE(udrzba.BeginUdrzba());
        udrzba.ResetObratySeznamu();
        udrzba.ResetRozvrhObraty();
        udrzba.UdrzbaDenik();
        udrzba.UpdateAnalytickeUcty();
        auto rows = chart();
        udrzba.EndUdrzba(false);
        return rows;
    }
};

// Follows one record through save, edit and delete. After each of the first two steps the running
// totals must equal a full rebuild, which catches a line posted without its turnover as well as a
// turnover without its line.
TEST_F(PZRules, AReceivablesJournalLinesKeepTheRunningTotalsAsARebuildGivesThem)
{
    newReceivable();
    pz().Post();
    // The direction and the currency are joined into one text, P and CZK, so a single comparison
    // covers both columns of the work row.
    EXPECT_EQ(
        stored(QStringLiteral("SELECT SmerPlatby || Mena FROM CPZZ WHERE DoklSRada = 'PZ' AND DoklSCislo = '0001'"))
            .toString(),
        QStringLiteral("PCZK"));
    EXPECT_EQ(stored(QStringLiteral("SELECT StavUhrad FROM CPZ")).toString(), QStringLiteral("N"));
    EXPECT_EQ(stored(QStringLiteral("SELECT Uctovano FROM CPZ")).toString(), QStringLiteral("A"));
    EXPECT_EQ(stored(QStringLiteral("SELECT SUM(Celkem) FROM CDENIK WHERE DoklRada = 'PZ'")).toDouble(), 1000.0);
    const auto afterSave = chart();

    EXPECT_EQ(afterSave.at(QStringLiteral("311000")).first, 1000.0);
    EXPECT_EQ(afterSave.at(QStringLiteral("602000")).second, 1000.0);
    EXPECT_EQ(rebuiltChart(), afterSave);

    // An edit moves the journal lines and the totals by the difference only.
    pz().Edit();
    // The turnover has to end at 1250. Posting the new amount without taking the old one back
    // would give 1000 + 1250 = 2250.
    f("CelkemVlastni")->SetAsFloat(1250);
    pz().Post();
    const auto afterEdit = chart();
    EXPECT_EQ(afterEdit.at(QStringLiteral("311000")).first, 1250.0);
    EXPECT_EQ(rebuiltChart(), afterEdit);

    pz().Delete();
    EXPECT_EQ(count(QStringLiteral("CPZ")), 0);
    EXPECT_EQ(count(QStringLiteral("CPZZ")), 0);
    EXPECT_EQ(count(QStringLiteral("CDENIK")), 0);
    // The account itself stays in the chart after the delete, with a turnover of zero; at() would
    // throw if its row had gone.
    EXPECT_EQ(chart().at(QStringLiteral("311000")).first, 0.0);
}

// The data closing removed the journal lines of the earlier period and marked the record "M": a later
// save, whatever its posting mode, warns and leaves the journal and the chart as they are.
TEST_F(PZRules, ARecordPostedBeforeTheDataClosingIsNeverPostedAgain)
{
    // The second record is saved with the mode N, which for an ordinary record would call for its
    // lines to be taken back; a record marked M must not have its turnovers reduced either.
    const struct
    {
        const char *name;
        const char *doklad;
        const char *mode;
    } rows[] = {
        {"AnEditWithAutomaticPosting", "PZ0001", "A"},
        {"APostingModeNoLongerAutomatic", "PZ0002", "N"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString doklad = QString::fromLatin1(row.doklad);
        newReceivable(doklad);
        pz().Post();
        // Only the lines go, by SQL behind the posting engine, so the chart keeps the turnovers
        // they once caused. This is why the chart is compared with its earlier state and not with
        // a rebuild.
        dmC->dbS()->ExecSQL(QStringLiteral("DELETE FROM CDENIK"));
        dmC->dbS()->ExecSQL(QStringLiteral("UPDATE CPZ SET Uctovano = 'M' WHERE DokladS = ?"), {doklad});
        pz().Refresh();
        ASSERT_TRUE(pz().Locate(QStringLiteral("DokladS"), doklad, {}));
        const auto before = chart();
        // Messages pile up over the rows, so the count from before the save is kept, and exactly
        // one more is expected.
        const auto asked = messages->Asked().size();

        pz().Edit();
        f("CelkemVlastni")->SetAsFloat(1250);
        f("ZpusobUctovani")->SetAsString(QString::fromLatin1(row.mode));
        pz().Post();

        ASSERT_EQ(messages->Asked().size(), asked + 1);
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Zaúčtování bylo provedeno v dřívějším období (před "
                                                        "uzávěrkou dat). Nelze podruhé zaúčtovat."));
        EXPECT_EQ(count(QStringLiteral("CDENIK")), 0);
        EXPECT_EQ(stored(QStringLiteral("SELECT Uctovano FROM CPZ WHERE DokladS = ?"), {doklad}).toString(),
                  QStringLiteral("M"));
        // The warning does not stop the save: the record takes the new amount, and just the
        // posting is left out.
        EXPECT_EQ(stored(QStringLiteral("SELECT CelkemVlastni FROM CPZ WHERE DokladS = ?"), {doklad}).toDouble(),
                  1250.0);
        EXPECT_EQ(chart(), before);
    }
}

// Moving a record from 0001 to 0007 must not leave anything under the old number: one work row, no
// old journal lines, and the full 1000 under the new one. The answer is queued before the save,
// because the question comes up while the change is being carried out.
TEST_F(PZRules, AChangedDesignationMovesTheWorkRowAndTheJournalLines)
{
    newReceivable();
    pz().Post();
    messages->Answer(IDYES); // to keep the changed designation
    pz().Edit();
    f("DokladS")->SetAsString(QStringLiteral("PZ0007"));
    pz().Post();
    EXPECT_EQ(stored(QStringLiteral("SELECT DoklSCislo FROM CPZZ")).toString(), QStringLiteral("0007"));
    EXPECT_EQ(count(QStringLiteral("CPZZ")), 1);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM CDENIK WHERE DoklCislo = '0001'")).toInt(), 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT SUM(Celkem) FROM CDENIK WHERE DoklCislo = '0007'")).toDouble(), 1000.0);
    EXPECT_EQ(rebuiltChart(), chart());
}

// The work row of the old designation cannot go: the save stops with the work table's message and
// leaves record, journal and totals as they were.
TEST_F(PZRules, AWorkRowThatCannotBeRemovedStopsTheSave)
{
    newReceivable();
    pz().Post();
    const auto before = chart();
    // Without the table the removal of the old work row fails inside the save, which is the
    // failure wanted here.
    dmC->dbS()->ExecSQL(QStringLiteral("DROP TABLE CPZZ"));
    messages->Answer(IDYES); // to keep the changed designation
    pz().Edit();
    f("DokladS")->SetAsString(QStringLiteral("PZ0007"));
    EXPECT_THROW(pz().Post(), EAbort);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Nepodařilo se aktualizovat údaje v pracovní tabulce Pohledávky a "
                                                    "závazky. \rZopakujte operaci."));
    // The aborted save leaves the edit pending; it is dropped so that the following reads are
    // about the stored record.
    pz().Cancel();
    EXPECT_EQ(stored(QStringLiteral("SELECT DoklSCislo FROM CPZ")).toString(), QStringLiteral("0001"));
    EXPECT_EQ(stored(QStringLiteral("SELECT SUM(Celkem) FROM CDENIK WHERE DoklCislo = '0001'")).toDouble(), 1000.0);
    EXPECT_EQ(chart(), before);
}

// The chart holds 602000 below 602, so the bare 602 is refused by the field itself. The field
// keeps its former value, and the record stays open for another try.
TEST_F(PZRules, ATypedSyntheticAccountIsRefusedAtOnce)
{
    newReceivable();
    EXPECT_THROW(f("UcetD")->SetAsString(QStringLiteral("602")), EAbort);
    EXPECT_EQ(f("UcetD")->AsString(), QStringLiteral("602000"));
    pz().Cancel();
}

TEST_F(PZRules, WhileTheFormIsOpenARecordCheckErrorStopsTheSaveWithNothingWritten)
{
    newReceivable();
    TForm form;
    // The rules ask for the form through this function. It refers to a local form, so it is
    // cleared again right after the save, before the form is destroyed.
    dmC->PZ().Form = [&form] { return &form; };
    f("DatumSpl")->Clear();
    EXPECT_THROW(pz().Post(), EAbort);
    dmC->PZ().Form = nullptr;
    // The missing due date is reported once: one window with one error in it, and then the save
    // aborts.
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(shownErrors.size(), 1);
    pz().Cancel();
    EXPECT_EQ(count(QStringLiteral("CPZ")), 0);
    EXPECT_EQ(count(QStringLiteral("CPZZ")), 0);
    EXPECT_EQ(count(QStringLiteral("CDENIK")), 0);
}

// A currency with its rate and rate unit, an amount typed into field, and the amount expected in
// vlastniField. In one row the direction is reversed: the own-currency total is typed and the
// total in the record's currency follows.
struct TCurrencyRow
{
    const char *name;
    const char *mena;
    double kurz;
    int kurzMn;
    const char *field;
    double value;
    const char *vlastniField;
    double vlastni;
};

// The conversion is amount * rate / unit. For 1000 at 2.5 per 100 this gives 25. A unit of 0 would
// divide by zero and is taken as 1, so 10 at 25 gives 250 and 10.01 gives 250.25. For CZK, and for
// an empty currency, the amount is carried over unchanged.
const TCurrencyRow kCurrencyRows[] = {
    {"AdvancesAtARatePerHundred", "HUF", 2.5, 100, "Zalohy", 1000, "ZalohyVlastni", 25},
    {"PaidAtARatePerHundred", "HUF", 2.5, 100, "Uhrazeno", 1000, "UhrazVlastni", 25},
    {"TotalAtARatePerHundred", "HUF", 2.5, 100, "Celkem", 1000, "CelkemVlastni", 25},
    {"ARateUnitOfZeroCountsAsOneForAdvances", "EUR", 25, 0, "Zalohy", 10, "ZalohyVlastni", 250},
    {"ARateUnitOfZeroCountsAsOneForPayments", "EUR", 25, 0, "Uhrazeno", 10, "UhrazVlastni", 250},
    {"ARateUnitOfZeroCountsAsOneForTheTotal", "EUR", 25, 0, "Celkem", 10.01, "CelkemVlastni", 250.25},
    {"TheOwnCurrencyTakesTheTotalAsItIs", "CZK", 1, 1, "CelkemVlastni", 99.5, "Celkem", 99.5},
    // typed into "Částka", the own-currency total "Částka v Kč" is the same amount
    {"TheOwnCurrencyTotalFollowsTheTypedAmount", "CZK", 1, 1, "Celkem", 2420, "CelkemVlastni", 2420},
    {"ASeriesWithoutCurrencyKeepsTheOwnOne", "", 1, 1, "Celkem", 2420, "CelkemVlastni", 2420},
};

TEST_F(PZRules, ForeignCurrencyAmountsFollowTheRate)
{
    for (const TCurrencyRow &row : kCurrencyRows) {
        SCOPED_TRACE(row.name);
        newReceivable();
        // The currency comes first because setting it loads the rate and unit from the currency
        // list. The row's own values are then written over them, and the amount comes last so that
        // it is converted with those.
        f("Mena")->SetAsString(QString::fromLatin1(row.mena));
        f("Kurz")->SetAsFloat(row.kurz);
        f("KurzMn")->SetAsInteger(row.kurzMn);
        f(row.field)->SetAsFloat(row.value);
        EXPECT_DOUBLE_EQ(f(row.vlastniField)->AsFloat(), row.vlastni);
        pz().Cancel();
    }
}

// The 300 was paid in the former currency and would mean a different sum in HUF, so both payment
// amounts drop to zero while the rate of 2.5 per 100 is filled in from the list.
TEST_F(PZRules, ANewCurrencyTakesItsRateAndClearsThePayments)
{
    newReceivable();
    f("Uhrazeno")->SetAsFloat(300);
    f("Mena")->SetAsString(QStringLiteral("HUF"));
    EXPECT_EQ(f("Kurz")->AsFloat(), 2.5);
    EXPECT_EQ(f("KurzMn")->AsInteger(), 100);
    EXPECT_EQ(f("Uhrazeno")->AsFloat(), 0.0);
    EXPECT_EQ(f("UhrazVlastni")->AsFloat(), 0.0);
    pz().Cancel();
}

// Payments are written by SQL, as if made outside this dataset, and RecalcStavUhradPZ then has to
// work out the state from the stored amounts: 400 of 1000 gives C.
TEST_F(PZRules, APaymentElsewhereRestoresTheStoredState)
{
    newReceivable();
    pz().Post();
    dmC->dbS()->ExecSQL(QStringLiteral("UPDATE CPZ SET Uhrazeno = 400, UhrazVlastni = 400, Celkem = 1000"));
    dmC->PZ().RecalcStavUhradPZ(QStringLiteral("PZ"), QStringLiteral("0001"));
    EXPECT_EQ(stored(QStringLiteral("SELECT StavUhrad FROM CPZ")).toString(), QStringLiteral("C"));
    // The open dataset shows the new state too, although nothing was refreshed here by hand.
    EXPECT_EQ(f("StavUhrad")->AsString(), QStringLiteral("C"));
    // The remaining 1000 - 999.996 = 0.004 is less than the smallest amount of money, so the
    // record counts as paid in full and gets U.
    dmC->dbS()->ExecSQL(QStringLiteral("UPDATE CPZ SET Uhrazeno = 999.996"));
    dmC->PZ().RecalcStavUhradPZ(QStringLiteral("PZ"), QStringLiteral("0001"));
    EXPECT_EQ(stored(QStringLiteral("SELECT StavUhrad FROM CPZ")).toString(), QStringLiteral("U"));
}

// What marks the record as an invoice's is its Agenda value. Edit and Delete each ask their own
// question and abort on No, so an answer is queued before each of them, and the table stays in
// browse state.
TEST_F(PZRules, AnInvoicesRecordIsChangedOnlyInItsAgenda)
{
    addRow(pz(), {{"DokladS", QStringLiteral("VF0001")},
                  {"DoklSRada", QStringLiteral("VF")},
                  {"DoklSCislo", QStringLiteral("0001")},
                  {"Agenda", QStringLiteral("VF")},
                  {"CelkemVlastni", 500.0}});
    pz().First();
    messages->Answer(IDNO);
    EXPECT_THROW(pz().Edit(), EAbort);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Záznam dokladové řady VF nelze v pohledávkách a závazcích změnit. "
                                                    "Změňte jej v agendě vydaných faktur. Otevřít vydané faktury?"));
    messages->Answer(IDNO);
    EXPECT_THROW(pz().Delete(), EAbort);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Záznam dokladové řady VF nelze v pohledávkách a závazcích smazat. "
                                                    "Smažte jej v agendě vydaných faktur. Otevřít vydané faktury?"));
    EXPECT_EQ(count(QStringLiteral("CPZ")), 1);
    EXPECT_EQ(pz().State(), dsBrowse);
}

// Yes to the question opens the invoice's own agenda at it; the record here stays untouched either way.
struct InvoiceRecordAnswer
{
    const char *name;
    const char *agenda;
    bool deleting;
    int answer;
    const char *opened; // agenda|designation asked to open, empty: none
};

// The second row keeps the designation VF0001 but has the agenda PF, and PF is what is asked to
// open. The agenda of the record therefore decides, not the letters at the start of its
// designation.
const InvoiceRecordAnswer kInvoiceRecordAnswers[] = {
    {"YesToEditingAnIssuedOneOpensIt", "VF", false, IDYES, "VF|VF0001"},
    {"YesToDeletingAReceivedOneOpensIt", "PF", true, IDYES, "PF|VF0001"},
    {"NoOpensNothing", "VF", false, IDNO, ""},
};

class PZRulesInvoiceAnswer : public PZRules, public testing::WithParamInterface<InvoiceRecordAnswer>
{};

TEST_P(PZRulesInvoiceAnswer, TheAnswerDecidesWhetherTheInvoicesOpen)
{
    const InvoiceRecordAnswer &row = GetParam();
    addRow(pz(), {{"DokladS", QStringLiteral("VF0001")},
                  {"DoklSRada", QStringLiteral("VF")},
                  {"DoklSCislo", QStringLiteral("0001")},
                  {"Agenda", QString::fromLatin1(row.agenda)},
                  {"CelkemVlastni", 500.0}});
    pz().First();
    QString opened;
    // Replaces the shared opening function with one that just notes its arguments. It writes into
    // a local variable, so it is reset as soon as the action is over.
    TInvoiceServices::OpenFaktura = [&](const QString &agenda, const QString &dokladS) {
        opened = agenda + QLatin1Char('|') + dokladS;
    };
    messages->Answer(row.answer);
    // Both actions abort whatever the answer is: Yes leads to the invoice's own agenda and does
    // not let the change go on here.
    if (row.deleting)
        EXPECT_THROW(pz().Delete(), EAbort);
    else
        EXPECT_THROW(pz().Edit(), EAbort);
    TInvoiceServices::OpenFaktura.Reset();
    EXPECT_EQ(opened, QString::fromLatin1(row.opened));
    EXPECT_EQ(count(QStringLiteral("CPZ")), 1);
    EXPECT_EQ(pz().State(), dsBrowse);
}

INSTANTIATE_TEST_SUITE_P(Rows, PZRulesInvoiceAnswer, testing::ValuesIn(kInvoiceRecordAnswers),
                         [](const testing::TestParamInfo<InvoiceRecordAnswer> &info) {
                             return std::string(info.param.name);
                         });

// The apostrophe has to be treated as a plain character of the value. Searching for 12'3 finds
// PZ0001 and not the similar 123, the third symbol matches itself alone, and a single apostrophe
// matches nothing. The function returns the number found and puts the designation into its second
// argument.
TEST_F(PZRules, AVariableSymbolWithAnApostropheIsFoundExactly)
{
    for (const auto &[doklad, varSym] :
         {std::pair{"PZ0001", "12'3"}, std::pair{"PZ0002", "123"}, std::pair{"PZ0003", "1' OR '1'"}})
        addRow(pz(), {{"DokladS", QString::fromLatin1(doklad)},
                      {"DoklSRada", QStringLiteral("PZ")},
                      {"DoklSCislo", QString::fromLatin1(doklad).mid(2)},
                      {"VarSym", QString::fromLatin1(varSym)}});
    QString doklad;
    EXPECT_EQ(dmC->FindPZByVarSym(QStringLiteral("12'3"), doklad), 1);
    EXPECT_EQ(doklad, QStringLiteral("PZ0001"));
    EXPECT_EQ(dmC->FindPZByVarSym(QStringLiteral("1' OR '1'"), doklad), 1);
    EXPECT_EQ(doklad, QStringLiteral("PZ0003"));
    EXPECT_EQ(dmC->FindPZByVarSym(QStringLiteral("'"), doklad), 0);
}

// A change to a valid receivable and the texts it must bring. Both lists are compared whole and in
// order, so an additional message fails the row just as a missing one does. With full set to false
// the checks of the ordinary fields are left out and those of the VAT data remain.
struct PZCheckRow
{
    const char *name;
    std::function<void(TFTable &)> change;
    bool full;
    QStringList errors;
    QStringList warnings;
};

// Has to stay above kCheckRows: both are initialised at run time in the order they are defined,
// and the rows copy this text.
const QString kNonNumeric = QStringLiteral("Chybný nenumerický znak. Zadejte pouze číslice (0..9).");

// In the bank account rows prefix and number are each weighed by position, from the right 1, 2, 4,
// 8 and so on, and each sum must divide by 11. The prefix 19 gives 9 * 1 + 1 * 2 = 11 and passes.
// For 1-9 the sums are 1 and 9, so it fails, although the joined digits 19 would pass. A slash
// breaks the same rule and adds a warning of its own.
const PZCheckRow kCheckRows[] = {
    {"AValidReceivable", [](TFTable &) {}, true, {}, {}},
    {"ALetterInTheVariableSymbol",
     [](TFTable &t) { SetField(t, "VarSym", QStringLiteral("12A")); },
     true,
     {kNonNumeric},
     {}},
    {"ALetterInTheConstantSymbol",
     [](TFTable &t) { SetField(t, "KonSym", QStringLiteral("0x08")); },
     true,
     {kNonNumeric},
     {}},
    {"AnUnknownDocumentType",
     [](TFTable &t) { SetField(t, "TypDokladu", QStringLiteral("X")); },
     true,
     {QStringLiteral("Chybný typ dokladu X (seznam možných hodnot zobrazíte klávesou F12).")},
     {}},
    {"AnUnknownKind",
     [](TFTable &t) {
         SetField(t, "Druh", QStringLiteral("XYZ"));
         SetField(t, "SmerPlatby", QStringLiteral("P"));
     },
     true,
     {QStringLiteral("Chybný druh účtování XYZ. Opravte druh nebo jej doplňte do seznamu druhů.")},
     {}},
    {"ADirectionAgainstTheKind",
     [](TFTable &t) { SetField(t, "SmerPlatby", QStringLiteral("V")); },
     true,
     {QStringLiteral("Směr platby neodpovídá zadanému druhu. Opravte směr platby nebo zkontrolujte směr platby v "
                     "seznamu druhů.")},
     {}},
    {"AnAccountOutsideTheChart",
     [](TFTable &t) { SetField(t, "UcetMD", QStringLiteral("999000")); },
     true,
     {QStringLiteral("Účet 999000 není v účtovém rozvrhu. Opravte účet nebo jej doplňte do účtového rozvrhu.")},
     {}},
    {"ASyntheticAccountWithAnalytics",
     [](TFTable &t) { SetField(t, "UcetD", QStringLiteral("602")); },
     true,
     {QStringLiteral("Použitý syntetický účet 602 bez analytiky. U účtů, které mají v účtovém rozvrhu analytické "
                     "účty, použijte analytický účet.")},
     {}},
    {"AnAdvanceInvoiceWithVat",
     [](TFTable &t) {
         SetField(t, "TypDokladu", QStringLiteral("Z"));
         SetField(t, "DatumDPH", QDate(2026, 3, 2));
         SetField(t, "TypDPH", QStringLiteral("U21"));
         SetField(t, "ZaklDPHz", 826.45);
     },
     false,
     {QStringLiteral("Zálohová faktura s DPH. U typu dokladu Z (zálohová faktura) nezadávejte informace o DPH."),
      QStringLiteral("Typ DPH U21 není v seznamu typů DPH. Opravte typ DPH nebo jej doplňte do seznamu typů DPH."),
      // an unknown VAT type has no supply kind, which no receivable may have
      QStringLiteral("Typ DPH neodpovídá zadanému druhu (resp. typ plnění neodpovídá směru platby). Uveďte typ DPH do "
                     "souladu s druhem (resp. směrem platby)- u příjmu má být uskutečněné plnění, u výdeje přijaté "
                     "plnění nebo vrácení daně cizincům.")},
     {}},
    {"VatDataWithoutAVatDate",
     [](TFTable &t) { SetField(t, "BezDane", 10.0); },
     false,
     {QStringLiteral("Nezadané datum DPH a vyplněné informace o DPH. U zdanitelného plnění doplňte datum DPH, u "
                     "nezdanitelného plnění smažte informace o DPH.")},
     {}},
    {"AVatDateWithoutTypeOrAmounts",
     [](TFTable &t) { SetField(t, "DatumDPH", QDate(2026, 3, 2)); },
     false,
     {QStringLiteral("Zadané datum DPH a nevyplněný typ DPH. Zadejte typ DPH (seznam možných hodnot zobrazíte "
                     "klávesou F12)."),
      QStringLiteral("Zadané datum DPH a nevyplněné informace o DPH. U zdanitelného plnění doplňte informace o DPH, "
                     "u nezdanitelného plnění smažte datum DPH.")},
     {}},
    {"WithoutTheFullCheckOnlyVatRowsCount",
     [](TFTable &t) { SetField(t, "VarSym", QStringLiteral("12A")); },
     false,
     {},
     {}},
    {"APositiveCreditNote",
     [](TFTable &t) { SetField(t, "TypDokladu", QStringLiteral("D")); },
     true,
     {},
     {QStringLiteral("Kladná částka u dobropisu. U typu dokladu D (dobropis) zadejte částku i údaje DPH záporně.")}},
    {"ASlashInTheBankAccount",
     [](TFTable &t) { SetField(t, "BaUcet", QStringLiteral("19-2000145399/0800")); },
     true,
     {},
     {QStringLiteral("Chybný bankovní účet, není splněna kontrola na modulo 11. Zkontrolujte bankovní účet."),
      QStringLiteral("Nepovolený znak (/) v čísle účtu. Odtraňte lomítko z čísla účtu, kód banky zadejte do "
                     "samostatného údaje.")}},
    {"AValidBankAccount", [](TFTable &t) { SetField(t, "BaUcet", QStringLiteral("19-2000145399")); }, true, {}, {}},
    {"AnAccountWhosePrefixAndNumberFailThoughTheirJoinedDigitsPass",
     [](TFTable &t) { SetField(t, "BaUcet", QStringLiteral("1-9")); },
     true,
     {},
     {QStringLiteral("Chybný bankovní účet, není splněna kontrola na modulo 11. Zkontrolujte bankovní účet.")}},
    {"AValidAccountOfSixteenDigits",
     [](TFTable &t) { SetField(t, "BaUcet", QStringLiteral("0000192000145399")); },
     true,
     {},
     {}},
    {"AKnownBankCode", [](TFTable &t) { SetField(t, "KodBanky", QStringLiteral("0800")); }, true, {}, {}},
    {"AnUnknownBankCode",
     [](TFTable &t) { SetField(t, "KodBanky", QStringLiteral("9999")); },
     true,
     {},
     {QStringLiteral("Neznámý kód banky 9999. Opravte kód banky, nebo jej doplňte do seznamu bank.")}},
    {"ADueDateBeforeTheIssue",
     [](TFTable &t) { SetField(t, "DatumSpl", QDate(2026, 3, 1)); },
     true,
     {},
     {QStringLiteral("Datum splatnosti je starší než datum (okamžik) vystavení. Nastavte správně datum vystavení a "
                     "splatnosti.")}},
    {"AZeroAmount",
     [](TFTable &t) {
         // Both totals are set to zero, so the record has no amount whichever of the two is read.
         SetField(t, "CelkemVlastni", 0.0);
         SetField(t, "Celkem", 0.0);
     },
     true,
     {},
     {QStringLiteral("Nulová častka.")}},
    {"APayableToAPartnerWithoutAnAccount",
     [](TFTable &t) {
         // NAKUP brings no accounts, and without this pair the record would keep the receivable's
         // 311000 and 602000. The bank account was emptied before the change, which leaves the
         // missing account as the one thing to warn about.
         SetField(t, "Druh", QStringLiteral("NAKUP"));
         SetField(t, "SmerPlatby", QStringLiteral("V"));
         SetField(t, "UcetMD", QStringLiteral("518000"));
         SetField(t, "UcetD", QStringLiteral("321000"));
         SetField(t, "Firma", QStringLiteral("MLYN"));
     },
     true,
     {},
     {QStringLiteral("Není vypněn bankovní účet. Pokud budete chtít vystavit převodní příkaz, doplňte bankovní účet "
                     "příjemce.")}},
};

TEST_F(PZRules, RecordChecks)
{
    // Every row starts from a new record that is cancelled at the end, so a change made for one
    // row cannot reach the next.
    for (const PZCheckRow &row : kCheckRows) {
        SCOPED_TRACE(row.name);
        newReceivable();
        f("BaUcet")->Clear();
        {
            // Typed values would be refused at once, and their change rules would move others; the checks
            // are to judge the values as stored.
            TStoreEvents validations(pz());
            validations.Detach(seAllFields | seOnValidate);
            row.change(pz());
            validations.Attach();
        }
        TCheckList errors, warnings;
        // The return value must agree with the list: true exactly when at least one error is
        // expected.
        EXPECT_EQ(dmC->PZ().CheckPZErrors(errors, nullptr, row.full), !row.errors.isEmpty());
        dmC->PZ().CheckPZWarnings(warnings, nullptr, row.full);
        EXPECT_EQ(CheckTexts(errors), row.errors);
        EXPECT_EQ(CheckTexts(warnings), row.warnings);
        pz().Cancel();
    }
}

// The designation VF0001 alone makes the record an invoice's, since the series VF belongs to that
// agenda. The letters ABC are accepted here and reported by neither check, whereas a record of
// this agenda's own series is refused a letter as soon as it is typed.
TEST_F(PZRules, AnInvoicesRecordIsNeverChecked)
{
    newReceivable(QStringLiteral("VF0001"));
    EXPECT_EQ(f("Agenda")->AsString(), QStringLiteral("VF"));
    f("VarSym")->SetAsString(QStringLiteral("ABC"));
    TCheckList errors, warnings;
    EXPECT_FALSE(dmC->PZ().CheckPZErrors(errors, nullptr, true));
    EXPECT_FALSE(dmC->PZ().CheckPZWarnings(warnings, nullptr, true));
    pz().Cancel();
}

// The refused text does not stay in the field, which is empty as it was before.
TEST_F(PZRules, ALetterTypedIntoTheVariableSymbolIsRefused)
{
    newReceivable();
    EXPECT_THROW(f("VarSym")->SetAsString(QStringLiteral("12A")), EAbort);
    EXPECT_TRUE(f("VarSym")->AsString().isEmpty());
    pz().Cancel();
}

// The series row runs only while the form is open: without a series chosen in its tree the series
// must belong to the agenda (the invoices' series among them).
TEST_F(PZRules, WhileTheFormIsOpenTheSeriesMustBeTheAgendas)
{
    addRada(QStringLiteral("PP"), QStringLiteral("P"), QStringLiteral("0001"));
    const QString wrongSeries = QStringLiteral("Chybná řada dokladů, můžete použít pouze řadu odpovídající "
                                               "zpracovávané agendě. Agenda je určena v seznamu dokladových řad.");
    // Declared outside the loop, because the function given to the rules refers to it in every
    // round.
    TForm form;
    // Each tuple holds a designation, whether the form is open, and whether the series is refused.
    // PP belongs to another agenda and is refused only with the form open, while PZ and VF pass
    // even then. C++17 does not let a lambda capture a structured binding by name, hence the copy
    // made in the capture of formOpen below.
    for (const auto &[doklad, formOpen, refused] :
         {std::tuple{"PP0001", false, false}, std::tuple{"PP0001", true, true}, std::tuple{"PZ0001", true, false},
          std::tuple{"VF0001", true, false}}) {
        SCOPED_TRACE(std::string(doklad) + (formOpen ? " with the form" : " without the form"));
        newReceivable();
        // A new record needs a series chosen in the open form's tree: the form opens after it.
        dmC->PZ().Form = [&form, formOpen = formOpen]() -> TForm * { return formOpen ? &form : nullptr; };
        {
            // With the events detached nothing splits the designation, so its parts are written by
            // hand: PP0001 becomes the series PP and the number 0001. The events are back before
            // the check runs.
            TStoreEvents events(pz());
            events.Detach(seAllFields | seOnChange | seOnValidate);
            f("DokladS")->SetAsString(QString::fromLatin1(doklad));
            f("DoklSRada")->SetAsString(QString::fromLatin1(doklad).left(2));
            f("DoklSCislo")->SetAsString(QString::fromLatin1(doklad).mid(2));
            events.Attach();
        }
        TCheckList errors;
        dmC->PZ().CheckPZErrors(errors, f("DokladS"), true);
        // Looks for the one message about the series, so other errors that the bare change of
        // designation may cause do not matter.
        EXPECT_EQ(CheckTexts(errors).contains(wrongSeries), refused);
        dmC->PZ().Form = nullptr;
        pz().Cancel();
    }
    dmC->PZ().Form = nullptr;
}

// GetPZDefaultValue takes the field and hands back a proposal. The proposals come from the record
// itself, from its kind, currency and partner, and from the company's settings, so each of these
// is given a known value first.
TEST_F(PZRules, TheDefaultKeyFillsAFieldFromTheRecordAndItsLists)
{
    dm->dbS()->ExecSQL(QStringLiteral("UPDATE LFIRMA SET SplatnostPohl = 14"));
    dm->taFirma->Refresh();
    storeRow(QStringLiteral("LADRESY"), {{QStringLiteral("Firma"), QStringLiteral("MLYN")},
                                         {QStringLiteral("BaUcet"), QStringLiteral("19-2000145399")},
                                         {QStringLiteral("KodBanky"), QStringLiteral("0800")}});
    newReceivable(QStringLiteral("PZ0042"));
    f("Firma")->SetAsString(QStringLiteral("MLYN"));
    f("Mena")->SetAsString(QStringLiteral("HUF"));
    f("ZaklDPHz")->SetAsFloat(1000);
    f("ESazbaDPHz")->SetAsFloat(21);
    struct TRow
    {
        const char *field;
        QVariant expected;
    };
    // The due date is 2 March plus the company's 14 days. The variable symbol is the number 0042
    // without its leading zeros, the tax is 1000 * 21 / 100 = 210, and the text is the name of the
    // kind. A null value stands for a field that has no proposal.
    const TRow rows[] = {
        {"ParZnak", QStringLiteral("PZ0042")},
        {"DatumSpl", QDate(2026, 3, 16)},
        {"Text", QStringLiteral("Tržby")},
        {"VarSym", QStringLiteral("42")},
        {"Kurz", 2.5},
        {"KurzMn", 100},
        {"DPHz", 210.0},
        // money comes from the partner: the company's own main account, which it has none of
        {"BaUcet", QString()},
        {"Poznamka", QVariant()},
    };
    for (const TRow &row : rows) {
        SCOPED_TRACE(row.field);
        // Declared inside the loop, so a field without a proposal cannot show the value of the one
        // before it.
        QVariant value;
        dmC->PZ().GetPZDefaultValue(*f(row.field), value);
        // Amounts are compared with a tolerance and dates as dates. For the others a null and an
        // empty text count as the same.
        if (row.expected.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(value.toDouble(), row.expected.toDouble());
        else if (row.expected.typeId() == QMetaType::QDate)
            EXPECT_EQ(value.toDate(), row.expected.toDate());
        else
            EXPECT_EQ(value.isNull() ? QString() : value.toString(),
                      row.expected.isNull() ? QString() : row.expected.toString());
    }
    // A payable sends money to the partner: the partner's account.
    TStoreEvents validations(pz());
    // The synthetic 311 would be refused if it were typed with validation on. It is put in on
    // purpose, so that the later request for the text has a wrong account to replace with the
    // kind's 311000.
    validations.Detach(seAllFields | seOnValidate);
    f("SmerPlatby")->SetAsString(QStringLiteral("V"));
    f("UcetMD")->SetAsString(QStringLiteral("311"));
    validations.Attach();
    QVariant value;
    dmC->PZ().GetPZDefaultValue(*f("BaUcet"), value);
    EXPECT_EQ(value.toString(), QStringLiteral("19-2000145399"));
    // The accounts of the kind are set again in double-entry books.
    dmC->PZ().GetPZDefaultValue(*f("Text"), value);
    EXPECT_EQ(f("UcetMD")->AsString(), QStringLiteral("311000"));
    pz().Cancel();
}

// The Ca fields are worked out from the stored record. With 400 of 1000 paid, the settled amount
// is 400 and the amount still to pay is 600.
TEST_F(PZRules, TheDisplayFieldsOfARecord)
{
    newReceivable();
    f("TypDokladu")->SetAsString(QStringLiteral("F"));
    pz().Post();
    // The due date lies far ahead, so the payment state does not turn into an overdue one
    // depending on the day of the run.
    dmC->dbS()->ExecSQL(QStringLiteral("UPDATE CPZ SET Uhrazeno = 400, UhrazVlastni = 400, DatumSpl = '2099-01-01'"));
    // The SQL above went past the dataset; the refresh loads the new amounts, from which the
    // display fields are worked out.
    pz().Refresh();
    EXPECT_EQ(f("CaNazevTypuDokladu")->AsString(), QStringLiteral("Faktura"));
    EXPECT_EQ(f("CaNazevTypuPZ")->AsString(), QStringLiteral(" Pohledávka (Faktura) "));
    EXPECT_EQ(f("CaNazevDruhu")->AsString(), QStringLiteral("Tržby"));
    EXPECT_DOUBLE_EQ(f("CaVyrovnano")->AsFloat(), 400);
    EXPECT_DOUBLE_EQ(f("CaKUhrade")->AsFloat(), 600);
    EXPECT_TRUE(f("CaCelkemV")->IsNull());
    EXPECT_EQ(f("CaUctovanoNazev")->AsString(), QStringLiteral("Ano"));
    EXPECT_EQ(f("CaOznDPH0")->AsString(), QStringLiteral("--"));
    // Only the beginning of the text is compared, which leaves open what follows the remaining
    // amount.
    EXPECT_TRUE(f("CaStavUhrad")->AsString().startsWith(QStringLiteral("Částečně uhrazeno, zbývá 600")));
}

} // namespace
