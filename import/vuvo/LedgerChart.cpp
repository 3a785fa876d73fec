/*
 * Converts the account classes and the chart of accounts of the DOS generation, and turns opening
 * balances into accounting documents. ReadLedgerOpening first collects what such documents need
 * from the company; DosRozvrhConverter keeps a copy of it and, for each account without
 * sub-accounts, has UcetOpeningDoklad build the documents that WriteImportDoklad stores. LFIRMA
 * and the company object must be filled before the opening data is read, since later changes do
 * not reach the copy.
 */
#include "import/vuvo/LedgerChart.h"

#include "import/ImportRoutines.h"
#include "import/vuvo/LedgerCodeLists.h"
#include "import/vuvo/VuvoData.h"
#include "import/vuvo/VuvoImport.h"

#include "data/company/TBoFirma.h"
#include "platform/db/TDatabase.h"

#include <cmath>
#include <memory>

namespace {

// An account type of one blank was the old programs' "other".
QString chartAccountType(const TVuvoField &field)
{
    // Only a value of exactly one blank becomes "O". An empty value stays empty, and a longer one
    // is cut to its first character.
    const QString typ = field.AsString();
    return typ == u" " ? QStringLiteral("O") : typ.left(1);
}

} // namespace

TLedgerOpening ReadLedgerOpening(TDatabase &company, const TVuvoImportRun &run)
{
    TLedgerOpening o;
    o.Books = ImportDokladBooksOf(run, false);
    // The column name is put into the SQL text, as a placeholder cannot stand for an identifier,
    // so only fixed names may be passed.
    const auto firma = [&company](const char *column) {
        return company.SelectValue(QStringLiteral("SELECT %1 FROM LFIRMA").arg(QLatin1String(column))).toString().trimmed();
    };
    o.UcetPocatecniRozvazny = firma("UcetPocatecniRozvazny");
    o.DruhPS = firma("DruhPS");
    o.Mena = firma("Mena");
    // Without a company object the date stays null, and the opening documents then carry a null
    // Datum.
    if (run.Firma)
        o.DatumOtevUcetKnih = run.Firma->DatumOtevUcetKnih;
    return o;
}

TImportDoklad UcetOpeningDoklad(const TLedgerOpening &opening, const QString &ucet, const QString &side, double amount,
                                const QString &number)
{
    TImportDoklad d;
    d.Agenda = QStringLiteral("ID");
    d.Doklad = QStringLiteral("ps") + number;
    d.DoklRada = QStringLiteral("ps");
    d.DoklCislo = number;
    d.ZpusobUctovani = QStringLiteral("A");
    d.Text = QStringLiteral("Počáteční stav účtu %1").arg(ucet);
    d.Druh = opening.DruhPS;
    // Any side other than "M" counts as credit. Account 221001 with "M" becomes UcetMD and the
    // opening account UcetD; with "D" the two change places. The amount is taken over with its
    // sign.
    const bool debit = side == u"M";
    d.UcetMD = debit ? ucet : opening.UcetPocatecniRozvazny;
    d.UcetD = debit ? opening.UcetPocatecniRozvazny : ucet;
    d.Datum = opening.DatumOtevUcetKnih;
    d.CastkaVlastni = amount;
    return d;
}

TVuvoConverter DosTridyConverter(TDatabase &company, int version)
{
    const bool v7 = version == 7;
    const QString trida = v7 ? QStringLiteral("Trída") : QStringLiteral("Třída");
    const QString typ = v7 ? QStringLiteral("TypUctu") : QStringLiteral("TypÚčtu");
    TVuvoConverter c;
    c.Caption = QStringLiteral("Import účtových tříd");
    c.Required = {trida, QStringLiteral("Název"), typ};
    c.Empty = [&company] { EmptyImportTable(company, QStringLiteral("LTRIDY")); };
    c.Record = [&company, trida, typ](TVuvoData &reader, QString &key, QString &name) {
        key = VuvoTargetText(VuvoSourceField(reader, trida), 1);
        name = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Název")), 60);
        // A class without a code is skipped, and the outcome gives no reason text.
        if (key.isEmpty())
            return TVuvoRecordOutcome{false, {}};
        company.ExecSQL(QStringLiteral("INSERT INTO LTRIDY (Trida, Nazev, TypUctu) VALUES (?, ?, ?)"),
                        {key, name, chartAccountType(VuvoSourceField(reader, typ))});
        return TVuvoRecordOutcome{};
    };
    c.ShowErrors = false;
    return c;
}

TVuvoConverter DosRozvrhConverter(TDatabase &company, const TLedgerOpening &opening, int version)
{
    const bool v7 = version == 7;
    const QString ucetField = v7 ? QStringLiteral("Ucet") : QStringLiteral("Účet");
    const QString typField = v7 ? QStringLiteral("TypUctu") : QStringLiteral("TypÚčtu");
    const QString danField = v7 ? QStringLiteral("Dan") : QStringLiteral("Daň");
    TVuvoConverter c;
    c.Caption = QStringLiteral("Import účetního rozvrhu");
    // the number of analytic sub-accounts decides the opening documents: a layout without it cannot be read
    c.Required = {ucetField,           QStringLiteral("Název"), typField, QStringLiteral("PS_MD"), QStringLiteral("PS_D"),
                  QStringLiteral("Sald"), danField,              QStringLiteral("CountAU")};
    c.Empty = [&company] { EmptyImportTable(company, QStringLiteral("LROZVRH")); };
    // The running document number has to survive from one record to the next. The step cannot
    // change a plain captured int, and the shared pointer also keeps copies of the step on one
    // counter. It starts at 0 for each converter built.
    auto documents = std::make_shared<int>(0);
    c.Record = [&company, opening, documents, ucetField, typField, danField](TVuvoData &reader, QString &key, QString &name) {
        key = VuvoTargetText(VuvoSourceField(reader, ucetField), 6);
        name = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Název")), 60);
        // The six characters of the account are stored whole and in two parts: "221001" gives SU
        // "221" and AU "001", while "221" gives an empty AU.
        company.ExecSQL(QStringLiteral("INSERT INTO LROZVRH (Ucet, SU, AU, Nazev, TypUctu, Saldokontni, Danovy) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {key, key.left(3), key.mid(3, 3), name, chartAccountType(VuvoSourceField(reader, typField)),
                         VuvoSourceField(reader, QStringLiteral("Sald")).AsBoolean(),
                         VuvoSourceField(reader, danField).AsBoolean()});
        // Numbers are taken from a local copy. If the counter is 4, the debit is written as 0004
        // and the credit then throws, the counter is still 4 for the next account.
        int next = *documents;
        // The count is read as a floating-point number, so it is rounded before the comparison
        // with zero.
        if (std::lround(VuvoSourceField(reader, QStringLiteral("CountAU")).AsFloat()) == 0) {
            const double md = VuvoSourceField(reader, QStringLiteral("PS_MD")).AsFloat();
            const double d = VuvoSourceField(reader, QStringLiteral("PS_D")).AsFloat();
            // An account with both balances gets two documents and one with neither gets none. A
            // zero amount uses up no number, so the series has no gap there.
            for (const auto &[side, amount] : {std::pair{QStringLiteral("M"), md}, std::pair{QStringLiteral("D"), d}})
                if (amount != 0)
                    WriteImportDoklad(company, opening.Books,
                                      UcetOpeningDoklad(opening, key, side, amount, PadZeros4(QString::number(next++))));
        }
        // numbers of documents undone with their account are given again
        *documents = next;
        return TVuvoRecordOutcome{};
    };
    return c;
}
