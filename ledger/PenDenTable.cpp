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
#include <QSet>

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

QStringList numberedNames(const char *prefix, int from, int to)
{
    QStringList names;
    for (int n = from; n <= to; ++n)
        names << QLatin1String(prefix) + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return names;
}

// The amount columns of a layout in the table's order; the simplified layout's Sloupec stands between
// S08 and Prijem.
QStringList layoutAmountNames(TPenDenLayout layout)
{
    switch (layout) {
    case TPenDenLayout::Wide:
        return numberedNames("S", 5, 42);
    case TPenDenLayout::Simple:
        return numberedNames("S", 1, 8) << QStringLiteral("Prijem") << QStringLiteral("Vydaj");
    case TPenDenLayout::Standard:
        break;
    }
    return penDenAmountNames();
}

// The columns in the layout's order.
void definePenDenColumns(TFTable &work, TPenDenLayout layout)
{
    TFieldDefs &defs = work.FieldDefs();
    defs.Add({QStringLiteral("Trideni"), ftInteger});
    defs.Add({QStringLiteral("KdyUcPripad"), ftDate});
    defs.Add({QStringLiteral("DoklRada"), ftString, 5});
    defs.Add({QStringLiteral("DoklCislo"), ftString, 11});
    defs.Add({QStringLiteral("Klic"), ftInteger});
    for (const TPenDenText &text : kPenDenTexts) {
        const QLatin1String name(text.Name);
        if (name == QLatin1String("DoklRada") || name == QLatin1String("DoklCislo"))
            continue;
        if (name == QLatin1String("TypPrijmu") && layout != TPenDenLayout::Standard)
            continue;
        if (name == QLatin1String("Sloupec") && layout == TPenDenLayout::Simple)
            continue;
        defs.Add({name, ftString, text.Size});
    }
    const QStringList amounts = layoutAmountNames(layout);
    for (int i = 0; i < amounts.size(); ++i) {
        if (layout == TPenDenLayout::Simple && amounts[i] == u"Prijem")
            defs.Add({QStringLiteral("Sloupec"), ftString, 2});
        defs.Add({amounts[i], ftFloat});
    }
    defs.Add({QStringLiteral("ZmenaDeniku"), ftDate});
}

// The amounts of a row in the order of layoutAmountNames.
QList<double> layoutAmounts(TPenDenLayout layout, const TPenDenLine &line, const TPenDenLineKind &kind)
{
    QList<double> values;
    switch (layout) {
    case TPenDenLayout::Wide: {
        const TPenDenWideAmounts a = SpreadPenDenWideLine(line, kind);
        for (int n = 5; n <= 42; ++n)
            values << a.S[n];
        return values;
    }
    case TPenDenLayout::Simple: {
        const TPenDenSimpleAmounts a = SpreadPenDenSimpleLine(line, kind);
        for (int n = 1; n <= 8; ++n)
            values << a.S[n];
        return values << a.Prijem << a.Vydaj;
    }
    case TPenDenLayout::Standard:
        break;
    }
    const TPenDenAmounts a = SpreadPenDenLine(line);
    values << a.S0105 << a.S0206 << a.S03 << a.S04 << a.S07 << a.S08;
    for (int n = 9; n <= 30; ++n)
        values << a.S[n];
    return values;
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
void fillPenDenTable(TdmC &dm, TFTable &work, TPenDenLayout layout, const TWorkProgress &progress)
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
    QSet<QString> taxableKinds;
    {
        TQuery kinds(&db);
        kinds.SetSQL(QStringLiteral("SELECT Druh, Zdanovany FROM LDRUHY"));
        kinds.Open();
        for (kinds.First(); !kinds.Eof(); kinds.Next())
            if (kinds.Fields(1)->AsBoolean())
                taxableKinds.insert(kinds.Fields(0)->AsString());
    }
    const QString mainBank = layout == TPenDenLayout::Standard ? QString() : MainBankSeries(dm);
    const bool standard = layout == TPenDenLayout::Standard;

    TQuery uzavOp(&db);
    uzavOp.SetSQL(QStringLiteral("SELECT * FROM CUZAVOP t1"));
    uzavOp.Open();
    TQuery denik(&db);
    denik.SetSQL(QStringLiteral("SELECT t1.*, tA.Nazev AS CaNazev, tA.Prijmeni AS CaPrijmeni FROM CDENIK t1 "
                                "LEFT OUTER JOIN LADRESY tA ON (t1.Firma = tA.Firma)"));
    denik.Open();

    const QStringList amountNames = layoutAmountNames(layout);
    const auto write = [&](int trideni, TDataSet &source, const TPenDenLine &line, int klic, const QString &agenda,
                           const QString &druh, const QString &dokladS, const QString &partner, const QString &typ) {
        TPenDenLineKind kind;
        kind.MainBank = !mainBank.isEmpty() && source.FieldByName(QStringLiteral("DoklRada"))->AsString() == mainBank;
        kind.Taxable = taxableKinds.contains(druh);
        const QList<double> amounts = layoutAmounts(layout, line, kind);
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
        if (standard)
            set(QStringLiteral("TypPrijmu"), typ);
        set(QStringLiteral("Sloupec"), line.Sloupec);
        for (int i = 0; i < amountNames.size(); ++i)
            set(amountNames[i], amounts[i]);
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

TPenDenWideAmounts SpreadPenDenWideLine(const TPenDenLine &line, const TPenDenLineKind &kind)
{
    TPenDenWideAmounts a;
    const double amount = line.CreditNote ? -(line.Celkem + line.DPH) : line.Celkem - line.DPH;
    bool ok = false;
    const int n = line.Sloupec.trimmed().toInt(&ok);
    const bool lateColumn = ok && n >= 17;
    if (line.Income || line.Expense) {
        const int side = line.Income ? 0 : 1;
        if (line.Agenda == u"P")
            a.S[5 + side] = line.Celkem;
        else if (line.Agenda == u"B")
            a.S[(kind.MainBank ? 7 : 9) + side] = line.Celkem;
        if (lateColumn)
            a.S[(kind.Taxable ? 11 : 13) + side] += line.Celkem;
    }
    if (ok && n >= 5 && n <= 42) {
        if (n >= 11 && n <= 14)
            a.S[n] += amount;
        else
            a.S[n] = amount;
    }
    return a;
}

TPenDenSimpleAmounts SpreadPenDenSimpleLine(const TPenDenLine &line, const TPenDenLineKind &kind)
{
    TPenDenSimpleAmounts a;
    const double amount = line.CreditNote ? -(line.Celkem + line.DPH) : line.Celkem - line.DPH;
    if (line.Income || line.Expense) {
        const int side = line.Income ? 0 : 1;
        if (line.Agenda == u"P")
            a.S[1 + side] = line.Celkem;
        else if (line.Agenda == u"B")
            a.S[(kind.MainBank ? 3 : 5) + side] = line.Celkem;
    }
    if (line.SloupecTyp == u"P")
        a.S[7] = amount;
    else if (line.SloupecTyp == u"V")
        a.S[8] = amount;
    if (line.Income)
        a.Prijem = amount;
    else if (line.Expense)
        a.Vydaj = amount;
    return a;
}

QString MainBankSeries(TdmC &dm)
{
    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT DoklRada FROM LFIRMAUC WHERE Hlavni = :Hlavni"));
    q.ParamByName(QStringLiteral("Hlavni")) = true;
    q.Open();
    q.First();
    return q.Eof() ? QString() : q.FieldByName(QStringLiteral("DoklRada"))->AsString().trimmed();
}

QString PreparePenDenTable(TdmC &dm, const TWorkProgress &progress, const QString &folder)
{
    return PreparePenDenLayoutTable(dm, TPenDenLayout::Standard, progress, folder);
}

QString PreparePenDenLayoutTable(TdmC &dm, TPenDenLayout layout, const TWorkProgress &progress, const QString &folder)
{
    TDatabase &db = *dm.dbS();
    const QString workFolder = folder.isEmpty() ? GetRunWorkDir() : folder;
    TFTable work(&db);
    work.SetDatabaseName(workFolder);
    work.ConfirmUsrPost = false;
    work.ConfirmUsrDelete = false;
    // A name no table has yet: every call builds a table of its own.
    const QString prefix = layout == TPenDenLayout::Wide     ? QStringLiteral("_Siroky")
                           : layout == TPenDenLayout::Simple ? QStringLiteral("_Zjednoduseny")
                                                             : QStringLiteral("_");
    for (qint64 tick = QDateTime::currentMSecsSinceEpoch();; ++tick) {
        work.SetTableName(QStringLiteral("%1%2.DB").arg(prefix).arg(tick));
        if (!work.Exists())
            break;
    }
    definePenDenColumns(work, layout);
    work.CreateTable();
    try {
        fillPenDenTable(dm, work, layout, progress);
    } catch (...) {
        // A table half filled is of no use to anyone: it goes, and the failure with it.
        if (work.Active())
            work.Close();
        work.DeleteTable();
        throw;
    }
    return JoinPath(workFolder, work.TableName());
}
