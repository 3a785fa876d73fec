#pragma once

#include "app/QFAbs.h"
#include "exchange/csv/CsvImport.h"

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The CSV import wizard: maps the file's columns to the table's fields, takes separator, delimiter,
// the rows to import and what to do with a row whose key exists, and stores the rows.
// The largest CSV file the import reads: its whole text and its records are held while the user
// chooses the columns.
constexpr qint64 kMaxCsvFileSize = 64 * 1024 * 1024;

class TfmImportCSVPruv : public TfmAbs
{
    Q_OBJECT
public:
    TfmImportCSVPruv(TFTable &table, const QString &fileName, const QString &settingsFile, QWidget *parent = nullptr);

    // The check box for importing into the current master record only (item tables of documents).
    void SetupWithMaster(bool show, const QString &caption, bool checked, const QString &hint);
    void SetRequiredFields(const QStringList &names) { m_required = names; }

    const QList<TImportPair> &Pairs() const { return m_pairs; }
    // Maps a column to a field, checks it and unchecks the other columns of that field.
    void SetTarget(int column, TField *field);
    // Runs the checks and the import; the wizard's OK button.
    void Import();

    QTabWidget *PageControl1;
    QTreeWidget *lvUdaje;
    QPushButton *btFirst;
    QPushButton *btPrior;
    QPushButton *btNext;
    QPushButton *btLast;
    QComboBox *cbSeparator;
    QComboBox *cbDelimiter;
    QRadioButton *rbScopeAll;
    QRadioButton *rbScopeFirst;
    QSpinBox *seScopeFirst;
    QRadioButton *rbKVKeepOld;
    QRadioButton *rbKVOverwrite;
    QRadioButton *rbKVCreateNew;
    QCheckBox *ckWithMaster;
    QProgressBar *ProgressBar;
    QPushButton *btOK;
    QPushButton *btCancel;

protected:
    void OnCloseQuery(bool &canClose) override;

private:
    void readRecords();
    void fillList();
    void showPreview();
    void updateButtons();
    void itemChanged(QTreeWidgetItem *item);
    void chooseTarget(QTreeWidgetItem *item);
    void loadSettings();
    void saveSettings();
    bool checksPass();
    QString section() const;

    TFTable &m_table;
    QString m_text;
    QString m_settingsFile;
    QStringList m_required;
    QList<TImportPair> m_pairs;
    QList<QStringList> m_rows; // the data lines
    int m_preview = 0;
    bool m_running = false;
    bool m_cancelRequested = false;
    bool m_filling = false;
};
