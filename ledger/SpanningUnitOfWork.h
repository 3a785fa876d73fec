#pragma once

#include <functional>

class TDatabase;
class TDataSet;

// A unit of work that opens in one event of a data set (before post or before delete) and ends in a
// later one: stored after the write, undone when the write fails. So the changes a rule makes before
// the write and the write itself are kept together or not at all.
class TSpanningUnitOfWork
{
public:
    // Opens the unit; one left open by an earlier write that never reached its end is undone first.
    void Begin(TDatabase &db);
    void Commit();
    void Rollback();
    bool Open() const { return m_db != nullptr; }
    // Ends the unit with the writes of the data set: Commit after a post (then After runs) or a
    // delete, Rollback on their errors and on a cancel. These events of the data set are replaced.
    void BindPost(TDataSet &dataSet, std::function<void(TDataSet &)> after = {});
    void BindDelete(TDataSet &dataSet);

private:
    TDatabase *m_db = nullptr;
};
