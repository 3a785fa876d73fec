#include "payroll/employees/ZamestDefaults.h"

#include "payroll/DataModM.h"

#include "ledger/DocumentRowRules.h"

#include "data/CompanyContext.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"

namespace {

struct TOpSloz
{
    const char *Skladba, *Druh, *Typ;
    double Sazba;
    const char *Nazev;
};

const TOpSloz kOpSloz[] = {
    {"PRES", "P", "P", 25, "Přesčas"},
    {"SV", "P", "P", 100, "Svátek"},
    {"JPP", "P", "P", 0, "Jiný příplatek (%)"},
    {"PROS", "P", "C", 6, "Prostředí"},
    {"NOC", "P", "C", 6, "Noc"},
    {"JPC", "P", "C", 0, "Jiný příplatek (,-)"},
    {"DOV", "N", "D", 0, "Dovolená"},
    {"PDOV", "N", "P", 0, "Proplacená dovolená"},
    {"SVN", "N", "S", 0, "Svátek"},
    {"JN", "N", "O", 0, "Jiná náhrada"},
    {"PREM", "S", "P", 0, "Prémie"},
    {"ODM", "S", "O", 0, "Odměny"},
    {"ODM", "S", "O", 0, "Jiné odměny"},
    {"SAN", "S", "S", 0, "Sankce"},
    {"SAN", "S", "S", 0, "Penále"},
    {"NEM", "A", "N", 0, "Nemoc"},
    {"PU", "A", "U", 0, "Pracovní úraz"},
    {"OCR", "A", "O", 0, "Ošetřování člena rodiny"},
    {"VOJ", "A", "C", 0, "Vojenské cvičení"},
    {"PPM", "A", "P", 0, "Peněžitá pomoc v mateřství"},
    {"VPM", "A", "V", 0, "Vyrovnávací příspěvek v těhotenství a mateřství"},
    {"NV", "A", "E", 0, "Neplacené volno"},
    {"NN", "A", "R", 0, "Neomluvená nepřítomnost"},
    {"JD", "D", "", 0, "Jiné dávky"},
};

const std::pair<const char *, const char *> kOpNezdC[] = {
    {"Z", "Základní sleva na poplatníka"},
    {"D", "Vyživované dítě"},
    {"N", "Odpočet na manželku/manžela"},
    {"C", "Částečná invalidita"},
    {"P", "Plná invalidita"},
    {"T", "Držitel průkazu ZTP-P"},
    {"S", "Sleva na studenta"},
    {"I", "Pojistné na soukromé životní pojištění (odpočet)"},
    {"O", "Členské příspěvky člena odborové organizace"},
    {"E", "Příspěvky na penzijní připojištění (odpočet)"},
    {"A", "Dary (odpočet)"},
    {"U", "Úroky z úvěru (odpočet)"},
};

const char *const kOpSr[] = {"Spoření", "Pojištění", "Výživné", "Jiná srážka"};

} // namespace

void CreateDefaultZamestItems(TdmM &dm, const QString &prac, bool prohlaseni, int rok)
{
    TDatabase &db = *dm.dbS();
    const auto key = [&](TFTable &table) { return NextItemKey(db, table, dm.Company().Lsys()); };
    if (prohlaseni)
        for (const auto &[typ, nazev] : kOpNezdC)
            db.ExecSQL(QStringLiteral("INSERT INTO %1 (Klic, Prac, Rok, Typ, Nazev) VALUES (?, ?, ?, ?, ?)")
                           .arg(GetSqlTableName(*dm.taZa2OpNezdC)),
                       {key(*dm.taZa2OpNezdC), prac, rok, QString::fromUtf8(typ), QString::fromUtf8(nazev)});
    for (const TOpSloz &s : kOpSloz)
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (Klic, Prac, Skladba, DruhSkladby, TypSkladby, Sazba, Nazev) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)")
                       .arg(GetSqlTableName(*dm.taZa2OpSloz)),
                   {key(*dm.taZa2OpSloz), prac, QString::fromUtf8(s.Skladba), QString::fromUtf8(s.Druh),
                    QString::fromUtf8(s.Typ), s.Sazba, QString::fromUtf8(s.Nazev)});
    for (const char *nazev : kOpSr)
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (Klic, Prac, Nazev, UcetMD, UcetD) VALUES (?, ?, ?, ?, ?)")
                       .arg(GetSqlTableName(*dm.taZa2OpSr)),
                   {key(*dm.taZa2OpSr), prac, QString::fromUtf8(nazev), QString(), QString()});
    const bool hasDovol =
        db.SelectValue(
              QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Prac = ? AND Rok = ?").arg(GetSqlTableName(*dm.taZa2Dovol)),
              {prac, rok})
            .toInt() > 0;
    if (!hasDovol)
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (Prac, Rok, Narok, UID) VALUES (?, ?, ?, ?)")
                       .arg(GetSqlTableName(*dm.taZa2Dovol)),
                   {prac, rok, 20.0, dm.Company().User().Id()});
}
