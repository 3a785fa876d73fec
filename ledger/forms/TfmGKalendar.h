#pragma once

#include "ledger/forms/TfmCodeList.h"

class QCalendarWidget;
class TFDBGrid;
struct TCellColors;
class TdmG;

// The calendar: a month view above the list of days, kept on the same day, with today's day, the
// yearly fill of the next year's days and the days with a reminder in bold red.
class TfmGKalendar : public TfmCodeList
{
    Q_OBJECT
public:
    TfmGKalendar(const TCodeListDescription &description, TdmG &dm);

    QCalendarWidget *PSCCalendarPro1;
    QAction *miNovyRok;

    void GoToday();
    void FillNextYear();
    void NotifyAfterScroll(TDataSet &dataSet) override;
    // A record choice that starts with an empty date starts at today.
    void LocateLookupValue(const QString &keyFields, const QVariant &value) override;

private:
    void markReminders();
    // Weekends grey, holidays green (a holiday on a weekend green).
    void RowColors(TFDBGrid &grid, int dataRow, bool selected, TCellColors &colors) override;
    void calendarPicked(const QDate &date);

    TdmG &m_dm;
    bool m_syncing = false;
};
