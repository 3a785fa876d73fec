/*
 * Shows a month calendar in a modal dialog and hands back the chosen day. Key presses on the day
 * table pass through the dialog's event filter, which asks KalendarKeyDate for a target date,
 * selects it and consumes the key. Focus changes of the same table go through the calendar's own
 * filter, which recolours the title and emits focusChanged, and the dialog shows or hides its
 * frame on that signal. The buttons, an activated day and Escape all end in SetModalResult, and
 * ShowKalendarDlg copies the date out only for mrOk.
 */
#include "lib/controls/FKalendarDlg.h"

#include "lib/util/DateRoutines.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

const QColor TFKalendar::FocusedTitleColor = QColor(0x00, 0x80, 0x00);

namespace {

// Finds the bar by the object name Qt gives it inside QCalendarWidget. Callers use the result
// without a null test, so the name has to match the Qt in use.
QWidget *navigationBar(const QCalendarWidget *calendar)
{
    return calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"));
}

} // namespace

TFKalendar::TFKalendar(QWidget *parent)
    : QCalendarWidget(parent)
{
    setLocale(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    setFirstDayOfWeek(Qt::Monday);
    setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    setGridVisible(true);
    setFocusPolicy(Qt::StrongFocus);
    // The day table takes the focus in place of the calendar, so focus changes have to be watched
    // there.
    DayView()->installEventFilter(this);
    // Starts with the colour of the unfocused state; eventFilter changes it at the first FocusIn.
    setTitleColor(palette().color(QPalette::Disabled, QPalette::WindowText));
}

QWidget *TFKalendar::DayView() const
{
    return findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
}

QColor TFKalendar::TitleColor() const
{
    return navigationBar(this)->palette().color(QPalette::Highlight);
}

// Recolours the Highlight role of the bar's palette alone, so the selected day keeps its own
// highlight. TitleColor reads the same role back.
void TFKalendar::setTitleColor(const QColor &color)
{
    QWidget *bar = navigationBar(this);
    QPalette colors = bar->palette();
    colors.setColor(QPalette::Highlight, color);
    bar->setPalette(colors);
}

bool TFKalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DayView() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool focused = event->type() == QEvent::FocusIn;
        setTitleColor(focused ? FocusedTitleColor : palette().color(QPalette::Disabled, QPalette::WindowText));
        Q_EMIT focusChanged(focused);
    }
    // Focus events are only observed here and go on to the base class, which the table needs to
    // handle its own focus.
    return QCalendarWidget::eventFilter(watched, event);
}

// Works out the target without touching a widget. Page keys move by a month, or by a year with
// Ctrl; the arrows move by days, so from the 15th Up leads to the 8th and Right to the 16th. Home
// and End ignore the shown date unless Ctrl is held, when they go to the first or last day of its
// year. Ctrl has no effect on Up and Down. An empty result tells the caller to leave the key to
// others.
std::optional<QDate> KalendarKeyDate(int key, bool ctrl, const QDate &shown, const QDate &today)
{
    switch (key) {
    case Qt::Key_PageUp:
        return ctrl ? AddYears(-1, shown) : AddMonths(-1, shown);
    case Qt::Key_PageDown:
        return ctrl ? AddYears(1, shown) : AddMonths(1, shown);
    case Qt::Key_Home:
        return ctrl ? QDate(shown.year(), 1, 1) : FirstDayOfMonth(today);
    case Qt::Key_End:
        return ctrl ? QDate(shown.year(), 12, 31) : LastDayOfMonth(today);
    case Qt::Key_Left:
        return ctrl ? FirstDayOfMonth(today) : AddDays(-1, shown);
    case Qt::Key_Right:
        return ctrl ? LastDayOfMonth(today) : AddDays(1, shown);
    case Qt::Key_Up:
        return AddDays(-7, shown);
    case Qt::Key_Down:
        return AddDays(7, shown);
    default:
        return std::nullopt;
    }
}

TfmKalendar::TfmKalendar(QWidget *parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("fmKalendar"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    m_bevel = new QFrame(ClientArea());
    m_bevel->setObjectName(QStringLiteral("Bevel1"));
    m_bevel->setFrameStyle(QFrame::Box | QFrame::Raised);
    m_kalendar = new TFKalendar(m_bevel);
    auto *around = new QVBoxLayout(m_bevel);
    around->setContentsMargins(5, 5, 5, 5);
    around->addWidget(m_kalendar);

    auto *panel = new QWidget(ClientArea());
    panel->setObjectName(QStringLiteral("Panel1"));
    m_ok = new QPushButton(QStringLiteral("&OK"), panel);
    m_ok->setObjectName(QStringLiteral("btOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Storno"), panel);
    m_cancel->setObjectName(QStringLiteral("Button2"));
    auto *buttons = new QHBoxLayout(panel);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_bevel);
    layout->addWidget(panel);
    // The window always takes the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The frame is the mark of the focused calendar.
    m_bevel->setFrameShape(QFrame::NoFrame);
    connect(m_kalendar, &TFKalendar::focusChanged, this,
            [this](bool focused) { m_bevel->setFrameShape(focused ? QFrame::Box : QFrame::NoFrame); });
    // QCalendarWidget emits activated for a double click or Enter on a day, so either one confirms
    // the dialog like OK.
    connect(m_kalendar, &QCalendarWidget::activated, this, [this] { SetModalResult(mrOk); });
    connect(m_ok, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // Qt runs the filter installed last first, so the dialog sees a key before the calendar's own
    // filter and before the table moves the selection itself.
    m_kalendar->DayView()->installEventFilter(this);
    m_kalendar->setFocus();
}

bool TfmKalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_kalendar->DayView() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const std::optional<QDate> date = KalendarKeyDate(key->key(), key->modifiers() & Qt::ControlModifier,
                                                          m_kalendar->selectedDate(), QDate::currentDate());
        if (date) {
            m_kalendar->setSelectedDate(*date);
            // Consumed, since the table would otherwise move the selection a second time for the
            // same key.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            SetModalResult(mrCancel);
            return true;
        }
    }
    return TForm::eventFilter(watched, event);
}

bool ShowKalendarDlg(QDate &date, const QString &caption, const QPoint &position)
{
    FormPtr<TfmKalendar> dialog = TForm::Create<TfmKalendar>();
    dialog->SetCaption(caption);
    // An invalid date leaves the calendar on its initial selection, which is today.
    if (date.isValid())
        dialog->Kalendar()->setSelectedDate(date);
    dialog->move(position);
    // The caller's date is left untouched unless the dialog ends with mrOk.
    if (dialog->ShowModal() != mrOk)
        return false;
    date = dialog->Kalendar()->selectedDate();
    return true;
}
