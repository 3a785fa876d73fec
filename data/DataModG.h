#pragma once

#include "data/dmAbsSL.h"

#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TBoFirma;
class TCatalogueSnapshot;
struct TCatalogueFieldRow;
class TDataSource;
class TExIniFile;
class TField;
class TTable;

// The company data modules the program-wide module coordinates, in the order they connect.
enum class TCompanyModule
{
    Lsys,
    L,
    C,
    S,
    M,
    J,
    K
};
constexpr int CompanyModuleCount = 7;

// A field's row of the field catalogue: the one FindFieldInfo positions on.
struct TFieldCatalogRow
{
    QString ProUcto;
    bool Visible = false;
    bool ReadOnly = false;
    QString ShortHint; // as GetFieldShortHint gives it: the row's short hint, else its label
};

// The program-wide data module: the code lists shared by every company, the yearly legal parameters,
// the field and table catalogue that labels every table of the system, the users' grid views and the
// layouts of old data files. Every table of every module runs this module's system events (period
// guard, stamping, owner of a new record), and the company modules connect through it.
class TdmG : public TdmAbsSL
{
public:
    explicit TdmG(const TDataModuleContext &context);
    ~TdmG() override;

    // Local folder (GDATA\L)
    TFTable *taObce = nullptr;
    TFTable *taBanky = nullptr;
    TFTable *taPravFrm = nullptr;
    TFTable *taFinUrad = nullptr;
    TFTable *taSvatky = nullptr;
    TFTable *taSouvz = nullptr;
    TFTable *taTables = nullptr;
    TFTable *taFields = nullptr;
    TFTable *taIeTables = nullptr;
    TFTable *taIeFields = nullptr;
    // Shared folder (GDATA\S)
    TFTable *taKalendar = nullptr;
    TFTable *taDph = nullptr;
    TFTable *taZalDan = nullptr;
    TFTable *taZalDanR = nullptr;
    TFTable *taParRok = nullptr;
    TFTable *taParSD = nullptr;
    TFTable *taOdpSazby = nullptr;
    TFTable *taPoplatnici = nullptr;
    TFTable *taPoplatniciDK = nullptr;
    TFTable *taPohledy = nullptr;
    TFTable *taPohlData = nullptr;
    TFTable *taPohlSloupce = nullptr;

    TDataSource *dsPoplatnici() const { return m_dsPoplatnici.get(); }
    TDataSource *dsPohledy() const { return m_dsPohledy.get(); }
    TDataSource *dsPohlData() const { return m_dsPohlData.get(); }
    TDataSource *dsIeTables() const { return m_dsIeTables.get(); }

    // Set by the clients form while it brings GKLIENTI in line with the company list.
    bool AllowPoplatniciChange = false;

    // Connects to the station's and the shared program data folders, as at start-up.
    bool ConnectProgramData(QString &msg);

    // --- overrides of the base
    void OpenTables() override;
    void RegisterAliases() override;
    void GetDataFolderName(QString &name) const override { name = QStringLiteral("GDATA"); }
    void HookTables() override;
    void SetConfirmUsr(bool post, bool deleteRecord) override;
    void WriteMasterDetails(TExIniFile &ini) override;
    void ImportFromOlderVersion(const TModuleImportArgs &) override {}

    // --- coordination of the company modules (a module not registered is skipped)
    void SetCompanyModule(TCompanyModule which, TdmAbs *module);
    TdmAbs *CompanyModule(TCompanyModule which) const;
    bool ConnectFirmaData(const QString &localRoot, const QString &sharedRoot, QString &msg, bool noOpen);
    void DisconnectFirmaData();
    // This module and the company modules in the order the program creates them.
    std::vector<TdmAbs *> AllModules();
    // While a pass lives, the tables labelled take their labels from one read of the catalogues instead of
    // a read for each table; the read is dropped when the outermost pass ends. A pass spans one labelling
    // of whole modules or one opening of a company, in which this station writes no catalogue row.
    class CataloguePass
    {
    public:
        explicit CataloguePass(TdmG &dm);
        ~CataloguePass();
        CataloguePass(const CataloguePass &) = delete;
        CataloguePass &operator=(const CataloguePass &) = delete;

    private:
        TdmG &m_dm;
    };
    void ApplyFieldCatalogToAll();
    void ApplyFieldCatalog(TdmAbs &module);
    // The table's label and its fields' labels and lookup marks from the catalogues; every table of every
    // module runs it when it opens, so the fields it makes on opening are labelled too.
    void ApplyFieldCatalog(TFTable &table);
    void SysAfterOpen(TDataSet &dataSet) override;
    void SetConfirmUsrAll(bool post, bool deleteRecord);
    void SetSepThousandAll(bool value);
    void LoadModuleSettings(TExIniFile &ini);
    static TFTable *FindModuleTable(const TdmAbs &module, const QString &tableName);
    void AttachSysEvents(TdmAbs &module) { AttachSysEventsTo(module); }
    void CloseAllDataSets();
    void ReopenDataSets();

    // --- the field and table catalogue
    // The kind letter of the open company ("" when none); the company objects unless set otherwise.
    TSlot<QString()> FirmaKind{"TdmG::FirmaKind"};
    bool FindFieldInfo(const QString &tableName, const QString &fieldName);
    // The rows FindFieldInfo finds for the table's fields, by field name, in one read.
    QHash<QString, TFieldCatalogRow> FieldCatalogRows(const QString &tableName);
    // Whether the positioned row of the field catalogue (or a row of these kinds of books) applies to the
    // open company's books.
    bool IsFieldForFirma();
    bool IsFieldForFirma(const QString &proUcto);
    QString GetFieldDisplayLabel(const TField &field);
    QString GetFieldShortHint(const TField &field);
    bool IsFieldReadOnly(const TField &field);
    bool GetFieldLookup(const TField &field, QString &lkForm, QString &lkFields);
    QString GetTableDisplayLabel(const TTable &table);

    // --- other services
    std::unique_ptr<TBoFirma> GetFirmaById(int id);
    int NextPohledID();
    bool HasKalendarUpozorneni(const QDate &date);
    bool GetObecField(const QString &psc, const QString &fieldName, QString &value);
    static bool TrimPsc(QString &psc);

private:
    void addTables();
    void setupEvents();
    void guardRights(TFTable *table, int entityId);
    void deleteDetails(TFTable &detail, const QString &fieldNames, const QVariantList &values);
    void deleteClientPersons();
    QString catalogueKey(const TTable &table) const;
    // The pass's read of the catalogues, made at its first use; null outside a pass or before the
    // catalogues are open.
    const TCatalogueSnapshot *catalogueOfPass();
    void applyFieldRows(TFTable &table, const std::vector<TCatalogueFieldRow> &rows);
    std::vector<TdmAbs *> existingModules(std::initializer_list<TCompanyModule> order) const;

    std::array<TdmAbs *, CompanyModuleCount> m_modules{};
    std::vector<TFTable *> m_plainTables; // plain table components: no confirmations, no system events
    std::vector<TDataSet *> m_closedDataSets;
    std::unique_ptr<TDataSource> m_dsPoplatnici;
    std::unique_ptr<TDataSource> m_dsPohledy;
    std::unique_ptr<TDataSource> m_dsPohlData;
    std::unique_ptr<TDataSource> m_dsIeTables;
    int m_cataloguePasses = 0;
    std::unique_ptr<TCatalogueSnapshot> m_passCatalogue;
};

// The program-wide module of this run; throws when none exists.
TdmG &dmG();
bool DmGExists();

// Points the data modules' context at the program-wide module: its system events and its catalogue, and
// the key-violation report of the cross-module services.
void BindProgramWideModule(TDataModuleContext &context, TdmG &dmG);
// Points a company context at the program-wide module's parts the rules look up (part of the above; on
// its own for modules made with another context).
void BindProgramWideLists(TCompanyContext &company, TdmG &dmG);
