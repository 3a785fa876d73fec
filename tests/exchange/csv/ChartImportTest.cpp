#include "tests/ledger/codelists/CodeListsFixture.h"

#include "exchange/csv/CsvImport.h"

#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TField.h"

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

class ChartImport : public CodeListsFixture
{
protected:
    QList<TImportPair> pairs()
    {
        TFTable &t = *dm->taRozvrh;
        return {{u8("Účet"), t.FieldByName(QStringLiteral("Ucet")), true},
                {u8("Typ"), t.FieldByName(QStringLiteral("TypUctu")), true},
                {u8("Název"), t.FieldByName(QStringLiteral("Nazev")), true}};
    }

    QStringList stored()
    {
        TFTable &t = *dm->taRozvrh;
        QStringList accounts;
        for (t.First(); !t.Eof(); t.Next())
            accounts << t.FieldByName(QStringLiteral("Ucet"))->AsString();
        return accounts;
    }
};

// An import is unattended: a row the record check refuses is listed by its number with the check's
// text and left out, and no discrepancy window stops the run for it.
TEST_F(ChartImport, RowsTheCheckRefusesAreListedWithoutAWindow)
{
    const QString typText = u8("- chyba: Chybný typ účtu (seznam možných hodnot zobrazíte klávesou F12).");
    struct Row
    {
        const char *name;
        TCsvDuplicateMode mode;
    } rows[] = {{"new rows", TCsvDuplicateMode::KeepOld}, {"overwriting", TCsvDuplicateMode::Overwrite}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TCsvImportResult result =
            RunCsvImport(*dm->taRozvrh, pairs(),
                         {{QStringLiteral("311"), QStringLiteral("A"), u8("Odběratelé")},
                          {QStringLiteral("321"), QStringLiteral("Q"), u8("Dodavatelé")},
                          {QStringLiteral("604"), QStringLiteral("V"), u8("Tržby za zboží")}},
                         row.mode);
        EXPECT_TRUE(discrepancies.empty());
        EXPECT_TRUE(result.Completed);
        EXPECT_EQ(result.Errors, (QStringList{u8("Řádek 3 nebyl importován \"321;Q;Dodavatelé\""), typText}));
        EXPECT_EQ(stored(), (QStringList{QStringLiteral("311"), QStringLiteral("604")}));
    }
}

// A row that passes each field's check but not the whole record's is refused at its save the same way,
// also with no form of the list open to show a window on.
TEST_F(ChartImport, RecordsTheSaveRefusesAreListedWithoutAWindow)
{
    TFTable &t = *dm->taTridy;
    const TCsvImportResult result = RunCsvImport(
        t,
        {{u8("Třída"), t.FieldByName(QStringLiteral("Trida")), true},
         {u8("Typ"), t.FieldByName(QStringLiteral("TypUctu")), true},
         {u8("Název"), t.FieldByName(QStringLiteral("Nazev")), true}},
        {{QStringLiteral("5"), QStringLiteral("N"), u8("Náklady")}, {QString(), QStringLiteral("N"), u8("Bez třídy")}},
        TCsvDuplicateMode::KeepOld);
    EXPECT_TRUE(discrepancies.empty());
    EXPECT_TRUE(result.Completed);
    EXPECT_EQ(
        result.Errors,
        (QStringList{u8("Řádek 3 nebyl importován \";N;Bez třídy\""),
                     u8("- chyba: Chybná účtová třída (seznam možných hodnot zobrazíte klávesou F12)."),
                     u8("- chyba: Nezadaná hodnota údaje Trida. Údaj musí obsahovat nějakou hodnotu, zadejte ji.")}));
    EXPECT_EQ(t.RecordCount(), 1);
}

// A new analytic account tells about reposting in a box of its own; an import stores many at once, so it
// keeps the notices of the stored rows, each once, for the end of the run instead of a box per row.
TEST_F(ChartImport, NewAnalyticAccountsAreToldOnceAtTheEnd)
{
    const QString notice = u8("Byl založen nový analytický účet, pokud máte účtováno na syntetickém účtu %1, "
                              "proveďte přeúčtování na analytický účet. Můžete použít v účtovém rozvrhu funkci (F10) "
                              "Globální přeúčtování.");
    const TCsvImportResult result = RunCsvImport(*dm->taRozvrh, pairs(),
                                                 {{QStringLiteral("311"), QStringLiteral("A"), u8("Odběratelé")},
                                                  {QStringLiteral("311001"), QStringLiteral("A"), u8("Odběratelé CZ")},
                                                  {QStringLiteral("311002"), QStringLiteral("A"), u8("Odběratelé EU")},
                                                  {QStringLiteral("321"), QStringLiteral("P"), u8("Dodavatelé")},
                                                  {QStringLiteral("321001"), QStringLiteral("P"), u8("Dodavatelé CZ")},
                                                  {QStringLiteral("604001"), QStringLiteral("Q"), u8("Tržby")}},
                                                 TCsvDuplicateMode::KeepOld);
    EXPECT_TRUE(result.Completed);
    EXPECT_TRUE(messages->Asked().empty());
    EXPECT_EQ(result.Notices, (QStringList{notice.arg(QStringLiteral("311")), notice.arg(QStringLiteral("321"))}))
        << "a refused row's account was not made";
    EXPECT_EQ(stored().size(), 5);
}

// Rows of the address book meet what a typed partner meets: an IČO failing its check digit, of which a
// typed partner is warned, refuses its row in a run nobody watches, and so does a name, a code or an IČO
// longer than its field (never cut without a word); a sound row is stored.
TEST_F(ChartImport, AddressBookRowsMeetATypedPartnersChecks)
{
    TFTable &t = *dm->taAdresy;
    if (!t.Active())
        t.Open();
    const QList<TImportPair> columns = {{u8("Firma"), t.FieldByName(QStringLiteral("Firma")), true},
                                        {u8("Název"), t.FieldByName(QStringLiteral("Nazev")), true},
                                        {u8("IČO"), t.FieldByName(QStringLiteral("ICO")), true}};
    const struct
    {
        const char *name;
        QStringList row;
        QString reason; // what the listed reasons contain
    } rows[] = {
        {"an IČO failing its check digit",
         {QStringLiteral("B1"), u8("Beta"), QStringLiteral("25596642")},
         u8("Chybné IČO")},
        {"a name of 300 characters",
         {QStringLiteral("B2"), QString(300, u'N'), QStringLiteral("25596641")},
         u8("nejvýše 50 znaků")},
        {"a code of 16 characters",
         {QStringLiteral("B3456789012345678"), u8("Gama"), QStringLiteral("25596641")},
         u8("nejvýše 10 znaků")},
        {"an IČO with a tail",
         {QStringLiteral("B4"), u8("Delta"), QStringLiteral("12345678' OR 1=1")},
         u8("nejvýše 10 znaků")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const TCsvImportResult result =
            RunCsvImport(t, columns, {{QStringLiteral("A1"), u8("Alfa"), QStringLiteral("25596641")}, row.row},
                         TCsvDuplicateMode::KeepOld);
        EXPECT_TRUE(discrepancies.empty());
        EXPECT_TRUE(result.Completed);
        ASSERT_GE(result.Errors.size(), 2);
        EXPECT_TRUE(result.Errors.at(0).startsWith(u8("Řádek 3 nebyl importován")));
        EXPECT_TRUE(result.Errors.join(u'\n').contains(row.reason)) << result.Errors.join(u'\n').toStdString();
        EXPECT_EQ(dm->dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM LADRESY")).toInt(), 1);
        dm->dbS()->ExecSQL(QStringLiteral("DELETE FROM LADRESY"));
        t.Refresh();
    }
}
