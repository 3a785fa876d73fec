/*
 * Holds the built-in table definitions against expected values written out by hand and against
 * rules that they have to keep. DataFolderDefs gives the folders in build order, each with its
 * list of tables, and allTables flattens them for the checks that concern the whole set. Other
 * tests fetch single tables through FindTableDef and compare fields, indexes, sizes and checks
 * with short texts, which fieldsOf and optionsOf translate to and from. The last test covers the
 * folders used for the data image and for a company. A changed definition needs the matching
 * expectation changed with it.
 */
#include "data/schema/TableDefs.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// The pointers lead to the definitions themselves and not to copies, so they can be compared by
// address. They come in folder order and, within a folder, in build order.
std::vector<const TTableDef *> allTables()
{
    std::vector<const TTableDef *> tables;
    for (const TDataFolderDef &folder : DataFolderDefs()) {
        for (const TTableDef &table : *folder.tables)
            tables.push_back(&table);
    }
    return tables;
}

// Throws for an unknown name, so a slip in a test shows the name that was asked for and no null
// pointer is dereferenced.
const TTableDef &table(const char *name)
{
    const TTableDef *def = FindTableDef(QString::fromLatin1(name));
    if (!def)
        throw std::runtime_error(std::string("no table ") + name);
    return *def;
}

// Splits a list such as "PSC+Obec" into its names. Empty parts are skipped so that "" gives an
// empty list, as the tables without a key need; otherwise it would give one empty name.
QStringList fieldsOf(const char *list)
{
    return QString::fromLatin1(list).split(QLatin1Char('+'), Qt::SkipEmptyParts);
}

// The letters always come in the order U, D, M, C, so expected options have to be written that
// way: "DMC" matches, "MDC" would not.
QString optionsOf(const TTableIndexDef &index)
{
    QString letters;
    if (index.unique)
        letters += QLatin1Char('U');
    if (index.descending)
        letters += QLatin1Char('D');
    if (index.maintained)
        letters += QLatin1Char('M');
    if (index.caseInsensitive)
        letters += QLatin1Char('C');
    return letters;
}

// Each folder's tables in the order its builder takes them.
TEST(TableDefs, FoldersHoldTheirTablesInBuildOrder)
{
    // Comparing the joined names checks content and order at once, so a table added to a folder
    // has to be entered here at its build position.
    const std::vector<std::pair<QString, QString>> expected = {
        {QStringLiteral("GDATA\\L"),
         QStringLiteral("Gbanky GFinUrad Gobce GPravFrm GSouvz GSvatky GZFields GZieFlds GZieTbls GZTables")},
        {QStringLiteral("GDATA\\S"),
         QStringLiteral("Gdph GFIRMAST GFIRMY GKALEND GKlice GKLIENTI GKLIENTIDK GOdpSaz Gparrok Gparsd "
                        "GSession GUSR GUSRFI GUSRRI GVERSION GZaldan GZWP GZWPDATA GZWPSLPC")},
        {QStringLiteral("LDATA\\L"), QStringLiteral("Lagendy LMsg")},
        {QStringLiteral("LDATA\\S"),
         QStringLiteral("LAdradr LAdresy LAdros LAdruct LAlgorit Ldoklady Ldruhy LFirma LFirmaUc LKlice "
                        "LMemo Lmeny Lrozvrh Lsdph LSkZazPv LSkZPv11 LSloupce Lstred Ltexty Ltridy Lvykony Lzakazky")},
        {QStringLiteral("CDATA\\S"),
         QStringLiteral("CBanka CBankap Cdenik CdenikZO CIntdokl CIntDoklSD CPokl CPoklSD CPrePr CPrePrP "
                        "CPSSaldo Cpz CPZZ CUzavop")},
        {QStringLiteral("KDATA\\S"), QStringLiteral("Kauta Kcesty Kjizdy Kposta KSpotreb Ktskp KTypySP")},
        {QStringLiteral("JDATA\\S"),
         QStringLiteral("JDanNakl JDanOdpisy JDrobMaj JKlasif JLeasing JMajetek JParamMaj JPolozky JSplKal "
                        "JTechZhod JUcOdpisy")},
        {QStringLiteral("SDATA\\S"),
         QStringLiteral("Customers Orders SCenik SEOddeleni SIntrastat SklOperH SklOperP SKodyKN SObjH SObjP "
                        "SParamSkl SPFH Spfp SPohyby SRezerv SSklady SSkupiny Store StoreLinks STypPoh Svfh Svfp "
                        "SVyrCis SVyrobci")},
        {QStringLiteral("MDATA\\S"),
         QStringLiteral("MARMZ MDavky MDeti MDoch MDovol Mfunkce MMzdy MNAHR MNeodpr MNESCH MNezdC Modvody "
                        "MOpNezdC MOpSloz MOpsr MPARUCT MPARZPR Mplankal Mplatidl MPOJIST Mprace Mpracov MPrijm "
                        "MPripl MSkladby MSlozky MSrazky Mstav Mtridy Mvykaz Mvzdel MZAMEST")},
    };
    const std::vector<TDataFolderDef> &folders = DataFolderDefs();
    // Asserted, because the loop reads the expected list with the same index.
    ASSERT_EQ(folders.size(), expected.size());
    std::size_t total = 0;
    for (std::size_t f = 0; f < folders.size(); ++f) {
        SCOPED_TRACE(folders[f].folder.toStdString());
        EXPECT_EQ(folders[f].folder, expected[f].first);
        QStringList names;
        for (const TTableDef &def : *folders[f].tables) {
            names << def.baseName();
            // The name has just been added, so the size of the list is the table's position
            // counted from 1. The first table must have step 1, with no gaps after it.
            EXPECT_EQ(def.step, names.size());
            EXPECT_TRUE(def.name.endsWith(QLatin1String(".DB")));
        }
        EXPECT_EQ(names.join(QLatin1Char(' ')), expected[f].second);
        total += folders[f].tables->size();
    }
    // The sum over the nine folders: 10 + 19 + 2 + 22 + 14 + 7 + 11 + 24 + 32 = 141.
    EXPECT_EQ(total, 141u);
    // Only the first and the last folder have the name of their builder checked.
    EXPECT_EQ(folders[0].builder, QStringLiteral("CreateGDataLTables"));
    EXPECT_EQ(folders[8].builder, QStringLiteral("CreateMDataSTables"));
}

// The names must differ across all folders and not just within one, since FindTableDef takes a
// name without a folder and ignores its case.
TEST(TableDefs, TableNamesAreUniqueWithoutCase)
{
    QSet<QString> names;
    for (const TTableDef *def : allTables()) {
        EXPECT_FALSE(names.contains(def->name.toUpper())) << def->name.toStdString();
        names.insert(def->name.toUpper());
    }
}

// The stored format asks for this; a slip in a definition shows up here.
TEST(TableDefs, KeysLeadTheFieldsAndIndexIdsFollowTheFormatRule)
{
    for (const TTableDef *def : allTables()) {
        SCOPED_TRACE(def->name.toStdString());
        // The key fields must be the first fields of the table and in the same order. For Cdenik
        // the key DoklRada+DoklCislo+Klic+Poradi has to be fields 1 to 4.
        for (int i = 0; i < def->primaryKey.size(); ++i)
            EXPECT_EQ(def->fieldNumber(def->primaryKey[i]), i + 1) << def->primaryKey[i].toStdString();

        // The ids run downwards, so the first one depends on how many there are, and the indexes
        // have to be counted before they can be checked.
        int numbered = 0;
        for (const TTableIndexDef &index : def->indexes) {
            // An index on one field with no option but M is numbered by its field and left out of
            // the count. A single field with another option does count: Klic of Ltexty is DM and
            // has the id 256.
            const bool byField = index.fields.size() == 1 && optionsOf(index) == QLatin1String("M");
            if (!byField)
                ++numbered;
        }
        int k = 0;
        // Store has eight indexes, six of them counted. Those get 256 + 5 = 261 for the first down
        // to 256 for the last, while Producer and Name carry their field numbers 5 and 4. k moves
        // on only for a counted index, so one numbered by its field leaves no gap in the row of
        // ids.
        for (const TTableIndexDef &index : def->indexes) {
            SCOPED_TRACE(index.name.toStdString());
            for (const QString &field : index.fields)
                EXPECT_NE(def->fieldNumber(field), 0) << field.toStdString();
            if (index.fields.size() == 1 && optionsOf(index) == QLatin1String("M"))
                EXPECT_EQ(index.id, def->fieldNumber(index.fields[0]));
            else
                EXPECT_EQ(index.id, 256 + (numbered - 1 - k++));
        }
        // A block size of 0 and a missing key must go together: JParamMaj has neither, MZAMEST has
        // both.
        EXPECT_EQ(def->primaryKey.isEmpty(), def->indexBlockSize == 0);
    }
}

TEST(TableDefs, FieldSizesAreThoseOfTheStoredFormat)
{
    // These are the memo sizes that the definitions use, a narrower rule than the parser's limit
    // of 240. A slip such as M24 for M240 would pass the parser but fail here, and a new size has
    // to be added to the set.
    const QSet<int> memoSizes = {1, 4, 40, 230, 240};
    for (const TTableDef *def : allTables()) {
        for (const TTableFieldDef &field : def->fields) {
            SCOPED_TRACE(QString(def->name + QLatin1Char('.') + field.name).toStdString());
            // An Alpha field needs a width from 1 to 255. For the types other than Alpha and Memo
            // the code alone sets the storage, and the size must stay 0.
            if (field.type == TFieldCode::Alpha)
                EXPECT_TRUE(field.size >= 1 && field.size <= 255);
            else if (field.type == TFieldCode::Memo)
                EXPECT_TRUE(memoSizes.contains(field.size));
            else
                EXPECT_EQ(field.size, 0);
        }
    }
}

TEST(TableDefs, LanguageDriversAndTablesWithoutIndex)
{
    // The names are collected in the order of the definitions, and the expected lists below are
    // written in that order.
    QStringList anczech, binary, noIndex;
    int czechWindows = 0;
    for (const TTableDef *def : allTables()) {
        if (def->languageDriver == QLatin1String("anczech"))
            anczech << def->baseName();
        else if (def->languageDriver == QLatin1String("DBWINUS0"))
            binary << def->baseName();
        else if (def->languageDriver == QLatin1String("anczechw"))
            ++czechWindows;
        if (def->primaryKey.isEmpty())
            noIndex << def->baseName();
    }
    // 134 tables with anczechw, 3 with anczech and 4 with DBWINUS0 make up all 141, so a table
    // with some other driver would upset one of the three results.
    EXPECT_EQ(czechWindows, 134);
    EXPECT_EQ(anczech.join(QLatin1Char(' ')), QStringLiteral("Customers Orders Store"));
    EXPECT_EQ(binary.join(QLatin1Char(' ')), QStringLiteral("GZWP GZWPDATA GZWPSLPC StoreLinks"));
    // These are the tables without a primary key. The test above ties the same condition to a
    // block size of 0.
    EXPECT_EQ(noIndex.join(QLatin1Char(' ')), QStringLiteral("GVERSION LFirma LSkZazPv LSkZPv11 JParamMaj SParamSkl"));
    // Follows two definitions through to the collation, one for each kind of driver. Orders has
    // the driver anczech, which must give the same Czech order as anczechw.
    EXPECT_EQ(collationName(collationFor(table("StoreLinks").languageDriver, false)), QStringLiteral("BINARY"));
    EXPECT_EQ(collationName(collationFor(table("Orders").languageDriver, true)), QStringLiteral("CS_CI"));
}

// One index as listed. The fields are joined by plus signs for fieldsOf, and the options are in
// the letter order of optionsOf.
struct TExpectedIndex
{
    const char *name;
    const char *fields;
    const char *options;
    int id;
};

struct TExpectedTable
{
    const char *table;
    int fieldCount;
    // In bytes, and 0 for a table without a primary key.
    int blockSize;
    // Joined by plus signs in key order; the empty text means that there is no key.
    const char *primaryKey;
    // In the order of the definition, since they are compared by position.
    std::vector<TExpectedIndex> indexes;
};

// Indexes of a handful of tables, copied by hand from the listings.
TEST(TableDefs, IndexesOfSampleTablesAreAsListed)
{
    // The choice takes in tables without a key, with a key only, with ids by field, and with long
    // lists such as the eleven indexes of Svfh, whose ids run from 266 down to 256.
    const TExpectedTable expected[] = {
        {"GZFields.DB",
         14,
         4096,
         "TableName+FieldName+ProUcto",
         {{"Pracovni docasny index", "TableName+ReadOnly", "DM", 258},
          {"PracIndex", "TableName+Description", "MC", 257},
          {"DisplayOrder", "TableName+FieldOrder+FieldName+ProUcto", "UM", 256}}},
        {"Gobce.DB",
         7,
         4096,
         "PSC+Obec",
         {{"ixUTO", "UTO", "MC", 258}, {"ixOkres", "Okres", "MC", 257}, {"ixObec", "Obec", "MC", 256}}},
        {"GUSR.DB", 7, 2048, "ID", {{"ixUserName", "UserName", "UM", 256}}},
        {"GOdpSaz.DB",
         17,
         2048,
         "DatumOd+OdpSkupina+ZvyseniSazProc",
         {{"ixDatumOdD", "DatumOd+OdpSkupina", "DMC", 256}}},
        {"GZWP.DB", 5, 2048, "PohledID", {{"ixFormPohled", "UID+Form+Pohled", "M", 256}}},
        {"LMsg.DB",
         11,
         4096,
         "FormClass+Bookmark+Kod+Zmeneno",
         {{"ProTrideni", "Kod", "MC", 258},
          {"ProFilter", "FormClass+TableName+FieldName+Typ", "M", 257},
          {"ProZobrazeni", "Zmeneno", "DMC", 256}}},
        {"Ltexty.DB", 3, 4096, "Klic", {{"Klic", "Klic", "DM", 256}, {"Text", "Text", "M", 2}}},
        {"Cdenik.DB",
         33,
         4096,
         "DoklRada+DoklCislo+Klic+Poradi",
         {{"ixUcetMD", "UcetMD+Druh+KdyUcPripad+Celkem", "M", 265},
          {"ixUcetD", "UcetD+Druh+KdyUcPripad+Celkem", "M", 264},
          {"ixDatum", "KdyUcPripad+DoklRada+DoklCislo+Klic", "M", 263},
          {"ixFirma", "Firma", "MC", 262},
          {"ixDruh", "Druh", "MC", 261},
          {"ixText", "Text", "MC", 260},
          {"ixRadaDruh", "DoklRada+Druh", "M", 259},
          {"ixRadaFirma", "DoklRada+Firma", "M", 258},
          {"ixRadaText", "DoklRada+Text", "M", 257},
          {"ixRadaDatum", "DoklRada+KdyUcPripad+DoklCislo+Klic", "M", 256}}},
        {"Kcesty.DB", 15, 4096, "Cesta", {{"Cesta", "Cesta", "DM", 256}}},
        {"KTypySP.DB", 19, 4096, "Spotreba", {{"Nazev", "Nazev", "M", 2}}},
        {"JParamMaj.DB", 47, 0, "", {}},
        {"SCenik.DB",
         111,
         16384,
         "Sklad+PolozkaSkladu",
         {{"ixEAN", "Sklad+CarovyKod", "MC", 257}, {"ixNazev", "Nazev", "MC", 256}}},
        {"Orders.DB",
         57,
         16384,
         "EStore+OrderNumber",
         {{"id_ObjH", "DoklSRada+DoklSCislo", "MC", 258},
          {"Oprava", "OrderNumber+DateChanged", "MC", 257},
          {"OrderNumber_Desc", "OrderNumber", "DMC", 256}}},
        {"Store.DB",
         72,
         16384,
         "EStore+ItemID",
         {{"ixBigPicture", "BigPicture", "MC", 261},
          {"ixPicture", "Picture", "MC", 260},
          {"ixDeleteRecord", "DeleteRecord", "MC", 259},
          {"ixCategorized", "ICategorized", "MC", 258},
          {"ixCatalogueNumber", "CatalogueNumber", "MC", 257},
          {"ixServerItemID", "ServerItemID", "MC", 256},
          {"Producer", "Producer", "M", 5},
          {"Name", "Name", "M", 4}}},
        {"StoreLinks.DB",
         9,
         4096,
         "ItemID+LinkType+Ordering+Linked_ID+Editing",
         {{"iItemID", "ItemID", "C", 258}, {"iLinkType", "LinkType", "C", 257}, {"iOrdering", "Ordering", "MC", 256}}},
        {"Svfh.DB",
         140,
         16384,
         "DoklSRada+DoklSCislo",
         {{"ixVarSym", "VarSym", "MC", 266},
          {"ixDatum", "KdyUskutUP+DoklSRada+DoklSCislo", "MC", 265},
          {"ixDokladS", "DokladS", "MC", 264},
          {"ixFirma", "Firma", "MC", 263},
          {"ixObjednavka", "Objednavka", "MC", 262},
          {"ixRadaDatum", "DoklSRada+KdyUskutUP+DoklSCislo", "MC", 261},
          {"ixRadaDokladS", "DoklSRada+DokladS", "MC", 260},
          {"ixRadaFirma", "DoklSRada+Firma", "MC", 259},
          {"ixRadaObjednavka", "DoklSRada+Objednavka", "MC", 258},
          {"ixRadaText", "DoklSRada+Text", "MC", 257},
          {"ixText", "Text", "MC", 256}}},
        {"SParamSkl.DB", 143, 0, "", {}},
        {"Mprace.DB", 9, 2048, "Prace", {{"MPRACE_DleNazvu", "Nazev", "MC", 257}, {"Nazev", "Nazev", "DM", 256}}},
        {"MZAMEST.DB", 91, 16384, "Prac", {}},
        {"MMzdy.DB", 92, 4096, "Klic", {{"ixPracRM", "Prac+Rok+Mesic", "MC", 256}}},
    };
    for (const TExpectedTable &e : expected) {
        SCOPED_TRACE(e.table);
        const TTableDef &def = table(e.table);
        // The lookup ignores case and extension, so this separate comparison is what checks the
        // exact spelling of the name.
        EXPECT_EQ(def.name, QString::fromLatin1(e.table));
        EXPECT_EQ(int(def.fields.size()), e.fieldCount);
        EXPECT_EQ(def.indexBlockSize, e.blockSize);
        EXPECT_EQ(def.primaryKey, fieldsOf(e.primaryKey));
        // Stops the test if the counts differ, because the loop below would read past the shorter
        // list.
        ASSERT_EQ(def.indexes.size(), e.indexes.size());
        for (std::size_t i = 0; i < e.indexes.size(); ++i) {
            const TTableIndexDef &index = def.indexes[i];
            // Added to the trace of the table, so a failure names both the table and the index.
            SCOPED_TRACE(e.indexes[i].name);
            EXPECT_EQ(index.name, QString::fromLatin1(e.indexes[i].name));
            EXPECT_EQ(index.fields, fieldsOf(e.indexes[i].fields));
            EXPECT_EQ(optionsOf(index), QString::fromLatin1(e.indexes[i].options));
            EXPECT_EQ(index.id, e.indexes[i].id);
        }
    }
}

// Fields of a few tables as listed, in order, with their codes.
TEST(TableDefs, FieldsOfSampleTablesAreAsListed)
{
    // Each text gives all the fields of a table as name and code in stored order, so a field that
    // is added, moved or resized shows up as a difference.
    const std::pair<const char *, const char *> expected[] = {
        {"Gbanky", "Kod A4, Zkratka A4, Nazev A55, FormatHB A10, UID I"},
        {"GVERSION", "VersionMajor I, VersionMinor I, VersionRelease I, KdyZalozeno TS"},
        {"GSvatky", "Mesic S, Den S, Jmeno A20, Svatek L, Dan A20, UID I"},
        {"LMemo", "Klic I, Poznamka M40, Zmeneno TS, UID I"},
        {"CPZZ", "DoklSRada A5, DoklSCislo A11, SmerPlatby A1, Mena A3, UID I"},
        {"Kposta", "Klic I, Typ A1, Datum D, Firma A10, Vec A80, Pracovnik A5, Vyrizuje A5, DatumVyrizeni D, "
                   "Poznamka A80, CisPozn I, Zmeneno TS, Vyber A2, UID I"},
        {"SVyrobci", "Klic I, Vyrobce A45, UID I, Zmeneno TS, Vyber A2"},
        {"Mplankal", "Rok I, Mesic I, Nazev A20, PracDny N, Svatek N, KalDny N, Poznamka A20, CisPozn I, Zmeneno TS, "
                     "Vyber A2, UID I"},
    };
    for (const auto &[name, fields] : expected) {
        QStringList actual;
        for (const TTableFieldDef &field : table(name).fields)
            actual << field.name + QLatin1Char(' ') + field.code();
        EXPECT_EQ(actual.join(QStringLiteral(", ")), QString::fromLatin1(fields)) << name;
    }
    // Single fields of larger tables cover types that the lists above do not contain: Money and
    // Time.
    const TTableDef &orders = table("Orders");
    EXPECT_EQ(orders.field(QStringLiteral("Shipping"))->type, TFieldCode::Money);
    EXPECT_EQ(orders.field(QStringLiteral("AmountDiscount"))->type, TFieldCode::Short);
    EXPECT_EQ(table("Kjizdy").field(QStringLiteral("CasOdjezdu"))->type, TFieldCode::Time);
    // Gathers every memo field of Ktskp, so an additional one would fail as well as a changed
    // size.
    QStringList memos;
    for (const TTableFieldDef &field : table("Ktskp").fields) {
        if (field.type == TFieldCode::Memo)
            memos << field.name + QLatin1Char(' ') + field.code();
    }
    EXPECT_EQ(memos.join(QStringLiteral(", ")), QStringLiteral("Body M240, Characteristics M240, FillerM1 M240"));
}

TEST(TableDefs, OnlyStoreHasAValidityCheck)
{
    const TTableDef &store = table("Store.DB");
    ASSERT_TRUE(store.check.has_value());
    EXPECT_EQ(store.check->field, QStringLiteral("CatalogueNumber"));
    EXPECT_EQ(store.check->defaultValue, QStringLiteral("0"));
    // The check gives only a default. An empty catalogue number is not refused by it.
    EXPECT_FALSE(store.check->required);
    for (const TTableDef *def : allTables()) {
        // Compared by address, which works because table() and allTables() both lead to the same
        // stored definitions. A copy of Store held in a variable would not be recognised here and
        // would be reported as a second table with a check.
        if (def != &store) {
            EXPECT_FALSE(def->check.has_value()) << def->name.toStdString();
        }
    }
}

// Fields widened beyond their listed width because they keep a wider value of another table.
TEST(TableDefs, FieldsTooNarrowForTheirValueAreWidened)
{
    // Table, field and the code that the definition must have. Narrowing one of these again would
    // cut values that come from the other table.
    const std::tuple<const char *, const char *, const char *> widened[] = {
        {"GFIRMY", "BaUcet", "A20"},
        {"GFIRMY", "Okres", "A25"},
        {"CdenikZO", "Firma", "A10"},
        {"CdenikZO", "Zakazka", "A12"},
        {"CPSSaldo", "Firma", "A10"},
        {"Cpz", "FirmaUlice", "A25"},
        {"Cpz", "FirmaPSC", "A10"},
        {"Cpz", "FirmaICO", "A10"},
        {"CPokl", "FirmaUlice", "A25"},
        {"CPokl", "FirmaICO", "A10"},
        {"CPoklSD", "FirmaUlice", "A25"},
        {"CPoklSD", "FirmaICO", "A10"},
        {"CIntDoklSD", "FirmaUlice", "A25"},
        {"CIntDoklSD", "FirmaICO", "A10"},
        {"SPohyby", "FirmaICO", "A10"},
        {"SklOperP", "ZakazkaP", "A12"},
        {"Kauta", "Ridic", "A10"},
        {"GFinUrad", "Nazev", "A60"},
        {"Gobce", "Obec", "A50"},
    };
    for (const auto &[tableName, fieldName, code] : widened) {
        const TTableFieldDef *field = table(tableName).field(QString::fromLatin1(fieldName));
        // Asserted before the field is used, so a renamed field is reported with table and field
        // name.
        ASSERT_NE(field, nullptr) << tableName << '.' << fieldName;
        EXPECT_EQ(field->code(), QString::fromLatin1(code)) << tableName << '.' << fieldName;
    }
    // Kept: the short name of the main bank account is five characters where it comes from, too.
    EXPECT_EQ(table("GFIRMY").field(QStringLiteral("NazevBaUctu"))->code(), QStringLiteral("A5"));
    EXPECT_EQ(table("LFirmaUc").field(QStringLiteral("NazevUctu"))->code(), QStringLiteral("A5"));
}

TEST(TableDefs, FindTableDefIgnoresCaseAndExtension)
{
    // The addresses show that the lookup hands out the stored definition and not a copy. The first
    // table of the first folder and the last of the last folder cover both ends of the search.
    EXPECT_EQ(FindTableDef(QStringLiteral("GBANKY.DB")), &GDataLTableDefs()[0]);
    EXPECT_EQ(FindTableDef(QStringLiteral("gbanky")), &GDataLTableDefs()[0]);
    EXPECT_EQ(FindTableDef(QStringLiteral("MZAMEST")), &MDataSTableDefs().back());
    // A name that is not found gives null, so callers have to check the result or be sure of the
    // name.
    EXPECT_EQ(FindTableDef(QStringLiteral("NONE.DB")), nullptr);
}

TEST(TableDefs, DataImageBuildsEightFoldersWithoutFixedAssets)
{
    const std::vector<TDataImageStep> steps = DataImageSteps();
    QStringList folders;
    for (const TDataImageStep &step : steps) {
        folders << step.folder.folder;
        // The folder has just been added to the list, so its size is the step counted from 1.
        EXPECT_EQ(step.step, folders.size());
        // The two GDATA folders, steps 1 and 2, go under one base, and the folders from step 3 on
        // under the other.
        EXPECT_EQ(step.base, step.step <= 2 ? TImageBase::Obrazy : TImageBase::NovaSpolecne);
    }
    // JDATA\S is the one folder of the full list that is absent here, which leaves eight of nine.
    EXPECT_EQ(folders.join(QLatin1Char(' ')),
              QStringLiteral("GDATA\\L GDATA\\S LDATA\\L LDATA\\S CDATA\\S KDATA\\S SDATA\\S MDATA\\S"));
    // One more than the number of folders, so the progress count cannot be taken from the size of
    // the steps.
    EXPECT_EQ(DataImageProgressSteps, 9);

    // A company has the seven folders outside GDATA, and here JDATA\S is included. Each is written
    // with its number of tables, 112 in all, which with the 29 of the two GDATA folders gives the
    // 141 checked above.
    QStringList company;
    for (const TDataFolderDef &folder : CompanyFolderDefs())
        company << folder.folder + QLatin1Char(':') + QString::number(folder.total());
    EXPECT_EQ(company.join(QLatin1Char(' ')),
              QStringLiteral("LDATA\\L:2 LDATA\\S:22 CDATA\\S:14 KDATA\\S:7 JDATA\\S:11 SDATA\\S:24 MDATA\\S:32"));
}

} // namespace
