#pragma once

#include "app/QFAbs.h"
#include "exchange/csv/CsvExport.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TFTable;
class TField;

// One field of the exported table as the wizard offers it.
struct TCSVUdajInfo
{
    TField *Field = nullptr;
    bool Visible = true;
    bool ReadOnly = false;
    bool Selected = false;
};

// The CSV export wizard: the user picks the fields and their order, separator, delimiter and records,
// and the table is written to a file. The choices are remembered per table in the settings file the
// import shares.
class TfmExportCSVPruv : public TfmAbs
{
    Q_OBJECT
public:
    TfmExportCSVPruv(TFTable &table, const QStringList &gridFields, const QString &settingsFile,
                     QWidget *parent = nullptr);

    // The check box for exporting the records of every master record (item tables of documents).
    void SetupDisconnect(bool show, const QString &caption, bool checked, const QString &hint);

    // The fields in the list's order that are checked, as they will be written.
    QList<TField *> ChosenFields() const;
    TCsvFormat Format() const;
    TCsvRecordScope Scope() const;
    // Runs the export to the file the user chose; the wizard's OK button.
    void Export();

    QTabWidget *PageControl1;
    QListWidget *lbUdaje;
    QLabel *laZobrazit;
    QCheckBox *ckShowVypoctene;
    QCheckBox *ckShowSystemove;
    QPushButton *btVse;
    QComboBox *cbSeparator;
    QComboBox *cbDelimiter;
    QRadioButton *rbDelimNone;
    QRadioButton *rbDelimOnText;
    QRadioButton *rbDelimAll;
    QRadioButton *rbOznacene;
    QRadioButton *rbPodleFiltru;
    QRadioButton *rbVsechny;
    QCheckBox *ckDisconnectMaster;
    QPushButton *btExcel;
    QPushButton *btOutlook;
    QProgressBar *ProgressBar;
    QPushButton *btOK;
    QPushButton *btCancel;

protected:
    void OnCloseQuery(bool &canClose) override;

private:
    void fillList();
    void takeListOrder();
    void updateButtons();
    void toggleAll();
    void loadSettings(const QStringList &gridFields);
    void saveSettings();
    bool askStop();
    bool shown(const TCSVUdajInfo &info) const;
    QString section() const;

    TFTable &m_table;
    QString m_settingsFile;
    QString m_fileName;
    std::vector<TCSVUdajInfo> m_udaje; // in the list's order
    bool m_exporting = false;
    bool m_cancelRequested = false;
    bool m_filling = false;
};

// The settings file of the CSV wizards beside the user's settings file: "user.ini" gives "userex.ini".
QString CsvSettingsFileName(const QString &userIniName);
// The caption of the exported table (its display label, else its name) and the default file name.
QString CsvTableCaption(const TFTable &table);
