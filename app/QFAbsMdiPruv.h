#pragma once

#include "app/QFAbsMdi.h"
#include "app/WizardLayout.h"

// The wizard as a window of the main window (Intrastat, stock, payroll, assets, closing, VAT return,
// update). It leaves a page before stepping, finishes when stepping past the last page, and switches
// its buttons itself: Next while a page follows or the last is shown, Back from the second page on.
class TfmAbsMdiPruv : public TfmAbsMdi
{
    Q_OBJECT
public:
    explicit TfmAbsMdiPruv(QWidget *parent = nullptr);
    ~TfmAbsMdiPruv() override;

    virtual bool NextPage();
    virtual bool PrevPage();
    // Closes the window; a wizard does its work first when finished is true.
    virtual void FinishPruv(bool finished);
    virtual void OnPageEntered() {}
    virtual void UpdateButtons();
    virtual void ShowPage() {}
    virtual void LeavePage() {}
    virtual void OnPruvDestroy() {}
    virtual void StartPruv();
    virtual void SetNextCaption(bool isLast);

    int Page() const { return m_page; }
    int LastPage() const { return m_lastPage; }
    void SetLastPage(int page) { m_lastPage = page; }

    TWizardLayout Layout;

protected:
    void OnDestroy() override;

    int m_page = 0;
    int m_lastPage = 0;
    int m_counter = 0; // the descendants' own count, cleared when the wizard starts
};
