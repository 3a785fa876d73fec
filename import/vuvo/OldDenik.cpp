/*
 * Turns the records of an old journal file into company documents and work-table rows. The
 * company's currency and series are read once, when the converter is made. A record then passes
 * through its designation, its related document, the payment direction and the amounts before the
 * document is written and the work row appended. The next record depends on that append, because
 * the test for repeated designations asks the same work table. Directions and related document
 * types are looked up in CPZ, so receivables and payables must be there before the journal is
 * read, or those lookups find nothing.
 */
#include "import/vuvo/OldDenik.h"

#include "import/ImportRoutines.h"
#include "import/vuvo/DosJournalWorkTable.h"
#include "import/vuvo/LedgerCodeLists.h"
#include "import/vuvo/VuvoData.h"

#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"

#include <QVariant>

#include <memory>

namespace {

// The first value of a query with one bound value; empty when no row answers.
QVariant oldDenikValue(TDatabase &db, const QString &sql, const QVariantList &values)
{
    // Values are bound by position as p0, p1 and so on, so the SQL must use exactly these names:
    // two values need :p0 and :p1. Further rows are ignored, so a query that can match several
    // gives whichever comes first.
    TQuery q(&db);
    q.SetSQL(sql);
    for (int i = 0; i < values.size(); ++i)
        q.ParamByName(QStringLiteral("p%1").arg(i)) = values.at(i);
    q.Open();
    QVariant value;
    if (!q.Eof())
        value = q.Fields(0)->Value();
    q.Close();
    return value;
}

// A query without a row gives an empty text, so callers test with isEmpty and cannot tell a
// missing row from an empty column.
QString oldDenikText(TDatabase &db, const QString &sql, const QVariantList &values)
{
    return oldDenikValue(db, sql, values).toString();
}

// A subledger account: its type in the chart begins with A, P or R.
bool isSaldoAccount(TDatabase &db, const QString &ucet)
{
    // An account missing from LROZVRH has an empty type here and so does not count as a subledger
    // account.
    const QString typ = oldDenikText(db, QStringLiteral("SELECT TypUctu FROM LROZVRH WHERE Ucet = :p0"), {ucet});
    return typ.startsWith(u'A') || typ.startsWith(u'P') || typ.startsWith(u'R');
}

// Lets through just "P" and "V". Any other stored value becomes empty, which ResolveSmerPlatby
// takes as still undecided and passes on to its next source.
QString directionOf(const QString &smer)
{
    const QString s = smer.trimmed();
    return s == u"P" || s == u"V" ? s : QString();
}

const TVuvoField &oldField(const TVuvoData &reader, const char *name)
{
    return VuvoSourceField(reader, QString::fromUtf8(name));
}

} // namespace

// Tries the sources from the strongest to the weakest and stops looking for a direction once one
// is found. The kind is filled from the direction only in the first branch; a direction taken from
// CPZ leaves an empty kind empty.
TOldDenikDirection ResolveSmerPlatby(TDatabase &company, bool ju, const QString &druh, const QString &ucetMD,
                                     const QString &ucetD, const QString &rada, const QString &cislo,
                                     const QString &sRada, const QString &sCislo)
{
    TOldDenikDirection r;
    r.Druh = druh.trimmed();
    // Accounts are compared by their first three characters. With a series account 221001, a debit
    // account 221100 gives "P", and the same account on the credit side gives "V"; if both sides
    // match, the debit side wins. The test for empty is needed because a series without an account
    // would otherwise match a line with an empty account.
    const QString su = oldDenikText(company, QStringLiteral("SELECT Ucet FROM LDOKLADY WHERE Rada = :p0"), {rada}).left(3);
    if (!su.isEmpty() && (su == ucetMD.left(3) || su == ucetD.left(3))) {
        // the series' own account on one side tells the direction, and the kind when the line has none
        r.SmerPlatby = su == ucetMD.left(3) ? QStringLiteral("P") : QStringLiteral("V");
        if (r.Druh.isEmpty())
            r.Druh = r.SmerPlatby;
    } else {
        // The related document is asked only when the line's own designation gives nothing. A
        // value that is present but neither "P" nor "V" does not lead to the second query; it ends
        // as an empty direction.
        const QString sql = QStringLiteral("SELECT SmerPlatby FROM CPZ WHERE DoklSRada = :p0 AND DoklSCislo = :p1");
        QString smer = oldDenikText(company, sql, {rada, cislo}).trimmed();
        if (smer.isEmpty())
            smer = oldDenikText(company, sql, {sRada, sCislo});
        r.SmerPlatby = directionOf(smer);
    }
    // Without a kind there is no LDRUHY row to read, so the direction found so far is returned and
    // the column stays empty.
    if (r.Druh.isEmpty())
        return r;
    TQuery q(&company);
    q.SetSQL(QStringLiteral("SELECT Sloupec, SmerPlatby, UcetMD, UcetD FROM LDRUHY WHERE Druh = :druh"));
    q.ParamByName(QStringLiteral("druh")) = r.Druh;
    q.Open();
    if (!q.Eof()) {
        // The column is read even when the direction is already known, which is why the query runs
        // for any line with a kind.
        if (ju)
            r.Sloupec = q.FieldByName(QStringLiteral("Sloupec"))->AsString();
        if (r.SmerPlatby.isEmpty()) {
            // The kind's own direction comes first. Failing that, a subledger account on its debit
            // side means "P" and one on its credit side "V", with debit tested first.
            r.SmerPlatby = directionOf(q.FieldByName(QStringLiteral("SmerPlatby"))->AsString());
            if (r.SmerPlatby.isEmpty() && isSaldoAccount(company, q.FieldByName(QStringLiteral("UcetMD"))->AsString()))
                r.SmerPlatby = QStringLiteral("P");
            else if (r.SmerPlatby.isEmpty() && isSaldoAccount(company, q.FieldByName(QStringLiteral("UcetD"))->AsString()))
                r.SmerPlatby = QStringLiteral("V");
        }
    }
    q.Close();
    return r;
}

// The Record function keeps references to company and work, so both must outlive the converter.
// The setup is copied, but its Protocol pointer still points to the caller's object.
TVuvoConverter OldDenikConverter(TDatabase &company, TDosJournalWorkTable &work, const TOldDenikSetup &setup,
                                 const QString &fileName)
{
    const QString mena = oldDenikText(company, QStringLiteral("SELECT Mena FROM LFIRMA"), {}).trimmed();
    // Held by a shared pointer so that copies of the Record function go on using one object and
    // the series are not read again.
    auto designations = std::make_shared<TDosDesignations>(TDosSeriesList::Read(company), setup.Options.RemoveSlash);
    const QString foreignAmount = setup.Version < 7 ? QStringLiteral("ČástkaVCizí") : QStringLiteral("VCizíMěně");

    TVuvoConverter c;
    c.Caption = QStringLiteral("Import peněžního deníku");
    for (const char *name : {"Datum", "Doklad1", "Doklad2", "Symboly", "PárZn", "Text", "Druh", "Firma", "Středisko",
                             "Výkon", "Zakázka", "Pozn", "ÚčetMD", "ÚčetD", "Celkem", "DatumDPH", "DPHz", "DPHs",
                             "Kdo_Edit", "Kdy_Edit"})
        c.Required << QString::fromUtf8(name);
    // only the year's first journal replaces the company's; the archived one adds to it
    if (fileName.contains(QStringLiteral("UDENIK.000"), Qt::CaseInsensitive))
        c.Empty = [&company] { EmptyImportTable(company, QStringLiteral("CDENIK")); };
    c.Record = [&company, &work, setup, designations, mena, foreignAmount](TVuvoData &reader, QString &key, QString &name) {
        const QString doklad1 = DosOldText(reader, "Doklad1");
        key = doklad1.trimmed();
        name = DosOldText(reader, "Text");
        const int recNo = reader.RecNo() + 1;
        const TDosSeriesList &series = designations->SeriesList();
        // a bank statement's lines share their designation; any other repeated one is made unique
        const TDosDesignation d = designations->Convert(doklad1, [&](const QString &rada, const QString &cislo) {
            // Holds sees the rows appended by earlier records, so the first use of a designation
            // keeps its number and a later one outside agenda "B" is reported as taken.
            return series.Agenda(rada) != u"B" && work.Holds(rada, cislo);
        });
        // This return comes before anything is written, so a record with an unknown series leaves
        // neither a document nor a work row.
        if (!d.Known) {
            if (setup.Protocol)
                *setup.Protocol << DosMissingSeriesMessage(doklad1);
            return TVuvoRecordOutcome{false, {}};
        }
        TImportDoklad doc;
        doc.Agenda = series.Agenda(d.Rada);
        doc.Doklad = d.Doklad;
        doc.DoklRada = d.Rada;
        doc.DoklCislo = d.Cislo;
        // Bank lines share a designation, so the record number tells them apart. At RecNo 4 a line
        // of agenda "B" gets Klic 5, while a line of another agenda gets 0.
        doc.Klic = doc.Agenda == u"B" ? recNo : 0;
        // The related designation is a reference to another document, so it is split without the
        // test for repeats; several lines may name the same one.
        if (!oldField(reader, "Doklad2").AsString().trimmed().isEmpty()) {
            const TDosDesignation s = designations->Split(oldField(reader, "Doklad2").AsString());
            doc.DokladS = s.Doklad;
            doc.DoklSRada = s.Rada;
            doc.DoklSCislo = s.Cislo;
            doc.TypDokladuS = oldDenikText(company, QStringLiteral("SELECT TypDokladu FROM CPZ WHERE DokladS = :p0"),
                                           {doc.DokladS});
        }
        const TPaymentSymbols symbols = SplitPaymentSymbols(oldField(reader, "Symboly").AsString(), setup.Prefixes, true);
        doc.VarSym = symbols.VarSym;
        doc.KonSym = symbols.KonSym;
        doc.ParZnak = DosOldText(reader, "PárZn");
        doc.Text = name;
        doc.Poznamka = DosOldText(reader, "Pozn");
        doc.UcetMD = DosOldText(reader, "ÚčetMD");
        doc.UcetD = DosOldText(reader, "ÚčetD");
        doc.Stredisko = DosOldText(reader, "Středisko");
        doc.Vykon = DosOldText(reader, "Výkon");
        doc.Zakazka = DosOldText(reader, "Zakázka");
        doc.Firma = oldField(reader, "Firma").AsString().trimmed();
        doc.Datum = DosOldDate(oldField(reader, "Datum").AsFloat());
        // The accounts and both designations must already be set in doc, since they are what the
        // direction is worked out from.
        const TOldDenikDirection dir = ResolveSmerPlatby(company, setup.JU, oldField(reader, "Druh").AsString(), doc.UcetMD,
                                                         doc.UcetD, doc.DoklRada, doc.DoklCislo, doc.DoklSRada,
                                                         doc.DoklSCislo);
        doc.SmerPlatby = dir.SmerPlatby;
        doc.Druh = dir.Druh;
        doc.Sloupec = dir.Sloupec;
        doc.ZpusobUctovani = QStringLiteral("A");
        doc.Rozuctovano = oldField(reader, "RozúčVět").AsFloat() != 0;
        doc.Kurz = oldField(reader, "Kurz").AsFloat();
        const QString menaRead = oldField(reader, "Měna").AsString().trimmed();
        doc.Mena = menaRead.isEmpty() ? mena : menaRead;
        // One unit is the default and stays when the currency has no row in LMENY or no quantity
        // there. A currency listed per 100 units gets 100.
        doc.KurzMn = 1;
        if (doc.Mena != mena) {
            const QVariant units = oldDenikValue(company, QStringLiteral("SELECT Mnozstvi FROM LMENY WHERE Mena = :p0"),
                                                 {doc.Mena});
            if (units.isValid() && !units.isNull())
                doc.KurzMn = units.toInt();
        }
        doc.CastkaVlastni = oldField(reader, "Celkem").AsFloat();
        doc.Castka = menaRead != mena ? VuvoSourceField(reader, foreignAmount).AsFloat() : doc.CastkaVlastni;
        doc.DatumDPH = DosOldDate(oldField(reader, "DatumDPH").AsFloat());
        doc.TypDPH = DosOldText(reader, "TypDPH");
        doc.ZaklDPHz = oldField(reader, "ZáklDPHz").AsFloat();
        doc.ZaklDPHs = oldField(reader, "ZáklDPHs").AsFloat();
        doc.DPHz = oldField(reader, "DPHz").AsFloat();
        doc.DPHs = oldField(reader, "DPHs").AsFloat();
        doc.BezDane = oldField(reader, "BezDaně").AsFloat();
        const QDate zmeneno = DosOldDate(oldField(reader, "Kdy_Edit").AsFloat());

        // The document is written before the work row is added, so if the write throws, the work
        // table does not get a row for it.
        WriteImportDoklad(company, setup.Books, doc);

        TDosJournalWorkRow row;
        row.KdyPorS = oldField(reader, "Kdy_Poř").AsFloat();
        row.PoradiS = oldField(reader, "Pořadí").AsFloat();
        row.DoklRada = doc.DoklRada;
        row.DoklCislo = doc.DoklCislo;
        row.Doklad = doc.Doklad;
        row.Klic = doc.Klic;
        row.Poradi = recNo;
        row.DoklSRada = doc.DoklSRada;
        row.DoklSCislo = doc.DoklSCislo;
        row.DokladS = doc.DokladS;
        row.KdyUcPripad = doc.Datum;
        row.Agenda = doc.Agenda;
        row.TypDokladuS = doc.TypDokladuS;
        // The slash is removed from a copy, because remove changes the string in place: the
        // document keeps "12/34" while the work row holds "1234".
        row.VarSym = QString(doc.VarSym).remove(u'/');
        row.ParZnak = doc.ParZnak;
        row.Text = doc.Text;
        row.Druh = doc.Druh;
        row.Sloupec = doc.Sloupec;
        row.UcetMD = doc.UcetMD;
        row.UcetD = doc.UcetD;
        row.SmerPlatby = doc.SmerPlatby;
        row.Firma = doc.Firma;
        row.Celkem = doc.CastkaVlastni;
        // The work row has a single tax amount, the sum of both rates: 210 and 50 become 260.
        row.DPH = doc.DPHz + doc.DPHs;
        row.Stredisko = doc.Stredisko;
        row.Vykon = doc.Vykon;
        row.Zakazka = doc.Zakazka;
        row.Poznamka = doc.Poznamka;
        // A missing change date leaves Zmeneno unset. The old field yields only a day, so the time
        // is midnight.
        if (zmeneno.isValid())
            row.Zmeneno = QDateTime(zmeneno, QTime(0, 0));
        // Keeps the designation as it was read, before Convert could alter it, so the row can
        // still be traced to the old record.
        row.PuvDokl = doklad1;
        row.Rozuctovano = doc.Rozuctovano;
        work.Append(row);
        return TVuvoRecordOutcome{};
    };
    return c;
}
