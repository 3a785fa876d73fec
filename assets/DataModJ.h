#pragma once

#include "data/dmAbsSTables.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TdmL;
class TdmM;
class TForm;
class TNotifyEvents;

// The fixed-asset data module of the open company: the eleven tables of its JDATA folder (the posting
// parameters, the classification, the long-term assets with their items, improvements and tax and
// accounting depreciation, the small assets, the leased assets with their instalment calendar and tax
// costs), opened with the company, the details linked to their asset by `InvCislo`, and the rules of
// each table bound while the module lives.
class TdmJ : public TdmAbsSTables
{
public:
    explicit TdmJ(const TDataModuleContext &context);
    ~TdmJ() override;

    TFTable *taParamMaj = nullptr;
    TFTable *taKlasifikace = nullptr;
    TFTable *taMajetek = nullptr;
    TFTable *taPolozkyMaj = nullptr;
    TFTable *taTechZhod = nullptr;
    TFTable *taDanOdpisy = nullptr;
    TFTable *taUcOdpisy = nullptr;
    TFTable *taDrobMaj = nullptr;
    TFTable *taLeasing = nullptr;
    TFTable *taSplatKal = nullptr;
    TFTable *taDanNakl = nullptr;

    // The windows of the three registers while they are open, else null: a record check shows its
    // findings there. Filled by the windows.
    std::function<TForm *()> MajetekForm, DrobMajForm, LeasingForm;

    // The four details of a long-term asset and the two of a leased asset, in the order they open.
    std::vector<TFTable *> MajetekDetails() const;
    std::vector<TFTable *> LeasingDetails() const;
    TNotifyEvents *NotifierOf(const TDataSource *source) const;

    // --- overrides of the base
    // Opens the tables in their order with their primary index, links the details and brings the key
    // generators of the items and improvements up to the tables.
    void OpenTables() override;
    void WriteMasterDetails(TExIniFile &ini) override;
    void SetTableDisplayLabels() override;
    // The field assistant's lines of the types, the depreciation methods and the VAT rates (today's).
    bool GetFieldCodes(const TField &field, QStringList &list, int &itemIndex) override;
    // The module's maintenance: the registers' totals rebuilt from their details.
    void CheckData(TUdrzbaItem &item) override;

    // The link of the details of a long-term (leased) asset: Unlink takes it away and answers whether
    // they had been linked; Relink links them and answers whether they had not been.
    bool UnlinkMajetekDetails();
    bool RelinkMajetekDetails();
    bool UnlinkLeasingDetails();
    bool RelinkLeasingDetails();

    // The ledger's and payroll's modules of the same company; null when this program has none.
    TdmL *Ledger() const;
    TdmM *Payroll() const;

    // The first row of the posting parameters: the text of Field, empty without a row.
    QString ParamText(const char *field) const;
    double ParamNumber(const char *field) const;

    // The typed text of a code in upper case; a typed date taken leniently with today as its base.
    static void UpCaseText(TField &field, const QString &text);
    static void DatumSetText(TField &field, const QString &text);

private:
    QVariant paramValue(const char *field) const;
    void linkDetails(const std::vector<TFTable *> &details, TFTable *master);
    void wireSetTexts();

    std::vector<std::unique_ptr<TNotifyEvents>> m_notifiers;
};

// The caption of the asset module's boxes and windows per register.
extern const QString kCaptionMajetek;
extern const QString kCaptionDrobMaj;
extern const QString kCaptionLeasing;

// The access entities of the asset module.
constexpr int kEntityMajetek = 8010;
constexpr int kEntityDrobMaj = 8020;
constexpr int kEntityLeasing = 8030;
constexpr int kEntityKlasifikace = 8110;

