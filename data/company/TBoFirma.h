#pragma once

#include "data/TAccountingKind.h"
#include "data/bo/TBo.h"
#include "data/company/TFirmaData.h"
#include "data/company/TypOrganizace.h"

#include <QStringList>

#include <functional>
#include <memory>

class TDbFirma;
class TExIniFile;

// One company: its identity row, its folder and the workstations that see it. The fields are those of
// TFirmaData; the company folder is set through SetAdresar, which refuses anything but one folder name.
class TBoFirma : public TBo, public TFirmaData
{
public:
    // The main account number of the company's own bank accounts, read from its shared ledger folder;
    // the ledger fills it in. Unset, the number is empty.
    using TMainAccountReader = std::function<QString(const QString &ledgerSharedFolder)>;
    static void SetMainAccountReader(TMainAccountReader reader);
    // Data maintenance of one company; the maintenance fills it in. Unset, nothing runs.
    using TRunUdrzbaHandler = std::function<void(TBoFirma &firma, bool flag, int left, int top)>;
    static void SetRunUdrzbaHandler(TRunUdrzbaHandler handler);

    explicit TBoFirma(TDb *db)
        : TBo(db)
    {}

    void Assign(const TBo &source) override;
    // Stores the company and its stations; the id stored (a new one for a new company), -1 on failure.
    int Save() override;
    void Load() override;

    std::unique_ptr<TBoFirma> CloneFirma() const;
    void CopyIdentityFrom(const TBoFirma &source);
    bool IsIdentical(const TBoFirma &other) const;
    void SetAdresar(const QString &value);

    QString GetTypOrganizaceName() const { return TypOrganizaceName(TypOrganizace); }
    bool IsJU() const { return IsTypJU(TypOrganizace); }
    bool IsPU() const { return IsTypPU(TypOrganizace); }
    bool IsDomacnost() const { return TypOrganizace == u"H"; }
    bool IsTypJ() const { return TypOrganizace == u"J"; }
    bool IsTypC() const { return TypOrganizace == u"C"; }
    bool IsTypP() const { return TypOrganizace == u"P"; }
    bool IsTypN() const { return TypOrganizace == u"N"; }
    bool IsTypR() const { return TypOrganizace == u"R"; }
    bool IsTypV() const { return TypOrganizace == u"V"; }
    TAccountingKind GetAccountingKind() const { return AccountingKindOfType(TypOrganizace); }
    bool IsSlovensko() const { return Stat == u"SK"; }
    bool IsOnThisStation() const;
    void RemoveStation(const QString &stationId);

    // Folders; a folder name that is not one folder name throws.
    QString GetLocalDataDir() const;
    QString GetDataDir() const;
    QString GetFirmaVzoryDir() const;
    QString GetLogoFileName() const;
    bool DataExist() const;

    // Whether the company's folders may receive new data: a folder holding files asks whether to
    // overwrite them (Yes), keep them (No) or give up (Cancel, false).
    bool PrepareFolder(bool &overwrite, bool checkData, bool checkLocal);
    // Appends 2, 3, … to the folder name until neither the data folder nor the local folder exists.
    void MakeUniqueAdresar();

    QString GetMainAccountNumber() const;
    bool IsBackupDue() const;
    QString GetDescription() const;

    // The company section n, n + ".NaStanicich" and n + ".Poznamka".
    void WriteToIni(int sectionId, TExIniFile &ini) const;
    void ReadFromIni(int sectionId, const TExIniFile &ini, bool identityOnly);
    QString GetExampleCfgFileName() const;
    void LoadFromExampleCfg();
    void SaveToExampleCfg() const;

    void RunUdrzba(bool flag, int left, int top);

private:
    TDbFirma &dbFirma() const;
};
