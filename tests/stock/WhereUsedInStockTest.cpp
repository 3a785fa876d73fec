/*
 * Plants a code in a ledger list and in a stock or invoicing table, then checks that deleting it
 * from the list aborts with a message naming the agenda that holds it. The Find functions are also
 * called directly, to see which agendas they report, and RecordExistsByKey, to see how it tests
 * its fields and what it answers when the table cannot be read. Each test body runs as a lambda
 * inside inCompany and reaches the tables through dmS() and dmL(). Rows go in as plain SQL past
 * the datasets, so addListRow refreshes the list before a test locates the code in it.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/WhereUsedInStock.h"

#include "ledger/DataModL.h"

#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "tests/support/ScriptedMessages.h"

namespace {

using WhereUsedInStock = StockProgram;

// Works on the current parameters record and adds one only when the table is empty, so repeated
// calls change one record instead of adding more.
void setSklPar(TdmS &dm, const char *field, const QString &value)
{
    TFTable &par = *dm.taSklPar;
    if (par.IsEmpty())
        par.Append();
    else
        par.Edit();
    par.FieldByName(QString::fromLatin1(field))->SetAsString(value);
    // codes made up for the test, which the parameters' own check would refuse: written past the table's save
    TStoreEvents save(par);
    // The detach has to come before the post and the attach after it: this one post must get past
    // the check, while later posts on the same table are to meet it again.
    save.DetachTable(seBeforePost);
    PostWithoutConfirm(par);
    save.AttachTable();
}

// A row of a ledger list, put there as the list's own checks would not matter for its delete.
void addListRow(TdmL &dm, TFTable &list, const QString &sql, const QString &code)
{
    // The code is bound as a parameter, so one such as O'1 goes in without any quoting.
    dm.dbS()->ExecSQL(sql, {code});
    list.Refresh();
}

} // namespace

// A code that a stock or invoicing agenda uses stays in the ledger list: its delete is refused with a
// message naming the agenda, also when the code holds an apostrophe.
TEST_F(WhereUsedInStock, TheLedgerListsRefuseToDeleteACodeTheStockUses)
{
    inCompany("P", [&] {
        TdmS &s = dmS();
        TdmL &l = dmL();
        // The stock method decides where an account counts as used: the next test finds 132000 on
        // a card with method A but not with B. The account row here runs under A.
        setSklPar(s, "MetodaSkladu", QStringLiteral("A"));
        const struct
        {
            const char *Name;
            TFTable *List;
            const char *Key;
            // Takes the code as its single parameter; any other column has its value written in
            // the statement.
            const char *ListSql;
            QString Code;
            // Puts the code to use in the stock data. It runs once the code is in the list and
            // before the delete is tried.
            std::function<void(const QString &)> Use;
            // Compared in full with the last message, so both the code in brackets and the agenda
            // names have to match to the letter.
            QString Message;
        } rows[] = {
            {"series of a stock operation", l.taDoklRady, "Rada", "INSERT INTO LDOKLADY (Rada, Agenda) VALUES (?, 'SO')",
             QStringLiteral("SO1"),
             [&](const QString &code) {
                 s.dbS()->ExecSQL(QStringLiteral("INSERT INTO SKLOPERH (DoklSRada, DoklSCislo) VALUES (?, '1')"),
                                  {code});
             },
             QStringLiteral("Označení dokladové řady nebo typ agendy nelze změnit ani smazat. Dokladová řada (SO1) je "
                            "použita v agendě Skladové operace.")},
            {"series with an apostrophe in orders", l.taDoklRady, "Rada",
             "INSERT INTO LDOKLADY (Rada, Agenda) VALUES (?, 'O')", QStringLiteral("O'1"),
             [&](const QString &code) {
                 // Binding brings the apostrophe into the order unharmed, so this row tests
                 // whether the check on delete can look such a code up.
                 s.dbS()->ExecSQL(QStringLiteral("INSERT INTO SOBJH (DoklSRada, DoklSCislo) VALUES (?, '1')"), {code});
             },
             QStringLiteral("Označení dokladové řady nebo typ agendy nelze změnit ani smazat. Dokladová řada (O'1) je "
                            "použita v agendě Objednávky.")},
            {"posting kind of an issued invoice item", l.taDruhy, "Druh", "INSERT INTO LDRUHY (Druh) VALUES (?)",
             QStringLiteral("VK1"),
             [&](const QString &code) {
                 // Only an item is inserted, without an invoice header, so the message is expected
                 // to name the agenda of the items alone.
                 s.dbS()->ExecSQL(
                     QStringLiteral("INSERT INTO SVFP (DoklSRada, DoklSCislo, Klic, Druh) VALUES ('F', '1', 1, ?)"),
                     {code});
             },
             QStringLiteral("Označení druhu nelze změnit ani smazat. Druh (VK1) je použitý v agendě Položky vydaných "
                            "faktur.")},
            {"posting kind of material in the stock parameters", l.taDruhy, "Druh", "INSERT INTO LDRUHY (Druh) VALUES (?)",
             QStringLiteral("PM1"), [&](const QString &code) { setSklPar(s, "PFDruhM", code); },
             QStringLiteral("Označení druhu nelze změnit ani smazat. Druh (PM1) je použitý v agendě Parametry "
                            "skladu.")},
            {"partner of issued and received invoices only", l.taAdresy, "Firma",
             "INSERT INTO LADRESY (Firma, Nazev) VALUES (?, 'Odběratel')", QStringLiteral("ODB1"),
             [&](const QString &code) {
                 // The same partner goes on an issued and on a received invoice, so one message
                 // has to list both agendas, issued first, with " ," between them.
                 s.dbS()->ExecSQL(QStringLiteral("INSERT INTO SVFH (DoklSRada, DoklSCislo, Firma) VALUES ('FV', '1', ?)"),
                                  {code});
                 s.dbS()->ExecSQL(QStringLiteral("INSERT INTO SPFH (DoklSRada, DoklSCislo, Firma) VALUES ('FP', '1', ?)"),
                                  {code});
             },
             QStringLiteral("Firmu nelze smazat. Firma (ODB1) je použita v agendě Vydané faktury ,Přijaté faktury.")},
            {"account of a stock operation item", l.taRozvrh, "Ucet", "INSERT INTO LROZVRH (Ucet) VALUES (?)",
             QStringLiteral("504900"),
             [&](const QString &code) {
                 s.dbS()->ExecSQL(
                     QStringLiteral("INSERT INTO SKLOPERP (DoklSRada, DoklSCislo, Klic, UcetDal) VALUES ('S', '1', 1, ?)"),
                     {code});
             },
             QStringLiteral("Účet nelze změnit ani smazat. Účet (504900) je použitý v agendě Položky skladových "
                            "operací.")},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            TFTable &list = *row.List;
            addListRow(l, list, QString::fromLatin1(row.ListSql), row.Code);
            row.Use(row.Code);
            // Delete acts on the current record, so the code has to be found first. If it is not,
            // the assertion leaves the lambda before some other record could be deleted.
            ASSERT_TRUE(list.Locate(QString::fromLatin1(row.Key), row.Code));
            // The user's question is switched off for this delete only, so the last message is the
            // refusal and not the question.
            list.ConfirmUsrDelete = false;
            EXPECT_THROW(list.Delete(), EAbort);
            list.ConfirmUsrDelete = true;
            EXPECT_EQ(messages->Last().Text, row.Message);
            // Reading the list again makes the next Locate look at what is stored and not at what
            // the dataset held before the refused delete.
            list.Refresh();
            EXPECT_TRUE(list.Locate(QString::fromLatin1(row.Key), row.Code)) << "the code stays";
        }
    });
}

// Calls the Find functions directly, without a delete. All uses are planted up front, and the
// cases then vary only the function, the code and the stock method.
TEST_F(WhereUsedInStock, EachAgendaThatHoldsTheCodeIsNamedOnceInItsOrder)
{
    inCompany("P", [&] {
        TdmS &s = dmS();
        const auto exec = [&](const char *sql) { s.dbS()->ExecSQL(QString::fromLatin1(sql)); };
        exec("INSERT INTO SOBJH (DoklSRada, DoklSCislo) VALUES ('R1', '1')");
        // The invoices take series R2 and the header takes account 311000, so R1 is found only in
        // orders and 604000 only on the invoice item.
        exec("INSERT INTO SVFH (DoklSRada, DoklSCislo, UcetMD) VALUES ('R2', '1', '311000')");
        exec("INSERT INTO SVFP (DoklSRada, DoklSCislo, Klic, UcetDal) VALUES ('R2', '1', 1, '604000')");
        // Account 132000 is held by a card and by a movement type. Method A must report both, the
        // price list first; method B must report neither.
        exec("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Ucet) VALUES ('HL', 'ROH', '132000')");
        exec("INSERT INTO STYPPOH (TypPohybu, Ucet) VALUES ('PZ', '132000')");
        // K1 goes into two fields of the same parameters record, yet the agenda of the parameters
        // is to be named once.
        setSklPar(s, "VFDruhX", QStringLiteral("K1"));
        setSklPar(s, "PFDruhZaokr", QStringLiteral("K1"));
        const struct
        {
            const char *Name;
            const char *Method;
            bool (*Find)(TdmS &, const QString &, QStringList &);
            const char *Code;
            // The order matters in the comparison. An empty list also means that Find has to
            // return false.
            QStringList Agendas;
        } rows[] = {
            {"series used only in orders", "B", FindRadaInStock, "R1", {QStringLiteral("Objednávky")}},
            {"credit account of an issued invoice item", "B", FindUcetInStock, "604000",
             {QStringLiteral("Položky vydaných faktur")}},
            {"account on a card with method B", "B", FindUcetInStock, "132000", {}},
            {"account on a card and a movement type with method A", "A", FindUcetInStock, "132000",
             {QStringLiteral("Ceník"), QStringLiteral("Typy skladových pohybů")}},
            {"posting kind in both parameter sets", "B", FindDruhInStock, "K1", {QStringLiteral("Parametry skladu")}},
            {"unused series", "A", FindRadaInStock, "R9", {}},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            // Set again for each case, as the cases switch between B and A and the result for an
            // account depends on it.
            setSklPar(s, "MetodaSkladu", QString::fromLatin1(row.Method));
            // Starts with an entry so that a Find that only appends would fail. For the unused R9
            // the list has to come back empty, without "left over".
            QStringList list{QStringLiteral("left over")};
            EXPECT_EQ(row.Find(s, QString::fromLatin1(row.Code), list), !row.Agendas.isEmpty());
            EXPECT_EQ(list, row.Agendas);
        }
    });
}

// An agenda the check cannot read does not make a code look unused: the delete is refused after the
// message naming the agenda.
TEST_F(WhereUsedInStock, ACheckThatFailsRefusesTheDelete)
{
    inCompany("P", [&] {
        TdmS &s = dmS();
        TdmL &l = dmL();
        addListRow(l, *l.taDoklRady, QStringLiteral("INSERT INTO LDOKLADY (Rada, Agenda) VALUES (?, 'O')"),
                   QStringLiteral("R1"));
        // Both datasets are closed first, so that neither is left open on a table that is about to
        // be dropped.
        s.taObjP->Close();
        s.taObjH->Close();
        s.dbS()->ExecSQL(QStringLiteral("DROP TABLE SOBJP"));
        s.dbS()->ExecSQL(QStringLiteral("DROP TABLE SOBJH"));
        TFTable &rady = *l.taDoklRady;
        ASSERT_TRUE(rady.Locate(QStringLiteral("Rada"), QStringLiteral("R1")));
        rady.ConfirmUsrDelete = false;
        EXPECT_THROW(rady.Delete(), EAbort);
        rady.ConfirmUsrDelete = true;
        // The agenda is named in the caption here, while the text is a general request to try
        // again later.
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Objednávky"));
        EXPECT_EQ(messages->Last().Text, QStringLiteral("Nepodařilo se prověřit agendu. Opakujte později"));
        rady.Refresh();
        EXPECT_TRUE(rady.Locate(QStringLiteral("Rada"), QStringLiteral("R1")));

        // Starts as false, so the true expected below can only have been set by the call.
        bool exists = false;
        // The return value tells whether the check could be made, and exists whether the key is
        // there. A caller that looks only at exists therefore still keeps the code.
        EXPECT_FALSE(RecordExistsByKey(*s.taObjH, QStringLiteral("DoklSRada"), {}, QStringLiteral("R1"), {}, exists));
        EXPECT_TRUE(exists) << "a key that cannot be checked counts as used";
    });
}

// The return value is true in each case, also when the key is not found, because the table could
// be read; the answer itself is in exists.
TEST_F(WhereUsedInStock, RecordExistsByKeyTestsOneOrTwoFields)
{
    inCompany("P", [&] {
        TdmS &s = dmS();
        // This is the only card the cases rely on: warehouse H'L with item ROH.
        s.dbS()->ExecSQL(QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu) VALUES (?, ?)"),
                         {QStringLiteral("H'L"), QStringLiteral("ROH")});
        const struct
        {
            const char *Name;
            // With Field2 empty, Value2 is ignored: H'L with XYZ still exists. With PolozkaSkladu
            // as Field2 both must match, so H'L with CHL does not.
            QString Field2, Value1, Value2;
            bool Exists;
        } rows[] = {
            {"warehouse with an apostrophe", {}, QStringLiteral("H'L"), {}, true},
            {"empty second field tests the first only", {}, QStringLiteral("H'L"), QStringLiteral("XYZ"), true},
            {"both fields", QStringLiteral("PolozkaSkladu"), QStringLiteral("H'L"), QStringLiteral("ROH"), true},
            {"second field differs", QStringLiteral("PolozkaSkladu"), QStringLiteral("H'L"), QStringLiteral("CHL"), false},
            {"other warehouse", {}, QStringLiteral("HL"), {}, false},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            // Starts as the opposite of the expected answer, so a call that leaves it untouched
            // fails.
            bool exists = !row.Exists;
            EXPECT_TRUE(RecordExistsByKey(*s.taCenik, QStringLiteral("Sklad"), row.Field2, row.Value1, row.Value2,
                                          exists));
            EXPECT_EQ(exists, row.Exists);
        }
    });
}
