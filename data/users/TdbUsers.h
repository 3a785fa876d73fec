#pragma once

#include "data/bo/TDbList.h"

#include <memory>

class TIdList;

// The table-list object of users (GUSR.DB).
class TdbUsers : public TDbList
{
public:
    QString GetTableName() const override { return QStringLiteral("GUSR.DB"); }

    // Every user id; the caller owns the list.
    std::unique_ptr<TIdList> GetAllIds();
};
