/*
 * Turns the Intrastat records of a period into the sheets of the statement, and checks them
 * beforehand. IntrastatStatementRows sums the records of one direction into rows, and
 * IntrastatSheets cuts the rows of both directions into numbered sheets of key=value lines under
 * the company's head. Separately, CheckIntrastatRecords collects messages and a protocol, which
 * WriteIntraCheckFiles stores as a table and a text file. Both readers query the database
 * directly, so the state of the records window's table does not affect them.
 */
#include "stock/intrastat/IntrastatStatement.h"

#include "stock/DataModS.h"
#include "stock/intrastat/IntrastatRecords.h"

#include "ledger/DataModL.h"

#include "data/CompanyContext.h"
#include "data/ProgramFolders.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/Rounding.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <algorithm>

namespace {

const QString kIntraCheckCaption = QStringLiteral("Průvodce výkazu Intrastat");

QString intraShortDate(const QDate &d)
{
    return d.toString(QStringLiteral("d.M.yyyy"));
}

// The value text's Boolean.
QString intraBool(bool value)
{
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

QString intraJoined(const QString &a, const QString &b)
{
    return a + u' ' + b;
}

// The head keys of one sheet.
void intraSheetHead(QStringList &lines, const TIntraStatementCompany &c, const QDate &from, const QDate &today,
                    int rows, int sheet, int sheets)
{
    const auto add = [&lines](const char *key, const QString &value) {
        lines << QLatin1String(key) + u'=' + value;
    };
    // Year and month come from the start of the period alone; its end is not passed in here.
    add("Rok", QString::number(from.year()));
    add("Mesic", QString::number(from.month()));
    // The number of rows on this sheet, not in the whole statement.
    add("PocRadku", QString::number(rows));
    add("List", QString::number(sheet));
    add("ZListu", QString::number(sheets));
    add("DIC", c.DIC);
    add("SpecPrah", intraBool(c.FullIntrastat));
    // True only for the single sheet of a direction without records, as every other sheet has at
    // least one row.
    add("NegativHl", intraBool(rows == 0));
    // A legal entity goes by its business name, a natural person by first name and surname.
    add("Nazev", c.PravnickaOsoba ? c.ObchJmeno : intraJoined(c.Jmeno, c.Prijmeni));
    add("Adresa", intraJoined(c.Ulice, c.CisloPopisne) + QStringLiteral(", ") + intraJoined(c.PSC, c.Misto));
    add("Telefon", c.Telefon);
    add("Email", c.Email);
    add("Fax", c.Fax);
    // Written with empty values, so the keys are present on every sheet.
    for (const char *key : {"EmailTretiStr", "TelefonTretiStr", "FaxTretiStr", "DICTretiStr"})
        add(key, QString());
    add("JmenoPrijmeni", intraJoined(c.Jmeno, c.Prijmeni));
    // The surname alone decides whether there is a representative; a first name without it is
    // ignored.
    const bool zastupce = !c.ZastupcePrijmeni.isEmpty();
    const QString kontakt = zastupce ? intraJoined(c.ZastupceJmeno, c.ZastupcePrijmeni) : intraJoined(c.Jmeno, c.Prijmeni);
    add("KontaktOsoba", kontakt);
    // Without a representative this key is left out altogether, unlike the empty third-party keys
    // above.
    if (zastupce)
        add("KontaktOsobaTretiStr", kontakt);
    add("Datum", intraShortDate(today));
}

// The keys of row N; a dispatch names the country of destination and the region of origin.
void intraSheetRow(QStringList &lines, const TIntraStatementRow &r, int n, bool arrival, bool statisticalValue)
{
    // The number is the row's place on its own sheet, so every sheet starts again with KodZb1.
    const QString number = QString::number(n);
    const auto add = [&lines, &number](const char *stem, const QString &value) {
        lines << QLatin1String(stem) + number + u'=' + value;
    };
    add("KodZb", r.KodPol);
    // The same columns go out under different keys by direction. ZemePuvodu is StatPuv on an
    // arrival but StatUrc on a dispatch, and KrajOdPrij is KrajUrc or KrajPuv; ZemeOdPrij is
    // written for arrivals only.
    if (arrival) {
        add("StatOdesl", r.ZemeOdPrij);
        add("StatPuv", r.ZemePuvodu);
        add("KrajUrc", r.KrajOdPrij);
    } else {
        add("StatUrc", r.ZemePuvodu);
        add("KrajPuv", r.KrajOdPrij);
    }
    // Rounded here, after the query has summed the group: two records of 0.4 reach the rounding as
    // 0.8, not as 0.4 twice.
    add("FakturHodn", QString::number(IntraValueRounded(r.HodnotaFakt)));
    if (statisticalValue)
        add("StatisHodn", QString::number(IntraValueRounded(r.HodnotaStat)));
    add("VlastHmot", QString::number(IntraQuantityRounded(r.VlHmotnost)));
    add("MJ", QString::number(IntraQuantityRounded(r.MnozstviMJ)));
    add("Transakce", r.Transakce);
    add("DodPodm", r.DodPodminky);
    add("DruhDopr", r.DruhDopravy);
    add("StatZnak", r.StatZnak);
    add("ZvlPohyb", r.ZvlPohyb);
}

void intraAppendSheets(std::vector<TIntraSheet> &sheets, const std::vector<TIntraStatementRow> &rows, bool arrival,
                       const TIntraStatementCompany &company, const QDate &from, const QDate &today)
{
    // the form of July 2005 dropped the statistical value
    const bool older = from < QDate(2005, 7, 1);
    // For arrivals of August 2005 this gives DefID=ni_05IntrastatPrijeti.
    const QString defId = QStringLiteral("DefID=ni_%1Intrastat%2")
                              .arg(older ? QStringLiteral("04") : QStringLiteral("05"),
                                   arrival ? QStringLiteral("Prijeti") : QStringLiteral("Odesl"));
    const int count = int(rows.size());
    // Rounds up, and an empty direction still gets one sheet. With kIntraSheetRows + 1 rows there
    // are two sheets; the second starts at index kIntraSheetRows and holds one row.
    const int sheetCount = count == 0 ? 1 : (count + kIntraSheetRows - 1) / kIntraSheetRows;
    for (int sheet = 1; sheet <= sheetCount; ++sheet) {
        const int first = (sheet - 1) * kIntraSheetRows;
        // With no rows this is 0, which makes the head negative and skips the row loop.
        const int onSheet = std::min(kIntraSheetRows, count - first);
        TIntraSheet s;
        // A negative sheet is always 1 of 1 and has its own wording.
        if (count == 0)
            s.Caption = (arrival ? QStringLiteral("Intrastat negativní dovoz %1 z %2")
                                 : QStringLiteral("Intrastat negativní vývoz %1 z %2"))
                            .arg(1)
                            .arg(1);
        else
            s.Caption = (arrival ? QStringLiteral("Intrastat dovoz %1 z %2") : QStringLiteral("Intrastat vývoz %1 z %2"))
                            .arg(sheet)
                            .arg(sheetCount);
        // The form header comes first; the lines of the head and the rows all belong to the
        // [Values] section opened here.
        s.Lines << QStringLiteral("[FormHead]") << defId << QStringLiteral("Group=Statistika")
                << QStringLiteral("[Values]");
        intraSheetHead(s.Lines, company, from, today, onSheet, sheet, sheetCount);
        // n counts from 1 for the keys, while the index into rows counts from 0 over the whole
        // direction.
        for (int n = 1; n <= onSheet; ++n)
            intraSheetRow(s.Lines, rows[size_t(first + n - 1)], n, arrival, older);
        sheets.push_back(std::move(s));
    }
}

QString intraText(TQuery &q, int i)
{
    return q.Fields(i)->AsString();
}

// WriteIntraCheckFiles fills these columns by name, so a renamed column must be changed there too.
// The delivery terms are called DodaciPodminky here, but DodPodminky in the records table.
void intraDefineMsgIntraColumns(TFTable &work)
{
    TFieldDefs &defs = work.FieldDefs();
    defs.Add(QStringLiteral("Doklad"), ftString, 12);
    defs.Add(QStringLiteral("Datum"), ftDate);
    defs.Add(QStringLiteral("Agenda"), ftString, 2);
    defs.Add(QStringLiteral("KodPol"), ftString, 8);
    defs.Add(QStringLiteral("Sklad"), ftString, 5);
    defs.Add(QStringLiteral("PolozkaSkl"), ftString, 20);
    defs.Add(QStringLiteral("NazevPolSkl"), ftString, 50);
    defs.Add(QStringLiteral("StatZnak"), ftString, 2);
    defs.Add(QStringLiteral("MnozstviMJ"), ftFloat);
    defs.Add(QStringLiteral("HodnotaStat"), ftFloat);
    defs.Add(QStringLiteral("DruhDopravy"), ftString, 1);
    defs.Add(QStringLiteral("DodaciPodminky"), ftString, 3);
    defs.Add(QStringLiteral("TypChyby"), ftString, 2);
    defs.Add(QStringLiteral("Hlaseni"), ftString, 255);
}

} // namespace

// Money goes through RoundUpEx and quantities through RoundHalfAway, so the two functions must not
// be swapped. The whole number returned makes the sheet show no decimals.
qint64 IntraValueRounded(double value)
{
    return qint64(RoundUpEx(0, value));
}

qint64 IntraQuantityRounded(double value)
{
    return qint64(RoundHalfAway(value));
}

// Records that agree in all nine grouping columns become one row with their values, mass and
// quantity summed. Both ends of the period belong to it, and a record without a date fits no
// period. A direction with no records gives an empty list, which IntrastatSheets turns into a
// negative sheet.
std::vector<TIntraStatementRow> IntrastatStatementRows(TdmS &dm, int dovozVyvoz, const QDate &from, const QDate &to)
{
    // An empty text and a missing one are the same value here, as on the form.
    static const char *const grouping[] = {"KodPol",     "ZemeOdPrij",  "ZemePuvodu", "KrajOdPrij", "Transakce",
                                           "DodPodminky", "DruhDopravy", "StatZnak",   "ZvlPohyb"};
    // Each result column has its own name: the server names every COALESCE alike and the
    // fields are found by name.
    QStringList keys, named;
    for (const char *column : grouping) {
        keys << QStringLiteral("COALESCE(%1, '')").arg(QLatin1String(column));
        named << QStringLiteral("%1 AS %2").arg(keys.last(), QLatin1String(column));
    }
    // Grouping uses the COALESCE expressions themselves, so a record with a null and one with an
    // empty text fall into the same row.
    const QString groupBy = keys.join(QStringLiteral(", "));
    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT %1, SUM(HodnotaFakt) AS HodnotaFakt, SUM(HodnotaStat) AS HodnotaStat, "
                            "SUM(VlHmotnost) AS VlHmotnost, SUM(MnozstviMJ) AS MnozstviMJ "
                            "FROM %2 WHERE DovozVyvoz = :smer AND Datum >= :od AND Datum <= :do GROUP BY %3 "
                            "HAVING COUNT(*) > 0 ORDER BY %3")
                 .arg(named.join(QStringLiteral(", ")), GetSqlTableName(*dm.taIntra), groupBy));
    q.ParamByName(QStringLiteral("smer")) = dovozVyvoz;
    q.ParamByName(QStringLiteral("od")) = from;
    q.ParamByName(QStringLiteral("do")) = to;
    std::vector<TIntraStatementRow> rows;
    for (q.Open(); !q.Eof(); q.Next()) {
        TIntraStatementRow r;
        r.KodPol = intraText(q, 0);
        r.ZemeOdPrij = intraText(q, 1);
        r.ZemePuvodu = intraText(q, 2);
        r.KrajOdPrij = intraText(q, 3);
        r.Transakce = intraText(q, 4);
        r.DodPodminky = intraText(q, 5);
        r.DruhDopravy = intraText(q, 6);
        r.StatZnak = intraText(q, 7);
        r.ZvlPohyb = intraText(q, 8);
        // The four sums follow the nine grouping columns, hence the indexes 9 to 12; a new
        // grouping column would shift them.
        r.HodnotaFakt = q.Fields(9)->AsFloat();
        r.HodnotaStat = q.Fields(10)->AsFloat();
        r.VlHmotnost = q.Fields(11)->AsFloat();
        r.MnozstviMJ = q.Fields(12)->AsFloat();
        rows.push_back(std::move(r));
    }
    return rows;
}

// The data come from two places: the open company object, and the LFIRMA table for the
// representative and the FullIntrastat flag. If either is missing, its part of the result keeps
// its initial values and no error is raised.
TIntraStatementCompany ReadIntraStatementCompany(TdmS &dm)
{
    TIntraStatementCompany c;
    if (const TBoFirma *f = dm.dmL().Company().OpenFirma()) {
        c.DIC = f->DIC;
        c.PravnickaOsoba = f->PravnickaOsoba;
        c.ObchJmeno = f->ObchJmeno;
        c.Jmeno = f->Jmeno;
        c.Prijmeni = f->Prijmeni;
        c.Ulice = f->Ulice;
        c.CisloPopisne = f->CisloPopisne;
        c.PSC = f->PSC;
        c.Misto = f->Misto;
        c.Telefon = f->Telefon;
        c.Email = f->Email;
        c.Fax = f->Fax;
    }
    TSqlStatement q(*dm.dmL().dbS(), QStringLiteral("SELECT FullIntrastat, ZastupceJmeno, ZastupcePrijmeni FROM LFIRMA"));
    // Only the first row is read.
    if (q.step()) {
        c.FullIntrastat = q.column(0).toBool();
        c.ZastupceJmeno = q.column(1).toString();
        c.ZastupcePrijmeni = q.column(2).toString();
    }
    return c;
}

// Arrivals come before dispatches, and each direction numbers its sheets on its own. As an empty
// direction also gives a sheet, the result holds at least two.
std::vector<TIntraSheet> IntrastatSheets(const std::vector<TIntraStatementRow> &arrivals,
                                         const std::vector<TIntraStatementRow> &dispatches,
                                         const TIntraStatementCompany &company, const QDate &from, const QDate &today)
{
    std::vector<TIntraSheet> sheets;
    intraAppendSheets(sheets, arrivals, true, company, from, today);
    intraAppendSheets(sheets, dispatches, false, company, from, today);
    return sheets;
}

// The first condition that holds wins: a check that found errors and was then interrupted reports
// the errors, and the interruption shows only in the protocol.
QString TIntraCheck::Text() const
{
    if (Errors > 0)
        return QStringLiteral("Kontrolované záznamy Intrastatu obsahují chyby.\nUkončete průvodce zpracováním "
                              "Intrastatu a chyby opravte.");
    if (Interrupted)
        return QStringLiteral("Kontrola záznamů Intrastatu byla přerušena.");
    if (Warnings > 0)
        return QStringLiteral("Kontrolované záznamy Intrastatu obsahují varování.\nMůžete pokračovat tlačítkem Další.");
    return QStringLiteral("Kontrolované záznamy Intrastatu jsou bez chyby.\nMůžete pokračovat tlačítkem Další.");
}

// Each record is tested for a missing statistical sign, and a failing one adds both a message for
// the table and lines for the protocol. Nothing is changed in the records.
TIntraCheck CheckIntrastatRecords(TdmS &dm, const QDate &from, const QDate &to)
{
    TIntraCheck check;
    check.Protocol << QStringLiteral("Kontrola záznamů Intrastatu")
                   << QStringLiteral("Kontrolované období od %1 do %2").arg(intraShortDate(from), intraShortDate(to));
    // Read by a query of its own, so that the records window's table keeps its filter and position.
    QString where;
    // An invalid date leaves its side of the period open, so with two invalid dates every dated
    // record is checked.
    if (from.isValid())
        where += QStringLiteral(" AND Datum >= :od");
    if (to.isValid())
        where += QStringLiteral(" AND Datum <= :do");
    try {
        TQuery q(dm.dbS());
        // The condition on Datum leaves out undated records and also gives the optional parts,
        // which begin with AND, something to follow.
        q.SetSQL(QStringLiteral("SELECT Source, Doklad, Datum, KodPol, Sklad, PolozkaSkl, NazevPolSkl, StatZnak, "
                                "MnozstviMJ, HodnotaStat, DruhDopravy, DodPodminky FROM %1 WHERE Datum IS NOT NULL%2 "
                                "ORDER BY Klic")
                     .arg(GetSqlTableName(*dm.taIntra), where));
        // Bound under the same test that added the placeholder, as a parameter missing from the
        // text could not be set.
        if (from.isValid())
            q.ParamByName(QStringLiteral("od")) = from;
        if (to.isValid())
            q.ParamByName(QStringLiteral("do")) = to;
        for (q.Open(); !q.Eof(); q.Next()) {
            // Counts every record read, not just the faulty ones.
            ++check.Records;
            // Columns 3 and 7 are KodPol and StatZnak in the SELECT above.
            const QString error = IntraStatZnakError(intraText(q, 3), intraText(q, 7));
            if (error.isEmpty())
                continue;
            ++check.Errors;
            TIntraCheckMessage m;
            m.Agenda = intraText(q, 0);
            m.Doklad = intraText(q, 1);
            m.Datum = q.Fields(2)->AsDateTime().date();
            m.KodPol = intraText(q, 3);
            m.Sklad = intraText(q, 4);
            m.PolozkaSkl = intraText(q, 5);
            m.NazevPolSkl = intraText(q, 6);
            m.StatZnak = intraText(q, 7);
            m.MnozstviMJ = q.Fields(8)->AsFloat();
            m.HodnotaStat = q.Fields(9)->AsFloat();
            m.DruhDopravy = intraText(q, 10);
            m.DodaciPodminky = intraText(q, 11);
            m.TypChyby = QStringLiteral("Ch");
            m.Hlaseni = error;
            check.Protocol << QString(60, u'-');
            check.Protocol << QStringLiteral("%1\t%2,\t%3,\t%4,\t%5")
                                  .arg(m.Agenda, m.Doklad, intraShortDate(m.Datum), m.PolozkaSkl, m.NazevPolSkl);
            check.Protocol << QStringLiteral("Chyba: ") + error;
            check.Messages.push_back(std::move(m));
        }
    } catch (const Exception &e) {
        // A database failure does not reach the caller as an exception: the messages gathered so
        // far are kept, the flag is set and the reason is added to the protocol.
        check.Interrupted = true;
        check.Protocol << e.Message();
    }
    return check;
}

// Replaces the results of the previous check: the MsgIntra table is dropped and created again, and
// the protocol file is overwritten. With no folder given, both go to the program's working
// directory.
void WriteIntraCheckFiles(TDatabase &db, const TIntraCheck &check, const QString &folder)
{
    const QString dir = folder.isEmpty() ? GetRunWorkDir() : folder;
    TFTable work(&db);
    // The folder takes the place of a database name, so the table is created there.
    work.SetDatabaseName(dir);
    work.SetTableName(QStringLiteral("MsgIntra"));
    work.ConfirmUsrPost = false;
    work.ConfirmUsrDelete = false;
    // The columns must be defined before CreateTable, which builds the table from them.
    intraDefineMsgIntraColumns(work);
    if (work.Exists()) {
        try {
            work.DeleteTable();
        } catch (const Exception &) {
            ShowErrorMsg(kIntraCheckCaption,
                         QStringLiteral("Chyba při mazání souboru %1").arg(QDir(dir).filePath(QStringLiteral("MsgIntra"))));
        }
    }
    work.CreateTable();
    work.Open();
    for (const TIntraCheckMessage &m : check.Messages) {
        work.Append();
        // Sets a column by name; a message without a valid date gets a null there.
        const auto set = [&work](const char *name, const QVariant &value) {
            work.FieldByName(QLatin1String(name))->SetValue(value);
        };
        set("Doklad", m.Doklad);
        set("Datum", m.Datum.isValid() ? QVariant(m.Datum) : QVariant());
        set("Agenda", m.Agenda);
        set("KodPol", m.KodPol);
        set("Sklad", m.Sklad);
        set("PolozkaSkl", m.PolozkaSkl);
        set("NazevPolSkl", m.NazevPolSkl);
        set("StatZnak", m.StatZnak);
        set("MnozstviMJ", m.MnozstviMJ);
        set("HodnotaStat", m.HodnotaStat);
        set("DruhDopravy", m.DruhDopravy);
        set("DodaciPodminky", m.DodaciPodminky);
        set("TypChyby", m.TypChyby);
        set("Hlaseni", m.Hlaseni);
        work.Post();
    }
    work.Close();

    const QString name = QDir(dir).filePath(QStringLiteral("Kontroly Intrastat.rtf"));
    QFile file(name);
    // Truncate removes an earlier, longer protocol, of which the tail would otherwise remain.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    if (written) {
        QTextStream out(&file);
        for (const QString &line : check.Protocol)
            out << line << '\n';
        // The stream buffers its output, so a write error such as a full disk may show only after
        // the flush; the file's state is therefore read after it.
        out.flush();
        written = file.error() == QFile::NoError;
    }
    // A failed protocol is reported to the user without an exception, and the table written above
    // stays.
    if (!written)
        ShowErrorMsg(kIntraCheckCaption, QStringLiteral("Chyba při zápisu do souboru %1").arg(name));
}
