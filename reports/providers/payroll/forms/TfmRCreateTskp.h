#pragma once

#include "app/QFAbsMdi.h"
#include "reports/providers/payroll/TskpList.h"

#include <functional>

class QPushButton;
class QTableWidget;

// "Vytvoření formuláře": the list a payroll form report prepared; "&Vytvořit" fills the form of the
// current row and hands it to the tax-form manager as a new form. One click makes one form and the
// window stays. There is one such window at a time.
class TfmRCreateTskp : public TfmAbsMdi
{
    Q_OBJECT
public:
    explicit TfmRCreateTskp(QWidget *parent = nullptr);
    ~TfmRCreateTskp() override;

    static TfmRCreateTskp *Instance();

    QTableWidget *FDBGrid1 = nullptr;
    QPushButton *btnCreate = nullptr;
    QPushButton *Button2 = nullptr;

    void Prepare(TTskpWindowSetup setup);
    TTskpListKind Kind() const { return m_setup.Kind; }
    int CurrentRow() const;
    void SetCurrentRow(int row);

    void btnCreateClick();
    void Button2Click();

    // Where a filled form goes; the tax-form manager unless replaced.
    void SetHandOver(std::function<void(const QString &valueText)> handOver) { m_handOver = std::move(handOver); }

    bool IsStartUpForm() const override { return false; }
    // The list belongs to the company it was made from.
    void OnFirmaChanged() override;

protected:
    void InitAccessEntity() override;

private:
    void fillGrid();

    TTskpWindowSetup m_setup;
    std::function<void(const QString &)> m_handOver;
};

// The display label of a column of the list, empty when the column is hidden.
QString TskpColumnLabel(TTskpListKind kind, const QString &field);

// Closes the open window, opens a new one over the setup and shows it; true when one had been open.
bool ShowCreateTskpWindow(TTskpWindowSetup setup);
