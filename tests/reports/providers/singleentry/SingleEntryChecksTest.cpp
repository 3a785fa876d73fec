/*
 * Runs the record check and the VAT-date check of a single-entry company's agendas and compares
 * what they find with expected rows and golden printouts. The tests work inside inCompany on the
 * company built by prepareCompany; where one needs faulty or odd data, it writes them by SQL and
 * only then refreshes the open agenda tables. prepare then runs the report, its findings are read
 * from the dsAux dataset, and a scope guard calls EndPrepare. The VAT-date report asks a modal
 * question during prepare, so its answer has to be queued beforehand. Messages shown meanwhile are
 * collected in the fixture's scripted messages, which also explain a failed preparation.
 */
#include "tests/reports/providers/singleentry/SingleEntryCompany.h"

#include "ledger/DataModC.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "reports/providers/TfmRCheckDPH.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "stock/DataModS.h"
#include "tests/reports/providers/LedgerCompany.h"
#include "tests/reports/providers/ProviderTestSupport.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StopProgress.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>

#include <functional>

namespace {

using SingleEntryChecks = SingleEntryCompany;

// The name must be plain Latin-1: fromLatin1 turns each byte into one character, so an accented
// letter saved as UTF-8 would give a wrong path.
QString checksGolden(const char *file)
{
    return QStringLiteral("tests/reports/providers/golden/") + QString::fromLatin1(file);
}

// Gives an empty text when nothing was asked, so it can be used in a failure note without first
// knowing whether a message came up.
QString checksMessage(ScriptedMessages *messages)
{
    return messages->Asked().empty() ? QString() : messages->Last().Text;
}

// The agenda tables show what the fixture wrote past them.
void refreshCheckedAgendas()
{
    TdmC &dm = OpenAccountingModule();
    // Call this after the last direct write and before prepare. A test that writes to a further
    // agenda table through SQL has to add that table here.
    for (TFTable *t : {dm.taPokladna, dm.taPokladnaSD, dm.taBanka, dm.taBankaP, dm.taIntDokl, dm.taPrevPrik,
                       dm.taPrevPrikP, dm.taPZ})
        t->Refresh();
}

// The order fixes the layout of the expected rows, whose values are joined by single spaces. An
// empty column therefore leaves its space behind: "PK0003   50" has three spaces because DokladS
// and VarSym are both empty, and "PO0003  2026001" has two because only DokladS is.
const QStringList kFindingColumns{QStringLiteral("Datum"),  QStringLiteral("Doklad"),   QStringLiteral("DokladS"),
                                  QStringLiteral("VarSym"), QStringLiteral("Castka"),   QStringLiteral("Text"),
                                  QStringLiteral("TypChyby"), QStringLiteral("Chyba")};

// Expected by the cash, statement line, internal document and receivable cases alike. The rows are
// compared as whole texts, so a changed word or full stop in the message fails all of them.
const QString kNoKind = QStringLiteral("Nezadaná hodnota údaje Druh. Údaj musí obsahovat nějakou hodnotu, zadejte ji.");
const QString kNoVatDate = QStringLiteral("Nezadané datum DPH a vyplněné informace o DPH. U zdanitelného plnění doplňte "
                                          "datum DPH, u nezdanitelného plnění smažte informace o DPH.");
// Expected only for the lines of a statement, next to the missing kind, so a line yields two
// findings.
const QString kNoPaymentDay =
    QStringLiteral("Nezadaná hodnota údaje Okamžik platby. Údaj musí obsahovat nějakou hodnotu, zadejte ji.");
// The one finding here that comes as a warning: its rows carry "V" where the others carry "Ch".
const QString kModulo11 =
    QStringLiteral("Chybný bankovní účet, není splněna kontrola na modulo 11. Zkontrolujte bankovní účet.");

// The record checks of each agenda list every message of the agenda's own checks (errors "Ch",
// warnings "V") with the document it concerns, selected by the period on the agenda's date. The lines
// of a statement or an order are checked under their document and carry its date and designation; a
// statement's own row carries its note and credits less debits.
TEST_F(SingleEntryChecks, TheRecordChecksListTheMessagesOfEveryDocumentInThePeriod)
{
    inCompany("J", [&] {
        prepareCompany();
        TDatabase &db = *dmS().dbS();
        // A statement whose designation does not follow its series and number.
        db.ExecSQL(QStringLiteral("UPDATE CBANKA SET Doklad = 'BV0009' WHERE DoklCislo = '0002'"));
        // A receivable of the invoices is theirs to check.
        db.ExecSQL(QStringLiteral("UPDATE CPZ SET Agenda = 'VF' WHERE DokladS = 'FV0002'"));
        // Has to follow both updates, or the tables could still show the old designation and
        // agenda. The second update is what empties the 15 March case below: FV0002 is dated that
        // day and now belongs to the invoices.
        refreshCheckedAgendas();
        // The rows are expected in the order of the designations, not of the dates: PK0003 of 20
        // March comes before PO0003 of 5 March. The changed statement shows as BV0009 in its own
        // row while its lines keep BV0002, and its amount is 1210 received less 484 paid, that is
        // 726.
        const struct
        {
            const char *Name, *Group;
            QDate From, To;
            QStringList Rows;
            // Null where no row is expected; the printout is then not compared.
            const char *Golden;
        } cases[] = {
            {"cash vouchers of March",
             "Pokladna/Kontroly",
             QDate(2026, 3, 1),
             QDate(2026, 3, 31),
             {QStringLiteral("20.03.2026 PK0003   50 Poštovné Ch ") + kNoKind,
              QStringLiteral("20.03.2026 PK0003   50 Poštovné Ch ") + kNoVatDate,
              QStringLiteral("05.03.2026 PO0003  2026001 1210 Tržba za pečivo Ch ") + kNoKind,
              QStringLiteral("05.03.2026 PO0003  2026001 1210 Tržba za pečivo Ch ") + kNoVatDate,
              QStringLiteral("12.03.2026 PO0004  112233 484 Nákup mouky Ch ") + kNoKind,
              QStringLiteral("12.03.2026 PO0004  112233 484 Nákup mouky Ch ") + kNoVatDate},
             "kontrola-zaznamu-pokladny.txt"},
            {"statements of March with their lines",
             "Banka/Kontroly",
             QDate(2026, 3, 1),
             QDate(2026, 3, 31),
             {QStringLiteral("31.03.2026 BV0009   726 Březnový výpis Ch Označení dokladu BV0009 neodpovídá klíčovým "
                             "údajům (řada a číslo dokladu) BV0002. Problém může pocházet např. z importu dat. Změňte "
                             "a znovu uložte uvedený doklad."),
              QStringLiteral("31.03.2026 BV0002 FV0001 2026001 1210 Úhrada faktury FV0001 Ch ") + kNoKind,
              QStringLiteral("31.03.2026 BV0002 FV0001 2026001 1210 Úhrada faktury FV0001 Ch ") + kNoPaymentDay,
              QStringLiteral("31.03.2026 BV0002 FP0001 112233 484 Úhrada faktury za mouku Ch ") + kNoKind,
              QStringLiteral("31.03.2026 BV0002 FP0001 112233 484 Úhrada faktury za mouku Ch ") + kNoPaymentDay},
             "kontrola-zaznamu-banky.txt"},
            {"internal documents of March",
             "InterniDoklady/Kontroly",
             QDate(2026, 3, 1),
             QDate(2026, 3, 31),
             {QStringLiteral("31.03.2026 ID0001   200 Odpis nedobytné pohledávky Ch ") + kNoKind,
              QStringLiteral("31.03.2026 ID0001   200 Odpis nedobytné pohledávky Ch Chybný způsob účtování  (seznam "
                             "možných hodnot zobrazíte klávesou F12).")},
             "kontrola-zaznamu-internich-dokladu.txt"},
            {"a payment order with its items",
             "PrevodniPrikazy/Kontroly",
             QDate(2026, 3, 1),
             QDate(2026, 3, 31),
             {QStringLiteral("30.03.2026 PP0001   1484  V ") + kModulo11,
              QStringLiteral("30.03.2026 PP0001  112233 484  V ") + kModulo11},
             "kontrola-zaznamu-prikazu.txt"},
            {"receivables and payables of February",
             "PohledavkyZavazky/Kontroly",
             QDate(2026, 2, 1),
             QDate(2026, 2, 28),
             {QStringLiteral("25.02.2026 FV0001   1210 Pečivo za únor Ch ") + kNoKind},
             "kontrola-zaznamu-pohledavek.txt"},
            {"no receivable of the invoices in March",
             "PohledavkyZavazky/Kontroly",
             QDate(2026, 3, 15),
             QDate(2026, 3, 15),
             {},
             nullptr},
            {"nothing in a period without documents",
             "Pokladna/Kontroly",
             QDate(2025, 1, 1),
             QDate(2025, 12, 31),
             {},
             nullptr},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            TPreparedRun run;
            TReportRec *report = prepare(c.Group, "00200SS@Kontrola záznamů.txt", run, c.From, c.To);
            ASSERT_NE(report, nullptr);
            // Declared after run and after the null check, so EndPrepare has a report to work on
            // and runs before run is destroyed. It also ends this case before the next one is
            // prepared, and still runs when an ASSERT below leaves the lambda.
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            // An ASSERT returns from the whole lambda, so a failed preparation also skips the
            // remaining cases. The comparisons below are EXPECTs, so a wrong row still lets the
            // printout and the later cases be checked.
            ASSERT_TRUE(run.Ok) << checksMessage(messages).toStdString();
            QStringList rows = RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), kFindingColumns);
            EXPECT_EQ(rows, c.Rows);
            if (c.Golden)
                ExpectGolden(checksGolden(c.Golden), PrintedText(run).toUtf8());
        }
    });
}

// The check visits every voucher whatever the cash window shows, and leaves the table as it found it:
// its filter on and its current voucher.
TEST_F(SingleEntryChecks, TheRecordCheckVisitsEveryVoucherAndLeavesTheTableAsItWas)
{
    inCompany("J", [&] {
        prepareCompany();
        refreshCheckedAgendas();
        TFTable &cash = *OpenAccountingModule().taPokladna;
        // The filter hides the PO vouchers from the window, so the PO0003 and PO0004 rows expected
        // below can only come from a check that does not follow it.
        cash.SetFilter(QStringLiteral("DoklRada = 'PK'"));
        cash.SetFiltered(true);
        // Moves away from the first voucher when the filter leaves several, so that a check which
        // merely returned to the start would be noticed.
        cash.Last();
        const QString current = cash.FieldByName(QStringLiteral("Doklad"))->AsString();
        TPreparedRun run;
        TReportRec *report = prepare("Pokladna/Kontroly", "00200SS@Kontrola záznamů.txt", run, QDate(2026, 3, 1), QDate(2026, 3, 31));
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        ASSERT_TRUE(run.Ok) << checksMessage(messages).toStdString();
        // A voucher appears twice because it has two findings, the missing kind and the missing
        // VAT date, as in the March cash case above.
        EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), {QStringLiteral("Doklad")}),
                  (QStringList{QStringLiteral("PK0003"), QStringLiteral("PK0003"), QStringLiteral("PO0003"), QStringLiteral("PO0003"),
                               QStringLiteral("PO0004"), QStringLiteral("PO0004")}));
        // Read while the report is still prepared, since the guard calls EndPrepare only at the
        // end of the lambda. The filter and the current voucher must therefore be restored by the
        // preparation itself.
        EXPECT_TRUE(cash.Filtered());
        EXPECT_EQ(cash.FieldByName(QStringLiteral("Doklad"))->AsString(), current);
    });
}

// Storno in the progress of the orders' headers keeps what was found and still prints; the items are
// then not checked.
TEST_F(SingleEntryChecks, StornoKeepsTheFindingsSoFarAndSkipsTheItems)
{
    inCompany("J", [&] {
        prepareCompany();
        refreshCheckedAgendas();
        QString action;
        // Must exist before prepare starts and stay until it returns, as the progress runs inside
        // that call. Afterwards action holds the title of the progress that was stopped, which
        // shows that it was the headers' and not the items'.
        StopProgressWhenTold stop(action);
        TPreparedRun run;
        TReportRec *report =
            prepare("PrevodniPrikazy/Kontroly", "00200SS@Kontrola záznamů.txt", run, QDate(2026, 3, 1), QDate(2026, 3, 31));
        ASSERT_NE(report, nullptr);
        auto end = qScopeGuard([&] { report->EndPrepare(); });
        // An interrupted preparation still counts as successful; the interruption is told only by
        // the message checked below.
        ASSERT_TRUE(run.Ok) << checksMessage(messages).toStdString();
        EXPECT_EQ(action, QStringLiteral("Hlavičky převodních příkazů"));
        EXPECT_EQ(checksMessage(messages), QStringLiteral("Byla přerušena příprava dat"));
        // The variable symbol tells the two kinds of row apart: in the full check of the same
        // period the header PP0001 has none, while its item carries 112233.
        for (const QString &row : RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), {QStringLiteral("VarSym")}))
            EXPECT_TRUE(row.isEmpty()) << "an item was checked: " << row.toStdString();
    });
}

// Answers the next VAT-date question: the kind (0 date, 1 month, 2 year) and "Zkontrolovat", or
// "Zavřít" for -1; `offered` takes the kind checked when the dialog came up.
void answerCheckDPH(int kind, int *offered = nullptr)
{
    // A zero timer fires once the event loop runs again, which happens inside the modal dialog
    // that prepare opens. Call this before prepare, once for each question. The kind is captured
    // by value because the function has returned by then, and the variable behind offered must
    // still be alive.
    QTimer::singleShot(0, [kind, offered] {
        // The cast also gives null when some other modal window is on top, so an unexpected
        // message is reported as a failure instead of being clicked.
        auto *dialog = qobject_cast<TfmRCheckDPH *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no VAT-date question is shown";
            return;
        }
        // Read before anything is clicked, otherwise it would give the test's own choice. The
        // value -1 means that no kind was checked.
        if (offered)
            *offered = dialog->rbDen->isChecked() ? 0 : dialog->rbMes->isChecked() ? 1 : dialog->rbRok->isChecked() ? 2 : -1;
        if (kind < 0) {
            dialog->Button2->click();
            return;
        }
        (kind == 0 ? dialog->rbDen : kind == 1 ? dialog->rbMes : dialog->rbRok)->setChecked(true);
        // The kind has to be set before this click, which confirms whatever is checked at that
        // moment.
        dialog->btnOk->click();
    });
}

// The VAT dates of the fixture: cash PO0003 (event 5 March) VAT date 31 March; PO0004 (12 March) 2 April;
// an item of PO0003 (5 March) 1 January 2027; PK0003 the same day; PO0002 not processed for VAT. The
// statement line paying FV0001 (event 31 March) 1 March; ID0001 (31 March) 1 April; FV0002 (15 March)
// 1 March; the cancelled FV0004 (26 March) 1 January.
void writeVatDates(TDatabase &db)
{
    // The values separate the three kinds. PO0003 (5 and 31 March) differs in the date only,
    // PO0004 (12 March and 2 April) also in the month, and the added item (5 March 2026 and 1
    // January 2027) in the year too. PK0003 has equal dates, and PO0002 differs but is not
    // processed for VAT, so neither may be listed.
    const struct
    {
        const char *Table, *Where;
        QDate Datum;
        bool Processed;
    } dates[] = {
        {"CPOKL", "Doklad = 'PO0003'", QDate(2026, 3, 31), true},
        {"CPOKL", "Doklad = 'PO0004'", QDate(2026, 4, 2), true},
        {"CPOKL", "Doklad = 'PK0003'", QDate(2026, 3, 20), true},
        {"CPOKL", "Doklad = 'PO0002'", QDate(2025, 2, 15), false},
        {"CBANKAP", "DokladS = 'FV0001'", QDate(2026, 3, 1), true},
        {"CINTDOKL", "Doklad = 'ID0001'", QDate(2026, 4, 1), true},
        {"CPZ", "DokladS = 'FV0002'", QDate(2026, 3, 1), true},
        {"CPZ", "DokladS = 'FV0004'", QDate(2026, 1, 1), true},
    };
    // Table and condition are put into the text because a placeholder can stand only for a value;
    // the date and the flag are bound. Both texts come from the fixed list above.
    for (const auto &d : dates)
        db.ExecSQL(QStringLiteral("UPDATE %1 SET DatumDPH = ?, ZpracovatDPH = ? WHERE %2")
                       .arg(QLatin1String(d.Table), QLatin1String(d.Where)),
                   {d.Datum, d.Processed});
    // Sets the event date against which the line's VAT date of 1 March is compared: the two differ
    // in the day but share the month, so only the date kind lists the line.
    db.ExecSQL(QStringLiteral("UPDATE CBANKAP SET KdyUcPripad = ? WHERE DokladS = 'FV0001'"), {QDate(2026, 3, 31)});
    // Series PO and number 0003 tie the item to voucher PO0003, under whose designation it is
    // expected in the findings. The amounts agree: base 100 and tax 21 make 121.
    db.ExecSQL(QStringLiteral("INSERT INTO CPOKLSD (DoklRada, DoklCislo, Klic, Text, Castka, CastkaVlastni, KdyUcPripad, "
                              "DatumDPH, ZpracovatDPH, ZaklDPHz, DPHz) VALUES ('PO', '0003', 1, 'Dort na objednávku', "
                              "121, 121, ?, ?, 1, 100, 21)"),
               {QDate(2026, 3, 5), QDate(2027, 1, 1)});
}

// The VAT-date checks list the documents processed for VAT whose VAT date differs from the date of the
// event in the date, the month (a different year included) or the year, as the user chose, within the
// report's period; equal dates, documents not processed for VAT and cancelled receivables never.
TEST_F(SingleEntryChecks, TheVatDateChecksListTheDocumentsWhoseVatDateDiffersAsChosen)
{
    inCompany("J", [&] {
        prepareCompany();
        writeVatDates(*dmS().dbS());
        refreshCheckedAgendas();
        // The three cash cases run over the same data and shrink with the kind: three rows for the
        // date, two for the month, one for the year. In the receivables case FV0004 would be
        // listed for its dates, 26 March and 1 January, if it were not cancelled.
        const struct
        {
            const char *Name, *Group;
            int Kind;
            QStringList Fields, Rows;
            const char *Golden;
        } cases[] = {
            {"cash, any difference in the date",
             "Pokladna/Kontroly",
             0,
             {QStringLiteral("Doklad"), QStringLiteral("DatumDPH"), QStringLiteral("Text")},
             {QStringLiteral("PO0003 31.03.2026 Tržba za pečivo"), QStringLiteral("PO0003 01.01.2027 Dort na objednávku"),
              QStringLiteral("PO0004 02.04.2026 Nákup mouky")},
             "kontrola-data-dph-pokladny.txt"},
            {"cash, another month or year",
             "Pokladna/Kontroly",
             1,
             {QStringLiteral("Doklad"), QStringLiteral("DatumDPH")},
             {QStringLiteral("PO0003 01.01.2027"), QStringLiteral("PO0004 02.04.2026")},
             nullptr},
            {"cash, another year",
             "Pokladna/Kontroly",
             2,
             {QStringLiteral("Doklad"), QStringLiteral("DatumDPH")},
             {QStringLiteral("PO0003 01.01.2027")},
             nullptr},
            {"bank statement lines",
             "Banka/Kontroly",
             0,
             {QStringLiteral("Doklad"), QStringLiteral("DokladS"), QStringLiteral("DatumDPH")},
             {QStringLiteral("BV0002 FV0001 01.03.2026")},
             "kontrola-data-dph-banky.txt"},
            {"internal documents",
             "InterniDoklady/Kontroly",
             1,
             {QStringLiteral("Doklad"), QStringLiteral("DatumDPH")},
             {QStringLiteral("ID0001 01.04.2026")},
             "kontrola-data-dph-internich-dokladu.txt"},
            {"receivables, the cancelled one left out",
             "PohledavkyZavazky/Kontroly",
             0,
             {QStringLiteral("DokladS"), QStringLiteral("DatumDPH")},
             {QStringLiteral("FV0002 01.03.2026")},
             "kontrola-data-dph-pohledavek.txt"},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Name);
            // Queued anew in each pass, since one timer answers one question; without it the
            // dialog opened by prepare would wait for a user.
            answerCheckDPH(c.Kind);
            TPreparedRun run;
            TReportRec *report = prepare(c.Group, "00600SS@Kontrola data DPH.txt", run);
            ASSERT_NE(report, nullptr);
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            ASSERT_TRUE(run.Ok) << checksMessage(messages).toStdString();
            EXPECT_EQ(RowsOf(*run.DataSets.at(QStringLiteral("dsAux")), c.Fields), c.Rows);
            if (c.Golden)
                ExpectGolden(checksGolden(c.Golden), PrintedText(run).toUtf8());
        }
    });
}

// The question offers the kind confirmed last; "Zavřít" prepares nothing and says nothing, and the next
// question still offers the kind confirmed before.
TEST_F(SingleEntryChecks, TheVatDateQuestionOffersTheLastKindAndItsCloseStopsTheReport)
{
    inCompany("J", [&] {
        prepareCompany();
        refreshCheckedAgendas();
        // The steps depend on their order, because each offer is the kind confirmed by an earlier
        // step. The year confirmed first is offered twice, as closing in the second step must not
        // replace it; the month confirmed in the third is offered in the fourth.
        const struct
        {
            const char *Name;
            int Answer, Offered;
            bool Ok;
        } steps[] = {
            {"the first question offers the date", 2, 0, true},
            {"then the year confirmed before", -1, 2, false},
            {"closing changed nothing", 1, 2, true},
            {"then the month", 0, 1, true},
        };
        for (const auto &s : steps) {
            SCOPED_TRACE(s.Name);
            // A value the timer never writes, so a question that did not come up differs from one
            // with no kind checked, which gives -1.
            int offered = -2;
            answerCheckDPH(s.Answer, &offered);
            // Counted before prepare, so messages of earlier steps do not matter and only a new
            // one fails the comparison below.
            const size_t asked = messages->Asked().size();
            TPreparedRun run;
            TReportRec *report = prepare("Pokladna/Kontroly", "00600SS@Kontrola data DPH.txt", run);
            ASSERT_NE(report, nullptr);
            // Also covers the closed question: prepare returns a report there although run.Ok is
            // false, and it is ended like the others.
            auto end = qScopeGuard([&] { report->EndPrepare(); });
            // Not an ASSERT as in the other tests, because the second step expects a stopped
            // preparation and the steps after it have to run.
            EXPECT_EQ(run.Ok, s.Ok);
            EXPECT_EQ(offered, s.Offered);
            EXPECT_EQ(messages->Asked().size(), asked) << checksMessage(messages).toStdString();
        }
    });
}

// The dialog's texts as the user reads them.
TEST_F(SingleEntryChecks, TheVatDateQuestionShowsItsCaptionChoicesAndButtons)
{
    inCompany("J", [&] {
        // The form is only created, not run, so no answer is queued and the texts and the checked
        // choice are those it starts with.
        auto form = TForm::Create<TfmRCheckDPH>();
        const TfmRCheckDPH &dialog = *form;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rozdíl data DPH a data pro zaúčtování"));
        EXPECT_EQ(dialog.RadioGroup1->title(), QStringLiteral("Kontrola DPH"));
        EXPECT_EQ(dialog.rbDen->text(), QStringLiteral("rozdíl v datu DPH a datu uskutečnění účetního případu"));
        EXPECT_EQ(dialog.rbMes->text(), QStringLiteral("rozdíl v měsíci data DPH a data uskutečnění účetního případu"));
        EXPECT_EQ(dialog.rbRok->text(), QStringLiteral("rozdíl v roku data DPH a data uskutečnění účetního případu"));
        // The ampersand marks the shortcut letter and is part of the text that Qt returns, so it
        // belongs to the expected caption.
        EXPECT_EQ(dialog.btnOk->text(), QStringLiteral("Z&kontrolovat"));
        EXPECT_EQ(dialog.Button2->text(), QStringLiteral("&Zavřít"));
        EXPECT_TRUE(dialog.rbDen->isChecked());
    });
}

} // namespace
