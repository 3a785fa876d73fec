/*
 * Keeps a month view and the grid of day records on the same day. A pick in the month view locates
 * that day's record, and a scroll of the records selects the day in the month view; m_syncing
 * stops one direction from setting off the other. The yearly fill changes the table, so the
 * reminders and the caption of its own action are worked out again after it.
 */
#include "ledger/forms/TfmGKalendar.h"

#include "ledger/KalendarFill.h"

#include "data/DataModG.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/TDataSetModel.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFormLayout>
#include <QTextCharFormat>

TfmGKalendar::TfmGKalendar(const TCodeListDescription &description, TdmG &dm)
    : TfmCodeList(description, nullptr, std::make_unique<TDataSource>(dm.taKalendar))
    , m_dm(dm)
{
    // The month view is created before the table is opened and positioned, because
    // NotifyAfterScroll writes into it.
    PSCCalendarPro1 = new QCalendarWidget(DetailPanel());
    PSCCalendarPro1->setObjectName(QStringLiteral("PSCCalendarPro1"));
    PSCCalendarPro1->setLocale(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    PSCCalendarPro1->setFirstDayOfWeek(Qt::Monday);
    PSCCalendarPro1->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    PSCCalendarPro1->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    QTextCharFormat weekend;
    weekend.setForeground(QColor(0x80, 0, 0));
    PSCCalendarPro1->setWeekdayTextFormat(Qt::Saturday, weekend);
    PSCCalendarPro1->setWeekdayTextFormat(Qt::Sunday, weekend);
    // The cast is unchecked: the detail panel must be laid out by a QFormLayout. Row 0 puts the
    // month view above the record's fields.
    static_cast<QFormLayout *>(DetailPanel()->layout())->insertRow(0, PSCCalendarPro1);
    connect(PSCCalendarPro1, &QCalendarWidget::clicked, this, [this](QDate date) { calendarPicked(date); });
    // The day is located first, so that ConfirmChoice takes the record of the picked day and not
    // the one that was current before.
    connect(PSCCalendarPro1, &QCalendarWidget::activated, this, [this](QDate date) {
        calendarPicked(date);
        if (ServesChoice())
            ConfirmChoice();
    });
    AddFunction(QStringLiteral("&Dnes"), [this] {
        GoToday();
    })->setStatusTip(QStringLiteral("Nastavit na dnešní datum"));
    miNovyRok = AddFunction(QStringLiteral("D&oplnit záznamy pro další rok"), [this] { FillNextYear(); });
    miNovyRok->setObjectName(QStringLiteral("miNovyRok"));
    miNovyRok->setStatusTip(QStringLiteral("Vytvořit záznamy pro další rok"));
    if (!dm.taKalendar->Active())
        dm.taKalendar->Open();
    GoToday();
    markReminders();
    miNovyRok->setText(QStringLiteral("Do&plnit záznamy pro rok %1")
                           .arg(KalendarFillStart(*dm.taKalendar, QDate::currentDate()).year()));
}

void TfmGKalendar::RowColors(TFDBGrid &grid, int dataRow, bool selected, TCellColors &colors)
{
    if (selected)
        return;
    bool weekend = false;
    bool svatek = false;
    ReadGridRow(grid, dataRow, [&](TDataSet &k) {
        // Qt numbers the days from Monday as 1, so Saturday (6) and Sunday (7) pass; an invalid
        // date gives 0 and does not count as a weekend.
        weekend = k.FieldByName(QStringLiteral("Datum"))->AsDateTime().date().dayOfWeek() >= Qt::Saturday;
        svatek = k.FieldByName(QStringLiteral("Svatek"))->AsBoolean();
    });
    if (svatek)
        colors.Background = QColor(0xC0, 0xDC, 0xC0);
    else if (weekend)
        colors.Background = QColor(0xF0, 0xF0, 0xF0);
}

void TfmGKalendar::LocateLookupValue(const QString &keyFields, const QVariant &value)
{
    if (value.isNull() || value.toString().isEmpty())
        GoToday();
    else
        TfmCodeList::LocateLookupValue(keyFields, value);
}

void TfmGKalendar::GoToday()
{
    m_dm.taKalendar->Locate(QStringLiteral("Datum"), QDate::currentDate());
}

void TfmGKalendar::FillNextYear()
{
    FillKalendarYear(*m_dm.taKalendar, *m_dm.taSvatky, QDate::currentDate());
    // The refresh comes before the walk in markReminders and the new caption, since both work from
    // the table's rows.
    m_dm.taKalendar->Refresh();
    markReminders();
    miNovyRok->setText(QStringLiteral("Do&plnit záznamy pro rok %1")
                           .arg(KalendarFillStart(*m_dm.taKalendar, QDate::currentDate()).year()));
}

void TfmGKalendar::NotifyAfterScroll(TDataSet &dataSet)
{
    TfmCodeList::NotifyAfterScroll(dataSet);
    // A scroll started by calendarPicked stops here, as the month view already stands on that day;
    // an empty table has no date to show.
    if (m_syncing || !dataSet.Active() || dataSet.IsEmpty())
        return;
    m_syncing = true;
    PSCCalendarPro1->setSelectedDate(dataSet.FieldByName(QStringLiteral("Datum"))->AsDateTime().date());
    m_syncing = false;
}

void TfmGKalendar::calendarPicked(const QDate &date)
{
    if (m_syncing)
        return;
    // While the flag is up, the scroll caused by Locate still reaches the base class but leaves
    // the month view alone.
    m_syncing = true;
    m_dm.taKalendar->Locate(QStringLiteral("Datum"), date);
    m_syncing = false;
}

void TfmGKalendar::markReminders()
{
    QTextCharFormat reminder;
    reminder.setFontWeight(QFont::Bold);
    reminder.setForeground(Qt::red);
    TFTable &k = *m_dm.taKalendar;
    // The walk moves the shared table, so the current record is remembered; an empty table has
    // none, and the empty bookmark skips the return.
    const TBookmark position = k.IsEmpty() ? TBookmark() : k.GetBookmark();
    k.DisableControls();
    for (k.First(); !k.Eof(); k.Next())
        if (k.FieldByName(QStringLiteral("Upozornit"))->AsBoolean())
            PSCCalendarPro1->setDateTextFormat(k.FieldByName(QStringLiteral("Datum"))->AsDateTime().date(), reminder);
    if (!position.isEmpty())
        k.GotoBookmark(position);
    // Controls are enabled only after the return to the bookmark, so they do not follow the walk
    // row by row.
    k.EnableControls();
}
