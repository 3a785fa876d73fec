#include "payroll/DataModM.h"

#include "ledger/codelists/CalcFields.h"

#include "data/DataModG.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"

#include <QDate>
#include <QScopeGuard>

namespace {

const struct
{
    const char *Field;
    QVariant Value;
} ParZprDefaults[] = {
    {"DenVyplaty", 8},   {"ZaokrPrumNahr", -2}, {"UctovatZaPrac", false}, {"Saldo331", true}, {"Saldo366", true},
    {"DoklRadaU", "um"}, {"DoklRadaP", "pm"},   {"DoklRadaZ", "zm"},      {"TydUvazDnu", 5},  {"TydUvazHod", 40},
    {"ZaklDovol", 20},   {"Prescas", 25},       {"Svatek", 100},          {"Prostredi", 6},   {"Noc", 6},
};

// The captions of the given posting and transfer rows by their id.
const struct
{
    int Id;
    const char *Caption;
} ParUctCaptions[] = {
    {1000, "Hrubá mzda (z)"},
    {1005, "Úkolová mzda (s)"},
    {1010, "Zdr.poj.zaměstance"},
    {1020, "Zdr.poj.zaměstnavatel (z)"},
    {1030, "Soc.poj.zaměstnance"},
    {1040, "Soc.poj.zaměstnavatel (z)"},
    {1050, "Záloha na daň (z)"},
    {1060, "Srážková daň (z)"},
    {1070, "Dávky (z)"},
    {1080, "Neodpr. (z)"},
    {1090, "Pohledávky (z)"},
    {1100, "Srážky (z)"},
    {2000, "Hrubá mzda (s)"},
    {2005, "Úkolová mzda (s)"},
    {2010, "Zdr.poj.společníka"},
    {2020, "Zdr.poj.zaměstnavatel (s)"},
    {2030, "Soc.poj.společníka"},
    {2040, "Soc.poj.zaměstnavatel (s)"},
    {2050, "Záloha na daň (s)"},
    {2060, "Srážková daň (s)"},
    {2070, "Dávky (s)"},
    {2080, "Neodpr. (s)"},
    {2090, "Pohledávky (s)"},
    {2100, "Srážky (s)"},
    {3000, "Zdr.poj."},
    {3010, "Soc.poj."},
    {3020, "Záloha na daň"},
    {3030, "Srážka daně"},
    {3040, "Záloha na mzdu"},
    {3050, "Srážky"},
    {3060, "Mzda na účet"},
    {3070, "Mzda v hotovosti"},
    {3080, "Pohledávky za prac."},
    {3090, "Zákonné pojištění"},
};

} // namespace

QString GetParUctPopis(int id, int typPar)
{
    if (id / 1000 != typPar)
        return {};
    for (const auto &row : ParUctCaptions)
        if (row.Id == id)
            return QString::fromUtf8(row.Caption);
    return {};
}

TdmM::TdmM(const TDataModuleContext &context)
    : TdmAbsSTables(QStringLiteral("TdmM"), QStringLiteral("TovrelMS"), QStringLiteral("MDATA"), context)
{
    taMParZpr = AddModuleTable(QStringLiteral("taMParZpr"), QStringLiteral("MPARZPR.DB"));
    taMParUct = AddModuleTable(QStringLiteral("taMParUct"), QStringLiteral("MPARUCT.DB"));
    taMParZpr->ExMode = emNoDelete;
    taMParUct->ExMode = emNoDelete;
    taMParUct->ConfirmUsrDelete = false;
    taMParUct->BeforeOpen = [](TDataSet &ds) { AddCalcFields(static_cast<TTable &>(ds), {{"CaPopis", ftString, 30}}); };
    taMParUct->OnCalcFields = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("CaPopis"))
            ->SetAsString(GetParUctPopis(ds.FieldByName(QStringLiteral("ID"))->AsInteger(),
                                         ds.FieldByName(QStringLiteral("TypPar"))->AsInteger()));
    };
    FinishCreate();
}

TdmM *PayrollModule()
{
    return DmGExists() ? dynamic_cast<TdmM *>(dmG().CompanyModule(TCompanyModule::M)) : nullptr;
}

QVariant GetMParZprDefaultValue(const TField &field)
{
    for (const auto &entry : ParZprDefaults)
        if (field.FieldName().compare(QLatin1String(entry.Field), Qt::CaseInsensitive) == 0)
            return entry.Value;
    return field.Value();
}

void TdmM::OpenTables()
{
    TdmAbsSTables::OpenTables();
    KeepOneParZprRow();
}

// Every payroll calculation reads the one row of processing parameters: surplus rows go, and an empty
// table gets a row for the month before today with the defaults.
void TdmM::KeepOneParZprRow()
{
    TFTable &t = *taMParZpr;
    TStoreEvents events(t);
    events.DetachAll();
    const auto restore = qScopeGuard([&events] { events.AttachAll(); });
    const TTableExtendedMode mode = t.ExMode;
    t.ExMode = {};
    const std::uint16_t confirm = SuspendConfirmUsr(t);
    const auto restoreMode = qScopeGuard([&t, mode, confirm] {
        t.ExMode = mode;
        RestoreConfirmUsr(t, confirm);
    });
    t.First();
    if (!t.Eof()) {
        t.Next();
        while (!t.Eof())
            t.Delete();
        t.First();
        return;
    }
    const QDate previous = QDate::currentDate().addMonths(-1);
    t.Append();
    t.FieldByName(QStringLiteral("Rok"))->SetAsInteger(previous.year());
    t.FieldByName(QStringLiteral("Mesic"))->SetAsInteger(previous.month());
    for (const auto &entry : ParZprDefaults)
        t.FieldByName(entry.Field)->SetValue(entry.Value);
    for (const char *premium : {"ZaklPremHodM", "ZaklPremMesM", "ZaklPremUkolM", "ZaklPremPripl"})
        t.FieldByName(premium)->SetAsBoolean(true);
    t.Post();
}

bool TdmM::FilterParUctByTyp(int typPar)
{
    const TDataSetState state = taMParUct->State();
    if (state == dsEdit || state == dsInsert || state == dsSetKey)
        return false;
    taMParUct->SetFilter(QStringLiteral("TypPar=%1").arg(typPar));
    taMParUct->SetFiltered(true);
    return true;
}
