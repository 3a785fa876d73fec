#include "payroll/wages/MzdaFill.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollFieldLookups.h"
#include "payroll/PayrollLookups.h"
#include "payroll/calc/PayrollTexts.h"
#include "payroll/wages/HolidayAccount.h"
#include "payroll/wages/MzdaSums.h"

#include "ledger/DocumentRowRules.h"

#include "data/CompanyContext.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"

#include <QDate>

#include <exception>
#include <functional>
#include <vector>

namespace {

using TRow = std::vector<std::pair<QString, QVariant>>;

QString fillFailureText(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const Exception *>(&e))
        return own->Message();
    return QString::fromLocal8Bit(e.what());
}

// One refill in one unit of work; a failure undoes it and refuses naming the wage. The wage's item tables
// shown are read again afterwards either way.
void refillInUnit(TdmM &dm, const QString &what, const QString &prac, int rok, int mesic,
                  const std::function<void(TDatabase &)> &work)
{
    TDatabase &db = *dm.dbS();
    try {
        TUnitOfWork unit(db);
        work(db);
        unit.Commit();
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &e) {
        for (TFTable *child : dm.MzdyChildren())
            if (child->Active() && child->State() == dsBrowse)
                child->Refresh();
        ShowErrorMsg(QStringLiteral("Měsíční mzdy"),
                     QStringLiteral("%1 mzdy %2/%3 pracovníka %4 nelze vytvořit podle personalistiky; nic nebylo "
                                    "změněno.\n%5")
                         .arg(what)
                         .arg(mesic)
                         .arg(rok)
                         .arg(prac, fillFailureText(e)));
        throw EAbort();
    }
    for (TFTable *child : dm.MzdyChildren())
        if (child->Active() && child->State() == dsBrowse)
            child->Refresh();
}

// Writes one new item of the wage with the table's next key and the user who made it.
void insertItem(TdmM &dm, TFTable &table, int klicMzdy, TRow row)
{
    row.emplace_back(QStringLiteral("Klic"), NextItemKey(*dm.dbS(), table, dm.Company().Lsys()));
    row.emplace_back(QStringLiteral("KlicMzdy"), klicMzdy);
    if (table.FindField(QStringLiteral("UID")))
        row.emplace_back(QStringLiteral("UID"), dm.Company().User().Id());
    QStringList columns, marks;
    QVariantList values;
    for (const auto &[column, value] : row) {
        columns << column;
        marks << QStringLiteral("?");
        values << value;
    }
    dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(GetSqlTableName(table), columns.join(QStringLiteral(", ")), marks.join(u',')),
                      values);
}

void deleteItems(TdmM &dm, TFTable &table, int klicMzdy)
{
    dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM %1 WHERE KlicMzdy = ?").arg(GetSqlTableName(table)), {klicMzdy});
}

// The stored columns of both tables but the keys and the author, which a copied row takes anew.
QStringList sharedColumns(const TFTable &from, const TFTable &to)
{
    QStringList shared;
    for (int i = 0; i < from.FieldCount(); ++i) {
        const TField *field = from.Fields(i);
        const QString name = field->FieldName();
        if (field->Calculated() || name.compare(QLatin1String("Klic"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("UID"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("Prac"), Qt::CaseInsensitive) == 0)
            continue;
        if (const TField *target = to.FindField(name); target && !target->Calculated())
            shared << name;
    }
    return shared;
}

QDate dateOf(const TField *field)
{
    return field->IsNull() ? QDate() : field->AsDateTime().date();
}

// The standing deductions valid on the period's first day, each copied field by field.
void copyOpSr(TdmM &dm, const QString &prac, int rok, int mesic, int klicMzdy)
{
    const QStringList columns = sharedColumns(*dm.taZa2OpSr, *dm.taMz2Srazky);
    const QDate first(rok, mesic, 1);
    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE Prac = :Prac ORDER BY Klic").arg(GetSqlTableName(*dm.taZa2OpSr)));
    q.ParamByName(QStringLiteral("Prac")) = prac;
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        if (!IsDateInRange(dateOf(q.FieldByName(QStringLiteral("PlatnostOd"))),
                           dateOf(q.FieldByName(QStringLiteral("PlatnostDo"))), first))
            continue;
        TRow row;
        for (const QString &column : columns)
            if (const TField *field = q.FindField(column))
                row.emplace_back(column, field->Value());
        insertItem(dm, *dm.taMz2Srazky, klicMzdy, std::move(row));
    }
    q.Close();
}

// The standing non-taxable parts of the year with a monthly amount.
void copyOpNezdC(TdmM &dm, const QString &prac, int rok, int klicMzdy)
{
    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE Prac = :Prac AND Rok = :Rok AND MesCastka <> 0 ORDER BY Klic")
                 .arg(GetSqlTableName(*dm.taZa2OpNezdC)));
    q.ParamByName(QStringLiteral("Prac")) = prac;
    q.ParamByName(QStringLiteral("Rok")) = rok;
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        TRow row{{QStringLiteral("Nazev"), q.FieldByName(QStringLiteral("Nazev"))->Value()},
                 {QStringLiteral("Typ"), q.FieldByName(QStringLiteral("Typ"))->Value()},
                 {QStringLiteral("Castka"), q.FieldByName(QStringLiteral("MesCastka"))->Value()}};
        if (const TField *poznamka = q.FindField(QStringLiteral("Poznamka"));
            poznamka && dm.taMz2NezdC->FindField(QStringLiteral("Poznamka")))
            row.emplace_back(QStringLiteral("Poznamka"), poznamka->Value());
        insertItem(dm, *dm.taMz2NezdC, klicMzdy, std::move(row));
    }
    q.Close();
}

// Each standing component into the item table of its kind; a component of another kind is passed over.
void copyOpSloz(TdmM &dm, const QString &prac, int rok, int klicMzdy)
{
    const double prumVydelek = GetZamestPrumVydelek(dm, prac);
    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE Prac = :Prac ORDER BY Klic").arg(GetSqlTableName(*dm.taZa2OpSloz)));
    q.ParamByName(QStringLiteral("Prac")) = prac;
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const auto value = [&](const char *name) {
            const TField *field = q.FindField(QLatin1String(name));
            return field ? field->Value() : QVariant();
        };
        const auto pair = [&](const char *name) { return std::pair<QString, QVariant>(QLatin1String(name), value(name)); };
        const QString druh = q.FieldByName(QStringLiteral("DruhSkladby"))->AsString().trimmed();
        const QString typ = q.FieldByName(QStringLiteral("TypSkladby"))->AsString().trimmed();
        const TRow costs{pair("Stredisko"), pair("Vykon"), pair("Zakazka"), pair("Poznamka")};
        TRow row;
        TFTable *table = nullptr;
        if (druh == u"A") {
            table = dm.taMz2Neodpr;
            row = {pair("Skladba"), pair("TypSkladby"), pair("Nazev"), {QStringLiteral("Castka"), value("Sazba")},
                   pair("Druh"),    pair("UcetMD"),     pair("UcetD")};
        } else if (druh == u"D") {
            table = dm.taMz2Davky;
            row = {pair("Nazev"), {QStringLiteral("Castka"), value("Sazba")}, pair("Druh"), pair("UcetMD"),
                   pair("UcetD")};
        } else if (druh == u"P") {
            table = dm.taMz2Pripl;
            row = {pair("Skladba"), pair("TypSkladby"), pair("Nazev"), pair("Sazba"),
                   {QStringLiteral("PrumVydelek"), prumVydelek}};
        } else if (druh == u"N") {
            table = dm.taMz2Nahr;
            row = {{QStringLiteral("Prac"), prac},
                   {QStringLiteral("Rok"), rok},
                   pair("Skladba"),
                   pair("TypSkladby"),
                   pair("Nazev"),
                   {QStringLiteral("PrumVydelek"), prumVydelek},
                   {QStringLiteral("VlivNaOdpracD"), typ == u"D"}};
        } else if (druh == u"S") {
            table = dm.taMz2Slozky;
            row = {pair("Skladba"), pair("Nazev"), pair("TypSkladby"),
                   {typ == u"P" ? QStringLiteral("Sazba") : QStringLiteral("Celkem"), value("Sazba")}};
        } else {
            continue;
        }
        // the columns the item table lacks (a component's accounts on a supplement) are not carried
        TRow kept;
        for (auto &entry : row)
            if (table->FindField(entry.first))
                kept.push_back(std::move(entry));
        for (auto &entry : costs)
            if (table->FindField(entry.first))
                kept.push_back(entry);
        insertItem(dm, *table, klicMzdy, std::move(kept));
    }
    q.Close();
}

bool isCurrentWage(TdmM &dm, int klicMzdy)
{
    return dm.taMzdy->Active() && dm.taMzdy->FieldByName(QStringLiteral("Klic"))->AsInteger() == klicMzdy;
}

// The current wage takes the totals of its stored items (it is put into edit when browsed, not stored).
void followTotals(TdmM &dm, int klicMzdy, const TWageItemAmounts &amounts)
{
    if (isCurrentWage(dm, klicMzdy))
        RecalcMzdaSums(dm, amounts);
}

} // namespace

void FillMzdaFromZamest(TdmM &dm, const QString &prac)
{
    TZamestMzdoveUdaje z;
    GetZamestMzdoveUdaje(dm, prac, z);
    TFTable &t = *dm.taMzdy;
    const auto set = [&](const char *name, const QVariant &value) { t.FieldByName(QLatin1String(name))->SetValue(value); };
    set("MesTarif", z.MesTarif);
    set("HodTarif", z.HodTarif);
    set("Pojistovna", z.Pojistovna);
    set("Odvod", z.Odvod);
    set("ZaklDanZv", z.ZaklDanZv);
    set("ZdanitPrijemT", z.ZdanitPrijemT);
    set("ZdanitPrijem", z.ZdanitPrijem);
    set("Prohlaseni", z.Prohlaseni);
    set("Stredisko", z.Stredisko);
    set("Vykon", z.Vykon);
    set("Zakazka", z.Zakazka);
    if (z.Zaloha > 0)
        set("Zaloha", z.Zaloha);
    if (z.NaUcet > 0 && GetZamestMzdaNaUcet(dm, prac))
        set("NaUcet", z.NaUcet);
}

void FillMzdaDetails(TdmM &dm, const QString &prac, int rok, int mesic, int klicMzdy, const TWageItemAmounts &amounts)
{
    if (prac.trimmed().isEmpty() || rok <= 0 || mesic <= 0)
        return;
    HourglassScope hourglass;
    refillInUnit(dm, QStringLiteral("Položky"), prac, rok, mesic, [&](TDatabase &) {
        DeleteMzdaItems(dm, klicMzdy);
        copyOpSr(dm, prac, rok, mesic, klicMzdy);
        copyOpNezdC(dm, prac, rok, klicMzdy);
        copyOpSloz(dm, prac, rok, klicMzdy);
    });
    followTotals(dm, klicMzdy, amounts);
}

void RefillSrazky(TdmM &dm, const QString &prac, int rok, int mesic, int klicMzdy, const TWageItemAmounts &amounts)
{
    if (prac.trimmed().isEmpty() || rok <= 0 || mesic <= 0 || mesic > 12)
        return;
    refillInUnit(dm, QStringLiteral("Srážky"), prac, rok, mesic, [&](TDatabase &) {
        deleteItems(dm, *dm.taMz2Srazky, klicMzdy);
        copyOpSr(dm, prac, rok, mesic, klicMzdy);
    });
    followTotals(dm, klicMzdy, amounts);
}

void RefillNezdC(TdmM &dm, const QString &prac, int rok, int klicMzdy, const TWageItemAmounts &amounts)
{
    const int mesic = isCurrentWage(dm, klicMzdy) ? dm.taMzdy->FieldByName(QStringLiteral("Mesic"))->AsInteger() : 0;
    refillInUnit(dm, QStringLiteral("Nezdanitelné části"), prac, rok, mesic, [&](TDatabase &) {
        deleteItems(dm, *dm.taMz2NezdC, klicMzdy);
        copyOpNezdC(dm, prac, rok, klicMzdy);
    });
    followTotals(dm, klicMzdy, amounts);
}

void SyncNahrRok(TdmM &dm, int klicMzdy, const QString &prac, int rok)
{
    TDatabase &db = *dm.dbS();
    TUnitOfWork unit(db);
    TQuery q(&db);
    q.SetSQL(QStringLiteral("SELECT Prac, Rok, TypSkladby, Dny FROM %1 WHERE KlicMzdy = :Klic")
                 .arg(GetSqlTableName(*dm.taMz2Nahr)));
    q.ParamByName(QStringLiteral("Klic")) = klicMzdy;
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        TNahrDays before;
        before.Prac = q.FieldByName(QStringLiteral("Prac"))->AsString();
        before.Rok = q.FieldByName(QStringLiteral("Rok"))->AsInteger();
        if (before.Prac == prac && before.Rok == rok)
            continue;
        const TField *dny = q.FieldByName(QStringLiteral("Dny"));
        const QString typ = q.FieldByName(QStringLiteral("TypSkladby"))->AsString().trimmed();
        const double days = dny->IsNull() ? 0.0 : dny->AsFloat();
        (typ == u"D" ? before.Vybrana : before.Proplacena) = (typ == u"D" || typ == u"P") ? days : 0.0;
        if (before.Vybrana == 0 && before.Proplacena == 0)
            continue;
        TNahrDays after = before;
        after.Prac = prac;
        after.Rok = rok;
        MoveHolidayAccount(dm, before, after, false);
    }
    q.Close();
    db.ExecSQL(QStringLiteral("UPDATE %1 SET Prac = ?, Rok = ? WHERE KlicMzdy = ? AND (Prac <> ? OR Prac IS NULL OR "
                              "Rok <> ? OR Rok IS NULL)")
                   .arg(GetSqlTableName(*dm.taMz2Nahr)),
               {prac, rok, klicMzdy, prac, rok});
    unit.Commit();
}

void DeleteMzdaItems(TdmM &dm, int klicMzdy)
{
    // inside a save the saving table reads its details again itself
    const bool outermost = !dm.dbS()->InTransaction();
    TUnitOfWork unit(*dm.dbS());
    ReturnWageHolidays(dm, klicMzdy);
    for (TFTable *child : dm.MzdyChildren())
        deleteItems(dm, *child, klicMzdy);
    unit.Commit();
    if (!outermost)
        return;
    for (TFTable *table : {dm.taMz2Nahr, dm.taZa2Dovol})
        if (table->Active() && table->State() == dsBrowse)
            table->Refresh();
}
