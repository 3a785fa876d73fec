#include "payroll/checks/PayrollRowCheck.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollRoutines.h"

#include "ledger/DataModL.h"

#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "lib/util/SqlTables.h"
#include "lib/util/StringRoutines.h"
#include "platform/db/TField.h"
#include "platform/sys/Exception.h"

#include <QLocale>

TPayrollRowCheck::TPayrollRowCheck(TdmM &dm, const TWageCalcInputs *calc, TFTable &row, TCheckList &list, TField *field)
    : TRowCheck(row, list, field)
    , m_dm(dm)
    , m_calc(calc)
    , m_field(field)
{}

const TWageCalcInputs &TPayrollRowCheck::calc() const
{
    if (!m_calc)
        throw Exception(QStringLiteral("Vnitřní chyba programu: kontrola záznamu %1 potřebuje výpočet mezd.")
                            .arg(row().TableName()));
    return *m_calc;
}

TdmL &TPayrollRowCheck::ledger() const
{
    auto *ledger = dynamic_cast<TdmL *>(m_dm.Company().Module(TCompanyModule::L));
    if (!ledger)
        throw Exception(QStringLiteral("Záznam nelze zkontrolovat: seznamy účetnictví nejsou otevřeny."));
    return *ledger;
}

int TPayrollRowCheck::i(const char *name) const
{
    return f(name)->AsInteger();
}

bool TPayrollRowCheck::flag(const char *name) const
{
    return f(name)->AsBoolean();
}

bool TPayrollRowCheck::hasDate(const char *name) const
{
    return !f(name)->IsNull() && f(name)->AsDateTime().date().isValid();
}

QDate TPayrollRowCheck::date(const char *name) const
{
    return hasDate(name) ? f(name)->AsDateTime().date() : QDate();
}

void TPayrollRowCheck::addOn(const QString &text, TField *on)
{
    list() << TCheckEntry{text, on};
    ++count();
}

bool TPayrollRowCheck::forOptional(const char *name) const
{
    return record() || (m_field && m_field == row().FindField(QLatin1String(name)));
}

void TPayrollRowCheck::addOptional(const QString &text, const char *name)
{
    addOn(text, row().FindField(QLatin1String(name)));
}

void TPayrollRowCheck::required(const char *name, const QString &text)
{
    if (forField(name) && trimmed(name).isEmpty())
        add(text, name);
}

void TPayrollRowCheck::symbol(const char *name)
{
    if (!forField(name) || IsDigitsOnly(s(name)))
        return;
    const QByteArray which(name);
    if (which == "VarSym")
        add(QStringLiteral("Chybný nenumerický znak ve variabilním symbolu. Zadejte pouze číslice (0..9)."), name);
    else if (which == "KonSym")
        add(QStringLiteral("Chybný nenumerický znak v konstantním symbolu. Zadejte pouze číslice (0..9)."), name);
    else
        add(QStringLiteral("Chybný nenumerický znak ve specifickém symbolu. Zadejte pouze číslice (0..9)."), name);
}

void TPayrollRowCheck::symbols(const char *first, const char *second, const char *third)
{
    symbol(first);
    symbol(second);
    symbol(third);
}

bool TPayrollRowCheck::inTable(TTable &table, const char *key, const QString &value) const
{
    return RowExists(table, {QLatin1String(key)}, {value});
}

void TPayrollRowCheck::inList(const char *name, TTable &table, const char *key, const QString &text)
{
    const QString code = s(name);
    if (forField(name) && !code.isEmpty() && !inTable(table, key, code))
        add(text, name);
}

void TPayrollRowCheck::druh()
{
    const QString kind = s("Druh");
    if (forField("Druh") && !kind.isEmpty() && !inTable(*ledger().taDruhy, "Druh", kind))
        add(QStringLiteral("Chybný druh účtování %1. Opravte druh nebo jej doplňte do seznamu druhů.").arg(kind),
            "Druh");
}

void TPayrollRowCheck::ucty()
{
    if (!m_dm.Company().IsPU())
        return;
    for (const char *name : {"UcetMD", "UcetD"})
        inList(name, *ledger().taRozvrh, "Ucet", QStringLiteral("Zadaný účet není v účtovém rozvrhu"));
}

void TPayrollRowCheck::bankAccount()
{
    if (forField("BaUcet") && IsBadBankAccount(s("BaUcet")))
        add(QStringLiteral("Chybný bankovní účet, není splněna kontrola na modulo 11. Zkontrolujte bankovní účet."),
            "BaUcet");
}

void TPayrollRowCheck::bankCode()
{
    if (forField("KodBanky") && IsBadBankCode(m_dm.Company(), s("BaUcet"), s("KodBanky")))
        add(QStringLiteral("Neznámý kód banky %1. Opravte kód banky, nebo jej doplňte do seznamu bank.")
                .arg(s("KodBanky")),
            "KodBanky");
}

void TPayrollRowCheck::klicMzdy()
{
    if (forField("KlicMzdy") && (f("KlicMzdy")->IsNull() || i("KlicMzdy") == 0))
        add(QStringLiteral("Zadejte nejprve mesíční mzdu"), "KlicMzdy");
}

namespace {
bool isWrongComponentType(const QString &druh, const QString &typ, const char *kind,
                          std::initializer_list<const char *> allowed)
{
    if (druh != QLatin1String(kind))
        return false;
    for (const char *one : allowed)
        if (typ == QLatin1String(one))
            return false;
    return true;
}
} // namespace

bool IsChybnyTypP(const QString &druh, const QString &typ)
{
    return isWrongComponentType(druh, typ, "P", {"P", "C"});
}

bool IsChybnyTypN(const QString &druh, const QString &typ)
{
    return isWrongComponentType(druh, typ, "N", {"D", "P", "S", "O"});
}

bool IsChybnyTypS(const QString &druh, const QString &typ)
{
    return isWrongComponentType(druh, typ, "S", {"P", "O", "S"});
}

bool IsChybnyTypA(const QString &druh, const QString &typ)
{
    return isWrongComponentType(druh, typ, "A", {"N", "O", "C", "M", "P", "V", "D", "U", "E", "R"});
}

void CheckKindAndType(TPayrollRowCheck &c, const QString &absenceTypes)
{
    const QString druh = c.s("DruhSkladby");
    const QString typ = c.s("TypSkladby");
    static const QStringList kinds{"P", "N", "S", "D", "A"};
    if (!kinds.contains(druh))
        c.add(QStringLiteral("Druh složky může být \"P\", \"N\", \"S\", \"A\", nebo \"D\""), "DruhSkladby");
    if (IsChybnyTypP(druh, typ))
        c.add(QStringLiteral("Při použití druhu \"P\" může být typ \"P\", nebo \"C\""), "TypSkladby");
    if (IsChybnyTypN(druh, typ))
        c.add(QStringLiteral("Při použití druhu \"N\" může být typ \"D\", \"P\", \"S\", nebo \"O\""), "TypSkladby");
    if (IsChybnyTypS(druh, typ))
        c.add(QStringLiteral("Při použití druhu \"S\" může být typ \"P\", \"O\", nebo \"S\""), "TypSkladby");
    if (IsChybnyTypA(druh, typ))
        c.add(absenceTypes, "TypSkladby");
}

void CheckNezdCTyp(TPayrollRowCheck &c)
{
    static const QString kinds = QStringLiteral("ZDNCPTSAUMEIORLV");
    const QString typ = c.s("Typ");
    if (c.forField("Typ") && (typ.size() != 1 || !kinds.contains(typ)))
        c.add(QStringLiteral("Druh nezdanitelné části základu daně může být \"Z\", \"D\", \"N\", \"C\", \"P\", \"T\", "
                             "\"S\", \"A\", \"E\", \"I\", \"O\", \"U\", \"V\", \"L\", \"M\" nebo \"R\". Vyberte ze "
                             "seznamu."),
              "Typ");
}

int DaysOfMonth(int rok, int mesic)
{
    if (rok < 1 || mesic < 1 || mesic > 12)
        return 0;
    return QDate(rok, mesic, 1).daysInMonth();
}

QString FormatN(double value)
{
    return QLocale().toString(value, 'f', 2);
}
