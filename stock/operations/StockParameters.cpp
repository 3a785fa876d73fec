#include "stock/operations/StockParameters.h"

#include "stock/DataModS.h"
#include "stock/operations/StockLookups.h"
#include "stock/rules/StockLists.h"

#include "ledger/DataModL.h"
#include "ledger/RecordChecks.h"

#include "data/CompanyContext.h"
#include "data/Nesrovnalosti.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FileNames.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/sys/Exception.h"

namespace {

const QString kCaptionSklPar = QStringLiteral("Parametry skladu");

// The item types whose movement types the documents need, in the order they are checked.
const char kTypyBezL[] = "ZMVPOSN";

class TSklParCheck
{
public:
    TSklParCheck(TdmS &dm, TCheckList &list, const TField *field)
        : dm(dm)
        , list(list)
        , m_field(field)
    {}

    TField *f(const QString &column) const { return dm.taSklPar->FieldByName(column); }
    QString s(const QString &column) const { return f(column)->AsString(); }
    bool on(const QString &column) const { return !m_field || m_field == f(column); }
    void add(const QString &text, const QString &column) { list.append(TCheckEntry{text, f(column)}); }
    void required(const QString &column)
    {
        int count = 0;
        CheckRequiredField(*f(column), list, count, false);
    }
    bool inTable(TTable &table, const char *key, const QString &value) const
    {
        return RowExists(table, {QLatin1String(key)}, {value});
    }

    TdmS &dm;
    TCheckList &list;

private:
    const TField *m_field;
};

QString sklParField(const char *prefix, char typ)
{
    return QLatin1String(prefix) + QLatin1Char(typ);
}

void checkPostingKinds(TSklParCheck &c)
{
    QStringList druhy;
    for (const char typ : QByteArrayLiteral("ZMVPOLN"))
        druhy << sklParField("VFDruh", typ) << sklParField("PFDruh", typ);
    druhy << QStringLiteral("VFDruhZaokr") << QStringLiteral("PFDruhZaokr");
    for (const QString &druh : druhy)
        c.required(druh);
    for (const QString &druh : druhy) {
        const QString value = c.s(druh);
        if (c.on(druh) && !value.isEmpty() && !c.inTable(*c.dm.dmL().taDruhy, "Druh", value))
            c.add(QStringLiteral("Chybný druh účtování %1. Opravte druh nebo jej doplňte do seznamu druhů.").arg(value),
                  druh);
    }
    const QString metoda = c.s(QStringLiteral("MetodaSkladu"));
    if (c.on(QStringLiteral("MetodaSkladu")) && metoda != u"A" && metoda != u"B")
        c.add(QStringLiteral("V podvojném účetnictví jsou povoleny metody vedení skladu A a B. Změňte medodu vedení "
                             "skladu"),
              QStringLiteral("MetodaSkladu"));
}

void checkRequiredMovementTypes(TSklParCheck &c)
{
    for (const char typ : QByteArrayLiteral("ZMVOSN")) {
        c.required(sklParField("PTypPohybu", typ));
        c.required(sklParField("VTypPohybu", typ));
    }
    for (const char *prefix : {"S", "I"})
        for (const char typ : QByteArrayLiteral("ZMVPOLSN")) {
            c.required(sklParField(prefix, 'P') + QStringLiteral("TypP") + QLatin1Char(typ));
            c.required(sklParField(prefix, 'V') + QStringLiteral("TypP") + QLatin1Char(typ));
        }
}

// One movement-type field: the type exists and is a receipt (or an issue) of the kind the field asks.
void checkMovementType(TSklParCheck &c, const QString &field, bool prijem, bool prevod)
{
    const QString typ = c.s(field);
    if (!c.on(field) || typ.isEmpty())
        return;
    if (!c.inTable(*c.dm.taTypyPoh, "TypPohybu", typ))
        c.add(QStringLiteral("Neexistující skladový pohyb %1. Změňte pohyb nebo doplňte pohyb do seznamu typů "
                             "pohybů.")
                  .arg(typ),
              field);
    if (!IsTypPohybuShodny(c.dm, typ, prijem, prevod, false))
        c.add(prijem ? QStringLiteral("Typ pohybu musí být příjmový. Změňte typ pohybu")
                     : QStringLiteral("Typ pohybu musí být výdajový. Změňte typ pohybu"),
              field);
}

void checkMovementTypes(TSklParCheck &c)
{
    // For each item type but services: the issue field first, except for material.
    const auto pair = [&c](const QString &receipt, const QString &issue, char typ, bool prevod) {
        const QString p = receipt + QLatin1Char(typ), v = issue + QLatin1Char(typ);
        if (typ == 'M') {
            checkMovementType(c, p, true, prevod);
            checkMovementType(c, v, false, prevod);
        } else {
            checkMovementType(c, v, false, prevod);
            checkMovementType(c, p, true, prevod);
        }
    };
    for (const char typ : QByteArray(kTypyBezL))
        pair(QStringLiteral("PTypPohybu"), QStringLiteral("VTypPohybu"), typ, false);
    for (const char typ : QByteArray(kTypyBezL))
        pair(QStringLiteral("IPTypP"), QStringLiteral("IVTypP"), typ, false);
    for (const char typ : QByteArray(kTypyBezL))
        pair(QStringLiteral("SPTypP"), QStringLiteral("SVTypP"), typ, true);
}

} // namespace

bool CheckSklParErrors(TdmS &dm, TCheckList &errors, const TField *field)
{
    if (!dm.Company().IsFirmaOpen())
        return false;
    const auto before = errors.size();
    TSklParCheck c(dm, errors, field);
    if (dm.Company().IsPU())
        checkPostingKinds(c);
    checkRequiredMovementTypes(c);
    checkMovementTypes(c);
    const QString obrRoot = c.s(QStringLiteral("ObrRoot"));
    if (c.on(QStringLiteral("ObrRoot")) && !obrRoot.isEmpty() && !IsExistingDir(obrRoot))
        c.add(QStringLiteral("Neexistuje zadaná cesta k adresáři s obrázky: %1.").arg(obrRoot), QStringLiteral("ObrRoot"));
    const QString eRada = QStringLiteral("EDoklRadaObj");
    if (c.on(eRada) && c.f(QStringLiteral("EObchod"))->AsBoolean()) {
        const QString rada = c.s(eRada);
        if (!rada.isEmpty() && !c.inTable(*dm.dmL().taDoklRady, "Rada", rada))
            c.add(QStringLiteral("Dokladová řada pro E-shop neexistuje"), eRada);
        c.required(eRada);
    }
    return errors.size() > before;
}

bool CheckSklParWarnings(TdmS &dm, TCheckList &warnings, const TField *field)
{
    if (!dm.Company().IsFirmaOpen())
        return false;
    const auto before = warnings.size();
    TSklParCheck c(dm, warnings, field);
    const QString cenyBezDph = QStringLiteral("CenyBezDPH");
    if (c.on(cenyBezDph) && !dm.Company().PlatDPH() && c.f(cenyBezDph)->AsBoolean())
        c.add(QStringLiteral("Jako neplátce DPH nezadávejte ceny do ceníku bez DPH"), cenyBezDph);
    for (const QString &mista : {QStringLiteral("PocetMistPC"), QStringLiteral("PocetMistMC")})
        if (c.on(mista) && c.f(mista)->AsInteger() > 0)
            c.add(QStringLiteral("Zadané zaokrouhlení je větší než na koruny. Zaokrouhlení je v rozmezí -2 haléře, "
                                 "-1 desetníky, 0 koruny"),
                  mista);
    return warnings.size() > before;
}

void HookStockParameters(TdmS &dm)
{
    TFTable &t = *dm.taSklPar;
    // A new company brings its parameters with the movement types they name, so the check can hold.
    t.BeforePost = [&dm](TDataSet &) {
        if (!dm.StockChecks.SklPar)
            return;
        TCheckLists &lists = dm.Company().CheckLists();
        lists.Clear();
        if (!CheckSklParErrors(dm, lists.Errors, nullptr))
            CheckSklParWarnings(dm, lists.Warnings, nullptr);
        if (ShowNesrovnalosti(kCaptionSklPar, lists.Errors, lists.Warnings))
            Abort();
    };
    // One record only; the movement types' unsaved record must be saved first.
    t.BeforeInsert = [&dm, &t](TDataSet &) {
        if (SqlRecordCount(t) > 0)
            Abort();
        if (CheckUnsavedTable(*dm.taTypyPoh))
            Abort();
    };
    t.BeforeEdit = [&dm](TDataSet &ds) {
        dm.Company().RequireEdit(kEntitySklady, ds);
        if (CheckUnsavedTable(*dm.taTypyPoh))
            Abort();
    };
    t.BeforeDelete = [](TDataSet &) { Abort(); };
}
