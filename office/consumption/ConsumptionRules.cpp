#include "office/consumption/ConsumptionRules.h"

#include "office/DataModK.h"
#include "ledger/RunningFigures.h"
#include "office/consumption/ConsumptionFigures.h"

#include "ledger/DataModL.h"
#include "ledger/NamedFields.h"
#include "ledger/RecordChecks.h"
#include "ledger/RowCheck.h"
#include "ledger/codelists/CalcFields.h"
#include "ledger/codelists/CodeListChecks.h"

#include "data/Cascade.h"
#include "data/CompanyContext.h"
#include "data/DataModLsys.h"
#include "data/Nesrovnalosti.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <memory>
#include <optional>

namespace {

constexpr int kEntitySpotreby = 6040;
constexpr int kEntityTypySpotreb = 6130;

const QString kSpotreby = QStringLiteral("Spotřeby");
const QString kTypySpotreb = QStringLiteral("Typy spotřeb");

struct TType
{
    double Sazba = 0, SazbaSnizena = 0, Pausal = 0, Zaloha = 0, PoslStav = 0, PoslStavSniz = 0;
    QString Stredisko, Jednotka;
};

std::optional<TType> readType(TdmK &dm, const QString &spotreba)
{
    if (spotreba.isEmpty())
        return std::nullopt;
    TSqlStatement read(*dm.taTypySP->Database(),
                       QStringLiteral("SELECT Sazba, SazbaSnizena, Pausal, Zaloha, PoslStav, PoslStavSniz, Stredisko, "
                                      "Jednotka FROM %1 WHERE Spotreba = ?")
                           .arg(GetSqlTableName(*dm.taTypySP)));
    read.bind(1, spotreba);
    if (!read.step())
        return std::nullopt;
    return TType{read.column(0).toDouble(), read.column(1).toDouble(), read.column(2).toDouble(),
                 read.column(3).toDouble(), read.column(4).toDouble(), read.column(5).toDouble(),
                 read.column(6).toString(),   read.column(7).toString()};
}

TReading readingOf(const TDataSet &t)
{
    TReading r;
    r.PocStav = FieldNumber(t, "PocStav");
    r.KonStav = FieldNumber(t, "KonStav");
    r.PocStavSnizena = FieldNumber(t, "PocStavSnizena");
    r.KonStavSnizena = FieldNumber(t, "KonStavSnizena");
    r.Sazba = FieldNumber(t, "Sazba");
    r.SazbaSnizena = FieldNumber(t, "SazbaSnizena");
    r.Pausal = FieldNumber(t, "Pausal");
    r.Zaloha = FieldNumber(t, "Zaloha");
    return r;
}

void refuseWithUnsavedTypes(TdmK &dm)
{
    if (CheckUnsavedTable(*dm.taTypySP))
        Abort();
}

// The reading's unit of work opens, and its types get their figures again after the reading's write,
// before the unit commits.
void keepTypeFigures(TdmK &dm, const QStringList &types)
{
    dm.taSpotreby->BeginUnit();
    KeepRunningFigures(*dm.taSpotreby,
                       {*dm.taTypySP, "Spotreba", kSpotreby, kTypySpotreb,
                        [&dm](const QString &spotreba) { RebuildConsumptionType(dm, spotreba); }},
                       types);
}

void calcReading(TdmK &dm, TDataSet &t)
{
    const TReadingAmounts a = ReadingAmounts(readingOf(t));
    FieldOf(t, "caSpotrebovano").SetAsFloat(a.Spotrebovano);
    FieldOf(t, "caSpotrebovanoSnizena").SetAsFloat(a.SpotrebovanoSnizena);
    FieldOf(t, "caCelkemSpotrebovano").SetAsFloat(a.Spotrebovano + a.SpotrebovanoSnizena);
    FieldOf(t, "caCastka").SetAsFloat(a.Castka);
    FieldOf(t, "caCastkaSnizena").SetAsFloat(a.CastkaSnizena);
    FieldOf(t, "caCelkovaCastka").SetAsFloat(a.CelkovaCastka);
    FieldOf(t, "caRozdil").SetAsFloat(a.Rozdil);
    const std::optional<TType> type = readType(dm, FieldText(t, "Spotreba"));
    FieldOf(t, "caJednotka").SetAsString(type ? type->Jednotka : QString());
}

void hookTypes(TdmK &dm)
{
    TFTable &t = *dm.taTypySP;
    const TCompanyContext &company = dm.Company();
    t.BeforeOpen = [](TDataSet &ds) {
        AddCalcFields(static_cast<TTable &>(ds),
                      {{"caCelkemVse", ftFloat}, {"caCelkemOdebranoVse", ftFloat}, {"caCelkemRozdil", ftFloat}});
    };
    t.BeforeInsert = [&company](TDataSet &) { company.RequireAppend(kEntityTypySpotreb); };
    t.BeforeEdit = [&company](TDataSet &ds) { company.RequireEdit(kEntityTypySpotreb, ds); };
    t.BeforeDelete = [&dm, &company](TDataSet &ds) {
        company.RequireFull(kEntityTypySpotreb);
        if (RowExists(*dm.taSpotreby, {QStringLiteral("Spotreba")}, {FieldText(ds, "Spotreba")})) {
            ShowErrorMsg(kTypySpotreb,
                         QStringLiteral("Nelze smazat položku, protože existují záznamy v souboru %1").arg(kSpotreby));
            Abort();
        }
    };
    t.BeforePost = [](TDataSet &ds) { TdmK::InitNullFields(ds); };
    t.OnCalcFields = [](TDataSet &ds) {
        const double vse = FieldNumber(ds, "Celkem") + FieldNumber(ds, "CelkemSnizena");
        FieldOf(ds, "caCelkemVse").SetAsFloat(vse);
        FieldOf(ds, "caCelkemOdebranoVse").SetAsFloat(FieldNumber(ds, "CelkemOdebrano") +
                                                      FieldNumber(ds, "CelkemOdebranoSniz"));
        FieldOf(ds, "caCelkemRozdil").SetAsFloat(vse - FieldNumber(ds, "CelkemZalohy"));
    };
}

void takeOverType(TdmK &dm, TDataSet &t)
{
    const std::optional<TType> type = readType(dm, FieldText(t, "Spotreba"));
    if (!type)
        return;
    FieldOf(t, "Sazba").SetAsFloat(type->Sazba);
    FieldOf(t, "SazbaSnizena").SetAsFloat(type->SazbaSnizena);
    FieldOf(t, "Pausal").SetAsFloat(type->Pausal);
    FieldOf(t, "Zaloha").SetAsFloat(type->Zaloha);
    FieldOf(t, "Stredisko").SetAsString(type->Stredisko);
    FieldOf(t, "PocStav").SetAsFloat(type->PoslStav);
    FieldOf(t, "PocStavSnizena").SetAsFloat(type->PoslStavSniz);
}

// While the readings window is open a wrong type or an end state below the start is refused as it is
// typed: the field keeps its value and the errors are shown.
void validateTyped(TdmK &dm, TField &f)
{
    if (!dm.ReadingsTypedInWindow || f.IsNull() || f.AsString().isEmpty())
        return;
    TCheckLists &lists = dm.Company().CheckLists();
    lists.Clear();
    if (!CheckSpotrebyErrors(dm, lists.Errors, &f))
        return;
    ShowNesrovnalostiList(kSpotreby, lists.Errors);
    Abort();
}

void hookReadings(TdmK &dm)
{
    TFTable &t = *dm.taSpotreby;
    const TCompanyContext &company = dm.Company();
    auto spotrebaOld = std::make_shared<QString>();
    t.BeforeOpen = [](TDataSet &ds) {
        AddCalcFields(static_cast<TTable &>(ds),
                      {{"caSpotrebovano", ftFloat}, {"caSpotrebovanoSnizena", ftFloat}, {"caCelkemSpotrebovano", ftFloat},
                       {"caCastka", ftFloat}, {"caCastkaSnizena", ftFloat}, {"caCelkovaCastka", ftFloat},
                       {"caRozdil", ftFloat}, {"caJednotka", ftString, 5}});
    };
    t.AfterOpen = [&dm, spotrebaOld](TDataSet &ds) {
        for (const char *name : {"Spotreba", "KonStav", "KonStavSnizena"})
            FieldOf(ds, name).OnValidate = [&dm](TField &f) { validateTyped(dm, f); };
        FieldOf(ds, "Spotreba").OnChange = [&dm, spotrebaOld](TField &f) {
            TDataSet &reading = *f.DataSet();
            if (reading.State() == dsInsert) {
                takeOverType(dm, reading);
                return;
            }
            if (reading.State() != dsEdit || f.AsString() == *spotrebaOld)
                return;
            if (ShowWarningMsg(kSpotreby, QStringLiteral("Chcete změnit typ spotřeby ?"), MB_YESNO) != IDYES)
                f.SetAsString(*spotrebaOld);
        };
    };
    t.OnNewRecord = [&dm, &company](TDataSet &ds) {
        TField &klic = FieldOf(ds, "Klic");
        if (klic.IsNull())
            if (TdmLsys *lsys = company.Lsys())
                klic.SetAsInteger(lsys->KeyGenNext(dm.taSpotreby->TableName()));
        FieldOf(ds, "Datum").SetValue(QDate::currentDate());
        const QString vybrany = SelectedSpotreba(dm);
        if (!vybrany.isEmpty() && FieldText(ds, "Spotreba").isEmpty())
            FieldOf(ds, "Spotreba").SetAsString(vybrany);
        else if (!FieldText(ds, "Spotreba").isEmpty())
            takeOverType(dm, ds);
    };
    t.BeforeInsert = [&dm, &company](TDataSet &) {
        company.RequireAppend(kEntitySpotreby);
        refuseWithUnsavedTypes(dm);
    };
    t.BeforeEdit = [&dm, &company, spotrebaOld](TDataSet &ds) {
        company.RequireEdit(kEntitySpotreby, ds);
        refuseWithUnsavedTypes(dm);
        *spotrebaOld = FieldText(ds, "Spotreba");
    };
    t.BeforePost = [&dm, spotrebaOld](TDataSet &ds) {
        RunRecordCheck(dm.Company(), [&dm](TCheckLists &lists) { CheckSpotrebyErrors(dm, lists.Errors, nullptr); });
        const TCheckLists &lists = dm.Company().CheckLists();
        if (IsCascadeIdle() && ShowNesrovnalosti(kSpotreby, lists.Errors, lists.Warnings))
            Abort();
        TdmK::InitNullFields(ds);
        keepTypeFigures(dm, {ds.State() == dsEdit ? *spotrebaOld : QString(), FieldText(ds, "Spotreba")});
    };
    t.AfterPost = [&dm](TDataSet &) { ShowRunningFigures(*dm.taTypySP); };
    t.BeforeDelete = [&dm, &company](TDataSet &ds) {
        company.RequireFull(kEntitySpotreby);
        keepTypeFigures(dm, {FieldText(ds, "Spotreba")});
    };
    t.AfterDelete = [&dm](TDataSet &) { ShowRunningFigures(*dm.taTypySP); };
    t.OnIsInDTInterval = [&dm](TFTable &table, bool &isIn) {
        TdmL *ledger = dm.Ledger();
        isIn = !ledger || ledger->IsFieldInZpracObdobi(FieldOf(table, "Datum"));
    };
    t.OnCalcFields = [&dm](TDataSet &ds) { calcReading(dm, ds); };
}

} // namespace

void HookConsumption(TdmK &dm)
{
    hookTypes(dm);
    hookReadings(dm);
}

QString SelectedSpotreba(TdmK &dm)
{
    return NarrowedTo(*dm.taSpotreby, "Spotreba");
}

bool CheckSpotrebyErrors(TdmK &dm, TCheckList &errors, TField *field)
{
    TRowCheck c(*dm.taSpotreby, errors, field);
    const QString spotreba = c.s("Spotreba");
    if (c.forField("Spotreba") && !RowExists(*dm.taTypySP, {QStringLiteral("Spotreba")}, {spotreba}))
        c.add(QStringLiteral("V seznamu spotřeb neexistuje typ spotřeby %1. Vyberte spotřebu ze seznamu.").arg(spotreba),
              "Spotreba");
    const QString selected = SelectedSpotreba(dm);
    if (c.forField("Spotreba") && !selected.isEmpty() && !spotreba.isEmpty() && selected != spotreba)
        c.add(QStringLiteral("Nelze zadat jiný typ spotřeby než vybraný typ %1. Zadejte typ spotřeby, který je vybraný "
                             "v obsahu.")
                  .arg(selected),
              "Spotreba");
    if (c.forField("KonStav") && c.n("PocStav") > c.n("KonStav"))
        c.add(QStringLiteral("Konečný stav měřidla je menší než počáteční stav. Zkontrolujte a upravte počáteční a "
                             "koncový stav."),
              "KonStav");
    if (c.forField("KonStavSnizena") && c.n("PocStavSnizena") > c.n("KonStavSnizena"))
        c.add(QStringLiteral("Konečný stav měřidla ve snížené sazbě je menší než počáteční stav. Zkontrolujte a upravte "
                             "počáteční a koncový stav."),
              "KonStavSnizena");
    if (c.record())
        c.required("Spotreba");
    return c.added();
}

QVariant GetSpotrebyDefault(TdmK &dm, const TField &field)
{
    const TDataSet &t = *dm.taSpotreby;
    const QString name = field.FieldName();
    const auto is = [&name](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    if (is("Datum"))
        return QDate::currentDate();
    if (is("KonStav"))
        return FieldNumber(t, "PocStav");
    if (is("KonStavSnizena"))
        return FieldNumber(t, "PocStavSnizena");
    const std::optional<TType> type = readType(dm, FieldText(t, "Spotreba"));
    if (is("Stredisko"))
        return type ? type->Stredisko : QString();
    if (is("Sazba"))
        return type ? type->Sazba : 0.0;
    if (is("SazbaSnizena"))
        return type ? type->SazbaSnizena : 0.0;
    if (is("Pausal"))
        return type ? type->Pausal : 0.0;
    if (is("Zaloha"))
        return type ? type->Zaloha : 0.0;
    if (is("PocStav"))
        return type ? type->PoslStav : 0.0;
    if (is("PocStavSnizena"))
        return type ? type->PoslStavSniz : 0.0;
    return field.Value();
}
