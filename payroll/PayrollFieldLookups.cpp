#include "payroll/PayrollFieldLookups.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollLookups.h"

#include <QVariantList>

#define TOVREL_DEFINE_TEXT(name, table, key, field)                                                              \
    QString name(TdmM &dm, const QString &keyValue)                                                             \
    {                                                                                                           \
        return PayrollText(*dm.table, QStringLiteral(key), keyValue, QStringLiteral(field));                     \
    }
#define TOVREL_DEFINE_NUMBER(name, table, key, field)                                                            \
    double name(TdmM &dm, const QString &keyValue)                                                              \
    {                                                                                                           \
        return PayrollNumber(*dm.table, QStringLiteral(key), keyValue, QStringLiteral(field));                   \
    }
#define TOVREL_DEFINE_FLAG(name, table, key, field)                                                              \
    bool name(TdmM &dm, const QString &keyValue)                                                                \
    {                                                                                                           \
        return PayrollFlag(*dm.table, QStringLiteral(key), keyValue, QStringLiteral(field));                     \
    }
#define TOVREL_DEFINE_PLANKAL(name, field)                                                                       \
    double name(TdmM &dm, int rok, int mesic)                                                                   \
    {                                                                                                           \
        return PayrollNumber(*dm.taPlankal, QStringLiteral("Rok;Mesic"), QVariantList{rok, mesic},              \
                             QStringLiteral(field));                                                            \
    }
#define TOVREL_DEFINE_DOVOL(name, field)                                                                         \
    double name(TdmM &dm, const QString &prac, int rok)                                                         \
    {                                                                                                           \
        return PayrollNumber(*dm.taZa2Dovol, QStringLiteral("Prac;Rok"), QVariantList{prac, rok},               \
                             QStringLiteral(field));                                                            \
    }
#define TOVREL_DEFINE_PARUCT_ZP(name, field)                                                                     \
    QString name(TdmM &dm)                                                                                      \
    {                                                                                                           \
        return PayrollText(*dm.taMParUct, QStringLiteral("ID"), 3090, QStringLiteral(field));                   \
    }

TOVREL_PAYROLL_TEXT_LOOKUPS(TOVREL_DEFINE_TEXT)
TOVREL_PAYROLL_NUMBER_LOOKUPS(TOVREL_DEFINE_NUMBER)
TOVREL_PAYROLL_FLAG_LOOKUPS(TOVREL_DEFINE_FLAG)
TOVREL_PAYROLL_PLANKAL_LOOKUPS(TOVREL_DEFINE_PLANKAL)
TOVREL_PAYROLL_DOVOL_LOOKUPS(TOVREL_DEFINE_DOVOL)
TOVREL_PAYROLL_PARUCT_ZP_LOOKUPS(TOVREL_DEFINE_PARUCT_ZP)

QString GetPlankalNazev(TdmM &dm, int rok, int mesic)
{
    return PayrollText(*dm.taPlankal, QStringLiteral("Rok;Mesic"), QVariantList{rok, mesic}, QStringLiteral("Nazev"));
}

QString GetSkladbyTypSkladbyDef(TdmM &dm, const QString &skladba, const QString &defaultTyp)
{
    const QString typ = GetSkladbyTypSkladby(dm, skladba);
    return typ.isEmpty() ? defaultTyp : typ;
}
