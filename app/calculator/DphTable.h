#pragma once

#include "app/calculator/FirmaDphSettings.h"

#include <QString>
#include <QVector>

// The calculator's VAT rows: the current value split into base, VAT and total at the reduced and the
// standard rate, with the company's rounding and with plain rounding to hundredths.
struct TDphRates
{
    double Reduced = 0;
    double Standard = 0;
    QString ReducedMark;
    QString StandardMark;
};

struct TDphRow
{
    QString Label;
    bool Reduced = false;
    double Zaklad = 0;
    double Dph = 0;
    double Celkem = 0;
};

// The label prefix of a rate: its mark and a space, or "21% " when it has no mark.
QString DphRatePrefix(double rate, const QString &mark);
// Eight rows (four with the Slovak layout), numbered from 1 as the table shows them.
QVector<TDphRow> BuildDphRows(double value, const TDphRates &rates, const TFirmaDph &firma, bool slovakLayout);
// The row the table opens on.
int DefaultDphRow(bool reduced, const TFirmaDph &firma, bool slovakLayout);
