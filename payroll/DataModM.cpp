/*
 * Builds the payroll tables once, hangs their handlers on them, and opens and closes them with
 * each company. The constructor adds the tables and their data sources first, because links,
 * rights and notifiers look them up. OpenTables then opens masters before their linked children,
 * brings the key generators up, settles the single parameter row and last makes the rule objects,
 * which need open tables. CloseMTables drops the rules before the first table closes. The group
 * lists of children drive linking, rights, opening and closing alike, so a table's place in them
 * decides how it is treated throughout.
 */
#include "payroll/DataModM.h"

#include "payroll/PayrollCalcFields.h"
#include "payroll/PayrollCodeLists.h"
#include "payroll/PayrollRoutines.h"
#include "payroll/calc/PayrollCalcInputs.h"
#include "payroll/codelists/PayrollListRules.h"
#include "payroll/employees/ZamestRules.h"
#include "payroll/upkeep/PayrollUpkeep.h"
#include "payroll/wages/MzdaCalcFields.h"
#include "payroll/wages/MzdyRules.h"
#include "payroll/wages/PayrollItemAmounts.h"

#include "ledger/codelists/CalcFields.h"

#include "data/DataModG.h"
#include "data/DataModLsys.h"
#include "data/PostingRoutines.h"
#include "data/QGNotify.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/util/DateEntry.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QDate>
#include <QLocale>
#include <QScopeGuard>

namespace {

using PayrollTables = std::initializer_list<TFTable *>;

// Read in two places: fillNewMParZpr writes the whole list into a new row, and
// GetMParZprDefaultValue looks up one field of it. A changed value therefore affects both new rows
// and the fill-default command.
const struct
{
    const char *Field;
    QVariant Value;
} ParZprDefaults[] = {
    {"DenVyplaty", 8},   {"ZaokrPrumNahr", -2}, {"UctovatZaPrac", false}, {"Saldo331", true}, {"Saldo366", true},
    {"DoklRadaU", "um"}, {"DoklRadaP", "pm"},   {"DoklRadaZ", "zm"},      {"TydUvazDnu", 5},  {"TydUvazHod", 40},
    {"ZaklDovol", 20},   {"Prescas", 25},       {"Svatek", 100},          {"Prostredi", 6},   {"Noc", 6},
};

// A new row of the processing parameters: the month before today, the proposals above and the fixed values.
void fillNewMParZpr(TDataSet &t)
{
    // Stepping the whole date back carries the year along: in January 2024 the row gets Rok 2023
    // and Mesic 12. From 31 March the day is clipped to the end of February, so the month is still
    // right.
    const QDate previous = QDate::currentDate().addMonths(-1);
    t.FieldByName(QStringLiteral("Rok"))->SetAsInteger(previous.year());
    t.FieldByName(QStringLiteral("Mesic"))->SetAsInteger(previous.month());
    for (const auto &entry : ParZprDefaults)
        t.FieldByName(entry.Field)->SetValue(entry.Value);
    // These values stay out of ParZprDefaults, so the fill-default command leaves such a field as
    // the user set it.
    const std::pair<const char *, QVariant> fixed[] = {
        {"MalaOrg", true},        {"RocZucMinCast", 50},    {"ZaklPremHodM", false}, {"ZaklPremMesM", false},
        {"ZaklPremUkolM", false}, {"ZaklPremPripl", false}, {"NVOdvZa", true},       {"ZakPojZaok", 0},
        {"ZakPojZpZaok", 0},      {"ZakPojSazba", 5.6}};
    for (const auto &[field, value] : fixed)
        t.FieldByName(field)->SetValue(value);
}

// Fixed values of a new row of a table.
void setNewRecordValues(TFTable &table, std::initializer_list<std::pair<const char *, QVariant>> values)
{
    // An initializer_list does not own its elements, which are gone once the caller's statement
    // ends. The handler runs much later, so it keeps its own vector; capturing the list itself
    // would leave it reading dead memory.
    const std::vector<std::pair<const char *, QVariant>> kept(values);
    table.OnNewRecord = [kept](TDataSet &ds) {
        for (const auto &[field, value] : kept)
            ds.FieldByName(field)->SetValue(value);
    };
}

// The captions of the given posting and transfer rows by their id.
const struct
{
    // The thousands of the id are the row's type, which GetParUctPopis checks before it searches
    // the list: 1010 belongs to type 1, 3040 to type 3.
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

// Code and kind fields take their text in upper case: their pick lists offer upper-case codes.
const char *const UpperCaseFields[] = {"DruhSkladby", "TypSkladby", "Typ",    "TypDan", "PracPravVztah", "DuchodDruh",
                                       "ZPKodZmeny",  "ZdrPoj",     "SocPoj", "Nem",    "ZpAUMD",        "ZpAUD"};

// A search key being filled in counts as unsaved too, because the dataset is then as busy as
// during an edit and should not be moved or refiltered.
bool isUnsaved(const TDataSet &dataSet)
{
    const TDataSetState state = dataSet.State();
    return state == dsEdit || state == dsInsert || state == dsSetKey;
}

void wireSetTexts(TFTable &table)
{
    // The data type is tested first, so a name from UpperCaseFields matters just for a field that
    // is neither a float nor a date. Calculated fields are passed over, since their values come
    // from OnCalcFields and not from typing.
    for (int i = 0; i < table.FieldCount(); ++i) {
        TField *field = table.Fields(i);
        if (field->Calculated())
            continue;
        if (field->DataType() == ftFloat)
            field->OnSetText = TdmM::FloatSetText;
        else if (field->DataType() == ftDate)
            field->OnSetText = TdmM::DatumSetText;
        else
            for (const char *name : UpperCaseFields)
                if (field->FieldName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                    field->OnSetText = TdmM::UpCaseText;
    }
}

} // namespace

QString GetParUctPopis(int id, int typPar)
{
    // Whole-number division gives the type: 2010 / 1000 is 2, so id 2010 asked for with type 1
    // gets an empty caption even though the list holds it.
    if (id / 1000 != typPar)
        return {};
    for (const auto &row : ParUctCaptions)
        if (row.Id == id)
            return QString::fromUtf8(row.Caption);
    // Reached by an id of the right type that is not in the list, such as 1015 with type 1.
    return {};
}

// The item amounts and the calculation inputs are made once and live as long as the module, while
// the rule objects that borrow them are made anew with every opening.
TdmM::TdmM(const TDataModuleContext &context)
    : TdmAbsS(QStringLiteral("TdmM"), QStringLiteral("TovrelMS"), context)
    , m_itemAmounts(std::make_unique<TPayrollItemAmounts>())
    , m_calcInputs(std::make_unique<TPayrollCalcInputs>())
{
    taMParZpr = addTable(QStringLiteral("taMParZpr"), QStringLiteral("MPARZPR.DB"),
                         QStringLiteral("Parametry zpracování mezd"));
    taMParUct = addTable(QStringLiteral("taMParUct"), QStringLiteral("MPARUCT.DB"),
                         QStringLiteral("Parametry účtování mezd"));
    taFunkce = addTable(QStringLiteral("taFunkce"), QStringLiteral("MFUNKCE.DB"), QStringLiteral("Funkce"));
    taOdvody = addTable(QStringLiteral("taOdvody"), QStringLiteral("MODVODY.DB"), QStringLiteral("Kategorie pracovníků"));
    taPlankal = addTable(QStringLiteral("taPlankal"), QStringLiteral("MPLANKAL.DB"), QStringLiteral("Plánovací kalendář"));
    taPlatidl = addTable(QStringLiteral("taPlatidl"), QStringLiteral("MPLATIDL.DB"), QStringLiteral("Platidla"));
    taPojist = addTable(QStringLiteral("taPojist"), QStringLiteral("MPOJIST.DB"), QStringLiteral("Zdravotní pojišťovny"));
    taPrace = addTable(QStringLiteral("taPrace"), QStringLiteral("MPRACE.DB"), QStringLiteral("Práce"));
    taPracov = addTable(QStringLiteral("taPracov"), QStringLiteral("MPRACOV.DB"), QStringLiteral("Pracoviště"));
    taStav = addTable(QStringLiteral("taStav"), QStringLiteral("MSTAV.DB"), QStringLiteral("Rodinné stavy"));
    taPlTridy = addTable(QStringLiteral("taPlTridy"), QStringLiteral("MTRIDY.DB"), QStringLiteral("Platové třídy"));
    taVzdel = addTable(QStringLiteral("taVzdel"), QStringLiteral("MVZDEL.DB"), QStringLiteral("Vzdělání"));
    taSkladby = addTable(QStringLiteral("taSkladby"), QStringLiteral("MSKLADBY.DB"), QStringLiteral("Číselník skladeb"));
    taZamest = addTable(QStringLiteral("taZamest"), QStringLiteral("MZAMEST.DB"), QStringLiteral("Zaměstnanci"));
    taZa2Prijm = addTable(QStringLiteral("taZa2Prijm"), QStringLiteral("MPRIJM.DB"), QStringLiteral("Příjmení"));
    taZa2Deti = addTable(QStringLiteral("taZa2Deti"), QStringLiteral("MDETI.DB"), QStringLiteral("Děti"));
    taZa2OpSr = addTable(QStringLiteral("taZa2OpSr"), QStringLiteral("MOPSR.DB"), QStringLiteral("Opakované srážky"));
    taZa2Dovol = addTable(QStringLiteral("taZa2Dovol"), QStringLiteral("MDOVOL.DB"), QStringLiteral("Dovolená"));
    taZa2OpSloz =
        addTable(QStringLiteral("taZa2OpSloz"), QStringLiteral("MOPSLOZ.DB"), QStringLiteral("Opakované složky"));
    taZa2OpNezdC = addTable(QStringLiteral("taZa2OpNezdC"), QStringLiteral("MOPNEZDC.DB"),
                            QStringLiteral("Opakované nezdanitelné části"));
    taZa2Nesch =
        addTable(QStringLiteral("taZa2Nesch"), QStringLiteral("MNESCH.DB"), QStringLiteral("Pracovní neschopnost"));
    taZa2ArMz = addTable(QStringLiteral("taZa2ArMz"), QStringLiteral("MARMZ.DB"), QStringLiteral("Archiv mezd"));
    taDoch = addTable(QStringLiteral("taDoch"), QStringLiteral("MDOCH.DB"), QStringLiteral("Docházka"));
    taMzdy = addTable(QStringLiteral("taMzdy"), QStringLiteral("MMZDY.DB"), QStringLiteral("Mzdy"));
    taMz2Neodpr = addTable(QStringLiteral("taMz2Neodpr"), QStringLiteral("MNEODPR.DB"), QStringLiteral("Nepřítomnost"));
    taMz2Davky = addTable(QStringLiteral("taMz2Davky"), QStringLiteral("MDAVKY.DB"), QStringLiteral("Jiné dávky"));
    taMz2Vykaz = addTable(QStringLiteral("taMz2Vykaz"), QStringLiteral("MVYKAZ.DB"), QStringLiteral("Úkolová mzda"));
    taMz2Srazky = addTable(QStringLiteral("taMz2Srazky"), QStringLiteral("MSRAZKY.DB"), QStringLiteral("Měsíční srážky"));
    taMz2Pripl = addTable(QStringLiteral("taMz2Pripl"), QStringLiteral("MPRIPL.DB"), QStringLiteral("Příplatky"));
    taMz2Nahr = addTable(QStringLiteral("taMz2Nahr"), QStringLiteral("MNAHR.DB"), QStringLiteral("Náhrady"));
    taMz2Slozky = addTable(QStringLiteral("taMz2Slozky"), QStringLiteral("MSLOZKY.DB"), QStringLiteral("Složky mzdy"));
    taMz2NezdC = addTable(QStringLiteral("taMz2NezdC"), QStringLiteral("MNEZDC.DB"),
                          QStringLiteral("Nezdanitelné části základu daně"));

    // Any number of windows may listen to any payroll table.
    for (const auto &source : m_sources)
        m_notifiers.push_back(std::make_unique<TNotifyEvents>(source.get()));

    // No row of the two parameter tables may be deleted by ordinary means; EnsureOneMParZpr lifts
    // this ban for itself while it removes surplus rows.
    taMParZpr->ExMode = emNoDelete;
    taMParUct->ExMode = emNoDelete;
    taMParUct->ConfirmUsrDelete = false;
    // The caption column is not stored: it is declared before the table opens and worked out for
    // each row from ID and TypPar, so a changed caption list needs no change of data.
    taMParUct->BeforeOpen = [](TDataSet &ds) { AddCalcFields(static_cast<TTable &>(ds), {{"CaPopis", ftString, 30}}); };
    taMParUct->OnCalcFields = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("CaPopis"))
            ->SetAsString(GetParUctPopis(ds.FieldByName(QStringLiteral("ID"))->AsInteger(),
                                         ds.FieldByName(QStringLiteral("TypPar"))->AsInteger()));
    };
    BindMzdaCalcFields(*this);
    // linkDetails assigns BeforeOpen on the child tables outright and replaces what stood there. A
    // handler bound to that event later has to call the one it finds, or the children open without
    // their link.
    linkDetails();
    BindPayrollCalcFields(*this);
    guardRights();
    taMParZpr->OnNewRecord = fillNewMParZpr;
    setNewRecordValues(*taSkladby, {{"OmluvAbs", false}, {"VyloucDoby", false}, {"ZapList", false}});
    setNewRecordValues(*taZamest, {{"Prohlaseni", true},
                                   {"Vyrazen", false},
                                   {"PrehlOSSZ", false},
                                   {"Vyber", QStringLiteral("F")},
                                   {"Zamestnanec", true},
                                   {"MzdaNaUcet", false}});
    setNewRecordValues(*taZa2Deti, {{"UplatnitNezdC", true}});
    FinishCreate();
}

TdmM::~TdmM()
{
    // The rules have to go while the other members still stand. Left to member destruction,
    // m_agendaForms would be destroyed before them, and the rules hold functions that look a
    // window up in it.
    dropRules();
}

const TWageItemAmounts &TdmM::ItemAmounts() const
{
    return *m_itemAmounts;
}

void TdmM::SetAgendaForm(const TFTable &table, TForm *form)
{
    // The map does not own the windows. A window that closes must report null here, which removes
    // its entry; otherwise AgendaForm would hand a dead pointer to the next save.
    if (form)
        m_agendaForms[&table] = form;
    else
        m_agendaForms.erase(&table);
}

TForm *TdmM::AgendaForm(const TFTable &table) const
{
    const auto found = m_agendaForms.find(&table);
    return found == m_agendaForms.end() ? nullptr : found->second;
}

// The rules stand on the open tables: the wage's rules with the calculation's amounts and proposals, the
// card's with its checks.
void TdmM::createRules()
{
    // Assigning a new rule object over a live one would build the new before the old is destroyed,
    // leaving two sets on the same tables for a moment. Dropping first also makes a repeated
    // OpenTables possible.
    dropRules();
    // The rules get a function and not the window itself, because agenda windows open and close
    // while the rules live; the window is looked up at the moment it is needed.
    m_zamestRules = std::make_unique<TZamestRules>(*this, [this] { return AgendaForm(*taZamest); });
    m_mzdyRules =
        std::make_unique<TMzdyRules>(*this, *m_itemAmounts, m_calcInputs.get(), [this] { return AgendaForm(*taMzdy); });
    m_listRules = std::make_unique<TPayrollListRules>(*this);
}

void TdmM::dropRules()
{
    // Taken down in the reverse of the order createRules made them.
    m_listRules.reset();
    m_mzdyRules.reset();
    m_zamestRules.reset();
}

TFTable *TdmM::addTable(const QString &component, const QString &tableName, const QString &caption)
{
    // Ownership of the table passes to AddSharedTable, and the pointer kept in the module's member
    // and in m_entries is a plain reference to it. The constructor makes one notifier for each
    // source after its last addTable, so a table added later than that loop would have none.
    auto table = std::make_unique<TFTable>();
    table->SetTableName(tableName);
    TFTable *added = AddSharedTable(component, std::move(table));
    m_sources.push_back(std::make_unique<TDataSource>(added));
    m_entries.push_back({added, caption});
    return added;
}

std::vector<TFTable *> TdmM::ZamestChildren() const
{
    // linkDetails, guardRights, OpenTables and CloseMTables all walk this list. A child left out
    // of it would be neither linked to the card, guarded by the card's right, opened nor closed.
    return {taZa2Deti, taZa2Dovol, taZa2Prijm, taZa2OpSloz, taZa2OpNezdC, taZa2Nesch, taZa2ArMz, taZa2OpSr};
}

std::vector<TFTable *> TdmM::MzdyChildren() const
{
    return {taMz2Neodpr, taMz2Davky, taMz2Vykaz, taMz2Srazky, taMz2Pripl, taMz2Nahr, taMz2Slozky, taMz2NezdC};
}

std::vector<TFTable *> TdmM::KeyedTables() const
{
    // CheckKeyGenerators goes through exactly these tables. The cards themselves and their
    // taZa2Deti, taZa2Dovol and taZa2Prijm children are not among them.
    return {taZa2OpNezdC, taZa2Nesch,  taZa2ArMz,  taZa2OpSloz, taZa2OpSr,   taDoch,     taMzdy,     taMz2Vykaz,
            taMz2Neodpr,  taMz2NezdC, taMz2Nahr, taMz2Pripl,  taMz2Slozky, taMz2Davky, taMz2Srazky};
}

TDataSource *TdmM::DataSourceOf(const TFTable *table) const
{
    // Sources are matched by the table's address, so a table of another module, or null, finds
    // none.
    for (const auto &source : m_sources)
        if (source->DataSet() == table)
            return source.get();
    return nullptr;
}

TNotifyEvents *TdmM::NotifierOf(const TDataSource *source) const
{
    for (const auto &notifier : m_notifiers)
        if (notifier->DataSource() == source)
            return notifier.get();
    return nullptr;
}

TFTable *TdmM::TableByName(const QString &name) const
{
    // The extension is added when it is missing and case is ignored: both "mmzdy" and "MMZDY.db"
    // find taMzdy.
    const QString wanted = name.endsWith(QLatin1String(".DB"), Qt::CaseInsensitive) ? name : name + QStringLiteral(".DB");
    for (const TTableEntry &entry : m_entries)
        if (entry.Table->TableName().compare(wanted, Qt::CaseInsensitive) == 0)
            return entry.Table;
    return nullptr;
}

QString TdmM::Caption(const TFTable *table) const
{
    for (const TTableEntry &entry : m_entries)
        if (entry.Table == table)
            return entry.Caption;
    // A table that is not of this module is named by its file name, so a message still has
    // something to show; null gives an empty text.
    return table ? table->TableName() : QString();
}

// A window may take a child's link away; whenever the child opens without an order of its own, it opens
// linked to its master again.
void TdmM::linkDetails()
{
    for (TFTable *child : ZamestChildren())
        child->BeforeOpen = [this](TDataSet &ds) {
            auto &t = static_cast<TTable &>(ds);
            // An order the caller has chosen is respected: if either an index name or index fields
            // are set, the table opens as it stands. Just a child with neither falls back to its
            // master link.
            if (t.IndexName().isEmpty() && t.IndexFieldNames().isEmpty())
                linkToZamest(t);
        };
    for (TFTable *child : MzdyChildren())
        child->BeforeOpen = [this](TDataSet &ds) {
            auto &t = static_cast<TTable &>(ds);
            if (t.IndexName().isEmpty() && t.IndexFieldNames().isEmpty())
                linkToMzdy(t);
        };
}

void TdmM::linkToZamest(TTable &child) const
{
    // An index name and index field names are two ways to set the same order and exclude each
    // other, so the unused one is cleared before the other is set.
    child.SetIndexName(QString());
    child.SetIndexFieldNames(QStringLiteral("Prac"));
    child.SetMasterFields(QStringLiteral("Prac"));
    child.SetMasterSource(DataSourceOf(taZamest));
}

void TdmM::linkToMzdy(TTable &child) const
{
    // Here the order is named by an index, so the field names are cleared first. The master field
    // is the wage's own key Klic, which is matched with the key of ixKlicMzdy in the child,
    // whereas employee children carry the same field name Prac on both sides.
    child.SetIndexFieldNames(QString());
    child.SetMasterFields(QStringLiteral("Klic"));
    child.SetMasterSource(DataSourceOf(taMzdy));
    child.SetIndexName(QStringLiteral("ixKlicMzdy"));
}

// Every change a user starts on a payroll list or record asks the user's right on its agenda, whichever
// window, command or import starts it.
void TdmM::guardRights()
{
    // A child table is guarded by the entity of its master, so one right on the cards or on the
    // wages covers the items below them as well. Each code list has an entity number of its own.
    const TCompanyContext &company = Company();
    GuardByRights(company, *taZamest, kEntityZamest);
    for (TFTable *child : ZamestChildren())
        GuardByRights(company, *child, kEntityZamest);
    GuardByRights(company, *taMzdy, kEntityMzdy);
    for (TFTable *child : MzdyChildren())
        GuardByRights(company, *child, kEntityMzdy);
    GuardByRights(company, *taDoch, kEntityDoch);
    const std::pair<TFTable *, int> lists[] = {{taPojist, 5110}, {taOdvody, 5120}, {taSkladby, 5130},
                                               {taPrace, 5140},  {taStav, 5150},   {taPracov, 5160},
                                               {taFunkce, 5170}, {taVzdel, 5180},  {taPlTridy, 5190},
                                               {taPlankal, 5200}, {taPlatidl, 5210}};
    for (const auto &[table, entity] : lists)
        GuardByRights(company, *table, entity);
    // A new wage takes the employee's card and standing items: none of them may be half edited.
    taMzdy->BeforeInsert = [this, rights = taMzdy->BeforeInsert](TDataSet &ds) {
        // The rights guard set above was captured before this handler replaced it, and it still
        // goes first. CheckUnsavedZamestTables has already shown its box when it returns true, so
        // EAbort just stops the insert without a second message.
        rights(ds);
        if (CheckUnsavedZamestTables())
            throw EAbort();
    };
}

void TdmM::OpenTables()
{
    for (TFTable *table : PayrollTables{taMParZpr, taMParUct, taFunkce, taOdvody, taPlankal, taPlatidl, taPojist,
                                        taPrace, taPracov, taStav, taPlTridy, taVzdel}) {
        // A window may have left another order on the table; clearing the index name opens it in
        // its primary order again.
        table->SetIndexName(QString());
        OpenTable(*table);
    }
    // The list of wage components is opened by a secondary index, unlike the other code lists, so
    // it stands outside the loop.
    taSkladby->SetIndexName(QStringLiteral("ixDleDruhu"));
    OpenTable(*taSkladby);
    taZamest->SetIndexName(QString());
    OpenTable(*taZamest);
    for (TFTable *child : ZamestChildren()) {
        // The link is set anew before each opening, which also undoes an order a window gave the
        // child. taZamest is open by now, so the child opens on the rows of a current master
        // record.
        linkToZamest(*child);
        OpenTable(*child);
    }
    for (TFTable *table : PayrollTables{taDoch, taMzdy}) {
        table->SetIndexName(QString());
        OpenTable(*table);
    }
    for (TFTable *child : MzdyChildren()) {
        // The same for the wage items, which is why taMzdy is opened in the loop before this one.
        linkToMzdy(*child);
        OpenTable(*child);
    }
    // The handlers are put on field objects, so this has to follow the opening of the tables and
    // is repeated with each one.
    for (const TTableEntry &entry : m_entries)
        wireSetTexts(*entry.Table);
    // The last steps depend on the opened tables: generators are compared with the keys in them,
    // the parameter table is brought to one row, and then the rules are made on that finished
    // state.
    CheckKeyGenerators();
    EnsureOneMParZpr();
    NewMzda = 0;
    createRules();
}

void TdmM::CheckData(TUdrzbaItem &item)
{
    // Upkeep is handed the same item amounts and calculation inputs as the wage rules, so both
    // count with one implementation.
    RunPayrollUpkeep(*this, item, *m_itemAmounts, m_calcInputs.get());
}

void TdmM::CheckKeyGenerators()
{
    TdmLsys *lsys = Company().Lsys();
    // Without a connected system module there are no generators to raise; the step is passed over
    // silently and the payroll tables still open.
    if (!lsys || !lsys->IsConnected())
        return;
    // One commit for all fifteen, which opening a company on a server feels.
    TUnitOfWork unit(*lsys->dbS());
    for (TFTable *table : KeyedTables()) {
        int before = 0;
        int after = 0;
        lsys->CheckKeyGen(table, before, after);
    }
    // An exception at one table leaves the loop before this point, so the commit is skipped for
    // the whole set and not just for that table.
    unit.Commit();
}

void TdmM::CloseMTables()
{
    // The rules work on open tables, so they go before the first one closes. The wage group
    // follows, then attendance, then the employee children, and the cards close ahead of the code
    // lists.
    dropRules();
    for (TFTable *child : MzdyChildren())
        child->Close();
    taMzdy->Close();
    taDoch->Close();
    for (TFTable *child : ZamestChildren())
        child->Close();
    for (TFTable *table : PayrollTables{taZamest, taPojist, taFunkce, taPrace, taOdvody, taPlankal, taPlatidl,
                                        taPracov, taStav, taPlTridy, taVzdel, taSkladby, taMParUct})
        table->Close();
}

// A switch to another company closes this one's tables in their order before the folder changes.
bool TdmM::ConnectData(const QString &localRoot, const QString &sharedRoot, QString &msg, bool noOpen)
{
    CloseMTables();
    // CloseMTables leaves the processing parameters open for its other callers, so they are closed
    // separately before the base class changes the folder.
    taMParZpr->Close();
    return TdmAbsS::ConnectData(localRoot, sharedRoot, msg, noOpen);
}

void TdmM::Disconnect()
{
    CloseMTables();
    taMParZpr->Close();
    TdmAbsS::Disconnect();
}

void TdmM::SetTableDisplayLabels()
{
    TdmAbsS::SetTableDisplayLabels();
    // The captions are written after the base has set its labels, so the module's own names win.
    for (const TTableEntry &entry : m_entries)
        entry.Table->DisplayLabel = entry.Caption;
}

bool TdmM::GetFieldCodes(const TField &field, QStringList &list, int &itemIndex)
{
    return GetPayrollCodeList(field, list, itemIndex);
}

// Every payroll calculation reads the one row of processing parameters: surplus rows go, and an empty
// table gets a row for the month before today with the defaults.
void TdmM::EnsureOneMParZpr()
{
    TFTable &t = *taMParZpr;
    TStoreEvents events(t);
    // With the handlers off, no window reacts to the rows changing and OnNewRecord does not fill
    // the new row, which is why fillNewMParZpr is called directly below. The guards put the mode,
    // the confirmations and then the handlers back on every way out, exceptions included.
    events.DetachAll();
    const auto restore = qScopeGuard([&events] { events.AttachAll(); });
    const TTableExtendedMode mode = t.ExMode;
    // The table normally carries emNoDelete, which would stand in the way of removing surplus
    // rows; the user confirmations are suspended for the same reason.
    t.ExMode = {};
    const std::uint16_t confirm = SuspendConfirmUsr(t);
    const auto restoreMode = qScopeGuard([&t, mode, confirm] {
        t.ExMode = mode;
        RestoreConfirmUsr(t, confirm);
    });
    t.First();
    if (!t.Eof()) {
        // The first row in the table's order is the one kept. Delete moves on to the following row
        // by itself, so the loop has no Next: with three rows, Next stands on the second and two
        // deletions leave the first.
        t.Next();
        while (!t.Eof())
            t.Delete();
        t.First();
        return;
    }
    t.Append();
    fillNewMParZpr(t);
    // fillNewMParZpr has just set these four to false, as for a row a user adds, so this has to
    // come after it: the row the program makes by itself starts with them on.
    for (const char *premium : {"ZaklPremHodM", "ZaklPremMesM", "ZaklPremUkolM", "ZaklPremPripl"})
        t.FieldByName(premium)->SetAsBoolean(true);
    t.Post();
}

bool TdmM::collectUnsaved(std::initializer_list<const TFTable *> group, QString &names) const
{
    // Cleared before the test, so a caller that passes a used string gets no names from an earlier
    // check when the result is false.
    names.clear();
    // The group's first table speaks for the whole group, so the master belongs at the front and
    // the list may not be empty.
    if (!(*group.begin())->Active())
        return false;
    for (const TFTable *table : group)
        if (isUnsaved(*table))
            names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + Caption(table);
    return !names.isEmpty();
}

bool TdmM::HasUnsavedZamestTables(QString &names) const
{
    return collectUnsaved(
        {taZamest, taZa2Dovol, taZa2OpSr, taZa2OpSloz, taZa2OpNezdC, taZa2Nesch, taZa2ArMz, taZa2Deti}, names);
}

bool TdmM::HasUnsavedMzdyTables(QString &names) const
{
    return collectUnsaved({taMzdy, taMz2Srazky, taMz2Neodpr, taMz2Davky, taMz2Vykaz, taMz2Pripl, taMz2Nahr,
                           taMz2Slozky, taMz2NezdC},
                          names);
}

// True means that something is unsaved and the user has been told, so callers stop on true and
// must not add a message of their own.
bool TdmM::CheckUnsavedZamestTables() const
{
    QString names;
    if (!HasUnsavedZamestTables(names))
        return false;
    ShowErrorMsg(QString(), UnsavedTablesText(names));
    return true;
}

bool TdmM::CheckUnsavedMzdyTables() const
{
    QString names;
    if (!HasUnsavedMzdyTables(names))
        return false;
    ShowErrorMsg(QString(), UnsavedTablesText(names));
    return true;
}

bool TdmM::FilterParUctByTyp(int typPar)
{
    // A new filter can move the table off its current row, so it waits until the row is stored or
    // cancelled. Type 2 then leaves the rows with TypPar=2, and a later call replaces that filter.
    if (isUnsaved(*taMParUct))
        return false;
    taMParUct->SetFilter(QStringLiteral("TypPar=%1").arg(typPar));
    taMParUct->SetFiltered(true);
    return true;
}

void TdmM::FloatSetText(TField &field, const QString &text)
{
    // With a format such as 0.00 a typed 12.347 is stored as 12.35, so the stored number equals
    // the one displayed. Without a format the text goes to the field as typed, and blank is caught
    // before that because an empty text is no number.
    if (!field.DisplayFormat().isEmpty())
        field.SetValue(SetFloatFromText(text, GetFormatDecimalsOrder(field.DisplayFormat())));
    else if (text.trimmed().isEmpty())
        field.SetAsFloat(0);
    else
        field.SetAsString(text.trimmed());
}

void TdmM::UpCaseText(TField &field, const QString &text)
{
    // The change follows the default locale's rules, so accented letters are raised too. Spaces
    // are kept, unlike in FloatSetText.
    field.SetAsString(QLocale().toUpper(text));
}

void TdmM::DatumSetText(TField &field, const QString &text)
{
    field.SetValue(DateTextToVariant(text, QDate::currentDate()));
}

QVariant GetMParZprDefaultValue(const TField &field)
{
    for (const auto &entry : ParZprDefaults)
        if (field.FieldName().compare(QLatin1String(entry.Field), Qt::CaseInsensitive) == 0)
            return entry.Value;
    // Returning the current value lets the caller write the result back without a test. Fields
    // that just new rows get, such as MalaOrg or ZakPojSazba, end here as well.
    return field.Value();
}
