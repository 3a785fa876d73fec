#include "reports/providers/office/TiskopisyList.h"

#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "data/ProgramFolders.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "lib/datasets/FDBTable.h"
#include "office/DataModK.h"
#include "office/tskp/KnownTskps.h"
#include "office/tskp/TskpTitle.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TTable.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"

#include <QDir>

#include <memory>

namespace {

const QString kTskpTable = QStringLiteral("KTSKP.DB");

// The office module of the run's company; nullptr without one (the list reads the other companies alone).
TdmK *officeModule(const TrppInfo &info)
{
    const TCompanyContext *company = RunEnvironment(info).Company;
    return company ? dynamic_cast<TdmK *>(company->Module(TCompanyModule::K)) : nullptr;
}

// The open company whose register the office module holds; nullptr while none is open.
const TBoFirma *openFirma(const TrppInfo &info)
{
    const TCompanyContext *company = RunEnvironment(info).Company;
    return company ? company->OpenFirma() : nullptr;
}

// The width of a text field of the open company's register, `fallback` without the office module.
int registerFieldSize(const TrppInfo &info, const char *name, int fallback)
{
    TdmK *office = officeModule(info);
    TField *field = office && office->taTskp ? office->taTskp->FindField(QString::fromLatin1(name)) : nullptr;
    return field && field->Size() > 0 ? field->Size() : fallback;
}

TFieldDefs firmyFields()
{
    TFieldDefs fields;
    fields.Add(QStringLiteral("ID"), ftInteger);
    fields.Add(QStringLiteral("Oznaceni"), ftString, 50);
    fields.Add(QStringLiteral("Nazev"), ftString, 255);
    fields.Add(QStringLiteral("FirmaInfo"), ftMemo);
    return fields;
}

TFieldDefs tiskopisyFields(const TrppInfo &info)
{
    TFieldDefs fields;
    for (const char *name : {"ID", "AuxDORok", "AuxOrder", "AuxSubTskp", "Klic", "RokZdanovaciObdobi", "RokPodani"})
        fields.Add(QString::fromLatin1(name), ftInteger);
    fields.Add(QStringLiteral("TskpLabel"), ftString, std::min(registerFieldSize(info, "UsrPozn", 30) + 60, 255));
    fields.Add(QStringLiteral("TskpSysPozn"), ftString, registerFieldSize(info, "SysPozn", 30));
    fields.Add(QStringLiteral("TskpInfo"), ftMemo);
    return fields;
}

void appendFirma(TTable &firmy, const TBoFirma &firma, bool withOznaceni)
{
    firmy.Append();
    firmy.FieldByName(QStringLiteral("ID"))->SetAsInteger(firma.Id());
    if (withOznaceni)
        firmy.FieldByName(QStringLiteral("Oznaceni"))->SetAsString(firma.Oznaceni);
    firmy.FieldByName(QStringLiteral("Nazev"))->SetAsString(firma.Nazev);
    firmy.FieldByName(QStringLiteral("FirmaInfo"))->SetAsString(firma.GetDescription());
    firmy.Post();
}

// One row per stored form of a known type, in the register's order.
void appendForms(TTable &tiskopisy, int id, TTable &tskp)
{
    const auto integer = [&tskp](const char *name) { return tskp.FieldByName(QString::fromLatin1(name))->AsInteger(); };
    const auto text = [&tskp](const char *name) { return tskp.FieldByName(QString::fromLatin1(name))->AsString(); };
    for (tskp.First(); !tskp.Eof(); tskp.Next()) {
        const int code = integer("Tskp");
        if (TskpCodeName(code).isEmpty())
            continue;
        const QString sysPozn = text("SysPozn");
        tiskopisy.Append();
        tiskopisy.FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
        // later years first
        tiskopisy.FieldByName(QStringLiteral("AuxDORok"))->SetAsInteger(10000 - integer("RokZdanovaciObdobi"));
        for (const char *name : {"AuxOrder", "AuxSubTskp", "Klic", "RokZdanovaciObdobi", "RokPodani"})
            tiskopisy.FieldByName(QString::fromLatin1(name))->SetAsInteger(integer(name));
        tiskopisy.FieldByName(QStringLiteral("TskpLabel"))->SetAsString(GetTskpName(code, sysPozn, text("UsrPozn")));
        tiskopisy.FieldByName(QStringLiteral("TskpSysPozn"))->SetAsString(sysPozn);
        tiskopisy.Post();
    }
}

// The company's register, read through the open company's connection when it is the open one.
void readForms(const TrppInfo &info, TTable &tiskopisy, const TBoFirma &firma)
{
    const QString folder = JoinPath(JoinPath(firma.GetDataDir(), QStringLiteral("KDATA")), QStringLiteral("S"));
    std::unique_ptr<TDatabase> own;
    TDatabase *db = nullptr;
    TdmK *office = officeModule(info);
    const TBoFirma *open = openFirma(info);
    if (open && open->Id() == firma.Id() && office && office->taTskp && office->taTskp->Database())
        db = office->taTskp->Database();
    try {
        if (!db) {
            own = std::make_unique<TDatabase>(folder, TDatabase::OpenMode::Existing);
            db = own.get();
        }
        TTable tskp(db);
        tskp.SetDatabaseName(db == own.get() ? folder : office->taTskp->DatabaseName());
        tskp.SetTableName(kTskpTable);
        tskp.SetReadOnly(true);
        tskp.Open();
        appendForms(tiskopisy, firma.Id(), tskp);
    } catch (const std::exception &e) {
        if (tiskopisy.State() == dsInsert)
            tiskopisy.Cancel();
        Messages().Show({MessageKind::Error, QStringLiteral("Tovrel"),
                         QStringLiteral("Chyba při čtení %1\n%2")
                             .arg(QDir::toNativeSeparators(JoinPath(folder, kTskpTable)), QString::fromUtf8(e.what())),
                         MB_OK | MB_ICONERROR});
    }
}

} // namespace

bool PrepareTiskopisyList(TrppInfo &info)
{
    TReportWorkTables &tables = info.Report->WorkTables();
    TTable *firmy = nullptr;
    TTable *tiskopisy = nullptr;
    try {
        firmy = &tables.Create(QStringLiteral("Firmy"), firmyFields());
        tiskopisy = &tables.Create(QStringLiteral("Tiskopisy"), tiskopisyFields(info));
        firmy->Open();
        tiskopisy->Open();
    } catch (const std::exception &) {
        // without its work tables the list has nothing to show
        return false;
    }
    if (info.Rozsah == 1) {
        if (const TBoFirma *open = openFirma(info)) {
            appendFirma(*firmy, *open, true);
            readForms(info, *tiskopisy, *open);
        }
    } else {
        TBoFirmy list(&DbFirmy(), &DbFirma());
        list.SetFilterAndLoad(true, true, true, RunEnvironment(info).StationId, true);
        for (int i = 0; i < list.Count(); ++i) {
            const TBoFirma *firma = list.GetFirma(i);
            if (!firma)
                continue;
            appendFirma(*firmy, *firma, false);
            readForms(info, *tiskopisy, *firma);
        }
    }
    tiskopisy->Close();
    firmy->Name = QStringLiteral("Firmy");
    firmy->First();
    info.DataSet = firmy;
    info.DataSetNames->append(firmy->Name);
    AddDetailTable(info, *firmy, *tiskopisy, QStringLiteral("Tiskopisy"), QStringLiteral("ID"),
                   QStringLiteral("ID;AuxDORok;AuxOrder;AuxSubTskp;Klic"));
    return true;
}
