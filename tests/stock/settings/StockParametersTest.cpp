/*
 * Checks the rules for the single record of stock parameters, in double-entry books (P) and
 * single-entry books (J). spValidRecord writes a record that passes, then spRun takes it through a
 * table of cases: each opens an edit, spoils some fields, collects the errors and cancels, so the
 * next case starts from the valid record again. The first test also covers warnings and the
 * operations that the parameter table itself refuses.
 */
#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/operations/StockParameters.h"

#include "data/CompanyContext.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/sys/Exception.h"
#include "tests/support/ScriptedMessages.h"

#include <QTemporaryDir>

namespace {

using StockParameters = StockProgram;

// A record every check passes: plain receipt and issue types, transfer types on the transfer fields, one
// posting kind everywhere, method A.
void spValidRecord(TdmS &dm)
{
    // The parameter record is written with SQL because the table refuses Append and Delete, as the
    // first test shows. The movement types and posting kinds it refers to are inserted first.
    TDatabase &db = *dm.dbS();
    // The flags Prijem and Prevod tell the four types apart: P01 is 1/0, V01 0/0, PP 1/1 and PV
    // 0/1. The cases put a type on a field that wants another pair.
    db.ExecSQL(QStringLiteral("INSERT INTO STYPPOH (TypPohybu, Nazev, Prijem, Prevod, PocStav) VALUES "
                              "('P01', 'Nákup', 1, 0, 0), ('V01', 'Prodej', 0, 0, 0), ('PP', 'Převod příjem', 1, 1, 0), "
                              "('PV', 'Převod výdej', 0, 1, 0)"));
    db.ExecSQL(QStringLiteral("INSERT INTO LDRUHY (Druh, Nazev) VALUES ('QD1', 'Zboží')"));
    QStringList columns{QStringLiteral("ID"), QStringLiteral("MetodaSkladu")};
    QVariantList values{1, QStringLiteral("A")};
    // Name and value are appended together, so both lists keep the same order and length, which
    // the positional binding of the INSERT needs.
    const auto add = [&](const QString &column, const QString &value) {
        columns << column;
        values << value;
    };
    // Seven letters give fourteen posting-kind fields. The movement types below have an eighth
    // letter, S, for which no posting kind is filled.
    for (const char typ : QByteArrayLiteral("ZMVPOLN")) {
        add(QStringLiteral("VFDruh") + QLatin1Char(typ), QStringLiteral("QD1"));
        add(QStringLiteral("PFDruh") + QLatin1Char(typ), QStringLiteral("QD1"));
    }
    add(QStringLiteral("VFDruhZaokr"), QStringLiteral("QD1"));
    add(QStringLiteral("PFDruhZaokr"), QStringLiteral("QD1"));
    // Eight letters with six prefixes give 48 fields. With the sixteen posting kinds, ID and
    // MetodaSkladu the record has 66 columns. The SP and SV fields take the transfer types PP and
    // PV, the others the plain ones.
    for (const char typ : QByteArrayLiteral("ZMVPOLSN")) {
        add(QStringLiteral("PTypPohybu") + QLatin1Char(typ), QStringLiteral("P01"));
        add(QStringLiteral("VTypPohybu") + QLatin1Char(typ), QStringLiteral("V01"));
        add(QStringLiteral("IPTypP") + QLatin1Char(typ), QStringLiteral("P01"));
        add(QStringLiteral("IVTypP") + QLatin1Char(typ), QStringLiteral("V01"));
        add(QStringLiteral("SPTypP") + QLatin1Char(typ), QStringLiteral("PP"));
        add(QStringLiteral("SVTypP") + QLatin1Char(typ), QStringLiteral("PV"));
    }
    db.ExecSQL(QStringLiteral("DELETE FROM SPARAMSKL"));
    // One question mark is made for each column, so a field added above needs no change here.
    db.ExecSQL(QStringLiteral("INSERT INTO SPARAMSKL (%1) VALUES (%2)")
                   .arg(columns.join(QLatin1Char(',')), QStringList(columns.size(), QStringLiteral("?")).join(u',')),
               values);
    // The dataset still holds the record from before the DELETE, and the cases edit through the
    // dataset.
    dm.taSklPar->Refresh();
}

struct SpSet
{
    const char *field;
    QVariant value;
};
struct SpLine
{
    const char *field;
    QString text; // empty: any text
};
// Errors are expected in the order in which the check reports them, and one field may appear
// twice.
struct SpCase
{
    const char *name;
    std::vector<SpSet> set;
    const char *checked; // a field checked alone, else the whole record
    std::vector<SpLine> errors;
};

void spRun(TdmS &dm, const std::vector<SpCase> &cases)
{
    TFTable &t = *dm.taSklPar;
    for (const SpCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The edit is never posted. The checks read the changed values from the open record, and
        // Cancel at the end of the case takes them back.
        t.Edit();
        for (const auto &[field, value] : c.set)
            if (value.isNull())
                t.FieldByName(QLatin1String(field))->Clear();
            else
                t.FieldByName(QLatin1String(field))->SetValue(value);
        TCheckList errors;
        // A null field asks for the check of the whole record.
        const TField *checked = c.checked ? t.FieldByName(QLatin1String(c.checked)) : nullptr;
        // The return value must agree with the list: true exactly when at least one error is
        // expected.
        EXPECT_EQ(CheckSklParErrors(dm, errors, checked), !c.errors.empty());
        // The sizes must match before the loop indexes both lists.
        ASSERT_EQ(errors.size(), qsizetype(c.errors.size()));
        for (size_t i = 0; i < c.errors.size(); ++i) {
            // Fields are compared by pointer, so the error must name the field object of this very
            // table.
            EXPECT_EQ(errors[qsizetype(i)].Field, t.FieldByName(QLatin1String(c.errors[i].field)));
            if (!c.errors[i].text.isEmpty())
                EXPECT_EQ(errors[qsizetype(i)].Text, c.errors[i].text);
        }
        t.Cancel();
    }
}

// These texts are also expected when only the transfer flag is wrong: P01 is a receipt, yet on
// SPTypPZ it gives the receipt message because that field wants a transfer.
const QString spReceipt = QStringLiteral("Typ pohybu musí být příjmový. Změňte typ pohybu");
const QString spIssue = QStringLiteral("Typ pohybu musí být výdajový. Změňte typ pohybu");

} // namespace

TEST_F(StockParameters, TheChecksOfDoubleEntryBooks)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        spValidRecord(dm);
        // Gives the cases a folder that exists for as long as they run. The same path with "/nic"
        // appended serves as the one that doesn't.
        QTemporaryDir obrazky;
        // An unknown type NIC gives two errors on a receipt field, not found and not a receipt,
        // but only one on an issue field. A field checked alone hides errors of other movement
        // types, while an empty required field is reported whichever field is asked for: with
        // ObrRoot checked, the empty VFDruhM appears and the NIC in PTypPohybuP doesn't. The
        // series in EDoklRadaObj matters only while EObchod is on.
        spRun(dm, {
            {"a valid record", {}, nullptr, {}},
            {"an empty posting kind", {{"VFDruhZ", QString()}}, nullptr, {{"VFDruhZ", QString()}}},
            {"an unknown posting kind",
             {{"PFDruhZaokr", QStringLiteral("XX")}},
             nullptr,
             {{"PFDruhZaokr", QStringLiteral("Chybný druh účtování XX. Opravte druh nebo jej doplňte do seznamu "
                                             "druhů.")}}},
            {"method C",
             {{"MetodaSkladu", QStringLiteral("C")}},
             nullptr,
             {{"MetodaSkladu", QStringLiteral("V podvojném účetnictví jsou povoleny metody vedení skladu A a B. "
                                              "Změňte medodu vedení skladu")}}},
            {"an empty receipt type of semi-products", {{"PTypPohybuP", QString()}}, nullptr, {}},
            {"an unknown receipt type",
             {{"PTypPohybuP", QStringLiteral("NIC")}},
             nullptr,
             {{"PTypPohybuP", QStringLiteral("Neexistující skladový pohyb NIC. Změňte pohyb nebo doplňte pohyb do "
                                             "seznamu typů pohybů.")},
              {"PTypPohybuP", spReceipt}}},
            {"an unknown issue type",
             {{"VTypPohybuN", QStringLiteral("NIC")}},
             nullptr,
             {{"VTypPohybuN", QStringLiteral("Neexistující skladový pohyb NIC. Změňte pohyb nebo doplňte pohyb do "
                                             "seznamu typů pohybů.")}}},
            {"a plain receipt on a transfer's receipt", {{"SPTypPZ", QStringLiteral("P01")}}, nullptr, {{"SPTypPZ", spReceipt}}},
            {"a transfer issue on a document's issue", {{"VTypPohybuM", QStringLiteral("PV")}}, nullptr, {{"VTypPohybuM", spIssue}}},
            {"a receipt on an inventory shortage", {{"IVTypPO", QStringLiteral("P01")}}, nullptr, {{"IVTypPO", spIssue}}},
            {"an empty transfer field", {{"SVTypPL", QString()}}, nullptr, {{"SVTypPL", QString()}}},
            {"services are not checked", {{"PTypPohybuL", QStringLiteral("NIC")}}, nullptr, {}},
            {"another field checked alone",
             {{"PTypPohybuP", QStringLiteral("NIC")}},
             "VTypPohybuZ",
             {}},
            {"required fields whatever field is checked",
             {{"VFDruhM", QString()}, {"PTypPohybuP", QStringLiteral("NIC")}},
             "ObrRoot",
             {{"VFDruhM", QString()}}},
            {"a picture folder", {{"ObrRoot", obrazky.path()}}, nullptr, {}},
            {"a missing picture folder",
             {{"ObrRoot", QString(obrazky.path() + QStringLiteral("/nic"))}},
             nullptr,
             {{"ObrRoot", QStringLiteral("Neexistuje zadaná cesta k adresáři s obrázky: %1/nic.").arg(obrazky.path())}}},
            {"an e-shop without its series", {{"EObchod", QVariant(true)}}, nullptr, {{"EDoklRadaObj", QString()}}},
            {"an e-shop with an unknown series",
             {{"EObchod", QVariant(true)}, {"EDoklRadaObj", QStringLiteral("ZZZ")}},
             nullptr,
             {{"EDoklRadaObj", QStringLiteral("Dokladová řada pro E-shop neexistuje")}}},
            {"no e-shop, unknown series", {{"EDoklRadaObj", QStringLiteral("ZZZ")}}, nullptr, {}},
        });

        // rounding above whole units is a warning only
        TFTable &t = *dm.taSklPar;
        t.Edit();
        t.FieldByName(QStringLiteral("PocetMistPC"))->SetAsInteger(1);
        // Separate lists show that the value lands among the warnings and leaves the errors empty.
        TCheckList errors, warnings;
        EXPECT_FALSE(CheckSklParErrors(dm, errors, nullptr));
        EXPECT_TRUE(CheckSklParWarnings(dm, warnings, nullptr));
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_EQ(warnings[0].Field, t.FieldByName(QStringLiteral("PocetMistPC")));
        // Returns to browse state, so that the Edit below is a new attempt and not a call on an
        // open edit.
        t.Cancel();

        // no edit while a movement type is unsaved
        dm.taTypyPoh->Append();
        EXPECT_THROW(t.Edit(), EAbort);
        EXPECT_EQ(t.State(), dsBrowse);
        // Drops the unsaved movement type, so the refusals that follow can't be due to it.
        dm.taTypyPoh->Cancel();

        // one record, never deleted
        EXPECT_THROW(t.Append(), EAbort);
        EXPECT_THROW(t.Delete(), EAbort);
        // Counted in the database, to show that the refused calls changed nothing there.
        EXPECT_EQ(dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM SPARAMSKL")).toInt(), 1);
    });
}

TEST_F(StockParameters, SingleEntryBooksNeedNoPostingKinds)
{
    inCompany("J", [&] {
        TdmS &dm = dmS();
        // The exemptions below hold only if the company really isn't in double entry, so this is
        // settled first.
        ASSERT_FALSE(dm.Company().IsPU());
        spValidRecord(dm);
        // The first case joins two values that each give an error in double-entry books, and here
        // expects none. The second shows that the direction and transfer rules for movement types
        // don't depend on the kind of books.
        spRun(dm, {
            {"an empty posting kind and method C", {{"VFDruhZ", QString()}, {"MetodaSkladu", QStringLiteral("C")}}, nullptr, {}},
            {"movement types still", {{"SPTypPZ", QStringLiteral("P01")}}, nullptr, {{"SPTypPZ", spReceipt}}},
        });
    });
}
