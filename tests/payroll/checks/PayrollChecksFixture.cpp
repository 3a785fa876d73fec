#include "tests/payroll/checks/PayrollChecksFixture.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollFieldLookups.h"

#include "ledger/DataModL.h"

#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"

#include <QScopeGuard>

#include <utility>

QString TestWageCalc::ChybaDruhuMzdy(TdmM &dm, const QString &skladba) const
{
    const QString druh = GetSkladbyDruhSkladby(dm, skladba);
    static const QMap<QString, std::pair<QString, QString>> captions{{"P", {"Příplatek", "Příplatky"}},
                                                                     {"N", {"Náhrada", "Náhrady"}},
                                                                     {"S", {"Mzdová složka", "Ostatní složky mzdy"}},
                                                                     {"A", {"Nepřítomnost (absence)", "Nepřítomnost"}},
                                                                     {"D", {"Dávka", "Dávky"}}};
    const auto caption = captions.value(druh);
    return QStringLiteral("Chybně vybraný druh mzdy. Vámi pořizovaný druh mzdy %1 zadáte na záložce %2.")
        .arg(caption.first, caption.second);
}

void PayrollChecksFixture::insertRow(TDatabase &db, TFTable &table, const TValues &values)
{
    // A row the new company's templates hold already takes the values over.
    const QString key = QLatin1String(values.front().first);
    QStringList columns, marks, sets;
    QVariantList params;
    for (const auto &[name, value] : values) {
        columns << QLatin1String(name);
        marks << QStringLiteral("?");
        sets << QLatin1String(name) + QStringLiteral(" = ?");
        params << value;
    }
    if (RowExists(table, {key}, {values.front().second})) {
        params << values.front().second;
        db.ExecSQL(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                       .arg(GetSqlTableName(table), sets.join(QLatin1Char(',')), key),
                   params);
    } else {
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(GetSqlTableName(table), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                   params);
    }
    table.Refresh();
}

void PayrollChecksFixture::setValues(TFTable &table, const TValues &values)
{
    for (const auto &[name, value] : values)
        table.FieldByName(QLatin1String(name))->SetValue(value);
}

void PayrollChecksFixture::seedCompany(TdmM &dm)
{
    TDatabase &db = *dm.dbS();
    auto *dmL = dynamic_cast<TdmL *>(dm.Company().Module(TCompanyModule::L));
    ASSERT_NE(dmL, nullptr);
    TDatabase &dbL = *dmL->dbS();
    for (const char *rada : {"MZU", "MZP", "MZZ"})
        insertRow(dbL, *dmL->taDoklRady, {{"Rada", rada}});
    insertRow(dbL, *dmL->taDruhy, {{"Druh", "MZ"}});
    insertRow(dbL, *dmL->taRozvrh, {{"Ucet", "331000"}});
    insertRow(dbL, *dmL->taAdresy, {{"Firma", "SOUD"}});
    TFTable &banky = *dm.Company().Banky();
    insertRow(*banky.Database(), banky, {{"Kod", "0800"}});

    insertRow(db, *dm.taStav, {{"Stav", "S"}, {"DnyOCR", 9}});
    insertRow(db, *dm.taPojist, {{"Pojistovna", "111"}});
    insertRow(db, *dm.taPojist, {{"Pojistovna", "O'Neil"}});
    insertRow(db, *dm.taOdvody, {{"Odvod", "Z"}, {"ZdrPoj", "M"}, {"SocPoj", "M"}, {"Nem", "A"}});
    insertRow(db, *dm.taOdvody, {{"Odvod", "RUC"}, {"ZdrPoj", "R"}, {"SocPoj", "R"}, {"Nem", "A"}});
    insertRow(db, *dm.taOdvody, {{"Odvod", "BEZ"}, {"ZdrPoj", "0"}, {"SocPoj", "M"}, {"Nem", "N"}});
    insertRow(db, *dm.taFunkce, {{"Funkce", "UCT"}});
    insertRow(db, *dm.taFunkce, {{"Funkce", "U C"}});
    insertRow(db, *dm.taPracov, {{"Pracoviste", "KANC"}});
    insertRow(db, *dm.taVzdel, {{"Vzdelani", "SS"}});
    insertRow(db, *dm.taPlTridy, {{"Trida", "01"}});
    insertRow(db, *dm.taPrace, {{"Prace", "KOP"}});
    insertRow(db, *dm.taSkladby, {{"Skladba", "NEM"}, {"DruhSkladby", "A"}, {"TypSkladby", "N"}});
    insertRow(db, *dm.taSkladby, {{"Skladba", "PRES"}, {"DruhSkladby", "P"}, {"TypSkladby", "P"}});
    insertRow(db, *dm.taSkladby, {{"Skladba", "DOV"}, {"DruhSkladby", "N"}, {"TypSkladby", "D"}});
    insertRow(db, *dm.taSkladby, {{"Skladba", "PREM"}, {"DruhSkladby", "S"}, {"TypSkladby", "P"}});

    const TValues card{{"Prac", "P1"},         {"KrestniJmeno", "Eva"}, {"Prijmeni", "Malá"}, {"RodinnyStav", "S"},
                       {"PracPravVztah", "P"}, {"Pojistovna", "111"},   {"Odvod", "Z"},       {"TydUvazDnu", 5},
                       {"TydUvazHod", 40},     {"MesTarif", 30000},     {"PrumVydelek", 180}, {"Prohlaseni", true}};
    insertRow(db, *dm.taZamest, card);
    TValues removed = card;
    removed[0].second = QStringLiteral("P2");
    removed.push_back({"Vyrazen", true});
    insertRow(db, *dm.taZamest, removed);
    TValues ossz = card;
    ossz[0].second = QStringLiteral("P3");
    ossz.push_back({"PrehlOSSZ", true});
    insertRow(db, *dm.taZamest, ossz);
    insertRow(db, *dm.taZa2Dovol, {{"Prac", "P1"}, {"Rok", 2024}, {"Narok", 20}, {"ZMinRoku", 0}});
    insertRow(db, *dm.taMzdy,
              {{"Klic", 1},
               {"Prac", "P1"},
               {"Rok", 2024},
               {"Mesic", 4},
               {"Odvod", "Z"},
               {"Pojistovna", "111"},
               {"Prohlaseni", true},
               {"TypDan", "Z"}});
}

void PayrollChecksFixture::gotoWage(TdmM &dm)
{
    ASSERT_TRUE(dm.taMzdy->Locate(QStringLiteral("Klic"), 1, {}));
}

QStringList PayrollChecksFixture::texts(const TCheckList &list)
{
    QStringList result;
    for (const TCheckEntry &entry : list)
        result << (entry.Field ? entry.Field->FieldName() : QStringLiteral("-")) + QLatin1Char('|') + entry.Text;
    return result;
}

void PayrollChecksFixture::runCases(TdmM &dm, TFTable &table, TCheckPart errors, TCheckPart warnings,
                                    const TValues &valid, const std::vector<TCheckCase> &cases)
{
    const TPayrollChecks checks(dm, &calc);
    // a program sets the case's values: nobody is asked about a changed employee
    const bool interactive = std::exchange(dm.Interactive, false);
    const auto restore = qScopeGuard([&dm, interactive] { dm.Interactive = interactive; });
    for (const TCheckCase &one : cases) {
        SCOPED_TRACE(one.Name);
        if (one.EditStored)
            table.Edit();
        else
            table.Insert();
        // the values of the case, not those of the employee's card and standing items
        dm.NewMzda = 0;
        setValues(table, valid);
        setValues(table, one.Values);
        TField *field = one.Field ? table.FieldByName(QLatin1String(one.Field)) : nullptr;
        TCheckList e, w;
        const bool anyError = (checks.*errors)(e, field);
        const bool anyWarning = (checks.*warnings)(w, field);
        EXPECT_EQ(texts(e), one.Errors);
        EXPECT_EQ(texts(w), one.Warnings);
        EXPECT_EQ(anyError, !one.Errors.isEmpty());
        EXPECT_EQ(anyWarning, !one.Warnings.isEmpty());
        table.Cancel();
    }
}
