#include "ledger/PreuctovaniRights.h"

#include "data/rights/TAccessRight.h"
#include "data/users/TBoUser.h"

#include <QHash>

namespace {

constexpr int kRozvrhEntity = 1110;
constexpr int kNastaveniEntity = 7010;
constexpr int kNastaveniRight = 102;

const QHash<QString, int> &entities()
{
    static const QHash<QString, int> map{
        {QStringLiteral("LFIRMA"), kNastaveniEntity},
        {QStringLiteral("LDOKLADY"), 7110},
        {QStringLiteral("LDRUHY"), 1100},
        {QStringLiteral("LSDPH"), 7120},
        {QStringLiteral("CPOKL"), 1010},
        {QStringLiteral("CBANKAP"), 1020},
        {QStringLiteral("CINTDOKL"), 1040},
        {QStringLiteral("CDENIK"), 1070},
        {QStringLiteral("CPZ"), 1050},
        {QStringLiteral("SCENIK"), 4010},
        {QStringLiteral("SPOHYBY"), 4000},
        {QStringLiteral("SKLOPERP"), 4020},
        {QStringLiteral("SPFH"), 2030},
        {QStringLiteral("SPFP"), 2030},
        {QStringLiteral("SVFH"), 2040},
        {QStringLiteral("SVFP"), 2040},
        // the payroll's posting parameters are a page of the company settings
        {QStringLiteral("MPARUCT"), kNastaveniEntity},
        {QStringLiteral("MOPSR"), 5020},
        {QStringLiteral("MSRAZKY"), 5020},
        {QStringLiteral("MOPSLOZ"), 5020},
        {QStringLiteral("MDAVKY"), 5020},
        {QStringLiteral("MNEODPR"), 5020},
    };
    return map;
}

} // namespace

int PreuctovaniEntity(const QString &table)
{
    return entities().value(table.toUpper(), 0);
}

void RequirePreuctovaniRights(const TBoUser &user, const QStringList &tables)
{
    user.RequireFull(kRozvrhEntity);
    for (const QString &table : tables) {
        const int entity = PreuctovaniEntity(table);
        if (entity == 0)
            continue;
        if (entity == kNastaveniEntity)
            user.RequireRight(entity, kNastaveniRight);
        else if (!user.HasRight(entity, rlFull))
            user.RequireRight(entity, rlEditAll);
    }
}
