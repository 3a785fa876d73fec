#pragma once

#include "app/QFAbsMdi.h"
#include "reports/providers/payroll/EldpXmlList.h"

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// "Elektronické podání evidenčních listů důchodového pojištění": the pension-record sheets stored in the
// tax-form register; "Odeslat" turns the marked sheets (F8), or the current one when none is marked, into
// the XML list, shows it and saves it into a file the user chooses.
class TfmMELDP : public TfmAbsMdi
{
    Q_OBJECT
public:
    explicit TfmMELDP(QWidget *parent = nullptr);
    ~TfmMELDP() override;

    static TfmMELDP *Instance();

    QTableWidget *FDBGrid1 = nullptr;
    QPlainTextEdit *DBMemo1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

    // Reads the sheets of the open company's register again.
    void RefreshData() override;
    void OnFirmaChanged() override { RefreshData(); }
    void ToggleMark(int row);
    // The sheets "Odeslat" exports: the marked ones in the list's order, else the current one.
    QList<TEldpSheet> ChosenSheets() const;

    void Button1Click();
    void Button2Click();

protected:
    void InitAccessEntity() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showBody();

    QList<TEldpSheet> m_sheets;
    QList<bool> m_marked;
};

// Opens the window or brings it forward with its sheets read again; true when it was open already.
bool OpenFormMELDP();
