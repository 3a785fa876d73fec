#pragma once

#include "app/QFAbs.h"
#include "app/WizardLayout.h"

// The modal wizard (imports, exports, a new company, backup and restore): it steps through pages
// numbered from 0. The descendant sets the last page, shows the pages and switches the buttons; the
// base only counts and closes the wizard when stepping past the last page.
class TfmAbsPruv : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmAbsPruv(QWidget *parent = nullptr);
    ~TfmAbsPruv() override;

    virtual void NextPage();
    virtual void PrevPage();
    virtual void CancelPruv();
    virtual void SetNextCaption(bool isLast);
    virtual void ShowPage() {}
    virtual void UpdateButtons() {}
    virtual void StartPruv();

    int Page() const { return m_page; }
    int LastPage() const { return m_lastPage; }
    void SetLastPage(int page) { m_lastPage = page; }

    // The buttons as the user presses them.
    void NextClick();
    void BackClick();

    TWizardLayout Layout;

protected:
    int m_page = 0;
    int m_lastPage = 0;
};
