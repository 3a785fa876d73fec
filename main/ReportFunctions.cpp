#include "main/ReportFunctions.h"

#include "app/QFMain.h"
#include "assets/DataModJ.h"
#include "assets/forms/AssetsModule.h"
#include "assets/reports/AssetReportFunctions.h"
#include "assets/reports/AssetReportSources.h"
#include "data/DataModG.h"
#include "data/LegalLookups.h"
#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "ledger/CompanyQueries.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/LedgerLookups.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/LocateEx.h"
#include "payroll/DataModM.h"
#include "payroll/forms/PayrollModule.h"
#include "payroll/reports/PayrollReportFunctions.h"
#include "payroll/reports/PayrollReportSources.h"
#include "payroll/reports/SicknessReportFunctions.h"
#include "platform/report/ReportFormat.h"
#include "reports/framework/ProgramReportEnvironment.h"
#include "reports/framework/ReportsIni.h"
#include "reports/framework/functions/CompanyReportFunctions.h"
#include "reports/framework/functions/GeneralReportFunctions.h"
#include "reports/framework/functions/ReportFunctionSources.h"
#include "reports/framework/functions/ReportRowCount.h"
#include "stock/StockReportFunctions.h"
#include "stock/forms/StockModule.h"

namespace {
using Sources = TReportFunctionSources;

TdmL &ledgerModule()
{
    auto *dm = DmGExists() ? dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L)) : nullptr;
    if (!dm)
        throw Exception(QStringLiteral("Firma není aktivní"));
    return *dm;
}

TdmC &documentsModule()
{
    auto *dm = DmGExists() ? dynamic_cast<TdmC *>(dmG().CompanyModule(TCompanyModule::C)) : nullptr;
    if (!dm)
        throw Exception(QStringLiteral("Firma není aktivní"));
    return *dm;
}

QString lookupText(TTable &table, const QString &keys, const QVariant &values, const QString &field)
{
    if (!table.Active())
        table.Open();
    const QVariant v = LookupEx(table, keys, values, field, QVariant(), true, true);
    return v.isNull() ? QString() : v.toString();
}

QString ledgerLookup(TReportLookup what, const QString &code)
{
    TdmL &dm = ledgerModule();
    switch (what) {
    case TReportLookup::Trida:
        return lookupText(*dm.taTridy, QStringLiteral("Trida"), code, QStringLiteral("Nazev"));
    case TReportLookup::Rozvrh:
        return GetUcetNazev(dm, code);
    case TReportLookup::Stredisko:
        return GetStredNazev(dm, code);
    case TReportLookup::Zakazka:
        return GetZakazkaNazev(dm, code);
    case TReportLookup::Vykon:
        return GetVykonNazev(dm, code);
    case TReportLookup::Sloupec:
        return GetSloupecNazev(dm, code);
    case TReportLookup::AdresaNazev:
        return GetAdresyField(dm, code, QStringLiteral("Nazev"));
    case TReportLookup::AdresaNazevInformativni:
        return GetAdresyNazevInformativni(dm, code);
    case TReportLookup::AdresaTelefon:
        return GetAdresyTelefon(dm, code);
    case TReportLookup::AdresaPSC:
        return GetAdresyPSC(dm, code);
    case TReportLookup::AdresaUlice:
        return GetAdresyUlice(dm, code);
    case TReportLookup::AdresaMisto:
        return GetAdresyMisto(dm, code);
    case TReportLookup::AdresaMobil:
        return GetAdresyMobil(dm, code);
    case TReportLookup::AdresaEmail:
        return GetAdresyEmail(dm, code);
    case TReportLookup::AdresaFax:
        return GetAdresyField(dm, code, QStringLiteral("Fax"));
    case TReportLookup::AdresaBaUcet:
        return GetAdresyBaUcet(dm, code);
    case TReportLookup::AdresaKodBanky:
        return GetAdresyKodBanky(dm, code);
    }
    return {};
}

QString mainAccount(TReportMainAccount field)
{
    TdmL &dm = ledgerModule();
    switch (field) {
    case TReportMainAccount::KodBanky:
        return GetUctFyKodBanky(dm);
    case TReportMainAccount::BaUcet:
        return GetUctFyBaUcet(dm);
    case TReportMainAccount::SpecSym:
        return GetUctFySpecSym(dm);
    case TReportMainAccount::AdresaBanky:
        return GetUctFyAdresaBanky(dm);
    case TReportMainAccount::IBAN:
        return GetUctFyIBAN(dm);
    case TReportMainAccount::SWIFT:
        return GetUctFySWIFT(dm);
    case TReportMainAccount::MistoBaUctu:
        return GetUctFyMistoBaUctu(dm);
    case TReportMainAccount::NazevBaUctu:
        return GetUctFyNazevBaUctu(dm);
    }
    return {};
}

QString taxAdviser(const QString &key)
{
    TfmMain *main = MainForm();
    if (!main)
        return {};
    const TMainSettings &s = main->Settings();
    const std::pair<const char *, const QString *> keys[] = {
        {"DKEvCislo", &s.DKEvCislo}, {"DKJmeno", &s.DKJmeno}, {"DKPrijmeni", &s.DKPrijmeni}, {"DKTitul", &s.DKTitul},
        {"DKRC", &s.DKRC},           {"DKDIC", &s.DKDIC},     {"DKObec", &s.DKObec},         {"DKUlice", &s.DKUlice},
        {"DKCisloPop", &s.DKCisloPop}, {"DKPSC", &s.DKPSC},   {"DKTelefon", &s.DKTelefon},   {"DKFax", &s.DKFax}};
    for (const auto &[name, value] : keys)
        if (key == QLatin1String(name))
            return *value;
    return {};
}

// The one-line company text of report headers: name, street and house number, P.O.Box, postal code and place.
QString companyLine(const TBoFirma &f)
{
    QString line = f.Nazev.trimmed() + QStringLiteral(", ") + QString(f.Ulice + u' ' + f.CisloPopisne).trimmed();
    if (!f.POBox.isEmpty())
        line += QStringLiteral(", P.O.Box ") + f.POBox;
    return line + QStringLiteral(", ") + f.PSC + u' ' + f.Misto;
}

// The document of a series and number in the agenda its series belongs to.
QVariant documentValue(const QString &rada, const QString &cislo, int klic, bool varSym)
{
    const QString agenda = GetDoklRadaAgenda(ledgerModule(), rada);
    TdmC &dm = documentsModule();
    const QString field = varSym ? QStringLiteral("VarSym") : QStringLiteral("DatumSpl");
    if (agenda == u"PZ" || agenda == u"PF" || agenda == u"VF")
        return LookupEx(*dm.taPZ, QStringLiteral("DoklSRada;DoklSCislo"), QVariantList{rada, cislo}, field, {}, true,
                        true);
    if (!varSym)
        return {};
    if (agenda == u"P")
        return LookupEx(*dm.taPokladna, QStringLiteral("DoklRada;DoklCislo"), QVariantList{rada, cislo}, field, {},
                        true, true);
    if (agenda == u"ID")
        return LookupEx(*dm.taIntDokl, QStringLiteral("DoklRada;DoklCislo"), QVariantList{rada, cislo}, field, {},
                        true, true);
    if (agenda == u"B")
        return LookupEx(*dm.taBankaP, QStringLiteral("DoklRada;DoklCislo;Klic"), QVariantList{rada, cislo, klic}, field,
                        {}, true, true);
    return {};
}

// The report functions read the running program's tables.
TReportEnvironment runningProgram()
{
    return ProgramReportEnvironment(DmGExists() ? &dmG() : nullptr, MainForm(), PrgParam().GetIdStanice());
}

TDataSet *findDataSet(const QString &name, const QString &field)
{
    TFTable *table = runningProgram().FindTable(name);
    if (!table || (!field.isEmpty() && !table->FindField(field)))
        return nullptr;
    return table;
}

// Counts the rows of the data set's table that meet the template's condition.
std::optional<int> countRows(TDataSet &dataSet, const QString &condition)
{
    auto *table = dynamic_cast<TTable *>(&dataSet);
    return table ? CountReportTableRows(runningProgram(), *table, condition) : std::nullopt;
}
} // namespace

void RegisterReportFunctions()
{
    Sources::UserSettings = [] {
        TReportUserSettings s;
        if (TfmMain *main = MainForm()) {
            s.PrintDate = main->Settings().PrintDate;
            s.PrintOznFy = main->Settings().PrintOznFy;
            s.UserIni = QDir::toNativeSeparators(main->GetUserIniName());
        }
        s.UserName = CurrentUser().UserName();
        return s;
    };
    Sources::Company = []() -> std::optional<TReportCompany> {
        const TBoFirma *f = CurrentFirma();
        if (!f)
            return std::nullopt;
        return TReportCompany{f->Nazev, companyLine(*f), f->IsJU(), f->IsPU(), f->IsDomacnost()};
    };
    Sources::Firma = []() -> const TFirmaData * { return CurrentFirma(); };
    Sources::MainAccount = mainAccount;
    Sources::TaxAdviser = taxAdviser;
    Sources::ReportsIni = [] { return GetReportsIniPath(); };
    Sources::Lookup = ledgerLookup;
    Sources::MistoBanky = [](const QString &ucet, const QString &kod) {
        return lookupText(*ledgerModule().taFirmaUct, QStringLiteral("BaUcet;KodBanky"), QVariantList{ucet, kod},
                          QStringLiteral("Misto"));
    };
    Sources::AdresaSplatnost = [](const QString &firma) -> std::optional<int> {
        const QString days = GetAdresyField(ledgerModule(), firma, QStringLiteral("Splatnost"));
        bool ok = false;
        const int n = days.toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    };
    Sources::DokladDatumSpl = [](const QString &rada, const QString &cislo, int klic) {
        const QVariant due = documentValue(rada, cislo, klic, false);
        const QDate d = due.toDate();
        return d.isValid() && d > QDate(1899, 12, 30) ? ReportFormat::DateText(d) : QString();
    };
    Sources::DokladVarSym = [](const QString &rada, const QString &cislo, int klic) {
        return documentValue(rada, cislo, klic, true).toString();
    };
    Sources::VatMarks = [](const QDate &date) -> std::optional<TReportVatMarks> {
        TDphKDatu row;
        if (!FindDphKDatu(date, row))
            return std::nullopt;
        return TReportVatMarks{row.ZkrDPHz, row.ZkrDPHs, row.ZkrDPH0, row.OznDPHz, row.OznDPHs, row.OznDPH0};
    };
    Sources::FindDataSet = findDataSet;
    Sources::CountRows = countRows;
    Sources::Version = [] {
        const TBoPrgParam &p = PrgParam();
        return QStringLiteral("%1.%2.%3").arg(p.GetVersionMajor()).arg(p.GetVersionMinor()).arg(p.GetVersionRelease());
    };
    Sources::ProductTitle = [] { return PrgParam().GetProductTitle(); };

    TPayrollReportSources::Module = [] { return PayrollModule(); };
    TAssetReportSources::Module = [] { return AssetsModule(); };
    TStockReportSources::Module = [] { return StockModule(); };

    RegisterAssetReportFunctions();
    RegisterGeneralReportFunctions();
    RegisterPayrollReportFunctions();
    RegisterSicknessReportFunctions();
    RegisterStockReportFunctions();
    RegisterCompanyReportFunctions();
}
