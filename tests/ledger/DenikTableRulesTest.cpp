/*
 * Checks the rules bound to the accounting journal table: computed display fields, default values,
 * record checks, and what editing, adding or deleting a line does to the account turnovers and the
 * voucher's posting mark. The fixture posts one voucher through the posting engine, and the tests
 * then work on that line through the dataset, where the rules act as table events. Results are
 * read back with SQL, so they show what was stored and not what the dataset buffers. Questions to
 * the user are answered by scripted messages, so an answer has to be set before the step that
 * asks. After changes, the running turnovers are compared with a rebuild from the journal. A
 * derived fixture reopens the same data as single-entry books for the checks of direction and
 * column.
 */
#include "AccountingFixture.h"
#include "CheckHelpers.h"

#include "ledger/DenikTableRules.h"
#include "ledger/posting/JournalRebuild.h"
#include "ledger/posting/PostingEngine.h"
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

namespace {

const QString kCaption = QStringLiteral("Účetní deník");

// A double-entry company whose cash voucher PP0001 of 1000 was posted to the journal; the journal
// table stands on its line.
class DenikTable : public AccountingFixture
{
protected:
    void SetUp() override
    {
        AccountingFixture::SetUp();
        // A fatal assertion in the base SetUp ends just that function, so the failure has to be
        // tested here before its objects are used.
        if (HasFatalFailure())
            return;
        // The series stands at 0002 because the voucher stored below takes 0001 itself. PP0002 is
        // also the designation AUsedKeyOffersTheNextNumber expects.
        addRada(QStringLiteral("PP"), QStringLiteral("P"), QStringLiteral("0002"));
        // Three-character codes get PocetAU 1 and longer ones 0: "602" has size 3 and counts one
        // analytic account, "602000" has size 6 and counts none. The check that refuses a bare 602
        // depends on this. 604000 is the spare account that edits and allocations move amounts to.
        for (const char *ucet : {"211", "211000", "602", "602000", "604000"})
            storeRow(QStringLiteral("LROZVRH"),
                     {{QStringLiteral("Ucet"), QString::fromLatin1(ucet)},
                      {QStringLiteral("TypUctu"), QStringLiteral("A")},
                      {QStringLiteral("PocetAU"), QString::fromLatin1(ucet).size() == 3 ? 1 : 0}});
        // The kind sets the name, direction P and column 01 but no accounts. The default-value
        // test and the single-entry checks compare the line with these values.
        storeRow(QStringLiteral("LDRUHY"), {{QStringLiteral("Druh"), QStringLiteral("TRZBA")},
                                            {QStringLiteral("Nazev"), QStringLiteral("Tržby za pečivo")},
                                            {QStringLiteral("SmerPlatby"), QStringLiteral("P")},
                                            {QStringLiteral("Sloupec"), QStringLiteral("01")}});
        // Column 01 is the one column stored here, which makes 05 an unknown column in the
        // single-entry rows.
        storeRow(QStringLiteral("LSLOUPCE"), {{QStringLiteral("Sloupec"), QStringLiteral("01")},
                                              {QStringLiteral("Nazev"), QStringLiteral("Příjmy")}});
        dm->taAgendy->Locate(QStringLiteral("Agenda"), QStringLiteral("P"));
        dm->taAgendy->Edit();
        dm->taAgendy->FieldByName(QStringLiteral("Nazev"))->SetAsString(QStringLiteral("Pokladna"));
        dm->taAgendy->Post();
        storeRow(QStringLiteral("LADRESY"), {{QStringLiteral("Firma"), QStringLiteral("MLYN")},
                                             {QStringLiteral("Nazev"), QStringLiteral("Mlýn Hořice")},
                                             {QStringLiteral("Misto"), QStringLiteral("Hořice")}});
        // The voucher is written directly as already posted, mark A. The tests watch this mark
        // turn to R after a change by hand and to N once its last journal line is gone.
        addRow(*dmC->taPokladna, {{"DoklRada", QStringLiteral("PP")},
                                  {"DoklCislo", QStringLiteral("0001")},
                                  {"Doklad", QStringLiteral("PP0001")},
                                  {"Uctovano", QStringLiteral("A")}});
        post(QStringLiteral("0001"), 1000);
        // The engine writes through the database and not through this table, so the table has to
        // be read again before the new line can be found.
        t().Refresh();
        ASSERT_TRUE(locate(0));
    }

    TFTable &t() { return *dmC->taDenik; }
    TDenikTableRules &rules() { return dmC->Denik(); }
    TField *f(const char *name) { return t().FieldByName(name); }
    // Reads past the dataset, straight from the database, so a value still sitting in an edit
    // buffer cannot satisfy an assertion.
    QVariant stored(const QString &sql, const QVariantList &params = {})
    {
        return dmC->dbS()->SelectValue(sql, params);
    }

    // Builds the arguments for a cash receipt that debits 211000 and credits 602000, and posts it.
    // The assertion inside leaves just this helper on failure; SetUp goes on to its own locate.
    void post(const QString &cislo, double castka)
    {
        TPostingEngine engine(*dmC->dbS(), LoadPostingSettings(dmC->Company(), *dmC->dbS()));
        TPostToDenikArgs a;
        a.Key = {QStringLiteral("PP"), cislo, 0};
        // Old and new key are equal, so the call describes a document that keeps its number.
        a.OldKey = a.Key;
        a.KdyUcPripad = QDate(2026, 3, 2);
        a.Agenda = QStringLiteral("P");
        a.Doklad = QStringLiteral("PP") + cislo;
        a.Text = QStringLiteral("Tržba");
        a.Druh = QStringLiteral("TRZBA");
        a.SmerPlatby = QStringLiteral("P");
        a.Firma = QStringLiteral("MLYN");
        a.Castka = castka;
        a.UcetMD = QStringLiteral("211000");
        a.UcetD = QStringLiteral("602000");
        ASSERT_EQ(engine.PostToDenik(a), TPostResult::Posted);
    }

    // Finds a line of voucher PP0001 by the full four-part key. Poradi 0 is the posted base line
    // and 1 the allocation the tests add to it.
    bool locate(int poradi)
    {
        return t().Locate(QStringLiteral("DoklRada;DoklCislo;Klic;Poradi"),
                          QVariantList{QStringLiteral("PP"), QStringLiteral("0001"), 0, poradi});
    }

    double obratMD(const char *ucet)
    {
        return stored(QStringLiteral("SELECT ObratMD FROM LROZVRH WHERE Ucet = ?"), {QString::fromLatin1(ucet)})
            .toDouble();
    }
    double obratD(const char *ucet)
    {
        return stored(QStringLiteral("SELECT ObratD FROM LROZVRH WHERE Ucet = ?"), {QString::fromLatin1(ucet)})
            .toDouble();
    }
    QString uctovano()
    {
        return stored(QStringLiteral("SELECT Uctovano FROM CPOKL WHERE DoklCislo = '0001'")).toString();
    }
    // Filters by number and order alone, which is enough while the company holds a single voucher
    // series with one 0001.
    double celkem(int poradi)
    {
        return stored(QStringLiteral("SELECT Celkem FROM CDENIK WHERE DoklCislo = '0001' AND Poradi = ?"), {poradi})
            .toDouble();
    }

    // The chart's turnovers as stored, and as a rebuild from the journal gives them.
    std::map<QString, std::pair<double, double>> chart()
    {
        // A map keyed by account makes two charts comparable with one equality, whatever order the
        // rows arrive in. Turnovers are compared exactly, which works because the tests use whole
        // amounts that a double holds without rounding.
        std::map<QString, std::pair<double, double>> rows;
        TSqlStatement select(*dmC->dbS(), QStringLiteral("SELECT Ucet, ObratMD, ObratD FROM LROZVRH"));
        while (select.step())
            rows[select.column(0).toString()] = {select.column(1).toDouble(), select.column(2).toDouble()};
        return rows;
    }
    // Recomputes the turnovers from the journal lines: both resets come first so that the journal
    // is not added on top of the running totals. Comparing the result with chart() shows whether
    // the step-by-step updates have drifted from the journal.
    std::map<QString, std::pair<double, double>> rebuiltChart()
    {
        TUdrzbaTotals udrzba(*dmC->dbS(), LoadPostingSettings(dmC->Company(), *dmC->dbS()));
        // EXPECT and not ASSERT, because a fatal assertion needs a function returning void and
        // this one returns the rows.
        EXPECT_TRUE(udrzba.BeginUdrzba());
        udrzba.ResetObratySeznamu();
        udrzba.ResetRozvrhObraty();
        udrzba.UdrzbaDenik();
        udrzba.UpdateAnalytickeUcty();
        // The rows have to be copied out before EndUdrzba closes the run, while the rebuilt
        // turnovers stand in the chart.
        auto rows = chart();
        udrzba.EndUdrzba(false);
        return rows;
    }

    // An allocation line of the voucher's line, as the journal form makes it.
    void addAllocation(double castka, const QString &ucetD = QStringLiteral("604000"))
    {
        // The base line is copied before the append, since the table moves to the new row and its
        // fields no longer show the base values.
        const TDenikLine base = rules().CurrentLine();
        // A plain Append of the table is refused with EAbort by the rules, so the new row has to
        // be opened through AppendDenikRow.
        rules().AppendDenikRow();
        TStoreEvents events(t());
        // With the change handlers off, setting one field cannot rewrite another, and the line is
        // stored exactly as given here. Field validation stays on.
        events.Detach(seAllFields | seOnChange);
        f("Doklad")->SetAsString(base.Doklad);
        f("DoklRada")->SetAsString(base.DoklRada);
        f("DoklCislo")->SetAsString(base.DoklCislo);
        // The order number is fixed, so a second call for the same voucher would collide with the
        // first allocation's key.
        f("Poradi")->SetAsInteger(1);
        f("Agenda")->SetAsString(base.Agenda);
        f("KdyUcPripad")->SetValue(base.KdyUcPripad);
        f("Druh")->SetAsString(base.Druh);
        f("SmerPlatby")->SetAsString(base.SmerPlatby);
        f("UcetMD")->SetAsString(base.UcetMD);
        f("UcetD")->SetAsString(ucetD);
        f("Celkem")->SetAsFloat(castka);
        // The handlers go back on before Post, so the table has its full set of events when the
        // line is stored.
        events.Attach();
        t().Post();
    }
};

TEST_F(DenikTable, TheDisplayFieldsNameTheLinesCodes)
{
    EXPECT_EQ(f("CaNazevDruhu")->AsString(), QStringLiteral("Tržby za pečivo"));
    // The surrounding spaces belong to the displayed text, so the comparison has to include them.
    EXPECT_EQ(f("CaNazevAgendy")->AsString(), QStringLiteral(" Pokladna "));
    EXPECT_EQ(f("CaSmerPlatbyNazev")->AsString(), QStringLiteral("příjem"));
    // Null on a base line; on an allocation line the same field carries a text, as the next test
    // checks.
    EXPECT_TRUE(f("CaRozuctovani")->IsNull());
    EXPECT_EQ(f("CaFirmaNazev")->AsString().contains(QStringLiteral("Mlýn Hořice")), true);
    EXPECT_EQ(f("CaCastkaObrat")->AsFloat(), 1000.0);
    // The synthetic account is the first three characters of the line's account, padded with
    // blanks to six: 211000 gives "211" and three spaces.
    EXPECT_EQ(f("CaSUMD")->AsString(), QStringLiteral("211   "));
    EXPECT_EQ(f("CaSUD")->AsString(), QStringLiteral("602   "));
}

// Each display field read alone, as a grid column or a report reads it, shows what the computation of the
// whole record shows: on the voucher's line and on an allocation line.
TEST_F(DenikTable, EachDisplayFieldReadAloneShowsTheRecordsValue)
{
    addAllocation(400);
    for (const int poradi : {0, 1}) {
        for (int i = 0; i < t().FieldCount(); ++i) {
            TField *field = t().Fields(i);
            if (!field->Calculated())
                continue;
            SCOPED_TRACE(field->FieldName().toStdString() + " of line " + std::to_string(poradi));
            t().First();
            // Visiting the other line first (1 - 0 = 1, 1 - 1 = 0) makes the table really move, so
            // the value read next cannot be one left over from an earlier computation of the same
            // record.
            ASSERT_TRUE(locate(1 - poradi));
            ASSERT_TRUE(locate(poradi));
            // This read has to come before CalcFields. The other way round, it would return what
            // the whole-record computation had just filled in and the comparison would prove
            // nothing.
            const QVariant alone = field->Value();
            t().CalcFields();
            EXPECT_EQ(alone, field->Value());
        }
    }
    // Guards against two equally empty results: on the allocation line the field must hold its
    // text.
    ASSERT_TRUE(locate(1));
    EXPECT_EQ(f("CaRozuctovani")->AsString(), QStringLiteral(" Rozúčtování "));
}

TEST_F(DenikTable, TheDefaultKeyOffersTheKindsValues)
{
    struct TRow
    {
        const char *field;
        QVariant expected;
    };
    // Text is offered as the kind's name although the line itself was posted with "Tržba", so the
    // kind wins over the current value. The kind has no account, and 211000 is the debit account
    // the line was posted with. VarSym has no default and stays null.
    const TRow rows[] = {
        {"Text", QStringLiteral("Tržby za pečivo")}, {"SmerPlatby", QStringLiteral("P")},
        {"Sloupec", QStringLiteral("01")},           {"VarSym", QVariant()},
        {"UcetMD", QStringLiteral("211000")},
    };
    for (const TRow &row : rows) {
        SCOPED_TRACE(row.field);
        QVariant value;
        rules().GetDenikDefaultValue(*f(row.field), value);
        // Null and an empty string count as the same here, so a field without a default may report
        // either.
        EXPECT_EQ(value.isNull() ? QString() : value.toString(),
                  row.expected.isNull() ? QString() : row.expected.toString());
    }
}

// One case of the record checks: a change made to the stored line and the messages it must
// produce. The lists are compared in order as well as in content, unless exact is false.
struct TCheckRow
{
    const char *name;
    std::function<void(TFTable &)> change;
    QStringList errors;
    QStringList warnings;
    bool exact = true; // else the listed errors are among others (a required field's own message)
};

// Most cases spoil one field of the valid line, so a message can be traced to its cause. 999000 is
// missing from the fixture's chart, and 602 is there but has an analytic account.
const TCheckRow kDoubleEntryRows[] = {
    {"AValidLine", [](TFTable &) {}, {}, {}},
    {"ALetterInTheVariableSymbol",
     [](TFTable &t) { SetField(t, "VarSym", QStringLiteral("12A")); },
     {QStringLiteral("Chybný nenumerický znak. Zadejte pouze číslice (0..9).")},
     {}},
    {"AnUnknownKind",
     [](TFTable &t) { SetField(t, "Druh", QStringLiteral("XYZ")); },
     {QStringLiteral("Chybný druh účtování XYZ. Opravte druh nebo jej doplňte do seznamu druhů.")},
     {}},
    {"AnAccountOutsideTheChart",
     [](TFTable &t) { SetField(t, "UcetMD", QStringLiteral("999000")); },
     {QStringLiteral("Účet 999000 není v účtovém rozvrhu. Opravte účet nebo jej doplňte do účtového rozvrhu.")},
     {}},
    {"ASyntheticAccountWithAnalytics",
     [](TFTable &t) { SetField(t, "UcetD", QStringLiteral("602")); },
     {QStringLiteral("Použitý syntetický účet 602 bez analytiky. U účtů, které mají v účtovém rozvrhu analytické "
                     "účty, použijte analytický účet.")},
     {}},
    {"AMissingDesignation",
     [](TFTable &t) { SetField(t, "Doklad", QVariant()); },
     {QStringLiteral("Nezadané označení dokladu. Zadejte jej, nebo vyberte ze seznamu dokladových řad. Pro nové "
                     "záznamy vyberte dokladovou řadu v obsahu, doklad se bude plnit automaticky.")},
     {},
     false},
    {"AZeroAmount", [](TFTable &t) { SetField(t, "Celkem", 0.0); }, {}, {QStringLiteral("Nulová častka.")}},
};

// The checks judge the values as they stand: typed values would be refused at once.
void runRows(TFTable &t, TDenikTableRules &rules, ScriptedMessages &messages, const TCheckRow *rows, std::size_t n)
{
    // Runs every case on the line the table stands on. A case opens the line, changes it with the
    // field events off, runs both checks directly and cancels, so nothing is stored and the next
    // case starts from the same values.
    for (std::size_t i = 0; i < n; ++i) {
        const TCheckRow &row = rows[i];
        SCOPED_TRACE(row.name);
        // Opening a base line asks whether to change its posting, and anything but yes would abort
        // the Edit below.
        messages.Answer(IDYES);
        t.Edit();
        {
            TStoreEvents validations(t);
            // Validation is switched off as well as change handling, unlike in addAllocation,
            // because these cases need wrong values to reach the record.
            validations.Detach(seAllFields | seOnValidate | seOnChange);
            row.change(t);
            validations.Attach();
        }
        TCheckList errors, warnings;
        const bool added = rules.CheckDenikErrors(errors, nullptr);
        // The return value must agree with the list: true exactly when at least one error was
        // added.
        EXPECT_EQ(added, !errors.isEmpty());
        rules.CheckDenikWarnings(warnings, nullptr);
        if (row.exact) {
            EXPECT_EQ(CheckTexts(errors), row.errors);
        } else {
            // For an inexact case each listed message must occur, and further ones are tolerated.
            for (const QString &text : row.errors)
                EXPECT_TRUE(CheckTexts(errors).contains(text)) << text.toStdString();
        }
        EXPECT_EQ(CheckTexts(warnings), row.warnings);
        t.Cancel();
    }
}

TEST_F(DenikTable, RecordChecksOfADoubleEntryLine)
{
    runRows(t(), rules(), *messages, kDoubleEntryRows, std::size(kDoubleEntryRows));
}

TEST_F(DenikTable, AZeroAmountIsNoWarningForAStoredLine)
{
    // The zero is written by SQL, past the rules. The line is then checked while merely browsed,
    // in contrast to the AZeroAmount case, where an amount changed to zero in edit does give a
    // warning.
    dmC->dbS()->ExecSQL(QStringLiteral("UPDATE CDENIK SET Celkem = 0"));
    t().Refresh();
    TCheckList warnings;
    EXPECT_FALSE(rules().CheckDenikWarnings(warnings, nullptr));
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(DenikTable, ALetterTypedIntoTheVariableSymbolIsRefused)
{
    messages->Answer(IDYES);
    t().Edit();
    EXPECT_THROW(f("VarSym")->SetAsString(QStringLiteral("12A")), EAbort);
    // The refused text is not taken over: the field keeps the null it had after posting.
    EXPECT_TRUE(f("VarSym")->IsNull());
    // Clearing the field must pass validation, so an empty value is not treated as a wrong
    // character.
    f("VarSym")->SetAsString(QString());
    t().Cancel();
}

TEST_F(DenikTable, ANewLineIsOnlyOfferedAsAnAllocationWhileTheFormIsOpen)
{
    // Without the journal form the insert is refused silently.
    EXPECT_THROW(t().Append(), EAbort);
    EXPECT_EQ(t().State(), dsBrowse);

    int created = 0;
    // Counts how often the rules ask for an allocation to be created; the loop below must raise it
    // for yes and not for no.
    rules().CreateRozuctovani = [&created] { ++created; };
    TForm form;
    rules().Form = [&form] { return &form; };
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        messages->Answer(answer);
        // The append is abandoned for both answers. Yes merely starts the allocation through the
        // callback, so the table returns to browsing either way.
        EXPECT_THROW(t().Append(), EAbort);
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Do deníku nelze pořídit nový záznam přímo. Nový záznam pořiďte v prvotní evidenci "
                                 "(Pokladna, Banka, Interní doklady, Přijaté faktury, Vystavené faktury). Můžete však "
                                 "rozúčtovat aktuální doklad. \r\rVytvořit nový záznam rozúčtování?"));
        EXPECT_EQ(t().State(), dsBrowse);
    }
    EXPECT_EQ(created, 1);
    EXPECT_EQ(count(QStringLiteral("CDENIK")), 1);
    // The callback refers to a form local to this test, so it is taken away before the form is
    // gone.
    rules().Form = nullptr;
}

TEST_F(DenikTable, InAHouseholdTheJournalRefusesChanges)
{
    // Reopens the same data as a household; the line posted in SetUp is still there, as the count
    // at the end confirms.
    openFirma(QStringLiteral("H"), false);
    // Insert, edit and delete share one refusal, so the three are run through the same
    // expectations.
    for (const auto &[name, change] :
         std::initializer_list<std::pair<const char *, std::function<void()>>>{{"Insert", [this] { t().Append(); }},
                                                                               {"Edit", [this] { t().Edit(); }},
                                                                               {"Delete", [this] { t().Delete(); }}}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(change(), EAbort);
        EXPECT_EQ(
            messages->Last().Text,
            QStringLiteral("Změny do peněžního deníku nejsou povoleny, Záznam můžete změňit v prvotní evidenci "
                           "(hotovost, banka), kterou otevřete funkcí F7 Prvotní doklad nebo poklepáním na záznam "
                           "v tabulce."));
        EXPECT_EQ(t().State(), dsBrowse);
    }
    EXPECT_EQ(count(QStringLiteral("CDENIK")), 1);
}

TEST_F(DenikTable, NoToTheQuestionLeavesABaseLineAsItWas)
{
    messages->Answer(IDNO);
    EXPECT_THROW(t().Edit(), EAbort);
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Pokoušíte se změnit záznam, který vznikl zaúčtováním prvotního dokladu (Pokladna, Banka, "
                             "Interní doklady, Přijaté faktury, Vystavené faktury). \rPokud ze změna týká prvotního "
                             "dokladu, proveďte ji prvotní evidenci (Ctrl+F7).\r\rChcete změnit pouze zaúčtování?"));
    EXPECT_EQ(t().State(), dsBrowse);
}

TEST_F(DenikTable, AHandEditedLineMovesTheTotalsAndMarksItsVoucher)
{
    messages->Answer(IDYES);
    t().Edit();
    f("Celkem")->SetAsFloat(1200);
    f("UcetD")->SetAsString(QStringLiteral("604000"));
    t().Post();
    // The edit takes the old amounts back and adds the new ones: 211000 goes from 1000 to 1200 in
    // debit, while in credit 602000 falls from 1000 to 0 and 604000 rises from 0 to 1200.
    EXPECT_EQ(obratMD("211000"), 1200.0);
    EXPECT_EQ(obratD("602000"), 0.0);
    EXPECT_EQ(obratD("604000"), 1200.0);
    EXPECT_EQ(uctovano(), QStringLiteral("R"));
    // The test sets neither month nor year; they follow from the accounting date of 2 March 2026.
    // The query needs no condition because the journal holds one line.
    EXPECT_EQ(stored(QStringLiteral("SELECT Mesic || '/' || Rok FROM CDENIK")).toString(), QStringLiteral("3/2026"));
    EXPECT_EQ(rebuiltChart(), chart());
}

TEST_F(DenikTable, TheDesignationOfAStoredLineStays)
{
    messages->Answer(IDYES);
    t().Edit();
    // Unlike the variable symbol, this change does not throw: the user gets a message and the
    // field, with the number that belongs to it, keeps its old value.
    f("Doklad")->SetAsString(QStringLiteral("PP0009"));
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("V deníku nelze změnit označení dokladu. Změnu můžete provést v prvotní evidenci "
                             "(Pokladna, Banka, Interní doklady, Přijaté faktury, Vystavené faktury)."));
    EXPECT_EQ(f("Doklad")->AsString(), QStringLiteral("PP0001"));
    EXPECT_EQ(f("DoklCislo")->AsString(), QStringLiteral("0001"));
    t().Cancel();
}

// An allocation of 300 takes 300 off its base line, a change to 400 takes 100 more, and its removal
// gives the 400 back; the running totals follow every step.
TEST_F(DenikTable, AnAllocationLineIsBalancedAgainstItsBaseLine)
{
    addAllocation(300);
    EXPECT_EQ(celkem(1), 300.0);
    EXPECT_EQ(celkem(0), 700.0);
    // Both lines debit 211000, so its turnover stays 700 + 300 = 1000, and just the credit side is
    // split between 602000 and 604000.
    EXPECT_EQ(obratMD("211000"), 1000.0);
    EXPECT_EQ(obratD("602000"), 700.0);
    EXPECT_EQ(obratD("604000"), 300.0);
    EXPECT_EQ(uctovano(), QStringLiteral("R"));
    EXPECT_EQ(rebuiltChart(), chart());

    ASSERT_TRUE(locate(1));
    EXPECT_EQ(f("CaRozuctovani")->AsString(), QStringLiteral(" Rozúčtování "));
    t().Edit(); // an allocation line is changed without the question
    f("Celkem")->SetAsFloat(400);
    t().Post();
    // Only the difference is moved: 400 - 300 = 100, and 700 - 100 = 600.
    EXPECT_EQ(celkem(0), 600.0);
    EXPECT_EQ(rebuiltChart(), chart());

    // The base line is refused while its allocation stands.
    ASSERT_TRUE(locate(0));
    // A yes is at hand, so the refusal comes from the allocation that still stands and not from
    // the user's answer.
    messages->Answer(IDYES);
    EXPECT_THROW(t().Delete(), EAbort);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Rozúčtovaný záznam nelze smazat. Smažte nejprve rozúčtování."));

    ASSERT_TRUE(locate(1));
    t().Delete();
    EXPECT_EQ(celkem(0), 1000.0);
    EXPECT_EQ(count(QStringLiteral("CDENIK")), 1);
    // Removing the allocation restores the amounts but not the mark A: the voucher stays R as long
    // as a journal line of it remains.
    EXPECT_EQ(uctovano(), QStringLiteral("R"));
    EXPECT_EQ(obratD("604000"), 0.0);
    EXPECT_EQ(rebuiltChart(), chart());
}

TEST_F(DenikTable, AnAllocationInTheOppositeDirectionAddsToItsBaseLine)
{
    // Written out in full because addAllocation copies the base line's direction, while this line
    // needs V against the base line's P.
    const TDenikLine base = rules().CurrentLine();
    rules().AppendDenikRow();
    {
        TStoreEvents events(t());
        events.Detach(seAllFields | seOnChange);
        for (const auto &[name, value] :
             std::initializer_list<std::pair<const char *, QVariant>>{{"Doklad", base.Doklad},
                                                                      {"DoklRada", base.DoklRada},
                                                                      {"DoklCislo", base.DoklCislo},
                                                                      {"Poradi", 1},
                                                                      {"Agenda", base.Agenda},
                                                                      {"KdyUcPripad", base.KdyUcPripad},
                                                                      {"SmerPlatby", QStringLiteral("V")},
                                                                      {"UcetMD", base.UcetMD},
                                                                      {"UcetD", QStringLiteral("604000")},
                                                                      {"Celkem", 50.0}})
            SetField(t(), name, value);
        events.Attach();
    }
    t().Post();
    // The opposite direction reverses the sign of the balancing: 1000 + 50 = 1050, where an
    // allocation in the same direction would leave 950.
    EXPECT_EQ(celkem(0), 1050.0);
    EXPECT_EQ(rebuiltChart(), chart());
}

TEST_F(DenikTable, DeletingTheLastLineLeavesItsVoucherUnposted)
{
    messages->Answer(IDYES);
    t().Delete();
    EXPECT_EQ(count(QStringLiteral("CDENIK")), 0);
    // With no journal line left the mark becomes N, not the R that other changes by hand leave.
    EXPECT_EQ(uctovano(), QStringLiteral("N"));
    EXPECT_EQ(obratMD("211000"), 0.0);
    EXPECT_EQ(obratD("602000"), 0.0);
}

// The line's date decides whether it lies in the processed period, which guards every change.
TEST_F(DenikTable, OutsideTheProcessedPeriodALineStaysAsItIs)
{
    // The period starts on 1 April 2026 and the line is dated 2 March, so it lies before the
    // start. The check has to be switched on separately.
    dm->SetPeriod(QDate(2026, 4, 1).startOfDay(), QDateTime());
    dm->SetPeriodCheck(true);
    messages->Answer(IDYES);
    EXPECT_THROW(t().Edit(), EAbort);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Záznam nelze editovat, protože není ve zpracovávaném období"));
    messages->Answer(IDYES);
    EXPECT_THROW(t().Delete(), EAbort);
    EXPECT_EQ(messages->Last().Text, QStringLiteral("Záznam nelze smazat, protože není ve zpracovávaném období"));
    EXPECT_EQ(count(QStringLiteral("CDENIK")), 1);
    // Neither refused step may leave a trace: turnover, line count and the mark A are those from
    // SetUp.
    EXPECT_EQ(obratMD("211000"), 1000.0);
    EXPECT_EQ(uctovano(), QStringLiteral("A"));
}

TEST_F(DenikTable, AUsedKeyOffersTheNextNumber)
{
    addAllocation(300);
    // A second allocation line under the same order number: the store refuses the key.
    const TDenikLine allocation = rules().CurrentLine();
    rules().AppendDenikRow();
    {
        TStoreEvents events(t());
        events.Detach(seAllFields | seOnChange);
        for (const auto &[name, value] :
             std::initializer_list<std::pair<const char *, QVariant>>{{"Doklad", allocation.Doklad},
                                                                      {"DoklRada", allocation.DoklRada},
                                                                      {"DoklCislo", allocation.DoklCislo},
                                                                      {"Poradi", 1},
                                                                      {"Agenda", allocation.Agenda},
                                                                      {"KdyUcPripad", allocation.KdyUcPripad},
                                                                      {"SmerPlatby", allocation.SmerPlatby},
                                                                      {"UcetMD", allocation.UcetMD},
                                                                      {"UcetD", allocation.UcetD},
                                                                      {"Celkem", 10.0}})
            SetField(t(), name, value);
        events.Attach();
    }
    messages->Answer(IDYES);
    // Post aborts even after yes. The answer only changes the designation, from PP0001 to PP0002,
    // and leaves the row in insert so that it can be saved again.
    EXPECT_THROW(t().Post(), EAbort);
    EXPECT_EQ(messages->Last().Text,
              QStringLiteral("Záznam nelze uložit, číslo dokladu je již použité. Zvýšit číslo dokladu?"));
    EXPECT_EQ(f("Doklad")->AsString(), QStringLiteral("PP0002"));
    EXPECT_EQ(t().State(), dsInsert);
    t().Cancel();
    // Nothing of the refused line stayed: the totals are those of the two stored lines.
    EXPECT_EQ(celkem(0), 700.0);
    EXPECT_EQ(rebuiltChart(), chart());
}

// Single-entry books: the direction and the column against the kind.
class DenikTableSingleEntry : public DenikTable
{
protected:
    void SetUp() override
    {
        DenikTable::SetUp();
        if (HasFatalFailure())
            return;
        // The voucher is posted while the books are still double-entry, and only then is the
        // company reopened as single-entry. The reopened table has to be refreshed and placed on
        // the base line again, because the checks work on the current line.
        openFirma(QStringLiteral("J"), true);
        t().Refresh();
        ASSERT_TRUE(locate(0));
    }
};

// Posting gives the line no column, so even the valid case has to set the kind's column 01 first;
// without it the column check would mix into the cases about direction.
const TCheckRow kSingleEntryRows[] = {
    {"AValidLine", [](TFTable &t) { SetField(t, "Sloupec", QStringLiteral("01")); }, {}, {}},
    {"AnExpenseOfAnIncomeKind",
     [](TFTable &t) {
         SetField(t, "Sloupec", QStringLiteral("01"));
         // The kind is stored with direction P, so V contradicts it.
         SetField(t, "SmerPlatby", QStringLiteral("V"));
     },
     {QStringLiteral("Směr platby neodpovídá zadanému druhu. Opravte směr platby nebo zkontrolujte směr platby v "
                     "seznamu druhů.")},
     {}},
    {"ACreditNoteMayGoAgainstItsKind",
     [](TFTable &t) {
         SetField(t, "Sloupec", QStringLiteral("01"));
         SetField(t, "SmerPlatby", QStringLiteral("V"));
         // The same contradiction as in the case before, but document type D exempts the line from
         // the comparison with its kind.
         SetField(t, "TypDokladuS", QStringLiteral("D"));
     },
     {},
     {}},
    {"AnUnknownDirection",
     [](TFTable &t) {
         SetField(t, "Sloupec", QStringLiteral("01"));
         // Without a kind there is no direction to compare with, which leaves the check of the
         // code X itself. Clearing the kind may bring further messages, so the case is not exact.
         SetField(t, "Druh", QVariant());
         SetField(t, "SmerPlatby", QStringLiteral("X"));
     },
     {QStringLiteral("Chybný směr platby X (seznam možných hodnot zobrazíte klávesou F12).")},
     {},
     false},
    {"AColumnOtherThanTheKinds",
     [](TFTable &t) { SetField(t, "Sloupec", QStringLiteral("05")); },
     {QStringLiteral("Sloupec deníku neodpovídá zadanému druhu. Zkontrolujte sloupec v seznamu druhů, zadejte znovu "
                     "druh účtování. Sloupec se nastaví automaticky."),
      QStringLiteral("Chybný sloupec peněžního deníku deníku 05. Opravte sloupec nebo jej vyberte ze seznamu.")},
     {}},
};

TEST_F(DenikTableSingleEntry, RecordChecksOfASingleEntryLine)
{
    runRows(t(), rules(), *messages, kSingleEntryRows, std::size(kSingleEntryRows));
}

} // namespace
