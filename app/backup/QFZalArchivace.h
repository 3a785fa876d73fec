#pragma once

#include "app/backup/QFAbsZalohy.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QSlider;
class TArchivaceItem;
class TBoFirmy;

// The backup dialog: every company of this station and the five kinds of program data, the items that
// need a backup checked, the archive's name proposed; OK writes the archive (or one per company).
class TfmZalArchivace : public TfmAbsZalohy
{
    Q_OBJECT
public:
    explicit TfmZalArchivace(QWidget *parent = nullptr);
    ~TfmZalArchivace() override;

    bool IsSeparateFiles() const;
    QString GetDefaultZipName() const;
    void ApplyAutoZipName();
    bool AutoName() const { return m_autoName; }
    bool Busy() const { return m_busy; }

    QPlainTextEdit *meUserComment = nullptr;
    QWidget *tsDetaily = nullptr;
    QSlider *tbPackLevel = nullptr;
    QLineEdit *edFirstBlock = nullptr;
    QLineEdit *edNextBlock = nullptr;
    QCheckBox *ckBlocks = nullptr;
    QCheckBox *ckVcetneIndexu = nullptr;
    QCheckBox *ckSamostatneSoubory = nullptr;
    QPushButton *btOznacitVse = nullptr;

    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;

protected:
    void FormCreate() override;
    void OnCloseQuery(bool &canClose) override;
    void Start() override;
    void Refresh() override;
    void ItemCheckChanged() override;
    void OkClicked() override;
    void StornoClicked() override;
    void ZipNameChosen() override;

private:
    void CreateOwnControls();
    void UpdateOptionControls();
    void Browse();
    void SetBusy(bool on);
    bool OfferRecommendation();
    QString ItemColumn(const TArchivaceItem &item, int column) const;
    TArchivaceItem &ArchivaceItem(int index) const;

    std::unique_ptr<TBoFirmy> m_firmy;
    bool m_busy = false;
    bool m_cancel = false;
    bool m_autoName = true;
    bool m_recommended = false;
    bool m_allFirmySetting = false;
};
