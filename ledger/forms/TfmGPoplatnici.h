#pragma once

#include "ledger/forms/TfmCodeList.h"

class QPushButton;
class TFDBCheckBox;
class TFDBGrid;
struct TCellColors;
class TdmG;

// The clients of an accounting office: one row per company of this station with the office's own data
// (code, active flag, the tax forms it prepares and their state, a note) and a payment calendar. The
// rows follow the company list; from here a client becomes the open company, a new one is created
// through the new-company wizard, or one is deleted with its company.
class TfmGPoplatnici : public TfmCodeList
{
    Q_OBJECT
public:
    TfmGPoplatnici(const TCodeListDescription &description, TdmG &dm);
    ~TfmGPoplatnici() override;

    // Brings the rows in line with the company list and updates the buttons.
    void Synchronize();
    void UpdateButtons();
    // "&Použít": the current client becomes the open company.
    void UseClient();
    // "&Nový": the new-company wizard, then the rows and the companies manager follow.
    void NewClient();
    // "S&mazat": the current client's company is deleted after the question.
    void DeleteClient();
    // "&Napsat e-mail".
    void WriteEmail();
    // The tabs: 0 the clients, 1 the payment calendar of the current client.
    void ShowTab(int tab);
    int CurrentId() const;

    TFDBGrid *FDBGridDK = nullptr;
    TFDBCheckBox *fcbAktivni = nullptr;
    QList<TFDBCheckBox *> fcbZprac;
    QPushButton *btNovy = nullptr, *btSmazat = nullptr, *btPouzit = nullptr;

    void NotifyAfterScroll(TDataSet &dataSet) override;
    void OnFirmaChanged() override;

protected:
    // The open company's row bold, an inactive client's grey.
    void RowColors(TFDBGrid &grid, int dataRow, bool selected, TCellColors &colors) override;

private:
    QString oznaceni() const;

    TdmG &m_dm;
    std::unique_ptr<TDataSource> m_dkSource;
};
