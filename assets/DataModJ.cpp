#include "assets/DataModJ.h"

#include "assets/data/AssetPickLists.h"
#include "assets/data/AssetUpkeep.h"
#include "assets/data/DrobMajRules.h"
#include "assets/data/LeasingRules.h"
#include "assets/data/MajetekDetailRules.h"
#include "assets/data/MajetekRules.h"

#include "payroll/DataModM.h"

#include "ledger/DataModL.h"

#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "data/DataModLsys.h"
#include "data/LegalLookups.h"
#include "data/QGNotify.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/DateEntry.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TUnitOfWork.h"

#include <QDate>
#include <QLocale>

const QString kCaptionMajetek = QStringLiteral("Dlouhodobý majetek");
const QString kCaptionDrobMaj = QStringLiteral("Drobný majetek");
const QString kCaptionLeasing = QStringLiteral("Leasingový majetek");

namespace {

const QString kInvCislo = QStringLiteral("InvCislo");

// The code fields whose typed text is kept in upper case, per table.
const struct
{
    const char *Table;
    std::initializer_list<const char *> Fields;
} kUpperCaseFields[] = {
    {"JMAJETEK.DB",
     {"Typ", "DruhZarazeni", "DruhVyrazeni", "DruhUctovaniOdpisu", "ZpusobDanOdepisovani", "ZpusobUcOdepisovani"}},
    {"JDROBMAJ.DB", {"Typ", "DruhZarazeni", "DruhVyrazeni", "DruhUctovaniOdpisu"}},
    {"JLEASING.DB", {"Typ"}},
    {"JSPLKAL.DB", {"Druh", "TypDPH", "DruhZaloha"}},
};

} // namespace

TdmJ::TdmJ(const TDataModuleContext &context)
    : TdmAbsSTables(QStringLiteral("TdmJ"), QStringLiteral("TovrelJS"), QStringLiteral("JDATA"), context)
{
    // in the order they open: the parameters and the classification before the registers, each register
    // before its details
    taParamMaj = AddModuleTable(QStringLiteral("taParamMaj"), QStringLiteral("JParamMaj.DB"));
    taKlasifikace = AddModuleTable(QStringLiteral("taKlasifikace"), QStringLiteral("JKLASIF.DB"));
    taMajetek = AddModuleTable(QStringLiteral("taMajetek"), QStringLiteral("JMAJETEK.DB"));
    taPolozkyMaj = AddModuleTable(QStringLiteral("taPolozkyMaj"), QStringLiteral("JPOLOZKY.DB"));
    taTechZhod = AddModuleTable(QStringLiteral("taTechZhod"), QStringLiteral("JTECHZHOD.DB"));
    taDanOdpisy = AddModuleTable(QStringLiteral("taDanOdpisy"), QStringLiteral("JDANODPISY.DB"));
    taUcOdpisy = AddModuleTable(QStringLiteral("taUcOdpisy"), QStringLiteral("JUCODPISY.DB"));
    taDrobMaj = AddModuleTable(QStringLiteral("taDrobMaj"), QStringLiteral("JDROBMAJ.DB"));
    taLeasing = AddModuleTable(QStringLiteral("taLeasing"), QStringLiteral("JLEASING.DB"));
    taSplatKal = AddModuleTable(QStringLiteral("taSplatKal"), QStringLiteral("JSPLKAL.DB"));
    taDanNakl = AddModuleTable(QStringLiteral("taDanNakl"), QStringLiteral("JDANNAKL.DB"));
    for (TFTable *table : {taParamMaj, taKlasifikace, taMajetek, taPolozkyMaj, taTechZhod, taDanOdpisy, taUcOdpisy,
                           taDrobMaj, taLeasing, taSplatKal, taDanNakl}) {
        // only the classification fills empty fields before a store; the other tables keep them empty
        table->InitNullValues = table == taKlasifikace;
        m_notifiers.push_back(std::make_unique<TNotifyEvents>(DataSourceOf(table)));
    }
    GuardByRights(Company(), *taKlasifikace, kEntityKlasifikace);
    HookMajetek(*this);
    HookMajetekDetails(*this);
    HookDrobMaj(*this);
    HookLeasing(*this);
    FinishCreate();
}

TdmJ::~TdmJ() = default;

std::vector<TFTable *> TdmJ::MajetekDetails() const
{
    return {taPolozkyMaj, taTechZhod, taDanOdpisy, taUcOdpisy};
}

std::vector<TFTable *> TdmJ::LeasingDetails() const
{
    return {taSplatKal, taDanNakl};
}

TNotifyEvents *TdmJ::NotifierOf(const TDataSource *source) const
{
    for (const auto &notifier : m_notifiers)
        if (notifier->DataSource() == source)
            return notifier.get();
    return nullptr;
}

void TdmJ::linkDetails(const std::vector<TFTable *> &details, TFTable *master)
{
    for (TFTable *detail : details) {
        detail->SetMasterSource(nullptr);
        detail->SetMasterFields(QString());
        detail->SetMasterFields(kInvCislo);
        detail->SetMasterSource(DataSourceOf(master));
    }
}

void TdmJ::OpenTables()
{
    for (TFTable *table : {taParamMaj, taKlasifikace, taMajetek, taPolozkyMaj, taTechZhod, taDanOdpisy, taUcOdpisy,
                           taDrobMaj, taLeasing, taSplatKal, taDanNakl}) {
        table->SetIndexName(QString());
        // a detail opens linked to its register, also after a batch run left it unlinked
        if (table == taPolozkyMaj)
            linkDetails(MajetekDetails(), taMajetek);
        else if (table == taSplatKal)
            linkDetails(LeasingDetails(), taLeasing);
        OpenTable(*table);
    }
    wireSetTexts();
    TdmLsys *lsys = Company().Lsys();
    if (!lsys || !lsys->IsConnected())
        return;
    TUnitOfWork unit(*lsys->dbS());
    for (TFTable *table : {taPolozkyMaj, taTechZhod}) {
        int before = 0;
        int after = 0;
        lsys->CheckKeyGen(table, before, after);
    }
    unit.Commit();
}

void TdmJ::WriteMasterDetails(TExIniFile &ini)
{
    for (TFTable *detail : MajetekDetails())
        WriteMasterDetail(ini, *detail, taMajetek, 1, kInvCislo, kInvCislo);
    for (TFTable *detail : LeasingDetails())
        WriteMasterDetail(ini, *detail, taLeasing, 1, kInvCislo, kInvCislo);
}

void TdmJ::SetTableDisplayLabels()
{
    TdmAbsSTables::SetTableDisplayLabels();
    const std::pair<TFTable *, const char *> labels[] = {
        {taParamMaj, "Parametry majetku"},   {taKlasifikace, "Klasifikace"},
        {taMajetek, "Dlouhodobý majetek"},   {taPolozkyMaj, "Položky majetku"},
        {taTechZhod, "Technické zhodnocení"}, {taDanOdpisy, "Daňové odpisy"},
        {taUcOdpisy, "Účetní odpisy"},        {taDrobMaj, "Drobný majetek"},
        {taLeasing, "Leasingový majetek"},    {taSplatKal, "Splátkový kalendář"},
        {taDanNakl, "Daňové náklady"}};
    for (const auto &[table, label] : labels)
        table->DisplayLabel = QString::fromUtf8(label);
}

bool TdmJ::GetFieldCodes(const TField &field, QStringList &list, int &itemIndex)
{
    // without a company there are no rates of today to name, and no list at all
    if (!IsConnected() || !field.DataSet())
        return false;
    const auto *table = dynamic_cast<const TFTable *>(field.DataSet());
    if (!table)
        return false;
    TDphKDatu dph;
    FindDphKDatu(QDate::currentDate(), dph);
    return AssetPickLines(table->TableName(), field.FieldName(), field.Size(), field.AsString(), dph, list, itemIndex);
}

void TdmJ::CheckData(TUdrzbaItem &item)
{
    RunAssetUpkeep(*this, item);
}

bool TdmJ::UnlinkMajetekDetails()
{
    const bool linked = taPolozkyMaj->MasterSource() != nullptr;
    for (TFTable *detail : MajetekDetails()) {
        detail->SetMasterSource(nullptr);
        detail->SetMasterFields(QString());
    }
    return linked;
}

bool TdmJ::RelinkMajetekDetails()
{
    const bool wasUnlinked = taPolozkyMaj->MasterSource() == nullptr;
    linkDetails(MajetekDetails(), taMajetek);
    return wasUnlinked;
}

bool TdmJ::UnlinkLeasingDetails()
{
    const bool linked = taSplatKal->MasterSource() != nullptr;
    for (TFTable *detail : LeasingDetails()) {
        detail->SetMasterSource(nullptr);
        detail->SetMasterFields(QString());
    }
    return linked;
}

bool TdmJ::RelinkLeasingDetails()
{
    const bool wasUnlinked = taSplatKal->MasterSource() == nullptr;
    linkDetails(LeasingDetails(), taLeasing);
    return wasUnlinked;
}

TdmL *TdmJ::Ledger() const
{
    return dynamic_cast<TdmL *>(Company().Module(TCompanyModule::L));
}

TdmM *TdmJ::Payroll() const
{
    return dynamic_cast<TdmM *>(Company().Module(TCompanyModule::M));
}

// The asset parameters are one row; Field is a column name the callers spell, never a value.
QVariant TdmJ::paramValue(const char *field) const
{
    if (!taParamMaj->Database())
        return {};
    return dbS()->SelectValue(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(field), GetSqlTableName(*taParamMaj)));
}

QString TdmJ::ParamText(const char *field) const
{
    return paramValue(field).toString();
}

double TdmJ::ParamNumber(const char *field) const
{
    return paramValue(field).toDouble();
}

void TdmJ::UpCaseText(TField &field, const QString &text)
{
    field.SetAsString(QLocale().toUpper(text));
}

void TdmJ::DatumSetText(TField &field, const QString &text)
{
    field.SetValue(DateTextToVariant(text, QDate::currentDate()));
}

void TdmJ::wireSetTexts()
{
    for (TFTable *table : {taMajetek, taTechZhod, taDanOdpisy, taUcOdpisy, taDrobMaj, taLeasing, taSplatKal, taDanNakl}) {
        for (int i = 0; i < table->FieldCount(); ++i) {
            TField *field = table->Fields(i);
            if (!field->Calculated() && field->DataType() == ftDate &&
                !field->FieldName().startsWith(QLatin1String("Filler"), Qt::CaseInsensitive))
                field->OnSetText = DatumSetText;
        }
        for (const auto &entry : kUpperCaseFields)
            if (table->TableName().compare(QLatin1String(entry.Table), Qt::CaseInsensitive) == 0)
                for (const char *name : entry.Fields)
                    table->FieldByName(QLatin1String(name))->OnSetText = UpCaseText;
    }
}
