#pragma once

#include "platform/ui/TForm.h"

#include <QCalendarWidget>
#include <QDate>
#include <QPoint>

#include <optional>

class QFrame;
class QPushButton;

// The month calendar of the date dialog: Czech month and day names, week numbers, and a green title
// while it has the focus.
class TFKalendar : public QCalendarWidget
{
    Q_OBJECT
public:
    explicit TFKalendar(QWidget *parent = nullptr);

    static const QColor FocusedTitleColor;
    QColor TitleColor() const;
    // The widget that holds the keyboard focus of the calendar (its day table).
    QWidget *DayView() const;

Q_SIGNALS:
    void focusChanged(bool focused);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setTitleColor(const QColor &color);
};

// The date a calendar key leads to from the shown date, or none for a key the calendar does not move
// by. Home, End and Ctrl with Left or Right go by today's month.
std::optional<QDate> KalendarKeyDate(int key, bool ctrl, const QDate &shown, const QDate &today);

class TfmKalendar : public TForm
{
    Q_OBJECT
public:
    explicit TfmKalendar(QWidget *parent = nullptr);

    TFKalendar *Kalendar() const { return m_kalendar; }
    QFrame *Bevel1() const { return m_bevel; }
    QPushButton *btOK() const { return m_ok; }
    QPushButton *Button2() const { return m_cancel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TFKalendar *m_kalendar;
    QFrame *m_bevel;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

// Lets the user pick a date in the modal calendar dialog placed at Position; false when cancelled.
bool ShowKalendarDlg(QDate &date, const QString &caption, const QPoint &position);
