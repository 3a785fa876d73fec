#pragma once

#include <QDate>
#include <QString>

// The VAT period the return is prepared for, both days inclusive.
struct TVatPeriod
{
    QDate Od;
    QDate Do;
};

// The return layout the period's first day selects: "10" before 2001, "11" before 1 May 2004, "13" from then
// on; it picks the VAT types' line columns and the return form.
QString GetVerzePriznani(const QDate &datumOd);

// The period proposed when the wizard starts: the calendar month before Today's, for a quarterly payer the
// calendar quarter before it.
TVatPeriod GetVychoziObdobiDPH(const QDate &today, bool ctvrtletni);

// The open VAT period proposed after a return for the period ending DatumDo: from the next day to the end of
// its month (quarter for a quarterly payer), though not past the start of the company's open period
// ObdobiDPHOd when that lies later.
TVatPeriod GetNoveObdobiDPH(const QDate &datumDo, bool ctvrtletni, const QDate &obdobiDPHOd);
