/*
 * Builds a company with a fixed set of assets and lets a test work on a fresh copy of it.
 * inAssetCompany drives the whole path: the image's callback starts the program, creates the
 * company, fills its registers by SQL and closes it, and the finished image is copied into the
 * test's own root. The program is then started again on that copy, and the test's body runs while
 * the company is open. Both starts need the modules registered before them and unregistered after
 * them. The tests' expected values rest on the amounts and dates written here, so a changed row
 * changes their results.
 */
#include "tests/reports/providers/assetreports/AssetReportsCompany.h"

#include "assets/DataModJ.h"
#include "assets/data/AssetTotals.h"

#include "app/FirmaSwitch.h"
#include "app/StartUp.h"
#include "assets/forms/AssetsModule.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirmy.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"
#include "tests/support/AssetsProgram.h"
#include "tests/support/CompanyImage.h"
#include "tests/support/ScriptedMessages.h"

namespace {

// Binds the values through placeholders, one per value: three values give VALUES (?,?,?). Columns
// and values are matched by position alone, so both lists must have the same length and order.
void put(TdmJ &dm, TFTable &table, const QString &columns, const QVariantList &values)
{
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    dm.dbS()->ExecSQL(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(GetSqlTableName(table), columns, marks.join(u',')), values);
}

// A default-constructed QVariant is null and is stored as NULL. Depending on the column it stands
// for not disposed, not applied, or a date left out on purpose for the checks.
const QVariant kNone;

void writeAssetFixture(TdmJ &dm)
{
    // The rows and the recalculated totals belong to one unit, which is committed only by the last
    // statement.
    TUnitOfWork unit(*dm.dbS());
    put(dm, *dm.taKlasifikace, QStringLiteral("Klasifikace, Nazev"), {QStringLiteral("34.10"), QStringLiteral("Motorová vozidla")});
    const QString majetek = QStringLiteral(
        "InvCislo, Nazev, Klasifikace, Typ, DatumPorizeni, DatumZarazeni, DatumVyrazeni, Stredisko, OdpisovaSkupina, "
        "ZpusobDanOdepisovani, ZpusobUcOdepisovani, CenaPorizovaci, DanovaVstupniCena, UcetniVstupniCena, "
        "OdecetZCenyVRoce, OdecetZCenyProc, RokOdepisovani, ZvyseniSazProc");
    put(dm, *dm.taMajetek, majetek,
        {QStringLiteral("DM001"), QStringLiteral("Dodávka Ford Transit"), QStringLiteral("34.10"), QStringLiteral("H"),
         QDate(2005, 4, 10), QDate(2005, 4, 15), kNone, QStringLiteral("DOP"), QStringLiteral("2"), QStringLiteral("R"),
         QStringLiteral("R"), 600000.0, 600000.0, 600000.0, 0, 0.0, 1, 0});
    put(dm, *dm.taMajetek, majetek,
        {QStringLiteral("DM002"), QStringLiteral("Soustruh SU 50"), QString(), QStringLiteral("H"), QDate(2006, 1, 20),
         QDate(2006, 2, 1), kNone, QStringLiteral("VYR"), QStringLiteral("2"), QStringLiteral("R"), QStringLiteral("R"),
         240000.0, 240000.0, 240000.0, 2006, 15.0, 1, 0});
    put(dm, *dm.taMajetek, majetek,
        {QStringLiteral("DM003"), QStringLiteral("Osobní automobil Škoda"), QString(), QStringLiteral("H"),
         QDate(2005, 1, 10), QDate(2005, 1, 20), QDate(2006, 9, 30), QStringLiteral("DOP"), QStringLiteral("2"),
         QStringLiteral("R"), QStringLiteral("R"), 400000.0, 400000.0, 400000.0, 2005, 10.0, 1, 0});
    put(dm, *dm.taMajetek, majetek,
        {QStringLiteral("DM004"), QStringLiteral("Kompresor"), QString(), QStringLiteral("H"), QDate(2006, 4, 20),
         QDate(2006, 5, 1), kNone, QStringLiteral("VYR"), QStringLiteral("1"), QStringLiteral("R"), QStringLiteral("R"),
         80000.0, 80000.0, 80000.0, 0, 0.0, 1, 0});

    // A row with DatumUplatneni counts as applied, one with NULL there as planned. DM001 has 133
    // 500 applied in 2006 but 144 625 only planned in 2007, which is 22.25 % of 650 000, the price
    // with the improvement.
    const QString odpisy = QStringLiteral("InvCislo, Datum, Castka, DatumUplatneni");
    put(dm, *dm.taDanOdpisy, odpisy, {QStringLiteral("DM001"), QDate(2005, 12, 31), 66000.0, QDate(2005, 12, 31)});
    put(dm, *dm.taDanOdpisy, odpisy, {QStringLiteral("DM001"), QDate(2006, 12, 31), 133500.0, QDate(2006, 12, 31)});
    put(dm, *dm.taDanOdpisy, odpisy, {QStringLiteral("DM001"), QDate(2007, 12, 31), 144625.0, kNone});
    put(dm, *dm.taDanOdpisy, odpisy, {QStringLiteral("DM002"), QDate(2006, 12, 31), 26400.0, QDate(2006, 12, 31)});
    // Dated 31.12.2005 although DM004 is placed on 1.5.2006: this is the one finding the tests
    // expect from the check of long-term assets.
    put(dm, *dm.taDanOdpisy, odpisy, {QStringLiteral("DM004"), QDate(2005, 12, 31), 1000.0, kNone});
    put(dm, *dm.taUcOdpisy, odpisy, {QStringLiteral("DM001"), QDate(2005, 12, 31), 90000.0, QDate(2005, 12, 31)});
    put(dm, *dm.taUcOdpisy, odpisy, {QStringLiteral("DM001"), QDate(2006, 12, 31), 120000.0, QDate(2006, 12, 31)});
    put(dm, *dm.taTechZhod, QStringLiteral("InvCislo, Klic, Datum, Nazev, Castka, ZahrnoutDoCeny"),
        {QStringLiteral("DM001"), 1, QDate(2007, 6, 30), QStringLiteral("Chladicí box"), 50000.0, true});

    const QString drobny = QStringLiteral(
        "InvCislo, Nazev, Typ, JednCena, Mnozstvi, DatumPorizeni, DatumZarazeni, DatumVyrazeni, Stredisko");
    put(dm, *dm.taDrobMaj, drobny,
        {QStringLiteral("DR001"), QStringLiteral("Notebook"), QStringLiteral("H"), 25000.0, 1.0, QDate(2006, 2, 25),
         QDate(2006, 3, 1), kNone, QStringLiteral("VYR")});
    put(dm, *dm.taDrobMaj, drobny,
        {QStringLiteral("DR002"), QStringLiteral("Tiskárna"), QStringLiteral("H"), 8000.0, 2.0, QDate(2005, 5, 28),
         QDate(2005, 6, 1), QDate(2006, 8, 31), QStringLiteral("DOP")});

    // a small asset of an unknown type without its acquisition date: an error and a warning of the check
    put(dm, *dm.taDrobMaj, drobny,
        {QStringLiteral("DR003"), QStringLiteral("Skříň"), QStringLiteral("X"), 3000.0, 1.0, kNone, QDate(2006, 7, 1),
         kNone, QStringLiteral("VYR")});

    put(dm, *dm.taLeasing,
        QStringLiteral("InvCislo, Nazev, Typ, CenaCelkem, DatumZarazeni, PocMesicuLeasingu, SmlouvaVarSym"),
        {QStringLiteral("LE001"), QStringLiteral("Dodávka Iveco"), QStringLiteral("H"), 720000.0, QDate(2006, 1, 10), 36,
         QStringLiteral("2006001")});
    const QString splatka = QStringLiteral(
        "InvCislo, PorCislo, Datum, Text, Castka, SazbaDPH, DPH, CastkaFinCin, SazbaDPHFinCin, DPHFinCin, CastkaZaloha");
    // The month gives both the instalment's number and its date, and only the first row carries an
    // advance. One instalment comes to 20 000 + 3 800 + 1 000 + 190 = 24 990.
    for (int m = 1; m <= 3; ++m)
        put(dm, *dm.taSplatKal, splatka,
            {QStringLiteral("LE001"), m, QDate(2006, m, 15), QStringLiteral("Splátka %1").arg(m), 20000.0, 19.0, 3800.0,
             1000.0, 19.0, 190.0, m == 1 ? 5000.0 : 0.0});
    put(dm, *dm.taDanNakl, QStringLiteral("InvCislo, Datum, Castka"), {QStringLiteral("LE001"), QDate(2006, 12, 31), 240000.0});
    // a leasing not yet placed, with a tax cost without its date: a warning and an error of the check
    put(dm, *dm.taLeasing, QStringLiteral("InvCislo, Nazev, Typ, CenaCelkem"),
        {QStringLiteral("LE002"), QStringLiteral("Traktor Zetor"), QStringLiteral("H"), 300000.0});
    put(dm, *dm.taDanNakl, QStringLiteral("InvCislo, Datum, Castka"), {QStringLiteral("LE002"), kNone, 1000.0});

    // The totals come after the inserts, so that the depreciation, improvement, instalment and tax
    // cost rows are already there when they are recalculated.
    for (const char *inv : {"DM001", "DM002", "DM003", "DM004"})
        RecalcMajetekTotals(dm, QLatin1String(inv));
    RecalcLeasingTotals(dm, QStringLiteral("LE001"));
    RecalcLeasingTotals(dm, QStringLiteral("LE002"));
    unit.Commit();
}

// A failed expectation is recorded but does not end the function, so CloseFirma is still reached
// and the id is still returned to the image's callback.
int makeAssetCompany()
{
    TBoFirmy list(&DbFirmy(), &DbFirma());
    QString error;
    const int id = list.CreateFirma(QStringLiteral("Autodoprava"), QStringLiteral("Autodoprava s.r.o."), true,
                                    QStringLiteral("AUTODOPR"), QStringLiteral("P"), QDate(2026, 1, 1), false, false,
                                    error);
    EXPECT_GT(id, 0) << error.toStdString();
    EXPECT_TRUE(TryOpenFirmaById(id, error, true)) << error.toStdString();
    if (TdmJ *dm = AssetsModule())
        writeAssetFixture(*dm);
    else
        ADD_FAILURE() << "the asset module is not there";
    CloseFirma();
    return id;
}

} // namespace

// Returns a reference, so a missing module has to end in an exception; thrown within a body, it is
// caught by inAssetCompany and becomes a test failure.
TdmJ &AssetReportsProgram::dmJ()
{
    TdmJ *dm = AssetsModule();
    if (!dm)
        throw Exception(QStringLiteral("the asset module is not there"));
    return *dm;
}

void AssetReportsProgram::inAssetCompany(const std::function<void()> &body)
{
    const CompanyImage &image = CompanyImage::Of(QStringLiteral("asset reports"), [](const QString &imageRoot) {
        ScriptedMessages quiet;
        AssetsProgram::registerModules();
        int id = 0;
        TStartUpHooks hooks;
        hooks.BeforeMessageLoop = [&] {
            id = makeAssetCompany();
            return false;
        };
        EXPECT_EQ(RunProgram(imageRoot, {QStringLiteral("tovrel"), imageRoot}, true, hooks), 0);
        AssetsProgram::unregisterModules();
        return id;
    });
    // The copy must be in place before the program starts on this root. What a body changes stays
    // in the copy and does not reach the image.
    image.CopyInto(programRoot, root.path());
    ScriptedMessages scripted;
    // The member points to a local object, so it may be used only while the body runs; it is set
    // back to null before the method returns.
    messages = &scripted;
    AssetsProgram::registerModules();
    TStartUpHooks hooks;
    hooks.BeforeMessageLoop = [&] {
        firmaId = image.FirmaId();
        QString error;
        EXPECT_TRUE(TryOpenFirmaById(firmaId, error, true)) << error.toStdString();
        // An Exception ends here as a failure, so that the company is still closed. A failed
        // ASSERT in the body returns from the body alone and therefore reaches CloseFirma too.
        try {
            body();
        } catch (const Exception &e) {
            ADD_FAILURE() << e.Message().toStdString();
        }
        CloseFirma();
        return false;
    };
    EXPECT_EQ(RunProgram(root.path(), {QStringLiteral("tovrel"), root.path()}, true, hooks), 0);
    AssetsProgram::unregisterModules();
    messages = nullptr;
}
