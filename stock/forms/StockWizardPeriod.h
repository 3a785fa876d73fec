#pragma once

#include <QDate>
#include <QList>
#include <QObject>

#include <functional>

class QGridLayout;
class QRadioButton;
class QVBoxLayout;
class QWidget;
class TFEdit;

// The period page of the stock wizards: the twelve month buttons and the two dates. A month button takes
// that month of the start date's year whole; a button is checked exactly when the period is its whole month.
class TStockWizardPeriod : public QObject
{
    Q_OBJECT
public:
    // Adds the buttons and the dates (with their caption) to Page's layout.
    TStockWizardPeriod(QWidget *page, QVBoxLayout *layout, const QString &datesCaption);

    // The previous calendar month, from its first to its last day.
    void SetPreviousMonth();
    void ChooseMonth(int month);
    QDate Od() const;
    QDate Do() const;
    // Both dates given and the end not before the start.
    bool IsValid() const;

    QList<QRadioButton *> rbMesic;
    TFEdit *feDatumOd = nullptr, *feDatumDo = nullptr;
    // The dates' grid; row 0 holds them, a wizard may add rows below.
    QGridLayout *Dates = nullptr;
    // Heard after every change of the period.
    std::function<void()> Changed;

private:
    void datesChanged();

    bool m_setting = false; // the buttons and the dates do not trigger each other
};
