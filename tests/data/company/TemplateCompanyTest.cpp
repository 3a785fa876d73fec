/*
 * Creates whole company data sets from the templates and examples and checks that their lists
 * agree with each other. The parameterised test covers the seven kinds of books: lists may name
 * only currencies, VAT types, columns and accounts that exist in the same company, and the sums in
 * the chart must add up. The other tests look at the example companies, run the VAT group
 * conditions over generated records, and prove that a save over two shared folders is one
 * transaction. Tables are read from the shared LDATA/S folder or the local LDATA/L folder of the
 * company just created.
 */
#include "CompanyFixture.h"

#include "data/company/TBoFirma.h"
#include "data/company/TDbFirma.h"
#include "data/company/TypOrganizace.h"
#include "data/schema/DataImage.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"
#include "tests/support/TestProgramRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <stdexcept>
#include <utility>

namespace {

// A company made from the template of each kind of books, with the program's installation data.
class NewCompanyData : public CompanyFixture
{
protected:
    void SetUp() override
    {
        // Put in place as the program would build it (before the program's objects: the image is made with
        // objects of its own): building it is not what these cases test.
        const bool imageCopied = CopyDataImage(root.path());
        CompanyFixture::SetUp();
        if (!imageCopied)
            BuildDataImage(nullptr);
    }

    // The values of one column of a table of the new company's ledger folder, opened as a form opens it.
    static QStringList column(TDatabase &db, const char *table, const char *field)
    {
        // The values come in the order in which the table yields its rows and with repeats. The
        // comparison with the partner lists of the examples relies on that order.
        TTable t(&db);
        t.SetTableName(QLatin1String(table));
        t.Open();
        QStringList values;
        for (t.First(); !t.Eof(); t.Next())
            values << t.FieldByName(QLatin1String(field))->AsString();
        return values;
    }
};

// Runs the same test once for each type letter listed at the end, with a new program root each
// time.
class TemplateCompany : public NewCompanyData, public ::testing::WithParamInterface<const char *>
{};

// What the template of one type must contain. The flags are compared in both directions, so a list
// that should not be there fails the test just like one that is absent.
struct Kind
{
    const char *type;
    bool chart;   // double-entry books
    bool columns; // cash-book columns or groups of incomes and expenses
    bool vat;
    // A row only this kind's template has: table, field, value.
    const char *table, *field, *own;
};

Kind kindOf(const char *type)
{
    const Kind kinds[] = {
        {"P", true, false, true, "Lrozvrh", "Ucet", "211"},
        {"N", true, false, true, "Ltridy", "Trida", "9"},
        {"R", true, false, true, "Lrozvrh", "Ucet", "401"},
        {"V", true, false, true, "Ldoklady", "Ucet", "241"},
        {"J", false, true, true, "LSloupce", "Nazev", "Nákup materiálu a zboží"},
        {"C", false, true, true, "LSloupce", "Nazev", "Členské příspěvky"},
        {"H", false, true, false, "LSloupce", "Nazev", "Potraviny"},
    };
    // The result is dereferenced at once, so each letter used in the instantiation needs a row
    // above. qstrcmp compares the texts, where == would compare pointers.
    return *std::find_if(std::begin(kinds), std::end(kinds), [&](const Kind &k) { return qstrcmp(k.type, type) == 0; });
}

TEST_P(TemplateCompany, OpensWithItsListsAndAConsistentChart)
{
    const Kind kind = kindOf(GetParam());
    const QString local = root.filePath(QStringLiteral("DATA/Nova"));
    const QString shared = root.filePath(QStringLiteral("NET/Nova"));
    // Everything below opens the folders created here, so a failure ends the test.
    ASSERT_TRUE(DbFirma().CreateNewData(QLatin1String(kind.type), 2024, local, shared, false));
    TDatabase db(QDir(shared).filePath(QStringLiteral("LDATA/S")));
    TDatabase localDb(QDir(local).filePath(QStringLiteral("LDATA/L")));

    EXPECT_TRUE(column(localDb, "Lagendy", "Agenda").contains(QStringLiteral("PZ")));
    EXPECT_TRUE(column(db, kind.table, kind.field).contains(QString::fromUtf8(kind.own))) << kind.own;
    if (kind.vat) {
        EXPECT_FALSE(column(db, "LSkZPv11", "Skupina").isEmpty());
        EXPECT_FALSE(column(db, "LSkZazPv", "Skupina").isEmpty());
    }
    // Kept for the check further down that the document series use no currency outside this list.
    const QStringList currencies = column(db, "Lmeny", "Mena");
    EXPECT_TRUE(currencies.contains(QStringLiteral("Kč")));
    EXPECT_TRUE(currencies.contains(QStringLiteral("EUR")));
    const QStringList series = column(db, "Ldoklady", "Rada");
    EXPECT_TRUE(series.contains(QStringLiteral("P")));
    EXPECT_TRUE(series.contains(QStringLiteral("B")));
    // single-entry books enter their closing operations in a series of their own
    if (IsTypJU(QString::fromLatin1(kind.type)))
        EXPECT_TRUE(series.contains(QStringLiteral("UO")));
    for (const QString &mena : column(db, "Ldoklady", "Mena"))
        EXPECT_TRUE(currencies.contains(mena)) << mena.toStdString();
    const QStringList kinds = column(db, "Ldruhy", "Druh");
    EXPECT_GE(kinds.size(), 10);
    EXPECT_FALSE(column(db, "Ltexty", "Text").isEmpty());

    // For a household this list must be empty, so the loop below then also demands that no
    // document kind names a VAT type.
    const QStringList vatTypes = column(db, "Lsdph", "TypDPH");
    EXPECT_EQ(!vatTypes.isEmpty(), kind.vat);
    for (const QString &typ : column(db, "Ldruhy", "TypDPH")) {
        if (!typ.isEmpty())
            EXPECT_TRUE(vatTypes.contains(typ)) << typ.toStdString();
    }
    for (const QString &plneni : column(db, "Lsdph", "Plneni"))
        EXPECT_TRUE(QStringList({"U", "P", "V"}).contains(plneni)) << plneni.toStdString();

    const QStringList sloupce = column(db, "LSloupce", "Sloupec");
    EXPECT_EQ(!sloupce.isEmpty(), kind.columns);
    for (const QString &sloupec : column(db, "Ldruhy", "Sloupec")) {
        // With columns in use a blank column is looked up as well and fails unless the list has a
        // blank entry. Without them only a filled one is checked, and it fails because the list is
        // empty.
        if (!sloupec.isEmpty() || kind.columns)
            EXPECT_TRUE(sloupce.contains(sloupec)) << sloupec.toStdString();
    }

    const QStringList accounts = column(db, "Lrozvrh", "Ucet");
    EXPECT_EQ(!accounts.isEmpty(), kind.chart);
    // The statements of the year come with the books of businesses and of non-profit entities.
    const QStringList statements = column(db, "Lalgorit", "VykazId");
    // The other five types must have neither of the two statements.
    const bool business = qstrcmp(kind.type, "P") == 0, nonProfit = qstrcmp(kind.type, "N") == 0;
    EXPECT_EQ(statements.contains(QStringLiteral("RP5")), business);
    EXPECT_EQ(statements.contains(QStringLiteral("NR5")), nonProfit);
    // What remains concerns the chart of accounts, which the single-entry and household books do
    // not have.
    if (!kind.chart)
        return;
    EXPECT_EQ(column(db, "Ltridy", "Trida").size() >= 8, true);
    // Every account a list names is in the chart, and none of them is a synthetic account with analytics.
    QStringList named;
    // Collects the accounts from three places: both sides of the document kinds, both accounts of
    // the VAT types and the accounts of the document series. A blank entry names no account and is
    // skipped later.
    for (const char *field : {"UcetMD", "UcetD"})
        named << column(db, "Ldruhy", field);
    for (const char *field : {"UcetDPHz", "UcetDPHs"})
        named << column(db, "Lsdph", field);
    named << column(db, "Ldoklady", "Ucet");
    for (const QString &ucet : named) {
        if (ucet.isEmpty())
            continue;
        EXPECT_TRUE(accounts.contains(ucet)) << ucet.toStdString();
        // An account with analytic accounts below it must not be named directly. If 343 has 343110
        // below it, a list has to name 343110.
        EXPECT_EQ(db.SelectValue(QStringLiteral("SELECT PocetAU FROM LROZVRH WHERE Ucet = ?"), {ucet}).toInt(), 0)
            << ucet.toStdString();
    }
    // A synthetic account holds the count and the sums of its analytic accounts.
    TTable chart(&db);
    chart.SetTableName(QStringLiteral("Lrozvrh"));
    chart.Open();
    int analytics = 0;
    for (chart.First(); !chart.Eof(); chart.Next()) {
        const QString ucet = chart.FieldByName(QStringLiteral("Ucet"))->AsString();
        // The account number is split after three characters: "343110" gives SU "343" and AU
        // "110", while "211" gives an empty AU.
        EXPECT_EQ(chart.FieldByName(QStringLiteral("SU"))->AsString(), ucet.left(3));
        EXPECT_EQ(chart.FieldByName(QStringLiteral("AU"))->AsString(), ucet.mid(3));
        const QString typ = chart.FieldByName(QStringLiteral("TypUctu"))->AsString();
        // The first digit of the account selects its class.
        const QString classType =
            db.SelectValue(QStringLiteral("SELECT TypUctu FROM LTRIDY WHERE Trida = ?"), {ucet.left(1)}).toString();
        // An account has the type of its class, except that a class of type R may also hold
        // accounts of type A or P. Numbers from 751 up, compared as text, and classes without a
        // type are left out of the check.
        if (ucet.left(3) < QLatin1String("751") && !classType.isEmpty() && typ != classType)
            EXPECT_TRUE(classType == QLatin1String("R") && (typ == QLatin1String("A") || typ == QLatin1String("P")))
                << ucet.toStdString() << " " << typ.toStdString();
        // More than three characters means an analytic account. It is only counted, as the sums
        // below belong to the synthetic ones.
        if (ucet.size() > 3) {
            ++analytics;
            continue;
        }
        const QVariantList key{ucet};
        // The synthetic account has its own number in SU too, so it is excluded from its own
        // count.
        const int count =
            db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM LROZVRH WHERE SU = ? AND Ucet <> SU"), key).toInt();
        EXPECT_EQ(chart.FieldByName(QStringLiteral("PocetAU"))->AsInteger(), count) << ucet.toStdString();
        for (const char *amount : {"PSMD", "PSD", "ObratMD", "ObratD"}) {
            // The column name can't be a bound parameter, so it is inserted from the fixed list
            // above. COALESCE turns the NULL sum of no rows into 0.
            const double sum = db.SelectValue(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM LROZVRH WHERE SU = ? "
                                                             "AND Ucet <> SU")
                                                  .arg(QLatin1String(amount)),
                                              key)
                                   .toDouble();
            // A synthetic account without analytic ones may hold amounts of its own, so it is not
            // compared with a sum.
            if (count > 0)
                EXPECT_EQ(chart.FieldByName(QLatin1String(amount))->AsFloat(), sum) << ucet.toStdString() << amount;
        }
    }
    // Makes sure the chart really had analytic accounts, since without them the sums would never
    // have been compared.
    EXPECT_GT(analytics, 0);
}

// An example company has the lists of its kind's template, its partners and its identity.
TEST_F(NewCompanyData, ExamplesHavePartnersListsAndIdentity)
{
    // One double-entry and one single-entry example. The chart flag decides whether the chart and
    // the statements are expected or must be absent.
    const struct
    {
        const char *name;
        const char *type;
        QStringList partners;
        const char *nazev;
        const char *ico;
        bool legalPerson;
        bool chart;
    } rows[] = {
        {"double entry", "P", {"ALFA", "BETA", "NOVAK"}, "Vzorová obchodní s.r.o.", "12345601", true, true},
        {"tax records", "J", {"BYTY", "DREVO"}, "Petr Vzorný - truhlářství", "56789017", false, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString local = root.filePath(QStringLiteral("DATA/Vzor") + QLatin1String(row.type));
        const QString shared = root.filePath(QStringLiteral("NET/Vzor") + QLatin1String(row.type));
        ASSERT_TRUE(DbFirma().CreateFromExample(QLatin1String(row.type), local, shared, false));
        TDatabase db(QDir(shared).filePath(QStringLiteral("LDATA/S")));
        // The whole list has to match, in order, so an extra partner fails as well.
        EXPECT_EQ(column(db, "LAdresy", "Firma"), row.partners);
        EXPECT_TRUE(column(db, "Ldoklady", "Rada").contains(QStringLiteral("P")));
        EXPECT_TRUE(column(db, "Lsdph", "TypDPH").contains(QStringLiteral("U")));
        EXPECT_EQ(column(db, "Lrozvrh", "Ucet").contains(QStringLiteral("343110")), row.chart);
        // the statements of double-entry books come with the example as with the template
        EXPECT_EQ(column(db, "Lalgorit", "VykazId").contains(QStringLiteral("RP5")), row.chart);
        TDatabase localDb(QDir(local).filePath(QStringLiteral("LDATA/L")));
        EXPECT_TRUE(column(localDb, "Lagendy", "Agenda").contains(QStringLiteral("VF")));

        TBoFirma firma(&DbFirma());
        // The type is the only value set before the load, so it must be there first to tell which
        // example is meant.
        firma.TypOrganizace = QLatin1String(row.type);
        firma.LoadFromExampleCfg();
        EXPECT_EQ(firma.Nazev, QString::fromUtf8(row.nazev));
        EXPECT_EQ(firma.ICO, QLatin1String(row.ico));
        EXPECT_TRUE(firma.PlatDPH);
        EXPECT_EQ(firma.PravnickaOsoba, row.legalPerson);
    }
}

// The VAT record groups of a template, run over a work table that holds one record for every return row of the
// template's VAT types: each record falls into exactly one group that has no subgroups, and a subgroup selects
// nothing its parent group leaves out.
TEST_F(NewCompanyData, VatRecordGroupsCoverEveryRecordOnce)
{
    const QString local = root.filePath(QStringLiteral("DATA/Skupiny"));
    const QString shared = root.filePath(QStringLiteral("NET/Skupiny"));
    ASSERT_TRUE(DbFirma().CreateNewData(QStringLiteral("P"), 2024, local, shared, false));
    TDatabase db(QDir(shared).filePath(QStringLiteral("LDATA/S")));
    // The group conditions from the template run as SQL on this table, so they can use only the
    // columns named here.
    db.ExecSQL(
        QStringLiteral("CREATE TABLE WZAZPV (Id INTEGER, TypDPH TEXT, Plneni TEXT, Sazba TEXT, RadekZaklad TEXT)"));
    int id = 0;
    // The ids run from 1 without gaps because id is raised on each insert. The final loop counts
    // on this when it visits the rows by number.
    const auto record = [&](const QString &typ, const QString &plneni, const char *sazba, const QVariant &radek) {
        db.ExecSQL(QStringLiteral("INSERT INTO WZAZPV (Id, TypDPH, Plneni, Sazba, RadekZaklad) VALUES (?, ?, ?, ?, ?)"),
                   {++id, typ, plneni, QLatin1String(sazba), radek});
    };
    TTable types(&db);
    types.SetTableName(QStringLiteral("Lsdph"));
    types.Open();
    for (types.First(); !types.Eof(); types.Next()) {
        const QString typ = types.FieldByName(QStringLiteral("TypDPH"))->AsString();
        const QString plneni = types.FieldByName(QStringLiteral("Plneni"))->AsString();
        bool placed = false;
        // Pairs each field that can hold a return row with the rate written to the record. A VAT
        // type with rows for "Z" and "S" gives two records, and the two fields ending in x use the
        // same rates again.
        for (const auto &[field, sazba] :
             {std::pair{"ERadekZakladZ", "Z"}, std::pair{"ERadekZakladS", "S"}, std::pair{"ERadekZaklad0", "0"},
              std::pair{"ERadekZakladZx", "Z"}, std::pair{"ERadekZakladSx", "S"}}) {
            const QString radek = types.FieldByName(QLatin1String(field))->AsString();
            if (!radek.isEmpty()) {
                record(typ, plneni, sazba, radek);
                placed = true;
            }
        }
        // A type with no return row still gets one record, with the row left null, so the groups
        // have to cover such types too.
        if (!placed)
            record(typ, plneni, "Z", QVariant());
    }
    // Guards against a nearly empty work table, on which the checks below would prove little.
    ASSERT_GT(id, 8);

    const struct
    {
        const char *name;
        const char *table;
    } sets[] = {{"return from May 2004", "LSKZPV11"}, {"older returns", "LSKZAZPV"}};
    for (const auto &set : sets) {
        SCOPED_TRACE(set.name);
        TTable groups(&db);
        groups.SetTableName(QLatin1String(set.table));
        groups.Open();
        // Both maps are keyed by the group, one giving its condition and the other its parent. An
        // empty parent marks a top group.
        QMap<QString, QString> condition, parent;
        for (groups.First(); !groups.Eof(); groups.Next()) {
            const QString skupina = groups.FieldByName(QStringLiteral("Skupina"))->AsString();
            condition[skupina] = groups.FieldByName(QStringLiteral("Podminka"))->AsString();
            parent[skupina] = groups.FieldByName(QStringLiteral("Nadskupina"))->AsString();
        }
        ASSERT_FALSE(condition.isEmpty());
        const auto count = [&](const QString &where, const QVariantList &params = {}) {
            return db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM WZAZPV WHERE ") + where, params).toInt();
        };
        QStringList leaves;
        for (auto it = parent.cbegin(); it != parent.cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            if (!it.value().isEmpty()) {
                // Must hold before the next line, since operator[] would add an empty condition
                // for an unknown parent and the SQL would be broken.
                ASSERT_TRUE(condition.contains(it.value())) << it.value().toStdString();
                // Counts the records that the subgroup takes and its parent does not. The brackets
                // keep an OR inside a condition from changing the meaning of the whole.
                EXPECT_EQ(count(QStringLiteral("(%1) AND NOT (%2)").arg(condition[it.key()], condition[it.value()])),
                          0);
            }
            // A group that no other group names as its parent has no subgroups, so records are
            // finally placed in it.
            if (!parent.values().contains(it.key()))
                leaves << it.key();
        }
        for (int row = 1; row <= id; ++row) {
            SCOPED_TRACE(row);
            // Adds up the hits over all the leaves: 0 means that the record was left out, 2 that
            // it would be listed twice.
            int groupsOfRow = 0;
            for (const QString &leaf : leaves)
                groupsOfRow += count(QStringLiteral("Id = ? AND (%1)").arg(condition[leaf]), {row});
            EXPECT_EQ(groupsOfRow, 1);
        }
    }
}

// A new company keeps all its shared folders in one file: a save over two of them is one commit, so a
// failure between the writes leaves nothing of the save, in this program or another.
TEST_F(NewCompanyData, SaveAcrossFoldersIsOneCommit)
{
    const QString local = root.filePath(QStringLiteral("DATA/Jedna"));
    const QString shared = root.filePath(QStringLiteral("NET/Jedna"));
    ASSERT_TRUE(DbFirma().CreateNewData(QStringLiteral("P"), 2024, local, shared, false));
    const QString documents = QDir(shared).filePath(QStringLiteral("CDATA/S"));
    const QString ledger = QDir(shared).filePath(QStringLiteral("LDATA/S"));
    const QString companyFile = QDir(shared).filePath(TDatabase::CompanyFileName());
    // Both folders must lead to this one file, and the ledger folder must have no database file of
    // its own.
    EXPECT_EQ(TDatabase::DataFileOf(documents), companyFile);
    EXPECT_EQ(TDatabase::DataFileOf(ledger), companyFile);
    EXPECT_FALSE(QFileInfo::exists(QDir(ledger).filePath(TDatabase::fileName())));

    TDatabase db(documents);
    // The connection is opened on the documents folder, so a ledger table needs the schema name
    // that belongs to its folder.
    const QString ledgerTable = db.SchemaFor(ledger) + QStringLiteral(".LFIRMAUC");
    const auto save = [&](bool failBetween) {
        TUnitOfWork unit(db);
        db.ExecSQL(QStringLiteral("INSERT INTO CBANKA (DoklRada, DoklCislo) VALUES (?, ?)"),
                   {QStringLiteral("B"), QStringLiteral("1")});
        // Leaves the function after the first insert and before Commit. The unit of work goes out
        // of scope on the way, and the insert must not remain.
        if (failBetween)
            throw std::runtime_error("přerušeno");
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (NazevUctu, BaUcet) VALUES (?, ?)").arg(ledgerTable),
                   {QStringLiteral("Banka"), QStringLiteral("123/0800")});
        unit.Commit();
    };
    // Counts through a second database object opened on the ledger folder. It reaches CBANKA
    // without a schema name, as both folders share the file.
    TDatabase other(ledger);
    const auto counts = [&] {
        return std::pair(other.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CBANKA")).toInt(),
                         other.SelectValue(QStringLiteral("SELECT COUNT(*) FROM LFIRMAUC")).toInt());
    };
    // Later counts are compared with these, so rows that came with the template do not matter.
    const auto before = counts();
    EXPECT_THROW(save(true), std::runtime_error);
    EXPECT_EQ(counts(), before);
    // The failed save must leave no transaction open on db, as the next save uses the same object.
    EXPECT_FALSE(db.InTransaction());
    save(false);
    EXPECT_EQ(counts(), std::pair(before.first + 1, before.second + 1));
}

std::string kindName(const ::testing::TestParamInfo<const char *> &info)
{
    // Picked by index, so the names must stand in the order of the letters in the instantiation:
    // "P" is the first and "H" the last. The test framework accepts only letters and digits here
    // and needs the names to differ.
    static const char *const names[] = {"DoubleEntry",          "NonProfit", "Budgetary", "Contributory", "TaxRecords",
                                        "NonProfitSingleEntry", "Household"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(KindsOfBooks, TemplateCompany, ::testing::Values("P", "N", "R", "V", "J", "C", "H"), kindName);

} // namespace
