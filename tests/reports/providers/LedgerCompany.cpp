/*
 * Sets up a small ledger for tests of report providers and prepares report definitions over it for
 * March 2026. The chart of accounts and the journal are written by SQL, after which the open
 * tables are refreshed so that they show the new rows. A preparation finds the definition,
 * arranges the dialog's answer and hands back both the report and its run, whose rows can then be
 * turned into plain strings for comparison.
 */
#include "tests/reports/providers/LedgerCompany.h"

#include "data/company/TFirmaData.h"
#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "reports/framework/ReportsIni.h"
#include "reports/framework/ProgramReportEnvironment.h"
#include "reports/framework/functions/CompanyReportFunctions.h"
#include "reports/framework/functions/GeneralReportFunctions.h"
#include "reports/framework/functions/ReportFunctionSources.h"
#include "reports/providers/ReportProviders.h"
#include "stock/DataModS.h"
#include "tests/reports/providers/ProviderTestSupport.h"

namespace {

// The first three characters of an account go to SU and the rest to AU: "311100" gives "311" and
// "100", while "211" leaves AU as NULL. PocetAU has to agree with the rows, so 311 has 1 and 501
// has 2. Some subaccounts differ from their parent on purpose of coverage: 311100 in its type,
// 501200 in Danovy.
void writeChart(TDatabase &db)
{
    db.ExecSQL(QStringLiteral("DELETE FROM LROZVRH"));
    const struct
    {
        const char *Ucet, *Typ, *Nazev;
        int PocetAU;
        bool Danovy;
    } accounts[] = {
        {"211", "A", "Pokladna", 0, false},
        {"221", "A", "Bankovní účty", 0, false},
        {"311", "A", "Odběratelé", 1, false},
        {"311100", "P", "Odběratelé tuzemští", 0, false},
        {"321", "P", "Dodavatelé", 0, false},
        {"501", "N", "Spotřeba materiálu", 2, true},
        {"501100", "N", "Spotřeba mouky", 0, true},
        {"501200", "N", "Spotřeba obalů", 0, false},
        {"601", "V", "Tržby za vlastní výrobky", 0, true},
        {"701", "Z", "Počáteční účet rozvažný", 0, false},
        {"999", "O", "Evidence cizích zásob", 0, false},
    };
    for (const auto &a : accounts) {
        const QString ucet = QString::fromLatin1(a.Ucet);
        db.ExecSQL(QStringLiteral("INSERT INTO LROZVRH (Ucet, SU, AU, Nazev, TypUctu, PocetAU, Danovy, PSMD, PSD, "
                                  "ObratMD, ObratD) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0)"),
                   {ucet, ucet.left(3), ucet.size() > 3 ? QVariant(ucet.mid(3)) : QVariant(), QString::fromUtf8(a.Nazev),
                    QString::fromLatin1(a.Typ), a.PocetAU, a.Danovy});
    }
}

void writeJournal(TDatabase &db)
{
    db.ExecSQL(QStringLiteral("DELETE FROM CDENIK"));
    db.ExecSQL(QStringLiteral("UPDATE LFIRMA SET DruhPS = 'PS'"));
    const struct
    {
        const char *Cislo;
        QDate Datum;
        const char *Druh, *MD, *D, *Text;
        double Celkem;
    } lines[] = {
        {"0001", QDate(2026, 1, 1), "PS", "211", "701", "Počáteční stav pokladny", 5000},
        {"0002", QDate(2026, 2, 20), "", "311100", "601", "Tržba v únoru", 1200},
        {"0003", QDate(2026, 3, 10), "", "311100", "601", "Tržba za pečivo", 1000},
        {"0004", QDate(2026, 3, 20), "", "211", "311100", "Úhrada faktury v hotovosti", 700},
        {"0005", QDate(2026, 3, 25), "", "501100", "211", "Nákup mouky", 300},
        {"0006", QDate(2026, 3, 26), "", "501200", "321", "Nákup obalů na fakturu", 50},
        {"0007", QDate(2026, 3, 27), "", "999", "", "Převzaté zásoby", 80},
        {"0008", QDate(2026, 4, 2), "", "311100", "601", "Tržba v dubnu", 400},
        {"0009", QDate(2026, 2, 1), "", "221", "", "Zaokrouhlení", 0.00000005},
    };
    // An empty Druh is written as NULL, whereas an empty credit account stays an empty string.
    // Only DoklCislo differs in the document's key columns, so the numbers must be unique.
    for (const auto &l : lines)
        db.ExecSQL(QStringLiteral("INSERT INTO CDENIK (DoklRada, DoklCislo, Klic, Poradi, Doklad, KdyUcPripad, Druh, "
                                  "UcetMD, UcetD, Text, Celkem) VALUES ('ID', ?, 1, 1, ?, ?, ?, ?, ?, ?, ?)"),
                   {QString::fromLatin1(l.Cislo), QString(QStringLiteral("ID") + QString::fromLatin1(l.Cislo)), l.Datum,
                    *l.Druh ? QVariant(QString::fromLatin1(l.Druh)) : QVariant(), QString::fromLatin1(l.MD),
                    QString::fromLatin1(l.D), QString::fromUtf8(l.Text), l.Celkem});
}

} // namespace

void LedgerCompany::prepareCompany()
{
    registerReports();
    TDatabase &db = *dmS().dbS();
    writeChart(db);
    writeJournal(db);
    // The rows were written past these tables by direct SQL, so the refresh has to follow both
    // writes.
    dmL().taFirma->Refresh();
    dmL().taRozvrh->Refresh();
}

void LedgerCompany::registerReports()
{
    RegisterReportTypes();
    auto firma = std::make_shared<TFirmaData>();
    firma->Nazev = QStringLiteral("Pekárna Novák s.r.o.");
    TReportFunctionSources::Firma = [firma]() -> const TFirmaData * { return firma.get(); };
    // The path is asked for at each call, not fixed at registration.
    TReportFunctionSources::ReportsIni = [] { return GetReportsIniPath(); };
    RegisterGeneralReportFunctions();
    RegisterCompanyReportFunctions();
}

// Returns with the preparation still open, so the caller can read the run and then call EndPrepare
// on the returned report. With null nothing was begun and the run is untouched.
TReportRec *LedgerCompany::prepare(const char *group, const char *file, TPreparedRun &run, bool confirm, quint8 range)
{
    const TReportEnvironment env = RunningProgram();
    TReportRec *report = ShippedDefinition(env, QString::fromLatin1(group), QString::fromUtf8(file));
    if (!report) {
        // ASSERT macros need a function returning void, so the failure is recorded and null
        // returned.
        ADD_FAILURE() << "no definition " << file;
        return nullptr;
    }
    TReportRequest request;
    request.Rozsah = range;
    request.Period.From = QDate(2026, 3, 1);
    request.Period.To = QDate(2026, 3, 31);
    // Arranged only once the definition is found, and before Prepare, which does not return while
    // the dialog waits. The dates repeat those of the request.
    AnswerBalancesDialog(QDate(2026, 3, 1), QDate(2026, 3, 31), confirm);
    report->BeginPrepare();
    run = report->Prepare(request, env);
    return report;
}

// Walks the data set from its first row and leaves it at the end; an empty set gives an empty
// list.
QStringList RowsOf(TDataSet &rows, const QStringList &fields)
{
    QStringList got;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        QStringList values;
        for (const QString &f : fields) {
            const TField *field = rows.FieldByName(f);
            // Floats are printed with up to six significant digits and no trailing zeros, so
            // 1200.0 becomes "1200". An empty value still keeps its place between the spaces.
            values << (field->DataType() == ftFloat ? QString::number(field->AsFloat()) : field->AsString());
        }
        got << values.join(u' ');
    }
    return got;
}
