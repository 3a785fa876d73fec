#pragma once

#include "app/QFAbs.h"
#include "data/maintenance/TUdrzbaItem.h"

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

// "Údržba dat": which data to maintain (the program data, any company) and how. Confirmed, the
// maintenance runs in its progress window.
class TfmUdrzba : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmUdrzba(QWidget *parent = nullptr);
    ~TfmUdrzba() override;

    // Adds the lines: the program data first, then the companies in the order of their designations.
    void Fill(std::unique_ptr<TUdrzbaItem> dataPrg, std::vector<std::unique_ptr<TUdrzbaItem>> firmy,
              qint32 openFirmaId);
    QList<TUdrzbaItem *> CheckedItems() const;
    TUdrzbaOptions Options() const;
    void ResetViews();

    QLabel *Label2 = nullptr;
    QTabWidget *pcObsah = nullptr;
    QListWidget *cklbObsah = nullptr;
    QCheckBox *fckVsechnyFirmy = nullptr;
    QCheckBox *fckRepairPackTables = nullptr;
    QCheckBox *fckRepairRemoveOrphans = nullptr;
    QRadioButton *rbRepairCorrupted = nullptr;
    QRadioButton *rbRepairAllTables = nullptr;
    QCheckBox *fckVypoctyKontrolaZaznamu = nullptr;
    QCheckBox *fckVypoctyZnovuZauctovat = nullptr;
    QCheckBox *fckLogOnlyErrors = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;

protected:
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    bool IsStartUpForm() const override { return false; }

private:
    void allFirmyClicked(bool checked);
    void updateButtons();

    std::vector<std::unique_ptr<TUdrzbaItem>> m_items;
    QList<bool> m_remembered;
    bool m_ckDataPrg = true;
    bool m_ckVsechnyFirmy = false;
    bool m_updating = false;
};

// The menu's maintenance: the dialog over the program data and every company, then the run.
void ShowUdrzba();
