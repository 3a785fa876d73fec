#pragma once

#include "app/backup/QFAbsZalohy.h"

#include <memory>

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class TBackupArchive;
class TBoFirmy;
class TObnovaItem;

// The restore dialog: opens a backup archive, refuses one of another program version, offers what it
// holds, and restores the checked items, showing each on the tab "Průběh".
class TfmZalObnova : public TfmAbsZalohy
{
    Q_OBJECT
public:
    explicit TfmZalObnova(QWidget *parent = nullptr);
    ~TfmZalObnova() override;

    void LoadBackup(bool force);
    bool VersionOk() const { return m_versionOk; }
    bool Running() const { return m_running; }
    QString ExtractDir() const;

    QPushButton *btNacist = nullptr;
    QCheckBox *ckNoAskToOverwrite = nullptr;
    QCheckBox *ckObnovitJakoSdilene = nullptr;
    QWidget *paPrubeh = nullptr;
    QLabel *laProbiha = nullptr;
    QLabel *laUnzippedFile = nullptr;
    QListWidget *lbPrubeh = nullptr;

    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;

protected:
    void FormCreate() override;
    void OnActivate() override;
    void OnCloseQuery(bool &canClose) override;
    void OnDestroy() override;
    void Start() override;
    void Refresh() override;
    void ItemCheckChanged() override;
    void OkClicked() override;
    void StornoClicked() override;
    void ZipNameChosen() override;

private:
    void CreateOwnControls();
    void ClearBackup();
    void Browse();
    bool RunRestore();
    bool RestoreProgramData(bool &usersRestored);
    bool RestoreFirmy(TBoFirmy &firmy);
    TObnovaItem &ObnovaItem(int index) const;
    QListWidgetItem *AddProgressLine(const QString &caption);
    void WorkOn(QListWidgetItem *line);
    void Done(QListWidgetItem *line, bool ok);
    void CheckStop();
    void Progress(const QString &status, int position, int maximum);

    std::unique_ptr<TBackupArchive> m_archive;
    QString m_loadedName;
    bool m_versionOk = false;
    bool m_running = false;
    bool m_stopRequested = false;
    bool m_recommended = false;
};
