#pragma once

#include "data/DataModuleContext.h"
#include "data/maintenance/Orphans.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class TExIniFile;
class TField;
class TFTable;
class TTable;
class TUdrzbaItem;
class TVuvoCatalog;

// A progress report of the import; answers false when the user stopped it.
using TImportProgress = std::function<bool(int position, int count, const QString &text)>;

// What the import hands every module when it brings in older data.
struct TModuleImportArgs
{
    TVuvoCatalog *Catalogue = nullptr;
    int Number = 0;
    QString Text1, Text2, Text3;
    quint8 Options = 0;
    TImportProgress OverallProgress;
    TImportProgress DetailProgress;
    quint16 OptionWord = 0;
};

// The base of every data module: a plain object that owns its tables and gives them the common contract
// (period guard, stamping, owner of a new record, key violations) and the operations the shell calls
// on every module without knowing its class.
class TdmAbs
{
public:
    TdmAbs(const QString &className, const TDataModuleContext &context);
    virtual ~TdmAbs();
    TdmAbs(const TdmAbs &) = delete;
    TdmAbs &operator=(const TdmAbs &) = delete;

    const QString &ClassName() const { return m_className; }
    const TDataModuleContext &Context() const { return m_context; }
    const TCompanyContext &Company() const { return m_context.Company; }

    bool PeriodCheck() const { return m_periodCheck; }
    const QDateTime &PeriodStart() const { return m_periodStart; }
    const QDateTime &PeriodEnd() const { return m_periodEnd; }
    bool SepThousand() const { return m_sepThousand; }

    // The module's tables, in the order it created them.
    const std::vector<TFTable *> &Tables() const { return m_tableList; }
    QString ComponentName(const TDataSet &dataSet) const;

    virtual void OpenTables() {}
    virtual void DoWriteSysInfo(TDataSet &dataSet);
    virtual void SysBeforeEdit(TDataSet &dataSet);
    virtual void SysBeforeDelete(TDataSet &dataSet);
    virtual void SysBeforePost(TDataSet &dataSet);
    virtual void SysNewRecord(TDataSet &dataSet);
    // A table has opened: nothing here; the program-wide module labels its fields from the catalogue.
    virtual void SysAfterOpen(TDataSet &dataSet) { (void)dataSet; }
    virtual void SetPeriodCheck(bool value) { m_periodCheck = value; }
    virtual void SetPeriodStart(const QDateTime &date);
    virtual void SetPeriodEnd(const QDateTime &date);
    virtual void SetPeriod(const QDateTime &start, const QDateTime &end);
    virtual void GetUserIniName(QString &name) const;
    virtual void SetSepThousand(bool value);

    // --- notifications the shell, maintenance and import send to every module
    virtual void HookTables();
    virtual void WriteMasterDetails(TExIniFile &ini);
    // False with the reason in msg when the data cannot be connected; damaged data throw EDataDamaged.
    virtual bool ConnectData(const QString &localRoot, const QString &sharedRoot, QString &msg, bool noOpen);
    virtual void Disconnect() {}
    virtual void FirmaChanged() { SetTableDisplayLabels(); }
    // The open company's settings were saved: what a module keeps of them is read again.
    virtual void FirmaSettingsChanged() {}
    virtual bool IsConnected() const { return false; }
    virtual void GetDataFolderName(QString &name) const { name.clear(); }
    virtual bool OwnsDataSet(const TDataSet *dataSet) const;
    virtual void CheckData(TUdrzbaItem &item) { (void)item; }
    virtual void CloseAll() {}
    virtual void CloseLocal() {}
    virtual void CloseShared() {}
    virtual bool ReopenAll() { return true; }
    virtual bool ReopenLocal() { return true; }
    virtual bool ReopenShared() { return true; }
    virtual void LoadSettings();
    virtual void SaveSettings();
    virtual void LoadSettingsFromIni(TExIniFile &ini);
    virtual void SaveSettingsToIni(TExIniFile &ini);
    virtual void SetTableDisplayLabels();
    virtual void SetConfirmUsr(bool post, bool deleteRecord);
    virtual bool GetFieldCodes(const TField &field, QStringList &list, int &itemIndex);
    virtual void ImportFromSibling(const TModuleImportArgs &args);
    virtual void ImportFromOlderVersion(const TModuleImportArgs &args);
    virtual bool IsInPeriod(TFTable &dataSet) const;

    // Binds the system events of every table of Module to this module's operations.
    void AttachSysEventsTo(TdmAbs &module);

    static void OpenTable(TTable &table);
    void ApplySepThousand(bool value);
    static void WriteMasterDetail(TExIniFile &ini, TTable &detail, TTable *master, int n, QString masterFields,
                                  QString detailFields);
    void WriteOCheckIni(const QString &folder);
    // The module's master-detail links as WriteMasterDetails declares them, for finding rows without a
    // master row.
    QList<TMasterDetailRelation> MasterDetailRelations();

protected:
    // A module creates its tables with this; the name is the table's component name in messages.
    TFTable *AddTable(const QString &componentName, std::unique_ptr<TFTable> table);
    // The construction steps that follow the module's own: the most derived constructor calls it last.
    void FinishCreate();

private:
    QDateTime stampTime();
    void periodGuard(TDataSet &dataSet, const QString &text);

    QString m_className;
    const TDataModuleContext &m_context;
    bool m_periodCheck = true;
    QDateTime m_periodStart;
    QDateTime m_periodEnd;
    bool m_sepThousand = false;
    QDateTime m_lastStamp;
    std::vector<std::unique_ptr<TFTable>> m_tables;
    std::vector<TFTable *> m_tableList;
    std::vector<QString> m_tableNames;
};
