#pragma once

#include "data/FirmaDph.h"
#include "data/dmAbsSL.h"

#include <QDate>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class TDataSource;
class TdmLsys;
class TNotifyEvents;

// The ledger data module of the open company: its settings record, the document series and every
// ledger code list of the company's LDATA folder, with the routines other modules call on them.
class TdmL : public TdmAbsSL
{
public:
    explicit TdmL(const TDataModuleContext &context);
    ~TdmL() override;

    TFTable *taFirma = nullptr;
    TFTable *taFirmaUct = nullptr;
    TFTable *taDoklRady = nullptr;
    TFTable *taDruhy = nullptr;
    TFTable *taMeny = nullptr;
    TFTable *taSDph = nullptr;
    TFTable *taSkZazPv = nullptr;
    TFTable *taSkZPv11 = nullptr;
    TFTable *taRozvrh = nullptr;
    TFTable *taTridy = nullptr;
    TFTable *taSloupce = nullptr;
    TFTable *taAlgoritmy = nullptr;
    TFTable *taTexty = nullptr;
    TFTable *taStred = nullptr;
    TFTable *taVykony = nullptr;
    TFTable *taZakazky = nullptr;
    TFTable *taAgendy = nullptr;
    TFTable *taAdresy = nullptr;
    TFTable *taAdrUct = nullptr;
    TFTable *taAdrOs = nullptr;
    TFTable *taAdrAdr = nullptr;

    TDataSource *dsAdresy() const { return m_dsAdresy; }
    // The data source of a table (none for LAGENDY and LSKZPV11).
    TDataSource *DataSourceOf(const TFTable *table) const;
    // The change notifier of a data source; null for a source that has none.
    TNotifyEvents *NotifierOf(const TDataSource *source) const;

    // Texts that follow the kind of subject, set when a company becomes current.
    QString TextPokladna, TextPZ, TextDruhy, TextSloupce, TextStrediska, TextVykony, TextZakazky, TextPrevzitPZ,
        TextDenik, TextSubjektu;

    void OpenTables() override;
    void CloseTables();
    void Disconnect() override;
    void GetDataFolderName(QString &name) const override { name = QStringLiteral("LDATA"); }
    void FirmaChanged() override;
    void OnFirmaChanged();
    void FirmaSettingsChanged() override;
    void SetConfirmUsr(bool post, bool deleteRecord) override;
    void WriteMasterDetails(TExIniFile &ini) override;

    // After an import: memo references of the company record that name no stored memo are cleared.
    // Needs the company's system module (throws without one); the overload takes it.
    void CheckFirmaMemoKeys();
    void CheckFirmaMemoKeys(TdmLsys &lsys);
    // Brings the standard texts' key generator up to the table's highest key.
    void CheckTextyKeyGen(TdmLsys &lsys);
    // Points the VAT record groups back at the module's own table after the new-company wizard pointed
    // them elsewhere; an open table is reopened, a closed one stays closed.
    void ResetSkZazPvTable();

    // The allowed values of a one-letter code field: "code padded to the field's width ... meaning".
    bool GetValueList(const TField &field, QStringList &list, int &index);
    bool GetFieldCodes(const TField &field, QStringList &list, int &itemIndex) override
    {
        return GetValueList(field, list, itemIndex);
    }

    // --- periods of the company record
    bool IsInSledovaneObdobi(const QDate &date);
    bool IsInClosedObdobiDPH(const QDate &newDate, const QDate &oldDate);
    bool IsFieldInZpracObdobi(const TField &field) const;
    bool IsDateInZpracObdobi(const QDate &date) const;
    bool GetObdobiDPHLockInfo(QString &text);
    bool LockObdobiDPH(const QDate &from, const QDate &to);
    bool SetObdobiDPH(const QDate &from, const QDate &to);

    // The set-text handlers the module's fields use.
    static void DatumSetText(TField &field, const QString &text);
    static void UpCaseText(TField &field, const QString &text);
    static void FloatSetText(TField &field, const QString &text);

    // The statements engine brackets its writing of computed values into the algorithms with these.
    void BeginAlgoritmyUpdate() { ++m_algoritmyUpdating; }
    void EndAlgoritmyUpdate() { --m_algoritmyUpdating; }
    bool IsAlgoritmyUpdating() const { return m_algoritmyUpdating > 0; }

    // A date field of the company record; null for an empty date.
    QDate FirmaDate(const QString &fieldName);
    // The company's VAT rounding as its stored record keeps it (an edit not saved yet does not count),
    // read once and again after the record is stored, the settings change or another company opens; the
    // defaults while the record is not open.
    TFirmaDph FirmaDph();

private:
    // Only through ReleaseObdobiDPHLock, which asks for the right to release another user's lock.
    void UnlockObdobiDPH();
    friend bool ReleaseObdobiDPHLock(TdmL &dm);

    TFTable *addTable(const QString &component, const QString &tableName, bool local,
                      std::unique_ptr<TFTable> table = nullptr);
    void setTexts(bool household, bool singleEntry);
    std::vector<TFTable *> openOrder() const;
    void hookFields();
    void doklRadyNewRecord(TDataSet &dataSet);
    // Edits the company record with its events detached and posts it.
    template <class Change>
    void editFirma(Change change);

    std::vector<std::unique_ptr<TDataSource>> m_sources;
    std::vector<std::unique_ptr<TNotifyEvents>> m_notifiers;
    TDataSource *m_dsAdresy = nullptr;
    int m_algoritmyUpdating = 0;
    std::optional<TFirmaDph> m_firmaDph;
};
