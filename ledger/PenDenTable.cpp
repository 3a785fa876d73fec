#include "ledger/PenDenTable.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"

#include "data/ProgramFolders.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"

#include <QDateTime>
#include <QDir>
#include <QHash>

namespace {

const QString kPenDenBreak = QStringLiteral("Byla přerušena příprava dat");

struct TPenDenText
{
    const char *Name;
    int Size;
};

const TPenDenText kPenDenTexts[] = {{"DoklRada", 5}, {"DoklCislo", 11}, {"Doklad", 12},      {"DokladS", 12},
                                    {"Agenda", 2},   {"Text", 40},      {"CaFirmaNazev", 50}, {"Druh", 5},
                                    {"TypPrijmu", 1}, {"Sloupec", 2}};

QStringList penDenAmountNames()
{
    QStringList names{QStringLiteral("S0105"), QStringLiteral("S0206"), QStringLiteral("S03"), QStringLiteral("S04")};
    for (int n = 7; n <= 30; ++n)
        names << QStringLiteral("S%1").arg(n, 2, 10, QLatin1Char('0'));
    return names;
}

// The columns in the layout's order.
void definePenDenColumns(TFTable &work)
{
    TFieldDefs &defs = work.FieldDefs();
    defs.Add({QStringLiteral("Trideni"), ftInteger});
    defs.Add({QStringLiteral("KdyUcPripad"), ftDate});
    defs.Add({QStringLiteral("DoklRada"), ftString, 5});
    defs.Add({QStringLiteral("DoklCislo"), ftString, 11});
    defs.Add({QStringLiteral("Klic"), ftInteger});
    for (const TPenDenText &text : kPenDenTexts)
        if (QLatin1String(text.Name) != QLatin1String("DoklRada") && QLatin1String(text.Name) != QLatin1String("DoklCislo"))
            defs.Add({QLatin1String(text.Name), ftString, text.Size});
    for (const QString &name : penDenAmountNames())
        defs.Add({name, ftFloat});
    defs.Add({QStringLiteral("ZmenaDeniku"), ftDate});
}

QHash<QString, QString> codeMap(TDatabase &db, const QString &sql)
{
    QHash<QString, QString> map;
    TQuery q(&db);
    q.SetSQL(sql);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        map.insert(q.Fields(0)->AsString(), q.Fields(1)->AsString());
    return map;
}

bool stepOn(const TWorkProgress &progress, int position, int maximum)
{
    bool cancel = false;
    if (progress)
        progress(position, maximum, cancel);
    return !cancel;
}

// Writes the rows of the closing operations and of the journal into the new empty table.
void fillPenDenTable(TdmC &dm, TFTable &work, const TWorkProgress &progress)
{
    TdmL &l = dm.dmL();
    TDatabase &db = *dm.dbS();
    work.SetExclusive(true);
    work.Open();

    TFTable &firma = *l.taFirma;
    if (!firma.Active())
        firma.Open();
    const QDateTime stamp = firma.FieldByName(QStringLiteral("DatumCasZmenyDeniku"))->AsDateTime();
    const TBoFirma *company = l.Company().OpenFirma();
    const bool vatPayer = company && company->PlatDPH;
    const QHash<QString, QString> sloupecTyp = codeMap(db, QStringLiteral("SELECT Sloupec, Typ FROM LSLOUPCE"));
    const QHash<QString, QString> typPrijmu = codeMap(db, QStringLiteral("SELECT Druh, TypPrijmu FROM LDRUHY"));

    TQuery uzavOp(&db);
    uzavOp.SetSQL(QStringLiteral("SELECT * FROM CUZAVOP t1"));
    uzavOp.Open();
    TQuery denik(&db);
    denik.SetSQL(QStringLiteral("SELECT t1.*, tA.Nazev AS CaNazev, tA.Prijmeni AS CaPrijmeni FROM CDENIK t1 "
                                "LEFT OUTER JOIN LADRESY tA ON (t1.Firma = tA.Firma)"));
    denik.Open();

    const QStringList amountNames = penDenAmountNames();
    const auto write = [&](int trideni, TDataSet &source, const TPenDenLine &line, int klic, const QString &agenda,
                           const QString &druh, const QString &dokladS, const QString &partner, const QString &typ) {
        const TPenDenAmounts a = SpreadPenDenLine(line);
        work.Append();
        const auto set = [&work](const QString &name, const QVariant &value) { work.FieldByName(name)->SetValue(value); };
        set(QStringLiteral("Trideni"), trideni);
        set(QStringLiteral("KdyUcPripad"), source.FieldByName(QStringLiteral("KdyUcPripad"))->Value());
        for (const char *name : {"DoklRada", "DoklCislo", "Doklad", "Text"})
            set(QLatin1String(name), source.FieldByName(QLatin1String(name))->AsString());
        set(QStringLiteral("Klic"), klic);
        set(QStringLiteral("DokladS"), dokladS);
        set(QStringLiteral("Agenda"), agenda);
        set(QStringLiteral("CaFirmaNazev"), partner);
        set(QStringLiteral("Druh"), druh);
        set(QStringLiteral("TypPrijmu"), typ);
        set(QStringLiteral("Sloupec"), line.Sloupec);
        const double fixed[] = {a.S0105, a.S0206, a.S03, a.S04, a.S07, a.S08};
        for (int i = 0; i < amountNames.size(); ++i)
            set(amountNames[i], i < 6 ? fixed[i] : a.S[i + 3]);
        set(QStringLiteral("ZmenaDeniku"), stamp.isValid() ? QVariant(stamp.date()) : QVariant());
        work.Post();
    };

    bool whole = true;
    {
        TUnitOfWork unit(db);
        const int closings = uzavOp.RecordCount();
        int position = 0;
        for (uzavOp.First(); whole && !uzavOp.Eof(); uzavOp.Next()) {
            const QString typ = uzavOp.FieldByName(QStringLiteral("TypUzavOp"))->AsString();
            if (typ != u"Z") {
                TPenDenLine line;
                line.Celkem = uzavOp.FieldByName(QStringLiteral("Castka"))->AsFloat();
                line.Sloupec = uzavOp.FieldByName(QStringLiteral("Sloupec"))->AsString();
                line.SloupecTyp = sloupecTyp.value(line.Sloupec);
                write(1, uzavOp, line, 0, QStringLiteral("UO"), typ, QString(), QString(), QString());
            }
            whole = stepOn(progress, ++position, closings);
        }
        const int lines = denik.RecordCount();
        position = 0;
        for (denik.First(); whole && !denik.Eof(); denik.Next()) {
            const auto text = [&denik](const char *name) { return denik.FieldByName(QLatin1String(name))->AsString(); };
            TPenDenLine line;
            line.Income = text("SmerPlatby") == u"P";
            line.Expense = text("SmerPlatby") == u"V";
            line.Celkem = denik.FieldByName(QStringLiteral("Celkem"))->AsFloat();
            line.DPH = vatPayer ? denik.FieldByName(QStringLiteral("DPH"))->AsFloat() : 0;
            line.Sloupec = text("Sloupec");
            line.SloupecTyp = sloupecTyp.value(line.Sloupec);
            line.Agenda = text("Agenda");
            line.CreditNote = text("TypDokladuS") == u"D";
            const QString partner = text("CaNazev").isEmpty() ? text("CaPrijmeni") : text("CaNazev");
            write(0, denik, line, denik.FieldByName(QStringLiteral("Klic"))->AsInteger(), line.Agenda, text("Druh"),
                  text("DokladS"), partner, typPrijmu.value(text("Druh")));
            whole = stepOn(progress, ++position, lines);
        }
        unit.Commit();
    }
    if (!whole)
        ShowInfoMsg(QString(), kPenDenBreak);
}

} // namespace

TPenDenAmounts SpreadPenDenLine(const TPenDenLine &line)
{
    TPenDenAmounts a;
    const double amount = line.CreditNote ? -(line.Celkem + line.DPH) : line.Celkem - line.DPH;
    if (line.Income) {
        if (line.Agenda == u"P")
            a.S0105 = line.Celkem;
        else if (line.Agenda == u"B")
            a.S03 = line.Celkem;
        a.S[line.CreditNote ? 25 : 18] += line.DPH;
    } else if (line.Expense) {
        if (line.Agenda == u"P")
            a.S0206 = line.Celkem;
        else if (line.Agenda == u"B")
            a.S04 = line.Celkem;
        a.S[line.CreditNote ? 18 : 25] += line.DPH;
    }
    if (line.SloupecTyp == u"P")
        a.S07 = amount;
    else if (line.SloupecTyp == u"V")
        a.S08 = amount;
    bool ok = false;
    const int n = line.Sloupec.trimmed().toInt(&ok);
    if (ok && n >= 9 && n <= 30) {
        if (n == 18 || n == 25)
            a.S[n] += amount;
        else
            a.S[n] = amount;
    }
    return a;
}

QString PreparePenDenTable(TdmC &dm, const TWorkProgress &progress, const QString &folder)
{
    TDatabase &db = *dm.dbS();
    const QString workFolder = folder.isEmpty() ? GetRunWorkDir() : folder;
    TFTable work(&db);
    work.SetDatabaseName(workFolder);
    work.ConfirmUsrPost = false;
    work.ConfirmUsrDelete = false;
    // A name no table has yet: every call builds a table of its own.
    for (qint64 tick = QDateTime::currentMSecsSinceEpoch();; ++tick) {
        work.SetTableName(QStringLiteral("_%1.DB").arg(tick));
        if (!work.Exists())
            break;
    }
    definePenDenColumns(work);
    work.CreateTable();
    try {
        fillPenDenTable(dm, work, progress);
    } catch (...) {
        // A table half filled is of no use to anyone: it goes, and the failure with it.
        if (work.Active())
            work.Close();
        work.DeleteTable();
        throw;
    }
    return JoinPath(workFolder, work.TableName());
}
