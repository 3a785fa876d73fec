#pragma once

#include "data/maintenance/TUdrzbaItem.h"

#include <QStringList>

// A maintenance item that records its passes and what they listed, and asks to stop in the pass named
// StopAt.
class RecordedUpkeepItem : public TUdrzbaItem
{
public:
    explicit RecordedUpkeepItem(const QString &name)
        : TUdrzbaItem(name, QString(), QString())
    {
        SetCheckState(usRunning);
        OnCheckBegin = [this](TUdrzbaItem &, const QString &caption) { Captions << caption; };
        OnCheckStep = [this](TUdrzbaItem &, const QString &caption, const QString &, int) {
            return !StopAt.isEmpty() && caption == StopAt;
        };
        OnCheckEnd = [this](TUdrzbaItem &, const QStringList &w, const QStringList &e, const QStringList &c, qint64) {
            Warnings << w;
            Errors << e;
            Critical << c;
        };
    }
    QStringList Captions, Warnings, Errors, Critical;
    QString StopAt;

protected:
    void PumpMessages() override {}
};
