#pragma once

#include "data/bo/TDbList.h"

#include <memory>

class TIdList;

// The table-list object of session rows.
class TdbSeznamSession : public TDbList
{
public:
    QString GetTableName() const override { return QStringLiteral("GSESSION.DB"); }

    // The ids of the open sessions, of the closed ones, or of all when both or neither are asked for;
    // the caller owns the list.
    std::unique_ptr<TIdList> GetIds(bool open, bool closed);
    void EmptySessions();
};
