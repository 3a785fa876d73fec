#include "office/DataModK.h"

#include "data/DataModG.h"
#include "data/DataModLsys.h"
#include "data/PostingRoutines.h"
#include "ledger/DataModL.h"
#include "lib/util/FSysUtils.h"
#include "office/consumption/ConsumptionRules.h"
#include "office/upkeep/OfficeUpkeep.h"
#include "office/vehicles/TripRules.h"
#include "office/vehicles/VehicleLogRules.h"

#include "data/maintenance/TUdrzbaItem.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TField.h"

#include <algorithm>

TdmK::TdmK(const TDataModuleContext &context)
    : TdmAbsSTables(QStringLiteral("TdmK"), QStringLiteral("TovrelKS"), QStringLiteral("KDATA"), context)
{
    // In the order they open: the trips and readings after what they total into, the register last.
    taAuta = AddModuleTable(QStringLiteral("taAuta"), QStringLiteral("KAUTA.DB"));
    taJizdy = AddModuleTable(QStringLiteral("taJizdy"), QStringLiteral("KJIZDY.DB"));
    taTypySP = AddModuleTable(QStringLiteral("taTypySP"), QStringLiteral("KTYPYSP.DB"));
    taSpotreby = AddModuleTable(QStringLiteral("taSpotreby"), QStringLiteral("KSPOTREB.DB"));
    taCesty = AddModuleTable(QStringLiteral("taCesty"), QStringLiteral("KCESTY.DB"));
    taTskp = AddModuleTable(QStringLiteral("taTskp"), QStringLiteral("KTSKP.DB"));
    auto posta = std::make_unique<TFTable>();
    posta->SetTableName(QStringLiteral("KPOSTA.DB"));
    taPosta = AddSharedTable(QStringLiteral("taPosta"), std::move(posta));
    FinishCreate();
    taTskp->ConfirmUsrPost = false;
    taTskp->ConfirmUsrDelete = false;
    HookVehicleLog(*this);
    HookConsumption(*this);
}

TdmK::~TdmK() = default;

TdmL *TdmK::Ledger() const
{
    return dynamic_cast<TdmL *>(Company().Module(TCompanyModule::L));
}

bool TdmK::IsInSledovaneObdobi(const QDate &date) const
{
    TdmL *ledger = Ledger();
    return !ledger || ledger->IsInSledovaneObdobi(date);
}

bool TdmK::CheckUnsavedLists()
{
    QString names;
    bool found = CollectUnsavedTable(*taAuta, names);
    found = CollectUnsavedTable(*taCesty, names) || found;
    if (TdmL *ledger = Ledger())
        found = CollectUnsavedTable(*ledger->taAdresy, names) || found;
    if (found)
        ShowErrorMsg(QString(), UnsavedTablesText(names));
    return found;
}

void TdmK::OpenTables()
{
    m_tripRules.reset();
    TdmAbsSTables::OpenTables();
    if (TdmL *ledger = Ledger())
        m_tripRules = std::make_unique<TTripRules>(*this, *ledger);
    else
        TTripRules::RefuseWithoutLedger(*this);
    TdmLsys *lsys = Company().Lsys();
    if (!lsys || !lsys->IsConnected())
        return;
    int before = 0;
    int after = 0;
    // the readings draw their keys from a generator too, so theirs must exist as well
    for (TFTable *table : {taTskp, taJizdy, taSpotreby})
        lsys->CheckKeyGen(table, before, after);
}

void TdmK::Disconnect()
{
    m_tripRules.reset();
    TdmAbsSTables::Disconnect();
}

void TdmK::SetConfirmUsr(bool post, bool deleteRecord)
{
    for (TFTable *table : {taAuta, taJizdy, taCesty, taTypySP, taSpotreby}) {
        table->ConfirmUsrPost = post;
        table->ConfirmUsrDelete = deleteRecord;
    }
}

bool TdmK::GetFieldCodes(const TField &field, QStringList &list, int &itemIndex)
{
    itemIndex = -1;
    if (field.DataSet() != taAuta || field.FieldName().compare(QLatin1String("Kategorie"), Qt::CaseInsensitive) != 0)
        return false;
    const int width = std::max(1, field.Size());
    const std::pair<const char *, const char *> kinds[] = {
        {"M", "Motocykl"}, {"O", "Osobní vozidlo"}, {"N", "Nákladní vozidlo"}, {"Z", "Zvláštní vozidlo"}};
    for (const auto &[code, name] : kinds)
        list << QString::fromLatin1(code).leftJustified(width) + QStringLiteral(" ... ") + QString::fromUtf8(name);
    const QString current = field.AsString().leftJustified(width);
    for (int i = 0; i < list.size(); ++i)
        if (list[i].startsWith(current)) {
            itemIndex = i;
            break;
        }
    return !list.isEmpty();
}

void TdmK::CheckData(TUdrzbaItem &item)
{
    RunOfficeUpkeep(*this, item, item.Options().CheckRecords);
}

void TdmK::InitNullFields(TDataSet &dataSet)
{
    const TDataSetState state = dataSet.State();
    if (state != dsEdit && state != dsInsert && state != dsSetKey)
        return;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        TField *field = dataSet.Fields(i);
        if (!field->IsNull())
            continue;
        switch (field->DataType()) {
        case ftFloat:
        case ftCurrency:
        case ftInteger:
        case ftSmallint:
            field->SetAsInteger(0);
            break;
        case ftBoolean:
            field->SetAsBoolean(false);
            break;
        default:
            break;
        }
    }
}
