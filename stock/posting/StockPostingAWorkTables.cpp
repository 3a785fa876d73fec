/*
 * Turns the result of a stock posting run into work tables and a text protocol. Both entry points
 * build their table through spwCreate, which drops a table of the same name first, then append one
 * row per finding or group and close it. The check's findings feed the table and, in the same
 * pass, a list of protocol lines held in memory, which goes to its file once the table is closed.
 */
#include "stock/posting/StockPostingAWorkTables.h"

#include "data/ProgramFolders.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <functional>

namespace {

const QString kPostingACaption = QStringLiteral("Průvodce zaúčtováním skladu metodou A");

QString spwShortDate(const QDate &d)
{
    return d.toString(QStringLiteral("d.M.yyyy"));
}

// The work table Name of Dir with the columns Define gives, made anew and open.
void spwCreate(TFTable &work, const QString &dir, const QString &name, const std::function<void(TFieldDefs &)> &define)
{
    // The folder and name must be set before Exists and DeleteTable, which work on the table they
    // point to.
    work.SetDatabaseName(dir);
    work.SetTableName(name);
    // Both confirmations are off because the rows are written by the program in a loop, not typed
    // by a user.
    work.ConfirmUsrPost = false;
    work.ConfirmUsrDelete = false;
    define(work.FieldDefs());
    if (work.Exists()) {
        // The try covers the delete alone. After a failed delete the user sees the full path and
        // CreateTable is still tried; what CreateTable or Open throws goes on to the caller.
        try {
            work.DeleteTable();
        } catch (const Exception &) {
            ShowErrorMsg(kPostingACaption, QStringLiteral("Chyba při mazání souboru %1").arg(QDir(dir).filePath(name)));
        }
    }
    work.CreateTable();
    work.Open();
}

void spwSet(TFTable &work, const char *name, const QVariant &value)
{
    work.FieldByName(QLatin1String(name))->SetValue(value);
}

// An invalid date becomes an empty QVariant, so the column gets no value instead of an invalid
// date.
QVariant spwDate(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

} // namespace

void WriteStockPostingACheckFiles(TDatabase &db, const TStockPostingACheck &check, const QDate &from, const QDate &to,
                                  const QString &folder)
{
    // The table and the protocol share this folder, so both follow the caller's choice or both
    // fall back to the run's work folder.
    const QString dir = folder.isEmpty() ? GetRunWorkDir() : folder;
    TFTable work(&db);
    spwCreate(work, dir, QStringLiteral("MsgZauctA"), [](TFieldDefs &defs) {
        defs.Add(QStringLiteral("Doklad"), ftString, 12);
        defs.Add(QStringLiteral("Datum"), ftDate);
        defs.Add(QStringLiteral("Sklad"), ftString, 5);
        defs.Add(QStringLiteral("PolozkaSkl"), ftString, 20);
        defs.Add(QStringLiteral("NazevPolSkl"), ftString, 50);
        defs.Add(QStringLiteral("StavSkladu"), ftFloat);
        defs.Add(QStringLiteral("UcetMD"), ftString, 6);
        defs.Add(QStringLiteral("UcetDal"), ftString, 6);
        defs.Add(QStringLiteral("TypChyby"), ftString, 2);
        defs.Add(QStringLiteral("Hlaseni"), ftString, 255);
    });
    QStringList protocol{QStringLiteral("Kontrola záznamů pohybů"),
                         QStringLiteral("Kontrolované období od %1 do %2").arg(spwShortDate(from), spwShortDate(to))};
    // Points into check.Errors, which is not changed during the loop, so the address stays valid
    // from one pass to the next.
    const TStockPostingAError *previous = nullptr;
    for (const TStockPostingAError &e : check.Errors) {
        // the messages of one movement follow each other under one heading
        if (!previous || previous->Doklad != e.Doklad || previous->Datum != e.Datum || previous->Sklad != e.Sklad ||
            previous->PolozkaSkl != e.PolozkaSkl) {
            protocol << QString(60, u'-');
            protocol << QStringLiteral("%1,\t%2,\t%3,\t%4").arg(e.Doklad, spwShortDate(e.Datum), e.Sklad, e.NazevPolSkl);
        }
        previous = &e;
        protocol << QStringLiteral("Chyba: ") + e.Hlaseni;
        // The table gets one row per finding even where the protocol groups them: three findings
        // in a row for one movement give three rows here, but one heading with three message lines
        // there. If findings of another movement came between them, the heading would be repeated.
        work.Append();
        spwSet(work, "Doklad", e.Doklad);
        spwSet(work, "Datum", spwDate(e.Datum));
        spwSet(work, "Sklad", e.Sklad);
        spwSet(work, "PolozkaSkl", e.PolozkaSkl);
        spwSet(work, "NazevPolSkl", e.NazevPolSkl);
        spwSet(work, "StavSkladu", e.StavSkladu);
        spwSet(work, "UcetMD", e.UcetMD);
        spwSet(work, "UcetDal", e.UcetDal);
        spwSet(work, "TypChyby", QStringLiteral("Ch"));
        spwSet(work, "Hlaseni", e.Hlaseni);
        work.Post();
    }
    work.Close();

    const QString name = QDir(dir).filePath(QStringLiteral("Kontroly ZauctA.rtf"));
    QFile file(name);
    // Truncate drops the protocol of an earlier run, and Text mode turns each '\n' into the
    // platform's line end.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    if (written) {
        QTextStream out(&file);
        for (const QString &line : std::as_const(protocol))
            out << line << '\n';
        // The stream buffers its output. Without the flush, a write that fails late, on a full
        // disk for instance, would come after the error test below and go unnoticed.
        out.flush();
        written = file.error() == QFile::NoError;
    }
    if (!written)
        ShowErrorMsg(kPostingACaption, QStringLiteral("Chyba při zápisu do souboru %1").arg(name));
}

// Groups with a zero sum get a row too, with DoklUct as empty as the group has it. The date is one
// value for the whole run and is repeated in each row.
void WriteStockPostingAGroups(TDatabase &db, const TStockPostingAResult &result, const QDate &datumUct,
                              const QString &folder)
{
    TFTable work(&db);
    spwCreate(work, folder.isEmpty() ? GetRunWorkDir() : folder, QStringLiteral("GroupAQ"), [](TFieldDefs &defs) {
        defs.Add(QStringLiteral("Doklad"), ftString, 12);
        defs.Add(QStringLiteral("Sklad"), ftString, 5);
        defs.Add(QStringLiteral("UcetMD"), ftString, 6);
        defs.Add(QStringLiteral("UcetDal"), ftString, 6);
        defs.Add(QStringLiteral("Celkem"), ftFloat);
        defs.Add(QStringLiteral("Stredisko"), ftString, 5);
        defs.Add(QStringLiteral("Vykon"), ftString, 5);
        defs.Add(QStringLiteral("Zakazka"), ftString, 12);
        defs.Add(QStringLiteral("DoklUct"), ftString, 12);
        defs.Add(QStringLiteral("DatumUct"), ftDate);
    });
    for (const TStockPostingAGroup &g : result.Groups) {
        work.Append();
        spwSet(work, "Doklad", g.Doklad);
        spwSet(work, "Sklad", g.Sklad);
        spwSet(work, "UcetMD", g.UcetMD);
        spwSet(work, "UcetDal", g.UcetDal);
        spwSet(work, "Celkem", g.Celkem);
        spwSet(work, "Stredisko", g.Stredisko);
        spwSet(work, "Vykon", g.Vykon);
        spwSet(work, "Zakazka", g.Zakazka);
        spwSet(work, "DoklUct", g.DoklUct);
        spwSet(work, "DatumUct", spwDate(datumUct));
        work.Post();
    }
    work.Close();
}
