#pragma once

#include "data/bo/TDb.h"

#include <QDateTime>
#include <QString>

// One row of GSESSION.DB: a log-on of a user on a station. A blank log-off time marks an open session.
struct TSessionRow
{
    int IDUser = 0;
    QString IDStanice;
    QString MyPCName;
    QString MyPath;
    QString MyWinUser;
    QString MyIPAdresa;
    QDateTime CasPrihlaseni;
    QDateTime CasOdhlaseni;
};

// The data-access object of session rows, in the program-wide shared folder.
class TDbSession : public TDb
{
public:
    // The largest id plus one; only inside the write that stores the row is it this row's for good.
    int NewId() override { return int(MaxOf(QStringLiteral("ID"))) + 1; }
    void Delete(int id) override;
    QString GetTableName() const override { return QStringLiteral("GSESSION.DB"); }

    // False, with empty texts, when there is no such row.
    bool LoadRow(int id, TSessionRow &row);
    // Updates the row of the id, or stores a new row under a new id when id is 0 or less. Answers the id,
    // or -1 when the row could not be stored.
    int SaveRow(int id, const TSessionRow &row);
};
