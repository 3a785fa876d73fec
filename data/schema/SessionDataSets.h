#pragma once

#include <QList>

#include <functional>

class TDataSet;

// The datasets of the session, which belong to the data modules of higher layers: they register a
// provider when the program starts. The provider lists the datasets in the order they are to be
// closed (the session's databases from the last to the first).
using TSessionDataSetsProvider = std::function<QList<TDataSet *>()>;

void SetSessionDataSets(TSessionDataSetsProvider provider);

// Closes every open dataset of the session, disabling its controls, for as long as it lives; then
// reopens them, the last closed first, and enables their controls. A dataset that fails to reopen
// stays closed with its controls disabled, and the others are still tried.
class TClosedSessionDataSets
{
public:
    TClosedSessionDataSets();
    ~TClosedSessionDataSets();
    TClosedSessionDataSets(const TClosedSessionDataSets &) = delete;
    TClosedSessionDataSets &operator=(const TClosedSessionDataSets &) = delete;

private:
    void reopen();

    QList<TDataSet *> m_closed;
};
