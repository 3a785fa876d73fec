#include "tests/support/PayrollProgram.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollCodeLists.h"
#include "payroll/PayrollLookups.h"
#include "payroll/PayrollRoutines.h"
#include "payroll/PayrollTableService.h"
#include "payroll/PlanKalFill.h"
#include "payroll/WhereUsedInPayroll.h"

#include "ledger/DataModL.h"
#include "ledger/WhereUsed.h"

#include "data/DataModG.h"
#include "data/DataModLsys.h"
#include "data/rights/CommonRights.h"
#include "data/rights/TAccessRight.h"
#include "data/rights/TGrantedRights.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "app/FirmaSwitch.h"
#include "tests/support/KilledChildRuns.h"
#include "tests/support/RefusedWrite.h"
#include "tests/support/TestServer.h"
#include "tests/support/ScriptedMessages.h"

#include <QLocale>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <random>

namespace {

using PayrollData = PayrollProgram;

void exec(TdmM &dm, TFTable &table, const QString &columns, const QVariantList &values)
{
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    dm.dbS()->ExecSQL(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(GetSqlTableName(table), columns, marks.join(u',')),
        values);
}

int count(TdmM &dm, TFTable &table, const QString &where = {}, const QVariantList &params = {})
{
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 %2").arg(GetSqlTableName(table), where), params)
        .toInt();
}

TdmLsys &Lsys()
{
    auto *lsys = dynamic_cast<TdmLsys *>(dmG().CompanyModule(TCompanyModule::Lsys));
    if (!lsys)
        throw Exception(QStringLiteral("the system module is not there"));
    return *lsys;
}

int generator(TdmM &, TFTable &table)
{
    return Lsys().taKlice->Lookup(QStringLiteral("Nazev"), table.TableName(), QStringLiteral("DalsiHodnota")).toInt();
}

// An employee with one row in each of the eight child tables, and a wage with one row in each of its eight.
void fillEmployee(TdmM &dm, const QString &prac, int klicMzdy)
{
    exec(dm, *dm.taZamest, QStringLiteral("Prac, Prijmeni, NaUcet"), {prac, QStringLiteral("Nováková"), 1500.0});
    exec(dm, *dm.taZa2Deti, QStringLiteral("Prac, Jmeno"), {prac, QStringLiteral("Anna")});
    exec(dm, *dm.taZa2Dovol, QStringLiteral("Prac, Rok, Narok"), {prac, 2006, 20.0});
    exec(dm, *dm.taZa2Prijm, QStringLiteral("Prac, Prijmeni"), {prac, QStringLiteral("Malá")});
    int klic = klicMzdy * 100;
    for (TFTable *table : {dm.taZa2OpSr, dm.taZa2OpSloz, dm.taZa2OpNezdC, dm.taZa2Nesch, dm.taZa2ArMz})
        exec(dm, *table, QStringLiteral("Klic, Prac"), {++klic, prac});
    exec(dm, *dm.taMzdy, QStringLiteral("Klic, Prac, Rok, Mesic, MzOb"),
         {klicMzdy, prac, 2006, 3, QDate(2006, 3, 1)});
    for (TFTable *table : dm.MzdyChildren())
        exec(dm, *table, QStringLiteral("Klic, KlicMzdy"), {++klic, klicMzdy});
    exec(dm, *dm.taMz2Nahr, QStringLiteral("Klic, KlicMzdy, Prac, Rok"), {++klic, klicMzdy, prac, 2006});
    for (TFTable *table : dm.ZamestChildren())
        table->Refresh();
    dm.taZamest->Refresh();
    dm.taMzdy->Refresh();
}

int rowsOfPrac(TdmM &dm, const QString &prac)
{
    int rows = 0;
    for (TFTable *table : dm.ZamestChildren())
        rows += count(dm, *table, QStringLiteral("WHERE Prac = ?"), {prac});
    return rows + count(dm, *dm.taMzdy, QStringLiteral("WHERE Prac = ?"), {prac}) +
           count(dm, *dm.taMz2Nahr, QStringLiteral("WHERE Prac = ?"), {prac});
}

} // namespace

TEST_F(PayrollData, ACompanyOpensWithEveryPayrollTableLinkedAndKeyed)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        ASSERT_EQ(dm.Tables().size(), 32u);
        for (TFTable *table : dm.Tables())
            EXPECT_TRUE(table->Active()) << table->TableName().toStdString();
        for (TFTable *child : dm.ZamestChildren()) {
            EXPECT_EQ(child->MasterSource(), dm.DataSourceOf(dm.taZamest)) << child->TableName().toStdString();
            EXPECT_EQ(child->MasterFields(), QStringLiteral("Prac"));
        }
        for (TFTable *child : dm.MzdyChildren()) {
            EXPECT_EQ(child->MasterSource(), dm.DataSourceOf(dm.taMzdy)) << child->TableName().toStdString();
            EXPECT_EQ(child->IndexName(), QStringLiteral("ixKlicMzdy"));
        }
        EXPECT_EQ(dm.taMzdy->MasterSource(), nullptr) << "a wage is not a detail of the card";
        EXPECT_EQ(dm.taSkladby->IndexName(), QStringLiteral("ixDleDruhu"));
        ASSERT_EQ(dm.KeyedTables().size(), 15u);
        for (TFTable *table : dm.KeyedTables())
            EXPECT_EQ(generator(dm, *table), 1) << table->TableName().toStdString();
        EXPECT_EQ(dm.taMParZpr->RecordCount(), 1);
        for (TFTable *table : dm.Tables())
            EXPECT_NE(dm.NotifierOf(dm.DataSourceOf(table)), nullptr) << table->TableName().toStdString();
    });
}

TEST_F(PayrollData, ANewCompanyHasTheTemplateCategoriesAndWageComponents)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        EXPECT_EQ(count(dm, *dm.taOdvody), 4);
        EXPECT_EQ(PayrollText(*dm.taOdvody, QStringLiteral("Odvod"), QStringLiteral("HPP"), QStringLiteral("ZdrPoj")),
                  QStringLiteral("M"));
        EXPECT_EQ(count(dm, *dm.taSkladby), 22);
        EXPECT_EQ(PayrollNumber(*dm.taSkladby, QStringLiteral("Skladba"), QStringLiteral("SV"), QStringLiteral("Sazba")),
                  100.0);
        EXPECT_EQ(GetSkladbyTypSkladbyDef(dm, QStringLiteral("JD"), QStringLiteral("X")), QStringLiteral("X"))
            << "a component without a type gives the default";
        EXPECT_EQ(GetSkladbyTypSkladbyDef(dm, QStringLiteral("NOC"), QStringLiteral("X")), QStringLiteral("C"));
    });
}

TEST_F(PayrollData, OpeningRepairsTheKeyGeneratorsOfTheKeyedTables)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        exec(dm, *dm.taMzdy, QStringLiteral("Klic, Prac, Rok, Mesic"), {41, QStringLiteral("P1"), 2006, 1});
        TDatabase &lsys = *Lsys().dbS();
        const QString klice = GetSqlTableName(*Lsys().taKlice);
        lsys.ExecSQL(QStringLiteral("UPDATE %1 SET DalsiHodnota = 3 WHERE Nazev = ?").arg(klice), {QStringLiteral("MMZDY.DB")});
        lsys.ExecSQL(QStringLiteral("UPDATE %1 SET DalsiHodnota = 77 WHERE Nazev = ?").arg(klice), {QStringLiteral("MDOCH.DB")});
        lsys.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE Nazev = ?").arg(klice), {QStringLiteral("MNESCH.DB")});
        reopenCompany();
        TdmM &again = dmM();
        Lsys().taKlice->Refresh();
        EXPECT_EQ(generator(again, *again.taMzdy), 42) << "behind its table: raised above the highest key";
        EXPECT_EQ(generator(again, *again.taDoch), 77) << "ahead of its table: kept";
        EXPECT_EQ(generator(again, *again.taZa2Nesch), 1) << "missing: made for an empty table";
    });
}

TEST_F(PayrollData, ADuplicateKeyIsRefusedAndTheUniqueKeyPostTakesTheNextFreeVariant)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        TFTable &funkce = *dm.taFunkce;
        funkce.ConfirmUsrPost = false;
        for (const char *code : {"UCT", "UCT"}) {
            funkce.Append();
            funkce.FieldByName(QStringLiteral("Funkce"))->SetAsString(QString::fromLatin1(code));
            funkce.FieldByName(QStringLiteral("Nazev"))->SetAsString(QStringLiteral("Účetní"));
            if (count(dm, funkce) == 0) {
                funkce.Post();
                continue;
            }
            EXPECT_ANY_THROW(funkce.Post());
            EXPECT_EQ(count(dm, funkce), 1);
            PostWithUniqueKey(funkce, QStringLiteral("Funkce"));
        }
        EXPECT_EQ(count(dm, funkce, QStringLiteral("WHERE Funkce = ?"), {QStringLiteral("UCT2")}), 1);

        // every variant taken: refused naming the table and the key, nothing stored
        for (int n = 2; n <= 99; ++n)
            exec(dm, funkce, QStringLiteral("Funkce"), QVariantList{QString(QStringLiteral("F") + QString::number(n))});
        exec(dm, funkce, QStringLiteral("Funkce"), {QStringLiteral("F")});
        funkce.Refresh();
        const int before = count(dm, funkce);
        funkce.Append();
        funkce.FieldByName(QStringLiteral("Funkce"))->SetAsString(QStringLiteral("F"));
        EXPECT_THROW(PostWithUniqueKey(funkce, QStringLiteral("Funkce")), EAbort);
        EXPECT_EQ(count(dm, funkce), before);
        EXPECT_EQ(funkce.State(), dsInsert);
        EXPECT_TRUE(messages->Last().Text.contains(QStringLiteral("klíčem F "))) << messages->Last().Text.toStdString();
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Funkce"));
        funkce.Cancel();
    });
}

TEST_F(PayrollData, TheChildTablesFollowTheirEmployeeAndWage)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        fillEmployee(dm, QStringLiteral("P1"), 1);
        fillEmployee(dm, QStringLiteral("P2"), 2);
        ASSERT_TRUE(dm.taZamest->Locate(QStringLiteral("Prac"), QStringLiteral("P2")));
        for (TFTable *child : dm.ZamestChildren()) {
            EXPECT_EQ(child->RecordCount(), 1) << child->TableName().toStdString();
            EXPECT_EQ(child->FieldByName(QStringLiteral("Prac"))->AsString(), QStringLiteral("P2"));
        }
        ASSERT_TRUE(dm.taMzdy->Locate(QStringLiteral("Klic"), 1));
        for (TFTable *child : dm.MzdyChildren())
            EXPECT_EQ(child->FieldByName(QStringLiteral("KlicMzdy"))->AsInteger(), 1) << child->TableName().toStdString();
        EXPECT_EQ(dm.taMz2Nahr->RecordCount(), 2);

        // a window took a child's link away: opened again without an order, it is linked again
        dm.taZa2Deti->Close();
        dm.taZa2Deti->SetMasterSource(nullptr);
        dm.taZa2Deti->SetIndexFieldNames(QString());
        dm.taZa2Deti->SetIndexName(QString());
        dm.taZa2Deti->Open();
        EXPECT_EQ(dm.taZa2Deti->MasterSource(), dm.DataSourceOf(dm.taZamest));
        EXPECT_EQ(dm.taZa2Deti->RecordCount(), 1);
    });
}

TEST_F(PayrollData, TheGuardNamesEveryUnsavedTableOfItsGroup)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        fillEmployee(dm, QStringLiteral("P1"), 1);
        EXPECT_FALSE(dm.CheckUnsavedZamestTables());
        dm.taZamest->Edit();
        dm.taZa2Deti->Edit();
        dm.taZa2Prijm->Edit(); // not of the group
        EXPECT_TRUE(dm.CheckUnsavedZamestTables());
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Požadovanou operaci nelze provést, protože potřebné seznamy nebo agendy [Zaměstnanci, "
                                 "Děti] obsahují rozpracované a neuložené záznamy. Uložte rozpracované záznamy a pak "
                                 "zopakujte požadovanou operaci znovu."));
        const std::size_t shown = messages->Asked().size();
        EXPECT_THROW(dm.taMzdy->Append(), EAbort) << "a new wage waits for the card";
        EXPECT_EQ(messages->Asked().size(), shown + 1);
        EXPECT_NE(dm.taMzdy->State(), dsInsert);
        EXPECT_FALSE(dm.CheckUnsavedMzdyTables());
        for (TFTable *table : {dm.taZa2Prijm, dm.taZa2Deti, dm.taZamest})
            table->Cancel();
        // an item being edited holds its wage in edit
        dm.taMz2Srazky->Edit();
        QString names;
        EXPECT_TRUE(dm.HasUnsavedMzdyTables(names));
        EXPECT_EQ(names, QStringLiteral("Mzdy, Měsíční srážky"));
        dm.taMz2Srazky->Cancel();
        EXPECT_FALSE(dm.HasUnsavedMzdyTables(names)) << "the wage's edit ends with its item's";
    });
}

TEST_F(PayrollData, TypedNumbersDatesAndCodesAreStoredAsTheFieldsKeepThem)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    inCompany("P", [&] {
        TdmM &dm = dmM();
        fillEmployee(dm, QStringLiteral("P1"), 1);
        TField &narok = *dm.taZa2Dovol->FieldByName(QStringLiteral("Narok"));
        TField &kalDny = *dm.taPlankal->FieldByName(QStringLiteral("KalDny"));
        const struct
        {
            const char *Name;
            TField *Field;
            const char *Format;
            const char *Typed;
            QVariant Stored;
        } rows[] = {
            {"rounded to the format's two places", &narok, ",0.00", "12,346", 12.35},
            {"rounded to one zero place", &narok, "0.0#", "1,26", 1.3},
            {"a whole format", &narok, "0", "7,5", 8.0},
            {"blank with a format is empty", &narok, ",0.00", "  ", QVariant()},
            {"blank without a format is 0", &kalDny, "", "", 0.0},
            {"a number without a format as typed", &kalDny, "", "31", 31.0},
        };
        dm.taZa2Dovol->Edit();
        dm.taPlankal->Append();
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            row.Field->SetDisplayFormat(QString::fromLatin1(row.Format));
            row.Field->SetText(QString::fromUtf8(row.Typed));
            EXPECT_EQ(row.Field->IsNull(), row.Stored.isNull());
            if (!row.Stored.isNull()) {
                EXPECT_DOUBLE_EQ(row.Field->AsFloat(), row.Stored.toDouble());
            }
        }
        narok.SetDisplayFormat(QStringLiteral(",0.00"));
        EXPECT_ANY_THROW(narok.SetText(QStringLiteral("dvanáct")));
        narok.SetDisplayFormat(QString());
        dm.taZa2Dovol->Cancel();
        dm.taPlankal->Cancel();

        dm.taZamest->Edit();
        dm.taZamest->FieldByName(QStringLiteral("PracPravVztah"))->SetText(QStringLiteral("m"));
        EXPECT_EQ(dm.taZamest->FieldByName(QStringLiteral("PracPravVztah"))->AsString(), QStringLiteral("M"));
        dm.taZamest->FieldByName(QStringLiteral("DatumNastupu"))->SetText(QStringLiteral("1.3.2006"));
        EXPECT_EQ(dm.taZamest->FieldByName(QStringLiteral("DatumNastupu"))->AsDateTime().date(), QDate(2006, 3, 1));
        dm.taZamest->FieldByName(QStringLiteral("DatumNastupu"))->SetText(QString());
        EXPECT_TRUE(dm.taZamest->FieldByName(QStringLiteral("DatumNastupu"))->IsNull());
        dm.taZamest->Cancel();
    });
    QLocale::setDefault(previous);
}

TEST_F(PayrollData, PickListsOfferTheCodesOfTheirField)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        fillEmployee(dm, QStringLiteral("P1"), 1);
        QStringList list;
        int index = -2;
        TFTable &parUct = *dm.taMParUct;
        parUct.First();
        parUct.Edit();
        parUct.FieldByName(QStringLiteral("ZpAUMD"))->SetAsString(QStringLiteral("A"));
        ASSERT_TRUE(dm.GetFieldCodes(*parUct.FieldByName(QStringLiteral("ZpAUMD")), list, index));
        EXPECT_EQ(list.value(0), QStringLiteral("N  ... Nedoplňovat AU"));
        EXPECT_EQ(list.value(3), QStringLiteral("AP ... Dosadit AU pracovníka nebo AU zdravotní pojišťovny"));
        EXPECT_EQ(index, 1);
        parUct.Cancel();

        TFTable &skladby = *dm.taSkladby;
        ASSERT_TRUE(skladby.Locate(QStringLiteral("Skladba"), QStringLiteral("JD")));
        ASSERT_TRUE(dm.GetFieldCodes(*skladby.FieldByName(QStringLiteral("TypSkladby")), list, index));
        EXPECT_EQ(list, QStringList{QStringLiteral("  ... Neurčeno")});
        ASSERT_TRUE(skladby.Locate(QStringLiteral("Skladba"), QStringLiteral("PU")));
        ASSERT_TRUE(dm.GetFieldCodes(*skladby.FieldByName(QStringLiteral("TypSkladby")), list, index));
        EXPECT_EQ(list.size(), 10);
        EXPECT_EQ(list.value(index), QStringLiteral("U ... Pracovní úraz"));

        dm.taZamest->Edit();
        TField &kod = *dm.taZamest->FieldByName(QStringLiteral("ZPKodZmeny"));
        kod.SetAsString(QStringLiteral("X"));
        ASSERT_TRUE(dm.GetFieldCodes(kod, list, index));
        EXPECT_EQ(list.size(), 34);
        EXPECT_TRUE(list.value(0).startsWith(QStringLiteral("   ... PŘIHLÁŠENÍ"))) << list.value(0).toStdString();
        EXPECT_TRUE(list.value(index).startsWith(QStringLiteral("X ... oprava v položce číslo pojištěnce")));
        dm.taZamest->Cancel();

        dm.taPojist->Append();
        dm.taPojist->FieldByName(QStringLiteral("KodZP"))->SetAsString(QStringLiteral("111"));
        ASSERT_TRUE(dm.GetFieldCodes(*dm.taPojist->FieldByName(QStringLiteral("KodZP")), list, index));
        EXPECT_EQ(list.size(), 12);
        EXPECT_EQ(index, 0);
        EXPECT_EQ(list.value(0), QStringLiteral("111   ...  Všeobecná zdravotní pojišťovna České republiky, Praha"));
        dm.taPojist->Cancel();

        ASSERT_TRUE(dm.GetFieldCodes(*dm.taMz2NezdC->FieldByName(QStringLiteral("Typ")), list, index));
        EXPECT_EQ(list.size(), 10);
        ASSERT_TRUE(dm.GetFieldCodes(*dm.taZa2OpNezdC->FieldByName(QStringLiteral("Typ")), list, index));
        EXPECT_EQ(list.size(), 16);
        EXPECT_FALSE(dm.GetFieldCodes(*dm.taZamest->FieldByName(QStringLiteral("Prijmeni")), list, index));
        EXPECT_TRUE(list.isEmpty());
        EXPECT_EQ(index, -1);
    });
}

TEST_F(PayrollData, ThePlanningCalendarOf2006IsComputedFromTheProgramCalendar)
{
    const int expected[12][3] = {{31, 22, 0}, {28, 20, 0}, {31, 23, 0}, {30, 19, 1}, {31, 21, 2}, {30, 22, 0},
                                 {31, 19, 2}, {31, 23, 0}, {30, 20, 1}, {31, 22, 0}, {30, 21, 1}, {31, 19, 2}};
    inCompany("P", [&] {
        TdmM &dm = dmM();
        // a month already there stays as it is
        exec(dm, *dm.taPlankal, QStringLiteral("Rok, Mesic, KalDny, PracDny, Svatek"), {2006, 3, 1.0, 2.0, 3.0});
        dm.taPlankal->Refresh();
        EXPECT_EQ(FillPlanKal(dm, 2006), 11);
        for (int month = 1; month <= 12; ++month) {
            SCOPED_TRACE(month);
            const int *row = month == 3 ? nullptr : expected[month - 1];
            EXPECT_EQ(GetPlankalKalDny(dm, 2006, month), row ? row[0] : 1);
            EXPECT_EQ(GetPlankalPracDny(dm, 2006, month), row ? row[1] : 2);
            EXPECT_EQ(PayrollNumber(*dm.taPlankal, QStringLiteral("Rok;Mesic"), QVariantList{2006, month},
                                    QStringLiteral("Svatek")),
                      row ? row[2] : 3);
        }
        EXPECT_EQ(FillPlanKal(dm, 2006), 0);
        EXPECT_EQ(GetPlankalKalDny(dm, 2024, 2), 0) << "no calendar row";
    });
}

// The town of the social-security office is read from the ledger's address book through the company's
// context; without an office in the posting parameters there is none.
TEST_F(PayrollData, TheSocialSecurityOfficesTownComesFromTheLedgersAddressBook)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        auto *ledger = dynamic_cast<TdmL *>(dm.Company().Module(TCompanyModule::L));
        ASSERT_TRUE(ledger);
        ledger->dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (Firma, Nazev, Misto) VALUES (?, ?, ?)")
                                   .arg(GetSqlTableName(*ledger->taAdresy)),
                               {QStringLiteral("OSSZ"), QStringLiteral("OSSZ Brno-město"), QStringLiteral("Brno")});
        const QString parUct = GetSqlTableName(*dm.taMParUct);
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Firma = NULL WHERE ID = 3010").arg(parUct));
        EXPECT_EQ(GetOsszMisto(dm), QString());
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Firma = ? WHERE ID = 3010").arg(parUct),
                          {QStringLiteral("OSSZ")});
        EXPECT_EQ(GetOsszMisto(dm), QStringLiteral("Brno"));
    });
}

TEST_F(PayrollData, LookupsReadTheStoredRecordAndLeaveAnEditAlone)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        fillEmployee(dm, QStringLiteral("P1"), 1);
        fillEmployee(dm, QStringLiteral("P2"), 2);
        ASSERT_TRUE(dm.taZamest->Locate(QStringLiteral("Prac"), QStringLiteral("P2")));
        dm.taZamest->Edit();
        dm.taZamest->FieldByName(QStringLiteral("Prijmeni"))->SetAsString(QStringLiteral("Neuložená"));
        QVariantMap card;
        ASSERT_TRUE(GetZamestInfo(dm, QStringLiteral("P2"), card));
        EXPECT_EQ(card.value(QStringLiteral("Prijmeni")).toString(), QStringLiteral("Nováková"));
        EXPECT_EQ(LookupZamestPrijmeni(dm, QStringLiteral("P1")), QStringLiteral("Nováková"));
        EXPECT_EQ(GetZamestNaUcet(dm, QStringLiteral("P1")), 1500.0);
        EXPECT_EQ(dm.taZamest->State(), dsEdit);
        EXPECT_EQ(dm.taZamest->FieldByName(QStringLiteral("Prijmeni"))->AsString(), QStringLiteral("Neuložená"));
        EXPECT_EQ(dm.taZamest->FieldByName(QStringLiteral("Prac"))->AsString(), QStringLiteral("P2"));
        dm.taZamest->Cancel();

        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Titul = ?, KrestniJmeno = ?, ZaPrijmenim = ?, TydUvazDnu = ?, "
                                         "TydUvazHod = ? WHERE Prac = ?")
                              .arg(GetSqlTableName(*dm.taZamest)),
                          {QStringLiteral("Ing."), QStringLiteral("Eva"), QStringLiteral("CSc."), 5.0, 37.5,
                           QStringLiteral("P1")});
        EXPECT_EQ(LookupZamestCeleJmeno(dm, QStringLiteral("P1")), QStringLiteral("Ing. Eva Nováková, CSc."));
        EXPECT_EQ(GetZamestDenniUvazek(dm, QStringLiteral("P1")), 7.5);
        EXPECT_EQ(GetZamestDenniUvazek(dm, QStringLiteral("P2")), 0.0) << "no weekly days";
        EXPECT_EQ(LookupZamestCeleJmeno(dm, QStringLiteral("NIKDO")), QString());
        EXPECT_FALSE(GetZamestInfo(dm, QStringLiteral("NIKDO"), card));
        EXPECT_TRUE(card.isEmpty());
        EXPECT_EQ(GetZamestNaUcet(dm, QStringLiteral("NIKDO")), 0.0);
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET NaUcet = NULL WHERE Prac = ?").arg(GetSqlTableName(*dm.taZamest)),
                          {QStringLiteral("P1")});
        EXPECT_EQ(GetZamestNaUcet(dm, QStringLiteral("P1")), 0.0) << "an empty field reads as no record";
        EXPECT_TRUE(HasZamestMzdy(dm, QStringLiteral("P1")));
        EXPECT_FALSE(HasZamestMzdy(dm, QStringLiteral("P3")));
        EXPECT_TRUE(ExistsDovol(dm, QStringLiteral("P1"), 2006));
        EXPECT_FALSE(ExistsDovol(dm, QStringLiteral("P1"), 2007));

        dm.taMParZpr->Edit();
        for (const auto &[day, text] : {std::pair{5, "05"}, std::pair{15, "15"}}) {
            dm.taMParZpr->FieldByName(QStringLiteral("DenVyplaty"))->SetAsInteger(day);
            EXPECT_EQ(GetParZprDenVyplaty(dm), QString::fromLatin1(text));
        }
        dm.taMParZpr->Cancel();

        EXPECT_EQ(LookupInDataModule(dm.Company(), QStringLiteral("TdmM"), QStringLiteral("taZamest"),
                                     QStringLiteral("Prac"), QStringLiteral("P2"), QStringLiteral("Prijmeni"))
                      .toString(),
                  QStringLiteral("Nováková"));
        EXPECT_FALSE(LookupInDataModule(dm.Company(), QStringLiteral("TdmNikde"), QStringLiteral("taZamest"),
                                        QStringLiteral("Prac"), QStringLiteral("P2"), QStringLiteral("Prijmeni"))
                         .isValid());
        EXPECT_FALSE(LookupInDataModule(dm.Company(), QStringLiteral("TdmG"), QStringLiteral("taUsers"),
                                        QStringLiteral("ID"), 1, QStringLiteral("Jmeno"))
                         .isValid())
            << "the program's users are no company table";
    });
}

TEST_F(PayrollData, AChangedEmployeeCodeReachesEveryTableOrNone)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        fillEmployee(dm, QStringLiteral("P1"), 1);
        const int rows = rowsOfPrac(dm, QStringLiteral("P1"));
        ASSERT_EQ(rows, 10);
        {
            RefusedWrite refused(*dm.dbS(), QStringLiteral("MNAHR"), RefusedWrite::Kind::Update);
            EXPECT_THROW(CascadePracChange(dm, QStringLiteral("P1"), QStringLiteral("P9")), EAbort);
        }
        EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Kód pracovníka P1 nelze změnit na P9")));
        EXPECT_EQ(rowsOfPrac(dm, QStringLiteral("P1")), rows) << "the old code everywhere";
        CascadePracChange(dm, QStringLiteral("P1"), QStringLiteral("P9"));
        EXPECT_EQ(rowsOfPrac(dm, QStringLiteral("P1")), 0);
        EXPECT_EQ(rowsOfPrac(dm, QStringLiteral("P9")), rows) << "the new code everywhere";

        CascadeMzdaKeyToNahr(dm, 1, 2007, QStringLiteral("P7"));
        EXPECT_EQ(count(dm, *dm.taMz2Nahr, QStringLiteral("WHERE Prac = ? AND Rok = ?"), {QStringLiteral("P7"), 2007}), 2);
    });
}

TEST_F(PayrollData, WagesAreLockedAndUnlockedByDate)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        for (int month = 4; month <= 6; ++month)
            exec(dm, *dm.taMzdy, QStringLiteral("Klic, Prac, Rok, Mesic, MzOb"),
                 {month, QStringLiteral("P1"), 2006, month, QDate(2006, month, 1)});
        const auto locked = [&] {
            return count(dm, *dm.taMzdy, QStringLiteral("WHERE Ukonceno = ?"), {true});
        };
        LockMzdyToDate(dm, QDate(2006, 5, 31));
        EXPECT_EQ(locked(), 2) << "April and May";
        UnlockMzdyFromDate(dm, QDate(2006, 5, 1));
        EXPECT_EQ(locked(), 1) << "April stays locked";
        SetMzdaUkonceno(dm, 6, true);
        EXPECT_EQ(locked(), 2);
        EXPECT_FALSE(HasOpenNeodprAt(dm, QStringLiteral("P1"), QDate(2006, 4, 10)));
        exec(dm, *dm.taMz2Neodpr, QStringLiteral("Klic, KlicMzdy, DatumDo, Ukonceno"), {1, 4, QDate(2006, 4, 30), false});
        EXPECT_TRUE(HasOpenNeodprAt(dm, QStringLiteral("P1"), QDate(2006, 4, 10)));
        EXPECT_FALSE(HasOpenNeodprAt(dm, QStringLiteral("P2"), QDate(2006, 4, 10)));
    });
}

TEST_F(PayrollData, AnEmployeesChildRowsGoTogetherWhateverItsCode)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        const QString code = QStringLiteral("O'NEIL");
        fillEmployee(dm, code, 1);
        fillEmployee(dm, QStringLiteral("O"), 2);
        {
            RefusedWrite refused(*dm.dbS(), QStringLiteral("MARMZ"), RefusedWrite::Kind::Delete);
            EXPECT_THROW(DeleteZamestChildren(dm, code), EAbort);
        }
        EXPECT_EQ(rowsOfPrac(dm, code), 10) << "a failure leaves every child";
        DeleteZamestChildren(dm, code);
        for (TFTable *table : dm.ZamestChildren())
            EXPECT_EQ(count(dm, *table, QStringLiteral("WHERE Prac = ?"), {code}), 0) << table->TableName().toStdString();
        EXPECT_EQ(rowsOfPrac(dm, QStringLiteral("O")), 10) << "another employee's rows stay";
    });
}

TEST_F(PayrollData, TheLedgerRefusesDeletingAnAccountOrKindThatPayrollPostsTo)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET UcetMD = ?, Druh = ? WHERE ID = 1000").arg(GetSqlTableName(*dm.taMParUct)),
                          {QStringLiteral("52199"), QStringLiteral("MZ")});
        exec(dm, *dm.taMz2Srazky, QStringLiteral("Klic, KlicMzdy, UcetD"), {1, 1, QStringLiteral("379")});
        QStringList list;
        EXPECT_TRUE(GetUcetPouzitiMzdy(dm, QStringLiteral("379"), list));
        EXPECT_EQ(list, QStringList{QStringLiteral("Měsíční srážky")});
        EXPECT_FALSE(GetUcetPouzitiMzdy(dm, QStringLiteral("999"), list));
        EXPECT_TRUE(GetDruhPouzitiMzdy(dm, QStringLiteral("MZ"), list));
        EXPECT_EQ(list, QStringList{QStringLiteral("Parametry zpracování mezd")});

        auto *dmL = dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L));
        ASSERT_TRUE(dmL);
        EXPECT_TRUE(IsUcetUsed(*dmL, QStringLiteral("52199")));
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Účet nelze změnit ani smazat. Účet (52199) je použitý v agendě Parametry zpracování mezd."));
        EXPECT_FALSE(IsUcetUsed(*dmL, QStringLiteral("999")));

        // an account of the chart that nothing else uses: deleting it is refused once payroll posts to it
        TFTable &rozvrh = *dmL->taRozvrh;
        QString ucet;
        for (rozvrh.First(); !rozvrh.Eof() && ucet.isEmpty(); rozvrh.Next()) {
            const QString candidate = rozvrh.FieldByName(QStringLiteral("Ucet"))->AsString();
            if (CollectUse(UcetUseSlots(), candidate).isEmpty())
                ucet = candidate;
        }
        ASSERT_FALSE(ucet.isEmpty()) << "the chart has an account nothing uses";
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET UcetD = ? WHERE ID = 3010").arg(GetSqlTableName(*dm.taMParUct)),
                          {ucet});
        ASSERT_TRUE(rozvrh.Locate(QStringLiteral("Ucet"), ucet));
        rozvrh.ConfirmUsrDelete = false;
        EXPECT_THROW(rozvrh.Delete(), EAbort);
        EXPECT_TRUE(messages->Last().Text.endsWith(QStringLiteral("je použitý v agendě Parametry zpracování mezd.")))
            << messages->Last().Text.toStdString();
        EXPECT_TRUE(rozvrh.Locate(QStringLiteral("Ucet"), ucet)) << "the account stays";
    });
}

namespace {
const char kCascadeRoot[] = "TOVREL_PAYROLL_CASCADE_ROOT";
const char kCascadeFirma[] = "TOVREL_PAYROLL_CASCADE_FIRMA";

// The codes the rows of employee P1 carry, each once.
QStringList codesOfTheEmployee(TDatabase &db)
{
    QStringList codes;
    for (const char *table : {"MDETI", "MDOVOL", "MOPSR", "MPRIJM", "MOPSLOZ", "MOPNEZDC", "MNESCH", "MARMZ", "MMZDY",
                              "MNAHR"}) {
        const QString code = db.SelectValue(QStringLiteral("SELECT MAX(Prac) FROM %1").arg(QLatin1String(table))).toString();
        if (!codes.contains(code))
            codes << code;
    }
    return codes;
}
} // namespace

// The killed station: opens the company and renames its employee back and forth until it is killed.
TEST(PayrollCascadeChild, DISABLED_RenamesUntilKilled)
{
    RunPayrollPassesUntilKilled(qEnvironmentVariable(kCascadeRoot), qEnvironmentVariableIntValue(kCascadeFirma),
                                [](TdmM &dm) {
                                    return [&dm] {
                                        const QString from = codesOfTheEmployee(*dm.dbS()).value(0);
                                        CascadePracChange(dm, from,
                                                          from == u"P1" ? QStringLiteral("P2") : QStringLiteral("P1"));
                                    };
                                });
}

// A rename killed at any moment leaves the old code everywhere or the new one everywhere.
TEST_F(PayrollData, AKilledRenameLeavesOneCodeEverywhere)
{
    const QString exe = qEnvironmentVariable("TOVREL_TEST_EXE");
    if (exe.isEmpty())
        GTEST_SKIP() << "needs the path of this test program (set by the test runner)";
    QString folder;
    inCompany("P", [&] {
        TdmM &dm = dmM();
        fillEmployee(dm, QStringLiteral("P1"), 1);
        folder = dm.dbS()->Folder();
    });
    ASSERT_FALSE(folder.isEmpty());
    const TKilledChildRuns runs = KillChildRepeatedly(
        QStringLiteral("PayrollCascadeChild.DISABLED_RenamesUntilKilled"),
        {{QString::fromLatin1(kCascadeRoot), root.path()},
         {QString::fromLatin1(kCascadeFirma), QString::number(firmaId)},
         {QStringLiteral("TMPDIR"), root.path()}},
        117, [&] {
            TDatabase db(folder, TDatabase::OpenMode::Existing);
            const QStringList codes = codesOfTheEmployee(db);
            EXPECT_EQ(codes.size(), 1) << codes.join(u',').toStdString();
        });
    EXPECT_GT(runs.Started, 0) << "the rename ran in no child";
    std::printf("%d of %d kills came inside a rename\n", runs.InsidePass, runs.Kills);
    EXPECT_GT(runs.InsidePass, 0) << "no kill came while a rename was writing";
}

// A change of a payroll table asks the user's right on its agenda whether a window, a command or an
// import starts it; none of these tables is shown in a window here.
TEST_F(PayrollData, EveryChangeOfAPayrollTableAsksTheUsersRight)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        const auto readOnly = [&](int entity, bool yes) {
            for (int firma : {CommonRights, firmaId})
                for (int level : {rlFull, rlEditAll, rlEditOwn, rlAppend})
                    CurrentUser().SetRightState(firma, entity, yes ? rsNotGranted : rsGranted, level);
        };
        fillEmployee(dm, QStringLiteral("P1"), 1);
        const struct
        {
            const char *Name;
            TFTable *Table;
            int Entity;
            const char *EntityName;
        } rows[] = {
            {"employee card", dm.taZamest, 5010, "Personalistika"},
            {"child of an employee", dm.taZa2Deti, 5010, "Personalistika"},
            {"monthly wage", dm.taMzdy, 5020, "Měsíční mzdy"},
            {"deduction of a wage", dm.taMz2Srazky, 5020, "Měsíční mzdy"},
            {"attendance", dm.taDoch, 5220, "Docházka"},
            {"health insurer", dm.taPojist, 5110, "Pojišťovny"},
            {"planning calendar", dm.taPlankal, 5200, "Plánovací kalendář"},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            readOnly(row.Entity, true);
            EXPECT_THROW(row.Table->Append(), EAbort);
            EXPECT_NE(row.Table->State(), dsInsert);
            EXPECT_TRUE(messages->Last().Text.startsWith(QStringLiteral("Nemáte přístupové oprávnění")));
            EXPECT_TRUE(messages->Last().Text.endsWith(QStringLiteral(" pro ") + QString::fromUtf8(row.EntityName) +
                                                       QLatin1Char('.')))
                << messages->Last().Text.toStdString();
            readOnly(row.Entity, false);
            row.Table->Append();
            EXPECT_EQ(row.Table->State(), dsInsert);
            row.Table->Cancel();
        }
    });
}

TEST_F(PayrollData, ANewPeriodWarnsWhenItsAveragesAreNotComputed)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        TFTable &par = *dm.taMParZpr;
        const auto parameters = [&](const QDate &lastPrumVyd, bool malaOrg) {
            dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Rok = 2006, Mesic = 3, LastPrumVyd = ?, LastPrumNem = NULL, "
                                             "MalaOrg = ?")
                                  .arg(GetSqlTableName(par)),
                              {lastPrumVyd, malaOrg});
            par.Refresh();
        };
        parameters(QDate(2006, 3, 15), false);
        EXPECT_TRUE(WarnPrumVydMissing(dm, 2006, 4));
        EXPECT_EQ(messages->Last().Text,
                  QStringLiteral("Před zahájením pořizování měsíčních mezd v novém období vypočtěte nové průměry pro "
                                 "průměrný výdělek"));
        EXPECT_EQ(messages->Last().Caption, QStringLiteral("Měsíční mzdy"));
        EXPECT_FALSE(WarnPrumVydMissing(dm, 2006, 5)) << "not the start of a quarter";
        EXPECT_FALSE(WarnPrumVydMissing(dm, 2006, 1)) << "before the parameters' period";
        EXPECT_FALSE(WarnPrumVydMissing(dm, 1980, 4)) << "outside the years looked at";
        EXPECT_TRUE(WarnPrumNemMissing(dm, 2006, 4));
        EXPECT_FALSE(WarnPrumNemMissing(dm, 2006, 3)) << "the parameters' own period";
        parameters(QDate(2006, 3, 31), true);
        EXPECT_FALSE(WarnPrumVydMissing(dm, 2006, 4)) << "computed up to the day before";
        EXPECT_FALSE(WarnPrumNemMissing(dm, 2006, 4)) << "a small organisation";
    });
}

// The lists' rules: an insurer's code the address book knows brings its address and bank data, a postcode its town, and a new
// attendance row its key.
TEST_F(PayrollData, AnInsurerFillsFromTheAddressBookAndAttendanceTakesItsKey)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        dm.SetConfirmUsr(false, false);

        auto *ledger = dynamic_cast<TdmL *>(dm.Company().Module(TCompanyModule::L));
        ASSERT_TRUE(ledger);
        ledger->dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (Firma, Nazev, Ulice, PSC, Misto, BaUcet, KodBanky) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?)")
                                   .arg(GetSqlTableName(*ledger->taAdresy)),
                               {QStringLiteral("VZP"), QStringLiteral("Všeobecná zdravotní pojišťovna"),
                                QStringLiteral("Orlická 4"), QStringLiteral("13000"), QStringLiteral("Praha 3"),
                                QStringLiteral("1114001"), QStringLiteral("0710")});
        TFTable &pojist = *dm.taPojist;
        pojist.Append();
        pojist.FieldByName(QStringLiteral("Pojistovna"))->SetAsString(QStringLiteral("VZP"));
        EXPECT_EQ(pojist.FieldByName(QStringLiteral("Nazev"))->AsString(), QStringLiteral("Všeobecná zdravotní pojišťovna"));
        EXPECT_EQ(pojist.FieldByName(QStringLiteral("KodBanky"))->AsString(), QStringLiteral("0710"));
        EXPECT_EQ(pojist.FieldByName(QStringLiteral("Misto"))->AsString(), QStringLiteral("Praha 3"));
        pojist.FieldByName(QStringLiteral("PSC"))->SetAsString(QStringLiteral("50002"));
        EXPECT_EQ(pojist.FieldByName(QStringLiteral("Misto"))->AsString(), QStringLiteral("Hradec Králové"));
        pojist.Cancel();

        TFTable &doch = *dm.taDoch;
        doch.Append();
        doch.FieldByName(QStringLiteral("Prac"))->SetAsString(QStringLiteral("P1"));
        doch.Post();
        EXPECT_GT(doch.FieldByName(QStringLiteral("Klic"))->AsInteger(), 0);
    });
}

// The processing parameters are one row and the posting rows a given set: a user changes values only,
// fields a row does not use become dashes, and a change needs the right to the company's settings.
TEST_F(PayrollData, TheParametersStayOneRowAndThePostingRowsAGivenSet)
{
    inCompany("P", [&] {
        TdmM &dm = dmM();
        TFTable &zpr = *dm.taMParZpr;
        TFTable &uct = *dm.taMParUct;
        const int postingRows = uct.RecordCount();
        ASSERT_GT(postingRows, 0);

        const std::size_t asked = messages->Asked().size();
        const struct
        {
            const char *Name;
            std::function<void()> Write;
        } refused[] = {
            {"a second row of parameters", [&] { zpr.Append(); }},
            {"a new posting row", [&] { uct.Append(); }},
            {"deleting the parameters", [&] { zpr.Delete(); }},
            {"deleting a posting row", [&] { uct.Delete(); }},
        };
        for (const auto &row : refused) {
            SCOPED_TRACE(row.Name);
            EXPECT_THROW(row.Write(), EAbort);
            EXPECT_EQ(zpr.State(), dsBrowse);
            EXPECT_EQ(uct.State(), dsBrowse);
        }
        EXPECT_EQ(messages->Asked().size(), asked) << "refused without a word";
        EXPECT_EQ(zpr.RecordCount(), 1);
        EXPECT_EQ(uct.RecordCount(), postingRows);

        const struct
        {
            int Id;
            const char *Field;
            const char *Typed;
            const char *Stored;
        } typed[] = {
            {3050, "Firma", "ABC", "----------"},  {3050, "SpecSym", "9", "----------"},
            {3040, "KonSym", "0558", "0558"},      {3000, "BaUcet", "123", nullptr},
            {3000, "KodBanky", "0100", "----"},    {1000, "Firma", "X", "----------"},
            {1005, "Firma", "VZP", "VZP"},         {3060, "VarSym", "12", "12"},
        };
        for (const auto &row : typed) {
            SCOPED_TRACE(std::to_string(row.Id) + " " + row.Field);
            ASSERT_TRUE(uct.Locate(QStringLiteral("ID"), row.Id, {}));
            uct.Edit();
            TField &field = *uct.FieldByName(QLatin1String(row.Field));
            field.SetText(QString::fromUtf8(row.Typed));
            EXPECT_EQ(field.AsString(),
                      row.Stored ? QString::fromUtf8(row.Stored) : QString(field.Size(), QLatin1Char('-')));
            uct.Cancel();
        }

        const auto settingsRight = [&](bool granted) {
            for (int firma : {CommonRights, firmaId})
                CurrentUser().GrantRight(firma, 7010, granted, 102);
        };
        settingsRight(false);
        for (TFTable *table : {&zpr, &uct}) {
            SCOPED_TRACE(dm.Caption(table).toStdString());
            EXPECT_THROW(table->Edit(), EAbort);
            EXPECT_EQ(table->State(), dsBrowse);
            EXPECT_EQ(messages->Last().Text, QStringLiteral("Nemáte přístupové oprávnění pro změnu nastavení firmy."));
            EXPECT_EQ(messages->Last().Caption, dm.Caption(table));
        }
        settingsRight(true);
        zpr.Edit();
        EXPECT_EQ(zpr.State(), dsEdit);
        zpr.Cancel();
    });
}
