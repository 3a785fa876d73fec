#pragma once

#include "app/settings/SessionList.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class THistNetFileDir;

// The page "Sdílení dat": the shared data folder and the users logged on to the shared data, one
// group per station, refreshed every 20 seconds.
class TfmNastPrgSdileni : public QWidget
{
    Q_OBJECT
public:
    explicit TfmNastPrgSdileni(QWidget *parent = nullptr);
    ~TfmNastPrgSdileni() override;

    void Fill();
    void ApplyAccess();
    void RefreshSessions();
    // Connects the program to the folder chosen in the list; false when nothing changed.
    bool ApplyChange();
    void Browse();
    // Removes the session records of the selected node; refused for programs that still run.
    void DeleteSelected();
    void StartTimer();
    void StopTimer();
    void SaveHistory();

    QComboBox *cbSdilene = nullptr;
    QPushButton *btProchazetSdilene = nullptr;
    QPushButton *btPresunout = nullptr; // moves the data between local files and a database server
    QLabel *laStatus = nullptr;
    QLabel *imStatus = nullptr;
    QLabel *laSpravce = nullptr;
    QTreeWidget *twSession = nullptr;
    QMenu *pmSession = nullptr;
    QAction *miObnovit = nullptr;
    QAction *miSmazat = nullptr;
    QTimer *tiAutoRefreshSession = nullptr;

private:
    void FillFolders();
    void RefreshStatus();
    QVector<TSessionEntry> SessionsOf(QTreeWidgetItem *item) const;

    std::unique_ptr<THistNetFileDir> m_history;
    QVector<TStationGroup> m_groups;
    bool m_filling = false;
};
