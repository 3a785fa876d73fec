/*
 * Owns the program-wide tables and coordinates the modules of the open company. The constructor
 * adds the tables, finishes the base set-up and then attaches the rules, so the handlers meet
 * existing tables. Company modules register in slots, and the calls that connect, close or
 * configure them walk those slots in a fixed order. Labels, hints and read-only marks come from
 * two catalogue tables, chosen by the company's kind of books; a CataloguePass lets many tables
 * share one snapshot of them. The first module made is the one dmG returns.
 */
#include "data/DataModG.h"

#include "data/AgendaForms.h"
#include "data/CheckLists.h"
#include "data/DataModLsys.h"
#include "data/FieldCatalogue.h"
#include "data/ProgramFolders.h"
#include "data/RecordErrors.h"
#include "data/SharedCalc.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "data/schema/InstallData.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/DateEntry.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileNames.h"
#include "lib/util/LocateEx.h"
#include "lib/util/QGGenUtils.h"
#include "lib/util/RecExists.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TForm.h"

#include <QHash>

namespace {
const QString kUsingFieldName = QStringLiteral("Obec");
const QString kObceForm = QStringLiteral("TfmObce");

// Rights entities of the code lists.
constexpr int kEntityObce = 7220;
constexpr int kEntityBanky = 7210;
constexpr int kEntityPravFrm = 7230;
constexpr int kEntityFinUrad = 7240;
constexpr int kEntityKalendar = 6050;

std::unique_ptr<TFTable> table(const QString &name)
{
    auto t = std::make_unique<TFTable>();
    t->SetTableName(name);
    return t;
}

// The same names serve as the detail's index and as the link to the master, so both tables must
// have them, and their order must follow the detail's index.
void linkDetail(TFTable &detail, TDataSource &master, const QString &fields)
{
    detail.SetIndexFieldNames(fields);
    detail.SetMasterFields(fields);
    detail.SetMasterSource(&master);
}

// The municipality check: only a tip for a name short enough to be an abbreviation.
void checkObec(TFTable &obce, const TField *underTest)
{
    TCheckLists &lists = SharedCheckLists();
    lists.Clear();
    TField *obec = obce.FieldByName(kUsingFieldName);
    // Four characters or fewer give the tip: "Brno" gets one, "Praha" does not. With a field under
    // test other than this one the lists are only cleared, so findings of an earlier check do not
    // linger.
    if ((!underTest || underTest == obec) && obec->AsString().size() <= 4)
        lists.Tips.append({QStringLiteral("G004 Neni to kratky nazev obce? ") + obec->AsString(), obec});
}

QStringList texts(const TCheckList &list)
{
    QStringList result;
    for (const TCheckEntry &entry : list)
        result << entry.Text;
    return result;
}

// Set by the first TdmG made and cleared only by that same one, so a further instance leaves dmG
// pointing where it was.
TdmG *instance = nullptr;

TCheckMessages messages(const TCheckList &list)
{
    TCheckMessages result;
    for (const TCheckEntry &entry : list)
        result.append({entry.Text, entry.Field});
    return result;
}

// The kind of books whose catalogue rows a company of the kind also takes.
QString baseKind(const QString &kind)
{
    // A company of kind "C" also takes the rows for "J", and "N", "R" and "V" take those for "P".
    // Any other kind, the empty one included, is its own base, so the base adds nothing for it.
    if (kind == u"C")
        return QStringLiteral("J");
    if (kind == u"N" || kind == u"R" || kind == u"V")
        return QStringLiteral("P");
    return kind;
}
} // namespace

TdmG::TdmG(const TDataModuleContext &context)
    : TdmAbsSL(QStringLiteral("TdmG"), QStringLiteral("TovrelGS"), QStringLiteral("TovrelGL"), context)
{
    addTables();
    FinishCreate();
    // Runs after FinishCreate so that whatever it left in these handlers is cleared. The plain
    // tables are then written without the system handlers and without asking the user.
    for (TFTable *plain : m_plainTables) {
        plain->OnSysNewRecord = nullptr;
        plain->OnSysBeforePost = nullptr;
        plain->OnSysBeforeEdit = nullptr;
        plain->OnSysBeforeDelete = nullptr;
        plain->ConfirmUsrPost = false;
        plain->ConfirmUsrDelete = false;
    }
    setupEvents();
    if (!instance)
        instance = this;
    // Asked on every use, so a company switch changes the labels chosen from then on; the text is
    // empty while no company is open.
    FirmaKind = [] { return IsFirmaOpen() ? CurrentFirma()->TypOrganizace : QString(); };
}

TdmG::~TdmG()
{
    if (instance == this)
        instance = nullptr;
}

bool DmGExists()
{
    return instance != nullptr;
}

TdmG &dmG()
{
    if (!instance)
        throw Exception(QStringLiteral("TdmG neexistuje"));
    return *instance;
}

void TdmG::addTables()
{
    auto local = [this](const char *name, const char *file, bool plain = false) {
        TFTable *t = AddLocalTable(QLatin1String(name), table(QLatin1String(file)));
        if (plain)
            m_plainTables.push_back(t);
        return t;
    };
    auto shared = [this](const char *name, const char *file, bool plain = false) {
        TFTable *t = AddSharedTable(QLatin1String(name), table(QLatin1String(file)));
        if (plain)
            m_plainTables.push_back(t);
        return t;
    };
    taObce = local("taObce", "GOBCE.DB");
    taBanky = local("taBanky", "GBANKY.DB");
    taPravFrm = local("taPravFrm", "GPRAVFRM.DB");
    taFinUrad = local("taFinUrad", "GFINURAD.DB");
    taSvatky = local("taSvatky", "GSVATKY.DB", true);
    taKalendar = shared("taKalendar", "GKALEND.DB");
    taDph = shared("taDph", "GDPH.DB");
    taZalDan = shared("taZalDan", "GZALDAN.DB");
    // A second cursor on the same file as taZalDan, with its own position and without the index
    // that taZalDan gets below.
    taZalDanR = shared("taZalDanR", "GZALDAN.DB", true);
    taParRok = shared("taParRok", "GPARROK.DB");
    taParSD = shared("taParSD", "GPARSD.DB");
    taSouvz = local("taSouvz", "GSOUVZ.DB");
    taOdpSazby = shared("taOdpSazby", "GODPSAZ.DB");
    taPoplatnici = shared("taPoplatnici", "GKLIENTI.DB");
    taPoplatniciDK = shared("taPoplatniciDK", "GKLIENTIDK.DB");
    taPohledy = shared("taPohledy", "GZWP.DB", true);
    taPohlData = shared("taPohlData", "GZWPDATA.DB", true);
    taPohlSloupce = shared("taPohlSloupce", "GZWPSLPC.DB", true);
    taTables = local("taTables", "GZTABLES.DB", true);
    taFields = local("taFields", "GZFIELDS.DB", true);
    taIeTables = local("taIeTables", "GZIETBLS.DB", true);
    taIeFields = local("taIeFields", "GZIEFLDS.DB", true);

    taDph->SetIndexName(QStringLiteral("ixRokD"));
    taZalDan->SetIndexName(QStringLiteral("IxRokD"));
    taParRok->SetIndexName(QStringLiteral("IxRokD"));
    taParSD->SetIndexName(QStringLiteral("IxRokD"));
    taOdpSazby->SetIndexName(QStringLiteral("ixDatumOdD"));

    m_dsPoplatnici = std::make_unique<TDataSource>(taPoplatnici);
    m_dsPohledy = std::make_unique<TDataSource>(taPohledy);
    m_dsPohlData = std::make_unique<TDataSource>(taPohlData);
    m_dsIeTables = std::make_unique<TDataSource>(taIeTables);
    // The view tables form a chain: the current row of taPohledy narrows taPohlData, and the
    // current row there narrows taPohlSloupce by both ids.
    linkDetail(*taPoplatniciDK, *m_dsPoplatnici, QStringLiteral("Id"));
    linkDetail(*taPohlData, *m_dsPohledy, QStringLiteral("PohledID"));
    linkDetail(*taPohlSloupce, *m_dsPohlData, QStringLiteral("PohledID;DataID"));
    linkDetail(*taIeFields, *m_dsIeTables, QStringLiteral("Program;LTable"));
}

void TdmG::guardRights(TFTable *t, int entityId)
{
    // The user is asked for when the event fires, so the rules follow a later logon. A refusal
    // leaves the event by an exception, which keeps the insert, edit or delete from starting.
    t->BeforeInsert = [entityId](TDataSet &) { CurrentUser().RequireAppend(entityId); };
    t->BeforeEdit = [entityId](TDataSet &ds) { CurrentUser().RequireEdit(entityId, ds); };
    t->BeforeDelete = [entityId](TDataSet &) { CurrentUser().RequireFull(entityId); };
}

void TdmG::setupEvents()
{
    guardRights(taObce, kEntityObce);
    guardRights(taBanky, kEntityBanky);
    guardRights(taPravFrm, kEntityPravFrm);
    guardRights(taFinUrad, kEntityFinUrad);
    guardRights(taKalendar, kEntityKalendar);

    taObce->BeforePost = [](TDataSet &ds) {
        // Checks the whole record. Errors stop the post, warnings stop it unless the user answers
        // Yes, and tips do not hold it up; the lists stay filled for AfterPost to store.
        checkObec(static_cast<TFTable &>(ds), nullptr);
        const TCheckLists &lists = SharedCheckLists();
        if (!lists.Errors.isEmpty()) {
            ShowErrorListMsg(QString(), texts(lists.Errors));
            Abort();
        }
        if (!lists.Warnings.isEmpty() && AskSaveWithWarnings(QString(), texts(lists.Warnings)) != IDYES)
            Abort();
    };
    auto storeChecks = [this](TFTable &obce, const TField *field) {
        // Findings have a place to go only while the company's Lsys module is registered; an empty
        // slot makes the cast give null and they are dropped. The lists are read as the last check
        // left them, so this call must follow the check it reports.
        auto *lsys = dynamic_cast<TdmLsys *>(CompanyModule(TCompanyModule::Lsys));
        if (!lsys)
            return;
        TCheckLists &lists = SharedCheckLists();
        TCheckMessages errors = messages(lists.Errors);
        TCheckMessages warnings = messages(lists.Warnings);
        TCheckMessages tips = messages(lists.Tips);
        bool activated = false;
        bool known = false;
        const QWidget *form = GetAgendaForm(kObceForm, activated, false, known);
        lsys->StoreMessages(kObceForm, form, &obce, field, errors, warnings, tips);
    };
    taObce->AfterPost = [storeChecks](TDataSet &ds) { storeChecks(static_cast<TFTable &>(ds), nullptr); };
    taObce->AfterCancel = [storeChecks](TDataSet &ds) {
        // After a cancel the lists still describe the abandoned edit, so the record as it now
        // stands is checked again before storing.
        checkObec(static_cast<TFTable &>(ds), nullptr);
        storeChecks(static_cast<TFTable &>(ds), nullptr);
    };
    taObce->AfterOpen = [this, storeChecks](TDataSet &) {
        TField *obec = taObce->FindField(kUsingFieldName);
        // The table can be opened many times; a field that already has a handler keeps it.
        if (!obec || obec->OnChange)
            return;
        obec->OnChange = [this, storeChecks](TField &field) {
            checkObec(*taObce, &field);
            const TCheckLists &lists = SharedCheckLists();
            if (!lists.Errors.isEmpty())
                ShowErrorListMsg(QString(), texts(lists.Errors));
            storeChecks(*taObce, &field);
        };
    };

    taKalendar->AfterOpen = [this](TDataSet &) {
        if (TField *datum = taKalendar->FindField(QStringLiteral("Datum")))
            datum->OnSetText = [](TField &field, const QString &text) {
                field.SetValue(DateTextToVariant(text, QDate::currentDate()));
            };
    };
    taKalendar->OnCalcFields = [](TDataSet &ds) {
        TField *name = ds.FindField(QStringLiteral("CaNazevDne"));
        if (name)
            name->SetAsString(GetDayOfWeekName(ds.FieldByName(QStringLiteral("Datum"))->AsDateTime().date()));
    };

    taPohledy->BeforeDelete = [this](TDataSet &ds) {
        // Deleting the rows through taPohlData fires that table's own BeforeDelete, which removes
        // the rows of taPohlSloupce first. Deleting one view thus works from the innermost table
        // outwards.
        deleteDetails(*taPohlData, QStringLiteral("PohledID"), {ds.FieldValue(QStringLiteral("PohledID"))});
    };
    taPohlData->BeforeDelete = [this](TDataSet &ds) {
        deleteDetails(*taPohlSloupce, QStringLiteral("PohledID;DataID"),
                      {ds.FieldValue(QStringLiteral("PohledID")), ds.FieldValue(QStringLiteral("DataID"))});
    };

    auto guardClients = [this](TDataSet &) {
        // The flag covers adding and deleting clients; nothing here applies it to editing one. The
        // abort shows no message.
        if (!AllowPoplatniciChange)
            Abort();
    };
    taPoplatnici->BeforeInsert = guardClients;
    // A client's further persons go with the client; deleting one person deletes that person alone.
    taPoplatnici->BeforeDelete = [this, guardClients](TDataSet &ds) {
        guardClients(ds);
        deleteClientPersons();
    };
}

// Deletes the detail rows that belong to a master row through their own table, so that their own
// before-delete rules remove what hangs on them in turn.
void TdmG::deleteDetails(TFTable &detail, const QString &fieldNames, const QVariantList &values)
{
    if (!detail.Active())
        OpenTable(detail);
    const QStringList names = fieldNames.split(QLatin1Char(';'));
    // Every named field must match, not just the first: for "PohledID;DataID" a row of the same
    // view with another DataID stays.
    auto belongs = [&] {
        for (int i = 0; i < names.size(); ++i)
            if (detail.FieldValue(names[i]) != values.value(i))
                return false;
        return true;
    };
    detail.First();
    while (!detail.Eof()) {
        // Delete leaves the cursor on the following row, so Next is called only for rows that
        // stay. With rows 1 and 2 both belonging, a Next after deleting 1 would pass over 2.
        if (belongs())
            detail.Delete();
        else
            detail.Next();
    }
}

void TdmG::deleteClientPersons()
{
    TFTable &persons = *taPoplatniciDK;
    const bool confirm = persons.ConfirmUsrDelete;
    // The confirmation is off for the loop, which could otherwise ask once per person, and its
    // former setting is put back after success, an abort or an error.
    persons.ConfirmUsrDelete = false;
    try {
        deleteDetails(persons, QStringLiteral("Id"), {taPoplatnici->FieldValue(QStringLiteral("Id"))});
    } catch (const EAbort &) {
        // EAbort is caught apart from the other exceptions so that a silent stop stays silent and
        // only a real error brings the message.
        persons.ConfirmUsrDelete = confirm;
        throw;
    } catch (const Exception &) {
        persons.ConfirmUsrDelete = confirm;
        ShowErrorMsg(QString(), QStringLiteral("Chyba při mazání osob. Otevřte záložku Osoby a zrušte nejprve "
                                               "všechny další osoby."));
        Abort();
    }
    persons.ConfirmUsrDelete = confirm;
}

bool TdmG::ConnectProgramData(QString &msg)
{
    return ConnectData(GetDataPrgDir(), GetSharedDataPrgDir(), msg, false);
}

void TdmG::OpenTables()
{
    // A data root made by an older program holds the catalogues it brought: they follow the program's.
    MergeProgramCatalogues(*dbL());
    m_passCatalogue.reset(); // a pass around this reads the catalogues as merged
    // Masters stand before their details and the two catalogues come last. taIeTables and
    // taIeFields are not in the list, so this call does not open them.
    for (TFTable *t : {taObce,         taBanky,   taPravFrm,  taSvatky,      taKalendar, taDph,     taSouvz,
                       taOdpSazby,     taFinUrad, taParRok,   taParSD,       taZalDan,   taZalDanR, taPoplatnici,
                       taPoplatniciDK, taPohledy, taPohlData, taPohlSloupce, taTables,   taFields})
        OpenTable(*t);
    // The tables opened before the catalogue take their labels now.
    ApplyFieldCatalog(*this);
}

void TdmG::RegisterAliases()
{
    TdmAbsSL::RegisterAliases();
    TDatabase::SetSessionAlias(QStringLiteral("TovrelWork"), GetRunWorkDir());
}

void TdmG::HookTables()
{
    TdmAbsSL::HookTables();
    for (TFTable *t : {taPohledy, taPohlData, taPohlSloupce})
        t->OnPostError = nullptr;
}

void TdmG::SetConfirmUsr(bool post, bool deleteRecord)
{
    for (TFTable *t : {taKalendar, taObce, taBanky, taPravFrm, taFinUrad, taSouvz}) {
        t->ConfirmUsrPost = post;
        t->ConfirmUsrDelete = deleteRecord;
    }
}

void TdmG::WriteMasterDetails(TExIniFile &ini)
{
    WriteMasterDetail(ini, *taPohlData, taPohledy, 1, QStringLiteral("PohledID"), QStringLiteral("PohledID"));
    WriteMasterDetail(ini, *taPohlSloupce, taPohlData, 1, QStringLiteral("PohledID;DataID"),
                      QStringLiteral("PohledID;DataID"));
}

// --- coordination of the company modules

void TdmG::SetCompanyModule(TCompanyModule which, TdmAbs *module)
{
    // The slot holds a bare pointer and owns nothing, so the module must be taken out with nullptr
    // before it is destroyed. The former entry is simply overwritten.
    m_modules[size_t(which)] = module;
}

TdmAbs *TdmG::CompanyModule(TCompanyModule which) const
{
    return m_modules[size_t(which)];
}

std::vector<TdmAbs *> TdmG::existingModules(std::initializer_list<TCompanyModule> order) const
{
    std::vector<TdmAbs *> result;
    // The caller's order is kept and empty slots are skipped: {Lsys, L, C} with no L registered
    // gives Lsys and C.
    for (TCompanyModule which : order)
        if (TdmAbs *module = CompanyModule(which))
            result.push_back(module);
    return result;
}

std::vector<TdmAbs *> TdmG::AllModules()
{
    using M = TCompanyModule;
    std::vector<TdmAbs *> result{this};
    for (TdmAbs *module : existingModules({M::Lsys, M::L, M::C, M::J, M::S, M::M, M::K}))
        result.push_back(module);
    return result;
}

bool TdmG::ConnectFirmaData(const QString &localRoot, const QString &sharedRoot, QString &msg, bool noOpen)
{
    using M = TCompanyModule;
    const CataloguePass pass(*this); // every table opened takes its labels
    BeginWaitCursor();
    bool ok = true;
    try {
        for (TdmAbs *module : existingModules({M::Lsys, M::L, M::C, M::S, M::M, M::J, M::K})) {
            // Cleared before each module, so a text left after a failure comes from the module
            // that failed. The first failure ends the loop, and modules connected before it stay
            // connected.
            msg.clear();
            if (!module->ConnectData(localRoot, sharedRoot, msg, noOpen)) {
                ok = false;
                break;
            }
        }
    } catch (...) {
        EndWaitCursor();
        throw;
    }
    EndWaitCursor();
    if (ok) {
        const DiskSpaceWarning warn = [](const QString &message, bool) {
            ShowWarningMsg(QString(), message);
            return false;
        };
        CheckFreeDiskSpace(localRoot, 30, true, false, warn);
        // A shared root at the same place is not checked again, which would repeat the same
        // warning. The space checks do not change the result.
        if (!IsSamePath(localRoot, sharedRoot))
            CheckFreeDiskSpace(sharedRoot, 30, true, false, warn);
    }
    return ok;
}

void TdmG::DisconnectFirmaData()
{
    using M = TCompanyModule;
    // Exactly the reverse of the connecting order, so a module goes before those connected ahead
    // of it.
    for (TdmAbs *module : existingModules({M::K, M::J, M::M, M::S, M::C, M::L, M::Lsys}))
        module->Disconnect();
}

TdmG::CataloguePass::CataloguePass(TdmG &dm)
    : m_dm(dm)
{
    ++m_dm.m_cataloguePasses;
}

TdmG::CataloguePass::~CataloguePass()
{
    // Passes nest: ApplyFieldCatalogToAll counts 1, each module's own pass raises it to 2 and
    // back, and the snapshot is dropped only when the count returns to 0.
    if (--m_dm.m_cataloguePasses == 0)
        m_dm.m_passCatalogue.reset();
}

const TCatalogueSnapshot *TdmG::catalogueOfPass()
{
    // A null result sends the callers to the tables themselves. Otherwise the first request in a
    // pass builds the snapshot and later ones share it; the pointer stays the module's and must
    // not be kept beyond the pass.
    if (m_cataloguePasses == 0 || !taFields->Active() || !taTables->Active())
        return nullptr;
    if (!m_passCatalogue)
        m_passCatalogue = std::make_unique<TCatalogueSnapshot>(
            *taFields->Database(), taTables->FieldByName(QStringLiteral("TableName"))->Size());
    return m_passCatalogue.get();
}

void TdmG::ApplyFieldCatalogToAll()
{
    using M = TCompanyModule;
    const CataloguePass pass(*this);
    for (TdmAbs *module : existingModules({M::L, M::Lsys, M::C, M::J, M::K, M::M, M::S}))
        ApplyFieldCatalog(*module);
}

void TdmG::ApplyFieldCatalog(TdmAbs &module)
{
    const CataloguePass pass(*this);
    for (TFTable *t : module.Tables())
        ApplyFieldCatalog(*t);
}

void TdmG::ApplyFieldCatalog(TFTable &table)
{
    // The catalogues describe neither themselves nor anything before they are open.
    if (&table == taFields || &table == taTables || !taFields->Active())
        return;
    table.DisplayLabel = GetTableDisplayLabel(table);
    if (table.FieldCount() == 0)
        return;
    if (const TCatalogueSnapshot *pass = catalogueOfPass()) {
        applyFieldRows(table, pass->fieldsOf(table.TableName()));
        return;
    }
    // Outside a pass one query fetches the table's rows. It runs beside taFields, so the cursor
    // there is not moved, and its order decides between rows of equal rank.
    std::vector<TCatalogueFieldRow> rows;
    TQuery query(taFields->Database());
    query.SetSQL(QStringLiteral("SELECT FieldName, ProUcto, DisplayLabel, LKForm FROM GZFIELDS WHERE TableName = "
                                ":TableName ORDER BY FieldName, ProUcto"));
    query.ParamByName(QStringLiteral("TableName")) = table.TableName();
    query.Open();
    for (; !query.Eof(); query.Next())
        rows.push_back({query.Fields(0)->AsString(), query.Fields(1)->AsString(), query.Fields(2)->AsString(),
                        query.Fields(3)->AsString()});
    applyFieldRows(table, rows);
}

// A field takes the row common to every kind of books, else the row of the company's kind, else of its
// base kind, as FindFieldInfo positions; of two rows of one rank the first in the rows' order.
void TdmG::applyFieldRows(TFTable &table, const std::vector<TCatalogueFieldRow> &rows)
{
    const QString kind = FirmaKind();
    const QString base = baseKind(kind);
    struct Ranked
    {
        QString label;
        bool lookup = false;
        int rank = 3;
    };
    QHash<QString, Ranked> ranked;
    for (const TCatalogueFieldRow &row : rows) {
        // For a company of kind "C" the row with no kind ranks 0, "C" 1, "J" 2 and "P" 3. Rank 3
        // never takes over the entry, as the comparison is strict and entries start at 3; the
        // strictness also keeps the first of two equal rows.
        const int rank = row.proUcto.isEmpty() ? 0 : row.proUcto == kind ? 1 : row.proUcto == base ? 2 : 3;
        Ranked &field = ranked[row.fieldName.toUpper()];
        if (rank < field.rank)
            field = {row.label, !row.lkForm.isEmpty(), rank};
    }
    for (int i = 0; i < table.FieldCount(); ++i) {
        TField *field = table.Fields(i);
        const auto found = ranked.constFind(field->FieldName().toUpper());
        // The loop above creates an entry even for rows of another kind, hence the test of the
        // rank. A field without a usable row keeps its label but loses a lookup mark set earlier.
        if (found != ranked.cend() && found->rank < 3) {
            field->SetDisplayLabel(found->label);
            field->SetTag(found->lookup ? 1 : 0);
        } else {
            field->SetTag(0);
        }
    }
}

void TdmG::SysAfterOpen(TDataSet &dataSet)
{
    if (auto *table = dynamic_cast<TFTable *>(&dataSet))
        ApplyFieldCatalog(*table);
}

void TdmG::SetConfirmUsrAll(bool post, bool deleteRecord)
{
    using M = TCompanyModule;
    SetConfirmUsr(post, deleteRecord);
    // Lsys is left out of this walk, as of the two below: its confirmations, separators and
    // settings are not touched from here.
    for (TdmAbs *module : existingModules({M::L, M::C, M::S, M::M, M::J, M::K}))
        module->SetConfirmUsr(post, deleteRecord);
}

void TdmG::SetSepThousandAll(bool value)
{
    using M = TCompanyModule;
    SetSepThousand(value);
    for (TdmAbs *module : existingModules({M::L, M::C, M::S, M::M, M::J, M::K}))
        module->SetSepThousand(value);
}

void TdmG::LoadModuleSettings(TExIniFile &ini)
{
    using M = TCompanyModule;
    LoadSettingsFromIni(ini);
    for (TdmAbs *module : existingModules({M::L, M::C, M::S, M::M, M::J, M::K}))
        module->LoadSettingsFromIni(ini);
}

TFTable *TdmG::FindModuleTable(const TdmAbs &module, const QString &tableName)
{
    // Compared exactly, case included; of two cursors on one file, such as taZalDan and taZalDanR,
    // the one earlier in Tables() is returned.
    for (TFTable *t : module.Tables())
        if (t->TableName() == tableName)
            return t;
    return nullptr;
}

// Closed from the office module's back to this module's, so that reopening from the end of the list
// brings this module's tables back first, each database's in their former order.
void TdmG::CloseAllDataSets()
{
    using M = TCompanyModule;
    m_closedDataSets.clear();
    std::vector<TdmAbs *> order = existingModules({M::K, M::J, M::M, M::S, M::C, M::L, M::Lsys});
    order.push_back(this);
    for (TdmAbs *module : order) {
        const auto &tables = module->Tables();
        // All open tables are listed before the first is closed, so closing one cannot change what
        // the list records. Tables A, B and C are listed C, B, A and reopened A, B, C.
        for (auto it = tables.rbegin(); it != tables.rend(); ++it)
            if ((*it)->Active())
                m_closedDataSets.push_back(*it);
    }
    for (TDataSet *ds : m_closedDataSets) {
        ds->DisableControls();
        ds->Close();
    }
}

void TdmG::ReopenDataSets()
{
    for (auto it = m_closedDataSets.rbegin(); it != m_closedDataSets.rend(); ++it) {
        TDataSet &ds = **it;
        // Handlers are off while the data set opens, so its AfterOpen rules do not run, and they
        // come back whether or not it opened. A failure does not stop the rest of the list.
        TStoreEvents events(ds);
        try {
            events.DetachAll();
            ds.Open();
            ds.EnableControls();
        } catch (const EAbort &) {
        } catch (const Exception &) {
        }
        events.AttachAll();
    }
    m_closedDataSets.clear();
}

// --- the field and table catalogue

bool TdmG::FindFieldInfo(const QString &tableName, const QString &fieldName)
{
    const QString kind = FirmaKind();
    const QString base = baseKind(kind);
    if (!taFields->Active())
        return false;
    // A hit leaves taFields on the row found, and the callers read their column from there right
    // afterwards. For a company of kind "N" the searches go for the empty kind, then "N", then
    // "P".
    if (taFields->FindKey({tableName, fieldName, QString()}))
        return true;
    if (!kind.isEmpty() && taFields->FindKey({tableName, fieldName, kind}))
        return true;
    return !base.isEmpty() && taFields->FindKey({tableName, fieldName, base});
}

QHash<QString, TFieldCatalogRow> TdmG::FieldCatalogRows(const QString &tableName)
{
    QHash<QString, TFieldCatalogRow> rows;
    if (!taFields->Active())
        return rows;
    // As FindFieldInfo's key searches: names compared exactly, the row common to every kind of books
    // before the company's kind before its base kind.
    const QString kind = FirmaKind();
    const QString base = baseKind(kind);
    auto rank = [&](const QString &proUcto) {
        if (proUcto.isEmpty())
            return 0;
        if (!kind.isEmpty() && proUcto == kind)
            return 1;
        if (!base.isEmpty() && proUcto == base)
            return 2;
        return 3;
    };
    QHash<QString, int> ranks;
    TQuery query(taFields->Database());
    query.SetSQL(QStringLiteral("SELECT TableName, FieldName, ProUcto, Visible, ReadOnly, ShortHint, DisplayLabel "
                                "FROM %1 WHERE TableName = :TableName")
                     .arg(GetSqlTableName(*taFields)));
    query.ParamByName(QStringLiteral("TableName")) = tableName;
    query.Open();
    for (; !query.Eof(); query.Next()) {
        // The database may compare names more loosely than the key search does, so the table name
        // is checked once more.
        if (query.Fields(0)->AsString() != tableName)
            continue;
        const QString proUcto = query.Fields(2)->AsString();
        const int r = rank(proUcto);
        const QString name = query.Fields(1)->AsString();
        const auto known = ranks.constFind(name);
        // Rows for another kind are dropped, and a row already kept gives way only to a lower
        // rank: "C" replaces "J", but a second "C" row does not replace the first.
        if (r == 3 || (known != ranks.cend() && *known <= r))
            continue;
        ranks.insert(name, r);
        const QString hint = query.Fields(5)->AsString();
        rows.insert(name, {proUcto, query.Fields(3)->AsBoolean(), query.Fields(4)->AsBoolean(),
                           hint.isEmpty() ? query.Fields(6)->AsString() : hint});
    }
    return rows;
}

bool TdmG::IsFieldForFirma()
{
    // Reads the row taFields stands on, so the caller must have positioned it.
    return IsFieldForFirma(taFields->FieldByName(QStringLiteral("ProUcto"))->AsString());
}

bool TdmG::IsFieldForFirma(const QString &proUcto)
{
    const QString kind = FirmaKind();
    if (kind.isEmpty())
        return false;
    if (proUcto.isEmpty())
        return true;
    // Here ProUcto is taken as a set of letters and one shared letter is enough: "JP" fits a
    // company of kind "C" through the "J" in "JC", while "P" alone does not. With no company kind
    // known, even a row common to all kinds has been refused above.
    QString accepted = kind;
    if (kind == u"C")
        accepted = QStringLiteral("JC");
    else if (kind == u"R" || kind == u"N" || kind == u"V")
        accepted = QStringLiteral("P") + kind;
    for (QChar letter : accepted)
        if (proUcto.contains(letter))
            return true;
    return false;
}

QString TdmG::GetFieldDisplayLabel(const TField &field)
{
    const auto *t = dynamic_cast<const TTable *>(field.DataSet());
    if (t && FindFieldInfo(t->TableName(), field.FieldName()))
        return taFields->FieldByName(QStringLiteral("DisplayLabel"))->AsString();
    return field.FieldName();
}

QString TdmG::GetFieldShortHint(const TField &field)
{
    const auto *t = dynamic_cast<const TTable *>(field.DataSet());
    if (t && FindFieldInfo(t->TableName(), field.FieldName())) {
        const QString hint = taFields->FieldByName(QStringLiteral("ShortHint"))->AsString();
        if (!hint.isEmpty())
            return hint;
        return taFields->FieldByName(QStringLiteral("DisplayLabel"))->AsString();
    }
    return field.DisplayLabel();
}

bool TdmG::IsFieldReadOnly(const TField &field)
{
    const auto *t = dynamic_cast<const TTable *>(field.DataSet());
    return t && FindFieldInfo(t->TableName(), field.FieldName()) &&
           taFields->FieldByName(QStringLiteral("ReadOnly"))->AsBoolean();
}

bool TdmG::GetFieldLookup(const TField &field, QString &lkForm, QString &lkFields)
{
    lkForm.clear();
    lkFields.clear();
    const auto *t = dynamic_cast<const TTable *>(field.DataSet());
    if (!t || !FindFieldInfo(t->TableName(), field.FieldName()))
        return false;
    lkForm = taFields->FieldByName(QStringLiteral("LKForm"))->AsString();
    lkFields = taFields->FieldByName(QStringLiteral("LKFields"))->AsString();
    // True says that the catalogue has a row, not that a lookup form is set: lkForm may still be
    // empty.
    return true;
}

QString TdmG::catalogueKey(const TTable &table) const
{
    // A nonzero Tag picks a catalogue row of its own for one table object: "GOBCE.DB" with Tag 2
    // becomes "GOBCE.DB_2".
    return table.Tag != 0 ? table.TableName() + QLatin1Char('_') + QString::number(table.Tag) : table.TableName();
}

QString TdmG::GetTableDisplayLabel(const TTable &table)
{
    if (const TCatalogueSnapshot *pass = catalogueOfPass()) {
        const TCatalogueTableRow *row = pass->table(catalogueKey(table));
        return row ? CatalogueTableLabel(*row, FirmaKind()) : QString();
    }
    if (!taTables->Active() || !taTables->FindKey({catalogueKey(table)}))
        return QString();
    const auto label = [this](const char *column) { return taTables->FieldByName(QLatin1String(column))->AsString(); };
    return CatalogueTableLabel({label("DisplayLabelDU"), label("DisplayLabelJU"), label("DisplayLabelPU")},
                               FirmaKind());
}

// --- other services

std::unique_ptr<TBoFirma> TdmG::GetFirmaById(int id)
{
    // The caller owns the returned object, which is separate from the open company's; ids of 0 and
    // below give null without touching the database.
    if (id <= 0)
        return nullptr;
    auto firma = std::make_unique<TBoFirma>(&DbFirma());
    firma->SetId(id);
    firma->Load();
    return firma;
}

int TdmG::NextPohledID()
{
    // With 7 as the highest id the result is 8. Nothing is stored here, so a second call before
    // the new view is posted gives 8 again.
    return SelectMaxInteger(QStringLiteral("PohledID"), *taPohledy) + 1;
}

bool TdmG::HasKalendarUpozorneni(const QDate &date)
{
    return RecExists(*taKalendar, QStringLiteral("Datum;Upozornit"), QVariantList{date, true});
}

bool TdmG::TrimPsc(QString &psc)
{
    psc = psc.trimmed();
    // The text is changed in place even when the answer is false. " 110 00 " becomes "110 00",
    // whose six characters are too many; an empty code passes.
    return psc.size() <= 5;
}

bool TdmG::GetObecField(const QString &psc, const QString &fieldName, QString &value)
{
    value.clear();
    if (!taObce->Active())
        OpenTable(*taObce);
    const QString keys = QStringLiteral("PSC;HlavniPosta");
    const QVariantList keyValues{psc, true};
    // While a record of taObce is being edited, searching in that table would move away from it,
    // so a clone with its own cursor does the search and the edit stays untouched.
    if (taObce->State() != dsEdit && taObce->State() != dsInsert) {
        const QVariant found = LookupEx(*taObce, keys, keyValues, fieldName, QVariant(), true, true);
        value = found.isNull() ? QString() : found.toString();
    } else {
        std::unique_ptr<TTable> clone = CreateTableClone(*taObce);
        clone->Open();
        if (clone->Locate(keys, keyValues))
            value = clone->FieldByName(fieldName)->AsString();
    }
    return !value.isEmpty();
}

void BindProgramWideModule(TDataModuleContext &context, TdmG &dmG)
{
    // The bound functions keep this pointer, so the module must outlive their use through the
    // context.
    TdmG *module = &dmG;
    context.SystemModule = module;
    context.IsFieldReadOnly = [module](const TField &field) { return module->IsFieldReadOnly(field); };
    context.TableDisplayLabel = [module](const TFTable &t) { return module->GetTableDisplayLabel(t); };
    context.HandleKeyViolation = HandleKeyViolation;
    BindProgramWideLists(context.Company, dmG);
}

void BindProgramWideLists(TCompanyContext &company, TdmG &dmG)
{
    TdmG *module = &dmG;
    company.Banky = [module] { return module->taBanky; };
    // The slot is read at each call, so a module registered or removed later is noticed without
    // binding again.
    company.Lsys = [module] { return dynamic_cast<TdmLsys *>(module->CompanyModule(TCompanyModule::Lsys)); };
    company.Module = [module](TCompanyModule which) { return module->CompanyModule(which); };
}
