/*
 * Recomputes what had been paid on each receivable and payable by a chosen day and lists the
 * documents from a work table. PreparePaymentsAtDate copies the documents, zeroes their paid
 * amounts and loads them into a hash by designation; addPayments then runs through the payment
 * sources and adds each matching row to its document through AddPaymentAtDate. The sums are
 * written back to the copy only after every source has been read, so a stopped run never reaches
 * the report. The registered types differ only in the sort order they pass.
 */
#include "reports/providers/singleentry/PaymentsAtDate.h"

#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportLookups.h"
#include "reports/framework/ReportPreparation.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/ReportsIni.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"
#include "reports/providers/singleentry/ReceivablesReports.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"

#include <QDate>
#include <QHash>

#include <vector>

namespace {

// One source of payments: the statement of its rows and how a row pays.
struct TPaymentPass
{
    const char *Action;
    QString Rows; // DoklSRada, DoklSCislo, SmerPlatby, Vlastni and the currencies Mena1/Castka1 (Mena2/Castka2)
    // Set when the rows carry Mena2 and Castka2 as well; without it those columns are not read,
    // since the other statements do not select them.
    bool SecondCurrency = false;
    bool MarkedOnly = false; // only the rows marked as payments (Uhrada)
};

// Supplies tR.Mena, the currency of the payment's series, to the statements that pair it with
// Castka. The outer join keeps a payment even when its series has no row in LDOKLADY.
QString seriesJoin(const TrppInfo &info, const char *table)
{
    return QStringLiteral(" FROM ") + AgendaTable(info, QLatin1String(table)) + QStringLiteral(" t1 LEFT OUTER JOIN ") +
           AgendaTable(info, QStringLiteral("LDOKLADY")) + QStringLiteral(" tR ON (t1.DoklRada=tR.Rada)");
}

// Every statement yields the same basic column names, whatever the source calls them, so that one
// loop in addPayments can read them. The journal pass, for instance, gives Celkem both as Vlastni
// and as Castka1.
std::vector<TPaymentPass> paymentPasses(const TrppInfo &info)
{
    const QString head = QStringLiteral("SELECT t1.DoklSRada, t1.DoklSCislo, t1.SmerPlatby, ");
    return {
        {"Probíná výpočet úhrad pohledávek a závazků z pokladny (1/6)",
         head + QStringLiteral("t1.CastkaVlastni AS Vlastni, tR.Mena AS Mena1, t1.Castka AS Castka1") +
             seriesJoin(info, "CPOKL")},
        {"Probíná výpočet úhrad pohledávek a závazků z položek pokladny (2/6)",
         head + QStringLiteral("t1.CastkaVlastni AS Vlastni, tR.Mena AS Mena1, t1.Castka AS Castka1") +
             seriesJoin(info, "CPOKLSD")},
        {"Probíná výpočet úhrad pohledávek a závazků z banky (3/6)",
         head +
             QStringLiteral(
                 "t1.CastkaVlastni AS Vlastni, tR.Mena AS Mena1, t1.Castka AS Castka1, t1.MenaCizi AS Mena2, "
                 "t1.CastkaCizi AS Castka2") +
             seriesJoin(info, "CBANKAP"),
         true},
        {"Probíná výpočet úhrad pohledávek a závazků z interních dokladů (4/6)",
         head + QStringLiteral("t1.CastkaVlastni AS Vlastni, t1.Mena AS Mena1, t1.Castka AS Castka1 FROM ") +
             AgendaTable(info, QStringLiteral("CINTDOKL")) + QStringLiteral(" t1")},
        {"Probíná výpočet úhrad pohledávek a závazků z položek interních dokladů (5/6)",
         head + QStringLiteral("t1.CastkaVlastni AS Vlastni, t1.Mena AS Mena1, t1.Castka AS Castka1 FROM ") +
             AgendaTable(info, QStringLiteral("CINTDOKLSD")) + QStringLiteral(" t1")},
        {"Probíná výpočet úhrad pohledávek a závazků z rozúčtování (6/6)",
         head + QStringLiteral("t1.Celkem AS Vlastni, CAST('' AS TEXT(3)) AS Mena1, t1.Celkem AS Castka1 FROM ") +
             AgendaTable(info, QStringLiteral("CDENIK")) + QStringLiteral(" t1"),
         false, true},
    };
}

// The tab keeps the two parts apart: series "A1" with number "2" and series "A" with number "12"
// would otherwise share the key A12. Both parts are trimmed, so padding cannot keep a payment from
// its document, and PreparePaymentsAtDate splits the key at the tab again.
QString documentKey(const QString &rada, const QString &cislo)
{
    return rada.trimmed() + u'\t' + cislo.trimmed();
}

// Every payment up to the day (the zero date: every one) added to the documents it pays; false when the
// user stopped a pass (told).
bool addPayments(const TrppInfo &info, TDatabase &db, const QDate &day, const QString &ownCurrency,
                 QHash<QString, TPaidDocument> &documents)
{
    TQuery rows(&db);
    for (const TPaymentPass &pass : paymentPasses(info)) {
        // Stays empty when the pass takes all rows and no day was given; the whole source is then
        // read.
        TSqlText condition;
        if (pass.MarkedOnly) {
            condition = Sql(QStringLiteral("(t1.Uhrada="));
            condition.append(SqlParam(true)).append(QStringLiteral(")"));
        }
        // The day itself still counts: with 31 March, a payment of 31 March is in and one of 1
        // April is out.
        if (day.isValid()) {
            TSqlText upTo = Sql(QStringLiteral("(t1.KdyUcPripad<="));
            upTo.append(SqlParam(day)).append(QStringLiteral(")"));
            condition = JoinCondition(condition, QStringLiteral("and"), upTo);
        }
        TSqlText sql = Sql(pass.Rows);
        OpenSqlText(rows, sql.append(WhereClause(condition)));
        const auto currency = [&ownCurrency](const QString &mena) { return mena.isEmpty() ? ownCurrency : mena; };
        TReportPreparation preparation;
        preparation.Caption = QStringLiteral("Probíhá příprava dat pro sestavu");
        preparation.Action = QString::fromUtf8(pass.Action);
        preparation.Total = rows.RecordCount();
        const bool whole = RunReportPreparation(preparation, [&](int &, int &) {
            const auto text = [&rows](const char *name) {
                return rows.FieldByName(QLatin1String(name))->AsString().trimmed();
            };
            // A row that pays none of the copied documents is skipped, be it a plain cash voucher
            // or a payment of a document outside the selection.
            const auto found = documents.find(documentKey(text("DoklSRada"), text("DoklSCislo")));
            if (found != documents.end()) {
                TPaymentAtDate payment;
                payment.SmerPlatby = text("SmerPlatby");
                payment.Vlastni = rows.FieldByName(QStringLiteral("Vlastni"))->AsFloat();
                payment.InCurrency << qMakePair(currency(text("Mena1")),
                                                rows.FieldByName(QStringLiteral("Castka1"))->AsFloat());
                // An empty Mena2 means there is no second amount, so unlike Mena1 it is not
                // replaced by the company's currency.
                if (pass.SecondCurrency && !text("Mena2").isEmpty())
                    payment.InCurrency << qMakePair(text("Mena2"),
                                                    rows.FieldByName(QStringLiteral("Castka2"))->AsFloat());
                AddPaymentAtDate(*found, payment);
            }
            // Advances for skipped rows too; the callback handles one row per call.
            rows.Next();
            return true;
        });
        // Closed before the result is looked at, so the query is released on a stop as well as
        // before the next pass.
        rows.Close();
        if (!whole)
            return false;
    }
    return true;
}

} // namespace

// For a "P" document in EUR, a "P" payment of 2500 with EUR 100 gives UhrazVlastni 2500 and
// Uhrazeno 100; a "V" payment of 500 with EUR 20 then brings them to 2000 and 80. When no stated
// currency is the document's, only UhrazVlastni changes.
void AddPaymentAtDate(TPaidDocument &document, const TPaymentAtDate &payment)
{
    const double sign = payment.SmerPlatby == document.SmerPlatby ? 1 : -1;
    document.UhrazVlastni += sign * payment.Vlastni;
    for (const auto &[mena, castka] : payment.InCurrency)
        if (mena == document.Mena) {
            // Ends at the first match, so a bank line stating the same currency twice is counted
            // once.
            document.Uhrazeno += sign * castka;
            return;
        }
}

bool PreparePaymentsAtDate(TrppInfo &info, const QString &orderBy)
{
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    QDate day;
    // Asked before anything is copied, so a cancel costs no work.
    if (!AskReportDatum(QStringLiteral("Platby ke dni"), day))
        return false;
    TReportWorkTables &tables = info.Report->WorkTables();
    TDatabase &db = tables.Database();
    // The documents are copied by their condition alone; the address book's columns under names of
    // their own, so that none hides a column of the document.
    TSqlText copy =
        Sql(QStringLiteral("SELECT * FROM (SELECT t1.*, tA.Nazev AS AdrNazev, tA.Prijmeni AS AdrPrijmeni, "
                           "tA.Ulice AS AdrUlice, tA.PSC AS AdrPSC, tA.Misto AS AdrMisto, tA.ICO AS AdrICO "
                           "FROM ") +
            AgendaTable(info, QStringLiteral("CPZ")) + QStringLiteral(" t1 LEFT OUTER JOIN ") +
            AgendaTable(info, QStringLiteral("LADRESY")) + QStringLiteral(" tA ON (t1.Firma=tA.Firma)) t1"));
    copy.append(WhereClause(AgendaCondition(info, "TfmCPZ", QStringLiteral("DoklSRada"), nullptr)));
    TTable &work = tables.CreateFromQuery(QStringLiteral("PZKDatu"), copy);
    const QString workRef = tables.SqlName(work);
    // What is paid is computed anew; should the reset fail, the copied amounts would count twice, so the
    // failure stops the report.
    TQuery writer(&db);
    ExecSqlText(writer, Sql(QStringLiteral("UPDATE ") + workRef + QStringLiteral(" SET Uhrazeno=0, UhrazVlastni=0")));

    // An empty currency is the company's, in the documents and in the payments alike.
    TFTable &firma = *AccountingReportModule(info).dmL().taFirma;
    if (!firma.Active())
        firma.Open();
    const QString ownCurrency = firma.FieldByName(QStringLiteral("Mena"))->AsString().trimmed();
    QHash<QString, TPaidDocument> documents;
    {
        // The block ends the reading query before the updates below write to the same table.
        TQuery copied(&db);
        OpenSqlText(copied, Sql(QStringLiteral("SELECT DoklSRada, DoklSCislo, SmerPlatby, Mena FROM ") + workRef));
        for (; !copied.Eof(); copied.Next()) {
            const auto text = [&copied](const char *name) {
                return copied.FieldByName(QLatin1String(name))->AsString().trimmed();
            };
            const QString mena = text("Mena");
            // Each document starts from zero amounts, its key and currency brought to the same
            // form the payments use: trimmed, with the company's currency for an empty one.
            documents.insert(documentKey(text("DoklSRada"), text("DoklSCislo")),
                             {text("SmerPlatby"), mena.isEmpty() ? ownCurrency : mena});
        }
    }
    if (!addPayments(info, db, day, ownCurrency, documents))
        return false;
    for (auto it = documents.cbegin(); it != documents.cend(); ++it) {
        // Undoes documentKey: value(0) is the series, value(1) the number.
        const QStringList key = it.key().split(u'\t');
        TSqlText update = Sql(QStringLiteral("UPDATE ") + workRef + QStringLiteral(" SET Uhrazeno="));
        update.append(SqlParam(it->Uhrazeno)).append(QStringLiteral(", UhrazVlastni="));
        update.append(SqlParam(it->UhrazVlastni)).append(QStringLiteral(" WHERE (DoklSRada="));
        update.append(SqlParam(key.value(0))).append(QStringLiteral(")AND(DoklSCislo="));
        update.append(SqlParam(key.value(1))).append(QStringLiteral(")"));
        ExecSqlText(writer, update);
    }

    // The period limits the issue date, not the payments, and either bound may be missing. It is
    // applied only now, so it decides what is listed and not what is summed.
    TSqlText issued;
    if (info.DatumOd.isValid()) {
        issued = Sql(QStringLiteral("(KdyVystaveno>="));
        issued.append(SqlParam(info.DatumOd)).append(QStringLiteral(")"));
    }
    if (info.DatumDo.isValid()) {
        TSqlText to = Sql(QStringLiteral("(KdyVystaveno<="));
        to.append(SqlParam(info.DatumDo)).append(QStringLiteral(")"));
        issued = JoinCondition(issued, QStringLiteral("and"), to);
    }
    TSqlText sql = Sql(QStringLiteral("SELECT * FROM ") + workRef + QStringLiteral(" t1"));
    sql.append(WhereClause(issued)).append(QStringLiteral(" ORDER BY ") + orderBy);
    if (!OpenReportQuery(info, *query, sql))
        return false;
    SetPZReportLoaded(info);
    return true;
}

void RegisterPaymentsAtDate()
{
    ReportTypes().Register(2709, [](TrppInfo &info) {
        return PreparePaymentsAtDate(info, QStringLiteral("SmerPlatby, DatumSpl, DokladS"));
    });
    ReportTypes().Register(2711, [](TrppInfo &info) {
        return PreparePaymentsAtDate(info, QStringLiteral("Mena, SmerPlatby, DatumSpl, DokladS"));
    });
    ReportTypes().Register(1008, [](TrppInfo &info) {
        return PreparePaymentsAtDate(info, QStringLiteral("Firma, SmerPlatby, DatumSpl, DokladS"));
    });
}
