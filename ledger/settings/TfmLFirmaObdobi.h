#pragma once

#include "ledger/settings/TfmFirmaAbsPage.h"

#include <QList>

#include <memory>

class QPushButton;
class QRadioButton;
class QWidget;
class TDataLink;
class TFDBEdit;
class TFEdit;

// The tracked period, the processed period with its quick choices and the date the books were opened.
class TfmLFirmaObdobi : public TfmFirmaAbsPage
{
    Q_OBJECT
public:
    explicit TfmLFirmaObdobi(QWidget *parent = nullptr);
    ~TfmLFirmaObdobi() override;

    void LoadControls() override;
    void StoreControls() override;
    bool SavePage() override;
    bool CancelPage() override;
    bool IsPageModified() const override;
    void OnFirmaChanged() override;

    // Checks the quick choice the processed period matches; the dates are not written back.
    void UpdateQuickChoice();
    // A quick choice clicked: the processed period of that choice in the year of Today.
    void ChooseQuickChoice(int choice, const QDate &today);
    // The quick choice button of a choice (ObdobiChoice).
    QRadioButton *ChoiceButton(int choice) const;

    TFDBEdit *feSledovaneObdobiOd = nullptr, *feSledovaneObdobiDo = nullptr;
    QPushButton *Button1 = nullptr;
    TFDBEdit *feZprObdobiOd = nullptr, *feZprObdobiDo = nullptr;
    QRadioButton *rbZNeomezene = nullptr, *rbZRok = nullptr;
    QList<QRadioButton *> rbZ; // leden … prosinec
    QWidget *paPU = nullptr;
    TFEdit *feDatumOtevKnih = nullptr;

private:
    std::unique_ptr<TDataLink> m_link;
    bool m_settingChoice = false;
};
