/*
 * Checks the installed field catalogue against the tables that show its labels: fields must carry
 * readable Czech labels, reading many rows at once must agree with looking fields up singly, and
 * coded fields must offer their values. SetUp loads the catalogue into the program-wide module g.
 * A test that needs company tables then calls openModules with a company kind, which builds a
 * ledger and an accounting module and registers both with g, and reaches their tables through
 * table(). The kind set in g->FirmaKind is shared by the look-ups that follow, so a test sets it
 * before it reads labels.
 */
#include "AccountingFixture.h"

#include "ledger/RecordChecks.h"

#include "data/FieldCodeList.h"
#include "data/schema/InstallData.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"

#include <QMap>
#include <QRegularExpression>

namespace {

// The program's installed field catalogue over a ledger and an accounting module whose tables run the
// program-wide module's system events, as the program makes them, for a company of the given kind.
class FieldCatalog : public AccountingFixture
{
protected:
    void SetUp() override
    {
        AccountingFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the code below would go on to use g after a failed start.
        if (HasFatalFailure())
            return;
        LoadInstallData(*g->dbL(), QStringLiteral("GDATA/L"));
        // The catalogue tables are reopened after the load, so that the look-ups read the rows
        // just loaded.
        for (TFTable *t : {g->taFields, g->taTables}) {
            t->Close();
            t->Open();
        }
    }
    void TearDown() override
    {
        // The modules go first, while g can still be told to forget them. The base class takes
        // down its own part afterwards.
        closeModules();
        AccountingFixture::TearDown();
    }

    // May be called again within a test to change the kind. The modules are then built anew, so a
    // table or field reference taken before the call is no longer valid.
    void openModules(const QString &kind)
    {
        closeModules();
        // Set before the modules connect, so that they meet the new kind from the start. The
        // lambda keeps its own copy of the string because it is called long after this function
        // has returned.
        g->FirmaKind = [kind] { return kind; };
        ledger = ConnectLedger(gContext, dir.path());
        // The accounting module is given a reference to the ledger, so the ledger has to exist
        // before it and be released after it.
        accounting = ConnectAccounting(gContext, *ledger, dir.path());
        ledger->FirmaChanged();
        // g receives plain pointers and the fixture keeps the ownership. That is why closeModules
        // clears both registrations before it destroys the modules.
        g->SetCompanyModule(TCompanyModule::L, ledger.get());
        g->SetCompanyModule(TCompanyModule::C, accounting.get());
    }

public:
    // Public, like the helpers below, because the lambdas in the test cases reach the fixture
    // through a FieldCatalog reference, and a derived test class may not use protected members
    // through a reference to its base.
    TdmG &catalogue() { return *g; }
    void closeModules()
    {
        // GoogleTest runs TearDown even after a failed SetUp, so g may be null here. Calling this
        // twice, or before openModules, does no harm: the pointers are simply reset again.
        if (g) {
            g->SetCompanyModule(TCompanyModule::C, nullptr);
            g->SetCompanyModule(TCompanyModule::L, nullptr);
        }
        accounting.reset();
        ledger.reset();
    }
    // Searches the ledger first and the accounting module second, and returns the first match.
    // Both modules are dereferenced, so openModules must have run.
    TFTable &table(const char *name)
    {
        // The casts give both pointers one type, which the braced list needs.
        for (TdmAbs *module : {static_cast<TdmAbs *>(ledger.get()), static_cast<TdmAbs *>(accounting.get())})
            if (TFTable *t = TdmG::FindModuleTable(*module, QString::fromLatin1(name)))
                return *t;
        // Throwing lets the function return a reference, and a mistyped table name ends the test
        // with that name in the message.
        throw Exception(QStringLiteral("Tabulka %1 chybí").arg(QString::fromLatin1(name)));
    }
    // Does not open the table, so it reads the label as it stands after openModules.
    QString label(const char *tableName, const char *field)
    {
        return table(tableName).FieldByName(field)->DisplayLabel();
    }

    // Members are destroyed in reverse order, so accounting goes before the ledger it refers to
    // even when closeModules has not run.
    std::unique_ptr<TdmL> ledger;
    std::unique_ptr<TdmC> accounting;
};

// The pattern catches a label such as "KodBanky", where a second capital follows small letters
// without a space. It passes "Kód banky", and also "DPH", which has no small letter after its
// first.
TEST_F(FieldCatalog, EveryFieldOfTheLedgerAndAccountingTablesHasACzechLabel)
{
    // A label that reads like a field name: two words run together, each with a capital.
    const QRegularExpression internal(QStringLiteral("^[A-Z][a-z]+[A-Z]"));
    for (const char *kind : {"P", "J", "H"}) {
        SCOPED_TRACE(kind);
        openModules(QString::fromLatin1(kind));
        for (TdmAbs *module : {static_cast<TdmAbs *>(ledger.get()), static_cast<TdmAbs *>(accounting.get())}) {
            for (TFTable *t : module->Tables()) {
                if (!t->Active())
                    t->Open();
                for (int i = 0; i < t->FieldCount(); ++i) {
                    const TField &field = *t->Fields(i);
                    // Together with the kind traced above, a failure names the exact field, such
                    // as CPOKL.DB.Text under kind P.
                    SCOPED_TRACE(QString(t->TableName() + QLatin1Char('.') + field.FieldName()).toStdString());
                    EXPECT_TRUE(g->FindFieldInfo(t->TableName(), field.FieldName()))
                        << "a view would drop a field the catalogue does not name";
                    EXPECT_FALSE(field.DisplayLabel().isEmpty());
                    // Qt takes an ampersand in a button or menu text as the mark of an access key,
                    // so none may stand in a plain label.
                    EXPECT_FALSE(field.DisplayLabel().contains(QLatin1Char('&')));
                    EXPECT_FALSE(internal.match(field.DisplayLabel()).hasMatch()) << field.DisplayLabel().toStdString();
                }
            }
        }
    }
}

// These lists belong to g and not to the company's modules, so one kind is enough. The second half
// of the pattern also refuses a label made only of unaccented capitals: "ICO" is caught, while
// "IČO" passes because Č lies outside A-Z.
TEST_F(FieldCatalog, EveryFieldOfTheProgramsListsShownInWindowsHasACzechLabel)
{
    // A label that reads like a field name: two words run together, each with a capital, or a bare code in capitals.
    const QRegularExpression internal(QStringLiteral("^([A-Z][a-z]+[A-Z]|[A-Z]+$)"));
    openModules(QStringLiteral("P"));
    for (TFTable *t : {g->taBanky, g->taFinUrad, g->taObce, g->taPravFrm, g->taSouvz}) {
        if (!t->Active())
            t->Open();
        for (int i = 0; i < t->FieldCount(); ++i) {
            const TField &field = *t->Fields(i);
            SCOPED_TRACE(QString(t->TableName() + QLatin1Char('.') + field.FieldName()).toStdString());
            EXPECT_TRUE(g->FindFieldInfo(t->TableName(), field.FieldName()))
                << "a view would drop a field the catalogue does not name";
            // The status bar of the list describes the field by its label, never by its name.
            EXPECT_FALSE(internal.match(g->GetFieldShortHint(field)).hasMatch())
                << g->GetFieldShortHint(field).toStdString();
            EXPECT_FALSE(field.DisplayLabel().contains(QLatin1Char('&')));
        }
    }
    // The pattern would let an empty hint through, so one real text is compared as well.
    EXPECT_EQ(g->GetFieldShortHint(*g->taSouvz->FieldByName(QStringLiteral("Ucet"))), QStringLiteral("Účet"));
}

// Needs no company modules: both ways of reading work on g's own catalogue and differ only by the
// kind set in the loop.
TEST_F(FieldCatalog, OneReadOfATablesRowsFindsWhatEachFieldsSearchFinds)
{
    // Every table and field the installed catalogue names, a table named in other letters and a field
    // it lacks.
    QMap<QString, QStringList> fields;
    // The names are gathered into a map before the comparisons start, because the searches below
    // move the same table to other rows.
    TFTable &rows = *g->taFields;
    for (rows.First(); !rows.Eof(); rows.Next())
        fields[rows.FieldByName(QStringLiteral("TableName"))->AsString()]
            << rows.FieldByName(QStringLiteral("FieldName"))->AsString();
    // An empty catalogue would make the loops below pass without comparing anything, and
    // firstKey() needs at least one entry.
    ASSERT_FALSE(fields.isEmpty());
    // The same field list under the table's name in small letters makes both ways of reading treat
    // letter case alike.
    fields[fields.firstKey().toLower()] = fields.first();
    // A name missing from the catalogue goes into each list, so that the "not found" answer is
    // compared too.
    for (QStringList &names : fields)
        names << QStringLiteral("NeniVKatalogu");

    // The empty kind stands for a company whose kind is not given.
    for (const char *kind : {"", "P", "J", "C", "H", "N"}) {
        SCOPED_TRACE(kind);
        g->FirmaKind = [kind] { return QString::fromLatin1(kind); };
        for (auto table = fields.cbegin(); table != fields.cend(); ++table) {
            const QHash<QString, TFieldCatalogRow> read = g->FieldCatalogRows(table.key());
            for (const QString &name : table.value()) {
                SCOPED_TRACE(QString(table.key() + QLatin1Char('.') + name).toStdString());
                // Besides answering, the search leaves g->taFields on the row it found. The
                // expectations below read that row through rows, so no other look-up may come
                // between.
                const bool found = g->FindFieldInfo(table.key(), name);
                // Fatal, because a row missing from the hash would otherwise be compared as a
                // default-made one.
                ASSERT_EQ(read.contains(name), found);
                if (!found)
                    continue;
                // On a const QHash the index operator returns a value, which the const reference
                // keeps alive to the end of the loop body.
                const TFieldCatalogRow &row = read[name];
                EXPECT_EQ(row.ProUcto, rows.FieldByName(QStringLiteral("ProUcto"))->AsString());
                EXPECT_EQ(row.Visible, rows.FieldByName(QStringLiteral("Visible"))->AsBoolean());
                EXPECT_EQ(row.ReadOnly, rows.FieldByName(QStringLiteral("ReadOnly"))->AsBoolean());
                const QString hint = rows.FieldByName(QStringLiteral("ShortHint"))->AsString();
                // A field without a short hint is described by its label, and the row read in bulk
                // must already hold that substitute.
                EXPECT_EQ(row.ShortHint,
                          hint.isEmpty() ? rows.FieldByName(QStringLiteral("DisplayLabel"))->AsString() : hint);
                // The form with an argument judges the given value, the one without reads the
                // current catalogue row. Both must decide alike for the kind that is set.
                EXPECT_EQ(g->IsFieldForFirma(row.ProUcto), g->IsFieldForFirma());
            }
        }
    }
}

// Each case takes the road on which a user meets the text, such as an error message, a check, a
// status bar hint or a label, and compares the exact wording.
TEST_F(FieldCatalog, UsersReadTheLabelsWhereTheyMetFieldNames)
{
    const struct
    {
        const char *name;
        const char *kind;
        std::function<QString(FieldCatalog &)> shown;
        QString expected;
    } cases[] = {
        {"a bad number names the field by its caption", "P",
         [](FieldCatalog &f) {
             TFTable &t = f.table("CPOKL.DB");
             // A value can be set only in a record being written. The exception is caught so that
             // Cancel still runs; if none is thrown, the message stays empty and the comparison
             // fails.
             t.Append();
             QString message;
             try {
                 t.FieldByName(QStringLiteral("CastkaVlastni"))->SetAsString(QStringLiteral("12abc"));
             } catch (const EDatabaseError &e) {
                 message = e.Message();
             }
             t.Cancel();
             return message;
         },
         QStringLiteral("'12abc' není platná hodnota (číslo) pole 'Částka'")},
        {"a missing account names the side of the posting", "P",
         [](FieldCatalog &f) {
             TFTable &t = f.table("LDRUHY.DB");
             t.Append();
             TCheckList list;
             int count = 0;
             CheckRequiredField(*t.FieldByName(QStringLiteral("UcetMD")), list, count, true);
             t.Cancel();
             // An empty list gives an empty text, so a check that reports nothing fails the
             // comparison instead of reading a first entry that is not there.
             return list.isEmpty() ? QString() : list.first().Text;
         },
         QStringLiteral("Nezadaná hodnota údaje Má dáti.")},
        {"the status bar describes the paid document", "P",
         [](FieldCatalog &f) {
             return f.catalogue().GetFieldShortHint(*f.table("CPOKL.DB").FieldByName(QStringLiteral("DokladS")));
         },
         QStringLiteral("Uhrazovaný doklad")},
        {"the status bar describes a calculated kind name", "P",
         [](FieldCatalog &f) {
             return f.catalogue().GetFieldShortHint(*f.table("CPOKL.DB").FieldByName(QStringLiteral("CaNazevDruhu")));
         },
         QStringLiteral("Název druhu")},
        {"a calculated field keeps its label when its table opens again", "P",
         [](FieldCatalog &f) {
             TFTable &t = f.table("CPZ.DB");
             t.Close();
             t.Open();
             return t.FieldByName(QStringLiteral("CaFirmaNazev"))->DisplayLabel();
         },
         QStringLiteral("Název firmy")},
        {"a filter lists the paid document's number", "P",
         [](FieldCatalog &f) { return f.label("CPZ.DB", "DoklSCislo"); }, QStringLiteral("Číslo uhrazovaného dokladu")},
        {"the cash desk's moment of payment", "P", [](FieldCatalog &f) { return f.label("CPOKL.DB", "KdyUcPripad"); },
         QStringLiteral("Platba")},
        {"a centre in double entry", "P", [](FieldCatalog &f) { return f.label("CPOKL.DB", "Stredisko"); },
         QStringLiteral("Středisko")},
        {"a centre in single entry", "C", [](FieldCatalog &f) { return f.label("CPOKL.DB", "Stredisko"); },
         QStringLiteral("Středisko")},
        {"a household's place", "H", [](FieldCatalog &f) { return f.label("CPOKL.DB", "Stredisko"); },
         QStringLiteral("Místo")},
        {"a household's group of the journal", "H", [](FieldCatalog &f) { return f.label("CDENIK.DB", "Sloupec"); },
         QStringLiteral("Skupina")},
        {"the table itself is named", "P", [](FieldCatalog &f) { return f.table("CPOKL.DB").DisplayLabel; },
         QStringLiteral("Pokladna")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The modules are rebuilt for each case because labels depend on the kind: Stredisko reads
        // "Středisko" for P and C but "Místo" for H.
        openModules(QString::fromLatin1(c.kind));
        EXPECT_EQ(c.shown(*this), c.expected);
    }
}

// What the catalogues gave a table: its label, and each field's label and lookup mark.
QStringList labelsOf(const TFTable &table)
{
    // The first line joins name, tag and label, as in "CPOKL.DB_1: Místa". Each field then adds a
    // line such as "Text=?/7", which is how it looks after scramble.
    QStringList labels{table.TableName() + QLatin1Char('_') + QString::number(table.Tag) + QStringLiteral(": ") +
                       table.DisplayLabel};
    for (int i = 0; i < table.FieldCount(); ++i) {
        const TField &field = *table.Fields(i);
        labels << field.FieldName() + QLatin1Char('=') + field.DisplayLabel() + QLatin1Char('/') +
                      QString::number(field.Tag());
    }
    return labels;
}

// Labels no catalogue gives, so that a table or field the pass leaves out shows.
void scramble(TFTable &table)
{
    // The table's own tag is left alone, since the look-up finds the table's row by it. The
    // fields' tags are changed too, so that a pass which renews labels but forgets the lookup
    // marks is noticed.
    table.DisplayLabel = QStringLiteral("?");
    for (int i = 0; i < table.FieldCount(); ++i) {
        table.Fields(i)->SetDisplayLabel(QStringLiteral("?"));
        table.Fields(i)->SetTag(7);
    }
}

// Labelling whole modules reads the catalogues once; each table must still get what its own look-up
// gives: the table's row by its name and tag, the kind's label column, and of a field's rows the one of
// every kind, else the kind's, else the base kind's.
TEST_F(FieldCatalog, APassOverTheModulesLabelsEachTableAsItsOwnLookUp)
{
    // A tagged table (a view of another) has a row of its own under its name and tag.
    g->dbL()->ExecSQL(QStringLiteral("INSERT INTO GZTABLES (TableName, DisplayLabelDU, DisplayLabelJU, DisplayLabelPU) "
                                     "VALUES ('CPOKL.DB_1', 'Místa', 'Pokladna JU', 'Pokladna PU')"));
    // The row was inserted by SQL and not through this table, which therefore has to be reopened
    // to read it.
    g->taTables->Close();
    g->taTables->Open();
    // N shares the label column of P, and C that of J; only H takes the household one.
    const std::pair<const char *, const char *> kinds[] = {
        {"P", "Pokladna PU"}, {"N", "Pokladna PU"}, {"J", "Pokladna JU"}, {"C", "Pokladna JU"}, {"H", "Místa"}};
    for (const auto &[kind, taggedLabel] : kinds) {
        SCOPED_TRACE(kind);
        openModules(QString::fromLatin1(kind));
        // With tag 1 the table is looked up as "CPOKL.DB_1", the row inserted above.
        table("CPOKL.DB").Tag = 1;
        std::vector<TFTable *> tables;
        for (TdmAbs *module : {static_cast<TdmAbs *>(ledger.get()), static_cast<TdmAbs *>(accounting.get())})
            for (TFTable *t : module->Tables()) {
                if (!t->Active())
                    t->Open();
                tables.push_back(t);
            }
        // Every table is recorded and then scrambled before the common pass starts, so whatever
        // the pass does not write stays "?" and differs from the record.
        std::vector<QStringList> ownLookUp;
        for (TFTable *t : tables) {
            g->ApplyFieldCatalog(*t);
            ownLookUp.push_back(labelsOf(*t));
            scramble(*t);
        }
        g->ApplyFieldCatalogToAll();
        for (size_t i = 0; i < tables.size(); ++i)
            EXPECT_EQ(labelsOf(*tables[i]), ownLookUp[i]);
        // Both ways could agree and still be wrong, so the tagged table is also compared with the
        // text that was inserted.
        EXPECT_EQ(table("CPOKL.DB").DisplayLabel, QString::fromUtf8(taggedLabel));
        table("CPOKL.DB").Tag = 0;
    }
}

// Both questions are asked of each field: a field with a value list must offer no form, a field
// with a form must give no lines, and a plain text gives neither.
TEST_F(FieldCatalog, CodedFieldsOfferTheirValuesAndListFieldsTheirForm)
{
    openModules(QStringLiteral("P"));
    const struct
    {
        const char *name;
        const char *table;
        const char *field;
        // A line is the code padded to the field's width, then " ... " and the meaning. The
        // one-character "P" gives "P ... Příjem", while "F" in a field two wide gives "F  ...
        // Faktura".
        QStringList lines; // empty: no value list
        const char *form;  // the list form offered instead, or none
    } cases[] = {
        {"direction of a voucher", "CPOKL.DB", "SmerPlatby", {"P ... Příjem", "V ... Výdej"}, ""},
        {"direction of a bank line", "CBANKAP.DB", "SmerPlatby", {"P ... Příjem", "V ... Výdej"}, ""},
        {"direction of a kind", "LDRUHY.DB", "SmerPlatby", {"P ... Příjem", "V ... Výdej"}, ""},
        {"posting mode of a voucher, with the summary voucher",
         "CPOKL.DB",
         "ZpusobUctovani",
         {"A ... Automaticky", "N ... Neúčtovat", "P ... Později", "? ... Nevím",
          "S ... V položkách souhrnného dokladu"},
         ""},
        {"posting mode of a bank line",
         "CBANKAP.DB",
         "ZpusobUctovani",
         {"A ... Automaticky", "N ... Neúčtovat", "P ... Později", "? ... Nevím"},
         ""},
        {"posting mode of an internal document's item",
         "CINTDOKLSD.DB",
         "ZpusobUctovani",
         {"A ... Automaticky", "N ... Neúčtovat", "P ... Později", "? ... Nevím"},
         ""},
        {"type of a receivable, its code two characters wide",
         "CPZ.DB",
         "TypDokladu",
         {"F  ... Faktura", "P  ... Proforma faktura", "Z  ... Zálohová faktura", "D  ... Dobropis",
          "J  ... Celní deklarace - JCD", "O  ... Přijatá objednávka", "V  ... Vystavená objednávka",
          "N  ... Skladová příjemka", "R  ... Skladová výdejka", "S  ... Převod mezi sklady", "I  ... Inventura"},
         ""},
        {"agenda of a series",
         "LDOKLADY.DB",
         "Agenda",
         {"P  ... Pokladna", "B  ... Bankovní výpisy", "ID ... Interní doklady", "PP ... Příkazy k úhradě",
          "PZ ... Pohledávky a závazky", "PF ... Přijaté faktury", "VF ... Vydané faktury", "UO ... Uzávěrkové operace",
          "O  ... Objednávky", "SO ... Skladové operace"},
         ""},
        {"type of an account",
         "LROZVRH.DB",
         "TypUctu",
         {"A ... Aktivní", "P ... Pasivní", "R ... Rozvahový", "N ... Nákladový", "V ... Výnosový", "Z ... Závěrkový",
          "O ... Ostatní"},
         ""},
        {"closing operation",
         "CUZAVOP.DB",
         "TypUzavOp",
         {"P ... Příjmy", "H ... Odpisy HIM", "N ... Odpisy NIM", "V ... Jiné výdaje",
          "Z ... Položky upravující základ daně"},
         ""},
        {"supply of a VAT type",
         "LSDPH.DB",
         "Plneni",
         {"P ... přijaté plnění", "U ... uskutečněné plnění", "V ... vrácená daň"},
         ""},
        {"a text has no list", "CPOKL.DB", "Text", {}, ""},
        {"the kind of a voucher comes from the kinds", "CPOKL.DB", "Druh", {}, "TfmLDruhy"},
        {"the partner of a receivable comes from the address book", "CPZ.DB", "Firma", {}, "TfmLAdresy"},
        {"an account of a journal line comes from the chart", "CDENIK.DB", "UcetMD", {}, "TfmLRozvrh"},
        {"the VAT type of a bank line comes from the VAT types", "CBANKAP.DB", "TypDPH", {}, "TfmLSDph"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TField &field = *table(c.table).FieldByName(c.field);
        QStringList lines;
        int index = 0;
        // The returned flag has to agree with the lines, so a field without values must answer
        // false and leave the list empty.
        EXPECT_EQ(GetFieldCodeList(field, lines, index), !c.lines.isEmpty());
        EXPECT_EQ(lines, c.lines);
        QString form, keys;
        g->GetFieldLookup(field, form, keys);
        EXPECT_EQ(form, QString::fromLatin1(c.form));
    }
}

} // namespace
