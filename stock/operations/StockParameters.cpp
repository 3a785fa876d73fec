#include "stock/operations/StockParameters.h"

#include "stock/DataModS.h"
#include "stock/operations/StockLookups.h"
#include "stock/rules/StockLists.h"

#include "ledger/DataModL.h"
#include "ledger/RecordChecks.h"
#include "ledger/RowCheck.h"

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

// The stock parameters' record, with the look-ups its checks need.
class TSklParCheck : public TRowCheck
{
public:
    TSklParCheck(TdmS &dm, TCheckList &list, const TField *field)
        : TRowCheck(*dm.taSklPar, list, field)
        , dm(dm)
    {}

    bool inTable(TTable &table, const char *key, const QString &value) const
    {
        return RowExists(table, {QLatin1String(key)}, {value});
    }

    TdmS &dm;
};

// The parameter field of a prefix and an item type ("VFDruh" and 'Z': "VFDruhZ").
QByteArray sklParField(const char *prefix, char typ)
{
    return QByteArray(prefix) + typ;
}

void checkPostingKinds(TSklParCheck &c)
{
    QList<QByteArray> druhy;
    for (const char typ : QByteArrayLiteral("ZMVPOLN"))
        druhy << sklParField("VFDruh", typ) << sklParField("PFDruh", typ);
    druhy << QByteArrayLiteral("VFDruhZaokr") << QByteArrayLiteral("PFDruhZaokr");
    for (const QByteArray &druh : druhy)
        c.required(druh.constData());
    for (const QByteArray &druh : druhy) {
        const QString value = c.s(druh.constData());
        if (c.forField(druh.constData()) && !value.isEmpty() && !c.inTable(*c.dm.dmL().taDruhy, "Druh", value))
            c.add(QStringLiteral("Chybný druh účtování %1. Opravte druh nebo jej doplňte do seznamu druhů.").arg(value),
                  druh.constData());
    }
    const QString metoda = c.s("MetodaSkladu");
    if (c.forField("MetodaSkladu") && metoda != u"A" && metoda != u"B")
        c.add(QStringLiteral("V podvojném účetnictví jsou povoleny metody vedení skladu A a B. Změňte medodu vedení "
                             "skladu"),
              "MetodaSkladu");
}

void checkRequiredMovementTypes(TSklParCheck &c)
{
    for (const char typ : QByteArrayLiteral("ZMVOSN")) {
        c.required(sklParField("PTypPohybu", typ).constData());
        c.required(sklParField("VTypPohybu", typ).constData());
    }
    for (const char *prefix : {"S", "I"})
        for (const char typ : QByteArrayLiteral("ZMVPOLSN")) {
            c.required(QByteArray(sklParField(prefix, 'P') + "TypP" + typ).constData());
            c.required(QByteArray(sklParField(prefix, 'V') + "TypP" + typ).constData());
        }
}

// One movement-type field: the type exists and is a receipt (or an issue) of the kind the field asks.
void checkMovementType(TSklParCheck &c, const QByteArray &field, bool prijem, bool prevod)
{
    const QString typ = c.s(field.constData());
    if (!c.forField(field.constData()) || typ.isEmpty())
        return;
    if (!c.inTable(*c.dm.taTypyPoh, "TypPohybu", typ))
        c.add(QStringLiteral("Neexistující skladový pohyb %1. Změňte pohyb nebo doplňte pohyb do seznamu typů "
                             "pohybů.")
                  .arg(typ),
              field.constData());
    if (!IsTypPohybuShodny(c.dm, typ, prijem, prevod, false))
        c.add(prijem ? QStringLiteral("Typ pohybu musí být příjmový. Změňte typ pohybu")
                     : QStringLiteral("Typ pohybu musí být výdajový. Změňte typ pohybu"),
              field.constData());
}

void checkMovementTypes(TSklParCheck &c)
{
    // For each item type but services: the issue field first, except for material.
    const auto pair = [&c](const char *receipt, const char *issue, char typ, bool prevod) {
        const QByteArray p = sklParField(receipt, typ), v = sklParField(issue, typ);
        if (typ == 'M') {
            checkMovementType(c, p, true, prevod);
            checkMovementType(c, v, false, prevod);
        } else {
            checkMovementType(c, v, false, prevod);
            checkMovementType(c, p, true, prevod);
        }
    };
    for (const char typ : QByteArray(kTypyBezL))
        pair("PTypPohybu", "VTypPohybu", typ, false);
    for (const char typ : QByteArray(kTypyBezL))
        pair("IPTypP", "IVTypP", typ, false);
    for (const char typ : QByteArray(kTypyBezL))
        pair("SPTypP", "SVTypP", typ, true);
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
    const QString obrRoot = c.s("ObrRoot");
    if (c.forField("ObrRoot") && !obrRoot.isEmpty() && !IsExistingDir(obrRoot))
        c.add(QStringLiteral("Neexistuje zadaná cesta k adresáři s obrázky: %1.").arg(obrRoot), "ObrRoot");
    if (c.forField("EDoklRadaObj") && c.f("EObchod")->AsBoolean()) {
        const QString rada = c.s("EDoklRadaObj");
        if (!rada.isEmpty() && !c.inTable(*dm.dmL().taDoklRady, "Rada", rada))
            c.add(QStringLiteral("Dokladová řada pro E-shop neexistuje"), "EDoklRadaObj");
        c.required("EDoklRadaObj");
    }
    return errors.size() > before;
}

bool CheckSklParWarnings(TdmS &dm, TCheckList &warnings, const TField *field)
{
    if (!dm.Company().IsFirmaOpen())
        return false;
    const auto before = warnings.size();
    TSklParCheck c(dm, warnings, field);
    if (c.forField("CenyBezDPH") && !dm.Company().PlatDPH() && c.f("CenyBezDPH")->AsBoolean())
        c.add(QStringLiteral("Jako neplátce DPH nezadávejte ceny do ceníku bez DPH"), "CenyBezDPH");
    for (const char *mista : {"PocetMistPC", "PocetMistMC"})
        if (c.forField(mista) && c.f(mista)->AsInteger() > 0)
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
