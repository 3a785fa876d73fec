#include "data/bo/TDbList.h"

#include "data/PrgParam.h"
#include "data/bo/TIdList.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

TDbList::TDbList() = default;
TDbList::~TDbList() = default;

QString TDbList::GetDatabaseFolder() const
{
    return PrgParam().GetSharedGDataDir();
}

std::unique_ptr<TIdList> TDbList::QueryIds(const QString &sql, const QVariantList &params)
{
    TSqlStatement st(Database(), sql);
    for (int i = 0; i < params.size(); ++i)
        st.bind(i + 1, params[i]);
    auto ids = std::make_unique<TIdList>();
    while (st.step())
        ids->Add(int(st.columnInt64(0)));
    return ids;
}
