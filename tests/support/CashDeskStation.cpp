/*
 * Builds a whole cash-desk station inside one process and takes it down again. The constructor
 * goes from the general to the particular: parameters, rights and user, then the program-wide
 * module, the ledger, the open company and last the accounting module with its form, later steps
 * relying on earlier ones. With create it also stores the tables and rows that the following steps
 * read; a second station on the same root finds them there. SaveVoucher then fills in a voucher as
 * typing would, while scripted messages and a counting window stand in for the user.
 */
#include "tests/support/CashDeskStation.h"

#include <algorithm>

#include "tests/support/ScriptedMessages.h"

#include "data/DataModG.h"
#include "data/Nesrovnalosti.h"
#include "data/PrgParam.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/rights/AccessControl.h"
#include "data/schema/FolderBuilders.h"
#include "data/users/CurrentUser.h"
#include "data/users/OpenCompany.h"
#include "data/users/TBoUser.h"
#include "data/users/TDbUser.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/Pokladna.h"
#include "ledger/PokladnaSD.h"
#include "ledger/PostingService.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/TForm.h"

#include <QDate>
#include <QDir>

namespace {

// Stores a row into the table of a module's table, past its rules.
void storeStationRow(TFTable &like, std::initializer_list<std::pair<const char *, QVariant>> values)
{
    // A table object of its own on the same stored table, so the rules attached to the module's
    // object do not run. The module's object does not take part in the store and has to be
    // refreshed afterwards.
    TFTable t(like.Database());
    t.SetTableName(like.TableName());
    t.SetDatabaseName(like.DatabaseName());
    t.ConfirmUsrPost = false;
    t.Open();
    t.Append();
    for (const auto &[name, value] : values)
        t.FieldByName(name)->SetValue(value);
    t.Post();
    t.Close();
}

} // namespace

// The order of the members matters: if the station's constructor throws, its destructor does not
// run and these are destroyed from the last to the first. So the navigator goes before its series,
// the modules before their contexts, and the messages last.
struct CashDeskStation::Program
{
    std::optional<ScriptedMessages> messages;
    std::unique_ptr<TBoPrgParam> param;
    std::unique_ptr<TCompanyObjects> companies;
    TDataModuleContext gContext;
    TDataModuleContext context;
    std::unique_ptr<TdmG> g;
    std::unique_ptr<TdmL> l;
    std::unique_ptr<TdmC> c;
    std::unique_ptr<TForm> form;
    std::unique_ptr<TTable> series;
    std::unique_ptr<TDataSource> navigator;
};

CashDeskStation::CashDeskStation(const QString &root, bool create)
    : m_program(std::make_unique<Program>())
{
    Program &p = *m_program;
    // The script is in place before anything else is made, so a question asked during the start
    // already meets it.
    p.messages.emplace();
    p.param = std::make_unique<TBoPrgParam>(root, QStringList{QStringLiteral("tovrel"), root});
    p.param->SetNetFileDir(root);
    CreateAccessControl(SubjectKind::Firm);
    p.companies = CreateCompanyObjects();
    CreateCurrentUser();
    DbUser().CreateTables();
    CurrentUser().MakeDefaultAdmin();
    CurrentUser().SetUserName(QStringLiteral("novak"));
    // The company's id 5 has to be the same here, in the TBoFirma record and in the open-company
    // source below, or the user's rights would belong to another company.
    CurrentUser().AddFirmaWithAdminDefaults(5);
    // The callback holds this station's address, so the destructor must reset it before the
    // station is gone. It counts the window and returns a default answer without showing anything.
    TNesrovnalostiServices::Window = [this](TNesrovnalostiModel &) {
        ++m_windows;
        return TNesrovnalostiAnswer{};
    };
    TNesrovnalostiServices::FocusField = [](TField &) {};

    // The program-wide data: the VAT rates in force.
    const QString gRoot = QDir(root).filePath(QStringLiteral("G"));
    QDir().mkpath(gRoot);
    p.gContext.UserId = [] { return 1; };
    p.g = std::make_unique<TdmG>(p.gContext);
    BindProgramWideModule(p.gContext, *p.g);
    p.g->FirmaKind = [] { return QStringLiteral("P"); };
    QString msg;
    if (!p.g->ConnectData(gRoot, gRoot, msg, true))
        throw Exception(msg);
    if (create) {
        CreateGDataLTables(*p.g->dbL());
        CreateGDataSTables(*p.g->dbS());
        // The only rates row is valid from 1.1.2013, well before 2.3.2026, the date SaveVoucher
        // gives its vouchers.
        p.g->dbS()->ExecSQL(QStringLiteral("INSERT INTO GDPH (DatumOd, SazbaDPHz, SazbaDPHs) VALUES (?, ?, ?)"),
                            {QDate(2013, 1, 1), 21.0, 15.0});
    }
    p.g->OpenTables();

    // The ledger and accounting modules of the company.
    p.context.UserId = [] { return 1; };
    BindRunObjects(p.context.Company);
    BindProgramWideLists(p.context.Company, *p.g);
    p.context.TableDisplayLabel = [](const TFTable &table) { return table.TableName(); };
    p.l = std::make_unique<TdmL>(p.context);
    if (!p.l->ConnectData(root, root, msg, true))
        throw Exception(msg);
    if (create) {
        CreateLDataSTables(*p.l->dbS());
        CreateLDataLTables(*p.l->dbL());
        p.l->dbS()->ExecSQL(QStringLiteral("INSERT INTO LFIRMA (Mena, DruhPS, PouzitCiziMeny, DPHZaokMist, "
                                           "ImplZpusobUctovani) VALUES (?, ?, ?, ?, ?)"),
                            {QStringLiteral("CZK"), QStringLiteral("PS"), 1, 0, QStringLiteral("A")});
    }
    p.l->OpenTables();
    auto firma = std::make_unique<TBoFirma>(&DbFirma());
    firma->SetId(5);
    firma->Oznaceni = QStringLiteral("Pekárna");
    firma->SetAdresar(QStringLiteral("PEKARNA"));
    firma->TypOrganizace = QStringLiteral("P");
    firma->PlatDPH = true;
    // The current company and the open-company source are set before FirmaChanged, so the ledger
    // is told of the change when the new company is already in place.
    SetCurrentFirma(std::move(firma));
    SetOpenCompanySource([] { return std::optional<TRightsCompany>(TRightsCompany{5}); });
    p.l->FirmaChanged();
    p.l->SetConfirmUsr(false, false);
    if (create) {
        TdmL &l = *p.l;
        storeStationRow(*l.taAgendy, {{"Agenda", QStringLiteral("P")}});
        storeStationRow(*l.taMeny, {{"Mena", QStringLiteral("CZK")}, {"Kurz", 1}, {"Mnozstvi", 1}});
        // PocetAU follows from the length of the number: 211 has three characters and gets 1,
        // 211000 has six and gets 0.
        for (const char *ucet : {"211", "211000", "602", "602000", "501", "501000"})
            storeStationRow(*l.taRozvrh, {{"Ucet", QString::fromLatin1(ucet)},
                                          {"TypUctu", QStringLiteral("A")},
                                          {"PocetAU", qstrlen(ucet) == 3 ? 1 : 0}});
        for (const auto &[druh, smer, md, d] :
             {std::tuple{"PRI", "P", "211000", "602000"}, std::tuple{"VYD", "V", "501000", "211000"}})
            storeStationRow(*l.taDruhy, {{"Druh", QString::fromLatin1(druh)},
                                         {"Nazev", QString::fromLatin1(druh)},
                                         {"SmerPlatby", QString::fromLatin1(smer)},
                                         {"UcetMD", QString::fromLatin1(md)},
                                         {"UcetD", QString::fromLatin1(d)}});
        storeStationRow(*l.taDoklRady, {{"Rada", QStringLiteral("PO")},
                                        {"Nazev", QStringLiteral("Pokladna")},
                                        {"Agenda", QStringLiteral("P")},
                                        {"PristiCislo", QStringLiteral("0001")},
                                        {"Mena", QStringLiteral("CZK")},
                                        {"PS", 0.0},
                                        {"Prijem", 0.0},
                                        {"Vydej", 0.0}});
        // The rows above went in through other table objects, so these open tables must read them
        // again before the accounting module starts to use them.
        for (TFTable *table : {l.taAgendy, l.taMeny, l.taRozvrh, l.taDruhy, l.taDoklRady})
            table->Refresh();
        // This connection lives only to the end of the block: the accounting tables exist and the
        // folder is closed again before ConnectData below opens it for the module.
        TDatabase folder(QDir(root).filePath(QStringLiteral("CDATA/S")));
        CreateCDataSTables(folder);
    }
    p.c = std::make_unique<TdmC>(p.context, *p.l);
    if (!p.c->ConnectData(root, root, msg, false))
        throw Exception(msg);
    p.c->SetConfirmUsr(false, false);
    p.c->SetPosting(MakeEnginePosting(*p.c));

    // The cash form open on the series PO.
    p.form = std::make_unique<TForm>();
    p.c->SetAgendaForm(*p.c->taPokladna, p.form.get());
    // A separate table object stands on PO, so that finding the series does not move the ledger's
    // own taDoklRady.
    p.series = CreateTableClone(*p.l->taDoklRady);
    p.series->Open();
    p.series->FindKey({QStringLiteral("PO")});
    p.navigator = std::make_unique<TDataSource>(p.series.get());
    p.c->taPokladna->SetMasterSource(p.navigator.get());
    // Tied to the series row through Rada, the vouchers take their series from the navigator; that
    // is why SaveVoucher sets none.
    p.c->taPokladna->SetMasterFields(QStringLiteral("Rada"));
}

CashDeskStation::~CashDeskStation()
{
    Program &p = *m_program;
    // A test that stopped halfway may leave a row in edit or insert; it is dropped here, while the
    // modules and the form it may need still exist.
    for (TFTable *table : {static_cast<TFTable *>(p.c->taPokladnaSD), static_cast<TFTable *>(p.c->taPokladna)})
        if (table->State() == dsEdit || table->State() == dsInsert)
            table->Cancel();
    // The table lets go of the source before the source is freed, and of the form likewise below;
    // otherwise it would keep a pointer to a deleted object.
    p.c->taPokladna->SetMasterSource(nullptr);
    p.navigator.reset();
    p.series.reset();
    p.c->SetAgendaForm(*p.c->taPokladna, nullptr);
    p.form.reset();
    // The modules go in the reverse order of their making: the accounting module was built on the
    // ledger, and the ledger's context is bound to the program-wide module.
    p.c.reset();
    p.l.reset();
    p.g.reset();
    TNesrovnalostiServices::Window.Reset();
    TNesrovnalostiServices::FocusField.Reset();
    SetOpenCompanySource({});
    SetCurrentFirma(nullptr);
    FreeCurrentUser();
    FreeAccessControl();
    p.companies.reset();
    p.param.reset();
    p.messages.reset();
}

QString CashDeskStation::SaveVoucher(const QString &druh, double castka)
{
    TFTable &voucher = *m_program->c->taPokladna;
    voucher.Append();
    voucher.FieldByName(QStringLiteral("KdyVystaveno"))->SetValue(QDate(2026, 3, 2));
    voucher.FieldByName(QStringLiteral("ZpusobUctovani"))->SetAsString(QStringLiteral("A"));
    voucher.FieldByName(QStringLiteral("Druh"))->SetAsString(druh);
    voucher.FieldByName(QStringLiteral("CastkaVlastni"))->SetAsFloat(castka);
    voucher.Post();
    // Read only after Post, since the number offered at Append can change during the save when
    // another station has taken it.
    return voucher.FieldByName(QStringLiteral("Doklad"))->AsString();
}

TdmL &CashDeskStation::Ledger()
{
    return *m_program->l;
}

TdmC &CashDeskStation::Accounting()
{
    return *m_program->c;
}

int CashDeskStation::Questions() const
{
    const auto &asked = m_program->messages->Asked();
    return int(std::count_if(asked.begin(), asked.end(),
                             [](const MessageRequest &request) {
                                 // The notice is recognised by this piece of its text, so the two
                                 // wordings must stay alike. With three messages asked, one of
                                 // them this notice, the answer is 2.
                                 return !request.Text.contains(QStringLiteral("mezitím uložila jiná stanice"));
                             }));
}
