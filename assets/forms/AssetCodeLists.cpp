#include "assets/forms/AssetCodeLists.h"

#include "assets/DataModJ.h"

#include "data/DataModG.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"

namespace {

const TCodeListDescription &klasifikaceDescription()
{
    static const TCodeListDescription description{
        "TfmJKlasifikace",
        "fmJKlasifikace",
        [] { return QStringLiteral("Klasifikace"); },
        kEntityKlasifikace,
        "",
        2,
        {{"Klasifikace", "Klasifikace", 160}, {"Nazev", "Název", 360}},
        {{"Klasifikace", "&Klasifikace", 160}, {"Nazev", "N&ázev", 360}}};
    return description;
}

const TCodeListDescription &odpSazbyDescription()
{
    static const TCodeListDescription description{
        "TfmJOdpSazby",
        "fmJOdpSazby",
        [] { return QStringLiteral("Odpisové sazby (společné pro všechny firmy)"); },
        TfmJOdpSazby::kEntitySharedLists,
        "",
        2,
        {{"DatumOd", "Platí od", 75},
         {"OdpSkupina", "Skupina", 50},
         {"Nazev", "Název", 160},
         {"DobaOdepisovani", "Doba odep.", 60},
         {"SazbaPrvniRok", "Sazba 1. rok", 70},
         {"SazbaDalsiRoky", "Sazba další roky", 70},
         {"SazbaZvysenaCena", "Sazba zvýš. cena", 70},
         {"KoefPrvniRok", "Koef. 1. rok", 70},
         {"KoefDalsiRoky", "Koef. další roky", 70},
         {"KoefZvysCena", "Koef. zvýš. cena", 70}},
        {}};
    return description;
}

} // namespace

TfmJKlasifikace::TfmJKlasifikace(const TCodeListDescription &description, TDataSource *source)
    : TfmCodeList(description, source)
{}

// The rates are one table of the program-wide data: while this window is open every change of it asks
// the right of the shared code lists, whichever company is open, before the table's own rules.
struct TfmJOdpSazby::TGuard
{
    TFTable &Table;
    TDataSet::TDataSetNotifyEvent BeforeInsert, BeforeEdit, BeforeDelete;

    explicit TGuard(TFTable &table)
        : Table(table)
        , BeforeInsert(table.BeforeInsert)
        , BeforeEdit(table.BeforeEdit)
        , BeforeDelete(table.BeforeDelete)
    {
        table.BeforeInsert = [previous = BeforeInsert](TDataSet &ds) {
            CurrentUser().RequireAppend(kEntitySharedLists);
            if (previous)
                previous(ds);
        };
        table.BeforeEdit = [previous = BeforeEdit](TDataSet &ds) {
            CurrentUser().RequireEdit(kEntitySharedLists, ds);
            if (previous)
                previous(ds);
        };
        table.BeforeDelete = [previous = BeforeDelete](TDataSet &ds) {
            CurrentUser().RequireFull(kEntitySharedLists);
            if (previous)
                previous(ds);
        };
    }
    ~TGuard()
    {
        Table.BeforeInsert = BeforeInsert;
        Table.BeforeEdit = BeforeEdit;
        Table.BeforeDelete = BeforeDelete;
    }
};

TfmJOdpSazby::TfmJOdpSazby(const TCodeListDescription &description, std::unique_ptr<TDataSource> source)
    : TfmCodeList(description, nullptr, std::move(source))
{
    if (auto *table = dynamic_cast<TFTable *>(MainDataSet()))
        m_guard = std::make_unique<TGuard>(*table);
}

TfmJOdpSazby::~TfmJOdpSazby() = default;

FormPtr<TfmCodeList> CreateJKlasifikace(TdmJ &dm)
{
    return FormPtr<TfmCodeList>(
        TForm::Create<TfmJKlasifikace>(klasifikaceDescription(), dm.DataSourceOf(dm.taKlasifikace)).release());
}

FormPtr<TfmCodeList> CreateJOdpSazby()
{
    return FormPtr<TfmCodeList>(
        TForm::Create<TfmJOdpSazby>(odpSazbyDescription(), std::make_unique<TDataSource>(dmG().taOdpSazby)).release());
}
