/*
 * Builds converters for the cash journal, the receivables and payables and the closing operations
 * of the sibling product. Each factory creates a state that its functions share and that carries
 * used designations, suffixes or numbers from one record to the next, so the result depends on the
 * order of the records and a converter serves one run. Designations are found by taking symbols
 * and references out of the source text and splitting the rest by the company's series. For the
 * closing operations Empty also fetches the series and the first number, so it has to run before
 * Record.
 */
#include "import/vuvo/VexoAccounting.h"

#include "import/ImportRoutines.h"
#include "import/vuvo/LedgerCodeLists.h"
#include "import/vuvo/VuvoData.h"

#include "data/LegalLookups.h"
#include "ledger/DoklCislo.h"
#include "lib/util/NumberText.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QSet>

#include <memory>

namespace {

const QString kNoDesignation = QStringLiteral("Nelze určit označení dokladu");

double vexoFloat(const TVuvoData &reader, const char *name)
{
    return VuvoSourceField(reader, QString::fromUtf8(name)).AsFloat();
}

QString vexoFirma(const TVuvoData &reader)
{
    // The partner code 00000 is turned into an empty one, so it counts as no partner.
    const QString firma = DosOldText(reader, "Firma").trimmed();
    return firma == u"00000" ? QString() : firma;
}

QString vexoCurrency(TDatabase &company)
{
    return company.SelectValue(QStringLiteral("SELECT Mena FROM LFIRMA")).toString().trimmed();
}

// The posting kind's direction, column and VAT type; empty when the company has no such kind.
struct TVexoDruh
{
    QString SmerPlatby, Sloupec, TypDPH;
};
TVexoDruh vexoDruh(TDatabase &company, const QString &druh)
{
    // Starts with three empty texts, which is also what an unknown kind returns; an unknown kind
    // is therefore no error here.
    TVexoDruh k;
    TQuery q(&company);
    q.SetSQL(QStringLiteral("SELECT SmerPlatby, Sloupec, TypDPH FROM LDRUHY WHERE Druh = :druh"));
    q.ParamByName(QStringLiteral("druh")) = druh;
    q.Open();
    if (!q.Eof()) {
        k.SmerPlatby = q.FieldByName(QStringLiteral("SmerPlatby"))->AsString().trimmed();
        k.Sloupec = q.FieldByName(QStringLiteral("Sloupec"))->AsString().trimmed();
        k.TypDPH = q.FieldByName(QStringLiteral("TypDPH"))->AsString().trimmed();
    }
    q.Close();
    return k;
}

QString withoutTrailingCommas(QString s)
{
    // Removes the whole run at the end, so 1/23,, becomes 1/23, while commas inside the text stay.
    while (s.endsWith(u','))
        s.chop(1);
    return s;
}

QString withoutBlanks(QString s)
{
    return s.remove(u' ');
}

bool slashSecond(const QString &s)
{
    // True for 1/23 but not for 12/3, because only the second character counts. The length is
    // tested first so that at(1) stays within the text.
    return s.size() >= 2 && s.at(1) == u'/';
}

// A series row added in a part of its own, so that a refused insert leaves the file's unit usable.
bool addVexoSeries(TDatabase &company, const QString &rada, const QString &nazev, const QString &pristi,
                   const QString &agenda)
{
    // Without Commit the savepoint is undone when part goes out of scope, and the caller learns of
    // it only through false. Exceptions of other types pass through.
    try {
        TUnitOfWork part(company, TUnitOfWork::Savepoint);
        company.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, PristiCislo, Agenda, Mena) VALUES (?, ?, ?, ?, ?)"),
                        {rada, nazev, pristi, agenda, vexoCurrency(company)});
        part.Commit();
        return true;
    } catch (const Exception &) {
        return false;
    }
}

} // namespace

QString VexoAgendaOfPlat(const QString &plat)
{
    // An empty text gives a null character, which matches no letter and so ends as ID. Case
    // counts: B gives the bank, b an internal document.
    const QChar first = plat.isEmpty() ? QChar() : plat.at(0);
    if (first == u'B')
        return QStringLiteral("B");
    if (first == u'C' || first == u'H')
        return QStringLiteral("P");
    return QStringLiteral("ID");
}

bool EnsureOpzRada(TDatabase &company)
{
    // The count makes repeated calls harmless: once the row is there, nothing is added and its
    // next number is kept.
    if (company.SelectValue(QStringLiteral("SELECT COUNT(*) FROM LDOKLADY WHERE Rada = ?"), {QStringLiteral("opz")}).toInt() > 0)
        return true;
    return addVexoSeries(company, QStringLiteral("opz"), QStringLiteral("Ostatní pohledávky a závazky"),
                         QStringLiteral("0001"), QStringLiteral("PZ"));
}

bool AddUxRada(TDatabase &company)
{
    return addVexoSeries(company, QStringLiteral("ux"), QStringLiteral("Uzávěrkové operace"), QStringLiteral("00001"),
                         QStringLiteral("UO"));
}

TVuvoConverter VexoDenikConverter(TDatabase &company, const TVexoAccountingSetup &setup)
{
    struct TState
    {
        TDosSeriesList Series;
        QSet<QString> Written; // series and number of the cash vouchers and internal documents of this file
        // One suffix serves the whole file. It moves on after every use and does not start again
        // for another designation.
        QString Suffix = QStringLiteral("a");
        int NextKlic = 0;
    };
    // Shared by pointer, so that copies of the record function keep one list of used designations
    // and one counter.
    auto state = std::make_shared<TState>();
    state->Series = TDosSeriesList::Read(company);
    const QString mena = vexoCurrency(company);

    TVuvoConverter c;
    c.Caption = QStringLiteral("Import peněžního deníku");
    for (const char *name : {"Datum", "Doklad", "Text", "Druh", "Firma", "Vykon", "Plat", "Celkem", "DatumDPH", "BezDaneZ",
                             "DphZ", "BezDaneS", "DphS", "BezDane0"})
        c.Required << QString::fromUtf8(name);
    c.Empty = [&company] {
        for (const char *table : {"CDENIK", "CPOKL", "CBANKA", "CBANKAP"})
            EmptyImportTable(company, QLatin1String(table));
    };
    c.Record = [&company, setup, state, mena](TVuvoData &reader, QString &key, QString &name) {
        // Taken before anything can throw, so a refused record uses up its value as well: the
        // third record gets 2 even if the second was refused.
        const int klic = state->NextKlic++;
        const QString source = DosOldText(reader, "Doklad");
        key = source;
        name = DosOldText(reader, "Text");
        TImportDoklad doc;
        doc.Datum = DosOldDate(vexoFloat(reader, "Datum"));
        QString s = source;
        QString discarded;
        // The symbols and the reference have to go before a series is searched for, since a series
        // code might otherwise be found inside them. Only the variable symbol is kept. The
        // untouched text stays in source and is the protocol's key.
        ExtractPrefixedValue(setup.Prefixes.VarSym + u'/', s, doc.VarSym);
        ExtractPrefixedValue(setup.Prefixes.KonSym + u'/', s, discarded);
        ExtractPrefixedValue(setup.Prefixes.Reference, s, discarded);
        doc.Agenda = VexoAgendaOfPlat(DosOldText(reader, "Plat"));
        if (setup.Options.RemoveSlash)
            s.remove(u'/');
        const QStringList &series = state->Series.Series();
        // the longest series of the agenda the text holds: a shorter code inside it ("B" in "BV5") is none
        QString found;
        // The search covers only series of the record's own agenda. Only a strictly longer code
        // replaces the one found, so of two equally long ones the first in the list wins.
        for (const QString &rada : series)
            if (!rada.isEmpty() && rada.size() > found.size() && state->Series.Agenda(rada) == doc.Agenda &&
                s.contains(rada))
                found = rada;
        QString doklad;
        if (!found.isEmpty()) {
            QString value;
            ExtractPrefixedValue(found, s, value);
            doklad = found + PadZeros4(value);
            if (slashSecond(s))
                doc.DokladS = withoutTrailingCommas(s);
        }
        SplitDokladBySeries(doklad, series, doc.DoklRada, doc.DoklCislo);
        doc.DoklCislo = withoutBlanks(doc.DoklCislo);
        doc.Doklad = doklad;
        // the lines of one bank statement share its designation; any other repeated one is made unique
        if (!doklad.isEmpty() && doc.Agenda != u"B") {
            // The separator keeps pairs apart that would join to the same text: series A with
            // number B1 and series AB with number 1 would both read AB1.
            const QString written = doc.DoklRada + u'\x1f' + doc.DoklCislo;
            if (state->Written.contains(written)) {
                // The second PP0001 becomes PP0001-a and a third one takes the following suffix.
                // Doklad has to be put together again, because it was set before the suffix was
                // known.
                doc.DoklCislo += u'-' + state->Suffix;
                doc.Doklad = doc.DoklRada + doc.DoklCislo;
                state->Suffix = IncNumberText(state->Suffix);
            }
            state->Written.insert(doc.DoklRada + u'\x1f' + doc.DoklCislo);
        }
        // Only what stands before the first comma can be the related document: 1/23,4/56 is cut to
        // 1/23, which is then split into its series and number.
        if (const qsizetype comma = s.indexOf(u','); comma >= 0)
            s = s.left(comma);
        if (slashSecond(s)) {
            doc.DokladS = s;
            SplitDokladBySeries(s, series, doc.DoklSRada, doc.DoklSCislo);
            doc.DoklSCislo = withoutBlanks(doc.DoklSCislo);
        }
        // A text that holds no series of the record's agenda ends here, before anything is written
        // for it.
        if (doc.Doklad.isEmpty())
            throw Exception(kNoDesignation);
        doc.Text = name;
        doc.Druh = DosOldText(reader, "Druh").trimmed();
        doc.Firma = vexoFirma(reader);
        doc.Vykon = DosOldText(reader, "Vykon");
        // The file knows one amount only. It is written as both the document's and the company's,
        // which agrees with the rate of 1 for 1 unit set below.
        doc.Castka = doc.CastkaVlastni = vexoFloat(reader, "Celkem");
        const TVexoDruh druh = vexoDruh(company, doc.Druh);
        doc.SmerPlatby = druh.SmerPlatby;
        doc.Sloupec = druh.Sloupec;
        const QDate datumDPH = DosOldDate(vexoFloat(reader, "DatumDPH"));
        // A valid VAT date decides whether the record has VAT at all; without it the bases and
        // taxes are not read. With it the column overrules the direction of the posting kind and
        // fixes the VAT type. A column that is neither receipt nor expense keeps the kind's
        // direction and gets no VAT type, but its amounts are still taken.
        if (datumDPH.isValid()) {
            if (IsReceiptColumn(doc.Sloupec)) {
                doc.SmerPlatby = QStringLiteral("P");
                doc.TypDPH = QStringLiteral("U");
            } else if (IsExpenseColumn(doc.Sloupec)) {
                doc.SmerPlatby = QStringLiteral("V");
                doc.TypDPH = QStringLiteral("P");
            }
            doc.DatumDPH = datumDPH;
            doc.ZaklDPHz = vexoFloat(reader, "BezDaneZ");
            doc.DPHz = vexoFloat(reader, "DphZ");
            doc.ZaklDPHs = vexoFloat(reader, "BezDaneS");
            doc.DPHs = vexoFloat(reader, "DphS");
            doc.BezDane = vexoFloat(reader, "BezDane0");
        }
        doc.Klic = klic;
        doc.ZpusobUctovani = QStringLiteral("A");
        doc.Mena = mena;
        doc.Kurz = 1;
        doc.KurzMn = 1;
        WriteImportDoklad(company, setup.Books, doc);
        return TVuvoRecordOutcome{};
    };
    return c;
}

TVuvoConverter VexoPohZavConverter(TDatabase &company, const TVexoAccountingSetup &setup)
{
    struct TState
    {
        TDosSeriesList Series;
        QStringList Codes; // the series as the designations are searched for them
        QSet<QString> Written;
        QString Suffix = QStringLiteral("a");
    };
    auto state = std::make_shared<TState>();
    state->Series = TDosSeriesList::Read(company);
    // Codes must keep the length and order of the series list, because the record function uses
    // one index for both. With the slash option PP is searched for as PP/, since the slashes are
    // still in the text at that point.
    for (const QString &rada : state->Series.Series())
        state->Codes << (setup.Options.RemoveSlash ? rada + u'/' : rada);
    const QString mena = vexoCurrency(company);
    // The currency and the way of posting are read once, when the converter is built, and are the
    // same for all its records.
    const QString zpusob = company.SelectValue(QStringLiteral("SELECT ImplZpusobUctovani FROM LFIRMA")).toString();

    TVuvoConverter c;
    c.Caption = QStringLiteral("Import pohledávek a závazků");
    for (const char *name : {"DatumVyst", "DatumSpl", "Datum", "Doklad", "Text", "Druh", "Firma", "Vykon", "Celkem",
                             "DatumDPH", "BezDaneZ", "DphZ", "BezDaneS", "DphS", "BezDane0"})
        c.Required << QString::fromUtf8(name);
    c.Empty = [&company] { EmptyImportTable(company, QStringLiteral("CPZ")); };
    c.Record = [&company, setup, state, mena, zpusob](TVuvoData &reader, QString &key, QString &name) {
        const QString source = DosOldText(reader, "Doklad");
        key = source;
        name = DosOldText(reader, "Text");
        QString s = source;
        QString varSym, konSym, discarded;
        // Unlike in the journal, the constant symbol is kept too, and it goes into the row.
        ExtractPrefixedValue(setup.Prefixes.VarSym + u'/', s, varSym);
        ExtractPrefixedValue(setup.Prefixes.KonSym + u'/', s, konSym);
        // the payment's own cash or bank reference is no designation of the receivable
        const QStringList &series = state->Series.Series();
        for (qsizetype i = 0; i < series.size(); ++i) {
            const QString agenda = state->Series.Agenda(series.at(i));
            const QString &code = state->Codes.at(i);
            if ((agenda == u"P" || agenda == u"B") && !code.isEmpty() && s.contains(code))
                ExtractPrefixedValue(code, s, discarded);
        }
        if (const qsizetype comma = s.indexOf(u','); comma >= 0)
            s = s.left(comma);
        QString dokladS;
        // The slash has to be tested before the option removes it. With the option 1/23 becomes
        // 123, without it the text stays 1/23. A text such as 12/3 is no designation here; it is
        // dropped and the record is numbered in the series opz.
        if (slashSecond(s)) {
            if (setup.Options.RemoveSlash)
                s.remove(u'/');
            dokladS = s;
        } else {
            s.clear();
        }
        bool fromSeries = false;
        // A copy, because the shared list was read when the converter was built and does not hold
        // a series opz made since then. The split below could not recognise it otherwise.
        QStringList known = series;
        // When the series cannot be made, s stays empty and the record is refused just below.
        if (s.isEmpty() && EnsureOpzRada(company)) {
            // Read again for every such record, since the previous one moved the number on in the
            // table.
            const QString pristi =
                company.SelectValue(QStringLiteral("SELECT PristiCislo FROM LDOKLADY WHERE Rada = ?"), {QStringLiteral("opz")})
                    .toString()
                    .trimmed();
            s = dokladS = QStringLiteral("opz") + pristi;
            fromSeries = true;
            if (!known.contains(QStringLiteral("opz")))
                known << QStringLiteral("opz");
        }
        if (s.trimmed().isEmpty())
            throw Exception(kNoDesignation);
        QString rada, cislo;
        SplitDokladBySeries(s, known, rada, cislo);
        cislo = PadZeros4(withoutBlanks(cislo));
        // With 0001 stored, the record becomes opz0001 and the number after it is stored for the
        // next one. This comes before the test for repeats, so a suffix never gets into the
        // series.
        if (fromSeries)
            company.ExecSQL(QStringLiteral("UPDATE LDOKLADY SET PristiCislo = ? WHERE Rada = ?"),
                            {IncNumberText(cislo), QStringLiteral("opz")});
        // The same rule as in the journal, but here it covers every record, because no two
        // receivables or payables share a designation.
        if (state->Written.contains(rada + u'\x1f' + cislo)) {
            cislo += u'-' + state->Suffix;
            state->Suffix = IncNumberText(state->Suffix);
        }
        // Entered before the insert, so the designation counts as used even if the row is refused
        // later.
        state->Written.insert(rada + u'\x1f' + cislo);
        // Put together again from its parts, since the number may have been padded or given a
        // suffix after the split.
        dokladS = rada + cislo;

        const QString firma = vexoFirma(reader);
        const QString druh = DosOldText(reader, "Druh").trimmed();
        const TVexoDruh kind = vexoDruh(company, druh);
        const QDate vystaveno = DosOldDate(vexoFloat(reader, "DatumVyst"));
        const QDate datumDPH = DosOldDate(vexoFloat(reader, "DatumDPH"));
        const double celkem = vexoFloat(reader, "Celkem");
        // The amount goes into both currencies, and the paid and advance amounts start at zero.
        // Poznamka keeps the first 30 characters of the source text, including the parts taken out
        // of it above.
        TImportRow row{{QStringLiteral("Agenda"), QStringLiteral("PZ")},
                       {QStringLiteral("DokladS"), dokladS},
                       {QStringLiteral("DoklSRada"), rada},
                       {QStringLiteral("DoklSCislo"), cislo},
                       {QStringLiteral("KdyVystaveno"), vystaveno},
                       {QStringLiteral("KdyUcPripad"), vystaveno},
                       {QStringLiteral("DatumSpl"), DosOldDate(vexoFloat(reader, "DatumSpl"))},
                       {QStringLiteral("KonSym"), konSym},
                       {QStringLiteral("Poznamka"), source.left(30)},
                       {QStringLiteral("Text"), name},
                       {QStringLiteral("Druh"), druh},
                       {QStringLiteral("Vykon"), DosOldText(reader, "Vykon")},
                       {QStringLiteral("Celkem"), celkem},
                       {QStringLiteral("CelkemVlastni"), celkem},
                       {QStringLiteral("ZpusobUctovani"), zpusob},
                       {QStringLiteral("Mena"), mena},
                       {QStringLiteral("Kurz"), 1.0},
                       {QStringLiteral("KurzMn"), 1},
                       {QStringLiteral("Stornovano"), false},
                       {QStringLiteral("Zalohy"), 0.0},
                       {QStringLiteral("ZalohyVlastni"), 0.0},
                       {QStringLiteral("Uhrazeno"), 0.0},
                       {QStringLiteral("UhrazVlastni"), 0.0}};
        AddImportPartner(company, row, firma, true);
        // the sibling product knows no import or export: a partner counts as domestic unless it has a country
        bool domestic = true;
        // The loop works on the row itself, which now also has the partner's columns. The flag has
        // to be read before it is overwritten: its old value picks the VAT type below, while the
        // row is written with false. Without such a column the partner stays domestic.
        for (auto &[column, value] : row) {
            if (column == u"DovozVyvoz") {
                domestic = !value.toBool();
                value = false;
            }
        }
        // Both stay empty for a column that is neither receipt nor expense. The VAT type needs a
        // valid VAT date as well. For a receipt it is U for a domestic partner; for a foreign one
        // it is the kind's own type, or UV when the kind has none.
        QString smer, typDPH;
        if (IsReceiptColumn(kind.Sloupec)) {
            smer = QStringLiteral("P");
            if (datumDPH.isValid())
                typDPH = domestic ? QStringLiteral("U") : kind.TypDPH.isEmpty() ? QStringLiteral("UV") : kind.TypDPH;
            // a receivable is paired by its number when it has no symbol of its own
            if (varSym.isEmpty())
                varSym = cislo;
        } else if (IsExpenseColumn(kind.Sloupec)) {
            smer = QStringLiteral("V");
            if (datumDPH.isValid())
                typDPH = domestic ? QStringLiteral("P") : kind.TypDPH.isEmpty() ? QStringLiteral("PD") : kind.TypDPH;
        }
        // The cut to ten characters comes after the number has stood in for a missing symbol, so
        // it applies to both: 2023000123-a is written as 2023000123.
        row.append({{QStringLiteral("VarSym"), QString(varSym).left(10)},
                    {QStringLiteral("SmerPlatby"), smer},
                    {QStringLiteral("TypDPH"), typDPH},
                    {QStringLiteral("ZpracovatDPH"), datumDPH.isValid()}});
        // The rates are those valid on the VAT date, not on the date of issue. Without that date
        // these columns are left out of the row altogether.
        if (datumDPH.isValid()) {
            double sazbaZ = 0, sazbaS = 0;
            GetSazbyDphKDatu(datumDPH, sazbaZ, sazbaS);
            row.append({{QStringLiteral("DatumDPH"), datumDPH},
                        {QStringLiteral("ESazbaDPHz"), sazbaZ},
                        {QStringLiteral("ESazbaDPHs"), sazbaS},
                        {QStringLiteral("ZaklDPHz"), vexoFloat(reader, "BezDaneZ")},
                        {QStringLiteral("DPHz"), vexoFloat(reader, "DphZ")},
                        {QStringLiteral("ZaklDPHs"), vexoFloat(reader, "BezDaneS")},
                        {QStringLiteral("DPHs"), vexoFloat(reader, "DphS")},
                        {QStringLiteral("BezDane"), vexoFloat(reader, "BezDane0")}});
        }
        InsertImportRow(company, QStringLiteral("CPZ"), row);
        return TVuvoRecordOutcome{};
    };
    return c;
}

TVuvoConverter VexoUzavOpConverter(TDatabase &company)
{
    struct TState
    {
        // Filled by Empty and used by Record, which moves Cislo on.
        QString Rada, Cislo;
    };
    auto state = std::make_shared<TState>();
    TVuvoConverter c;
    c.Caption = QStringLiteral("Import uzávěrkových operací");
    for (const char *name : {"Datum", "Text", "Typ", "Castka"})
        c.Required << QString::fromUtf8(name);
    // the series is found (or made) in the file's unit, before its records: a refused record keeps it
    c.Empty = [&company, state] {
        EmptyImportTable(company, QStringLiteral("CUZAVOP"));
        // Of several series of this agenda the first by code is taken.
        const QString sql = QStringLiteral("SELECT Rada, PristiCislo FROM LDOKLADY WHERE Agenda = 'UO' ORDER BY Rada");
        TQuery q(&company);
        q.SetSQL(sql);
        q.Open();
        bool found = !q.Eof();
        if (!found) {
            // Closed before the insert and opened again after it, so that a series just made is
            // read by the same query as one that was there before.
            q.Close();
            if (AddUxRada(company)) {
                q.Open();
                found = !q.Eof();
            }
        }
        if (found) {
            state->Rada = q.FieldByName(QStringLiteral("Rada"))->AsString().trimmed();
            state->Cislo = q.FieldByName(QStringLiteral("PristiCislo"))->AsString().trimmed();
        }
        // After a failed attempt to make the series the query is already closed.
        if (q.Active())
            q.Close();
    };
    c.Record = [&company, state](TVuvoData &reader, QString &key, QString &name) {
        const QDate datum = DosOldDate(VuvoSourceField(reader, QStringLiteral("Datum")).AsFloat());
        // An invalid date gives an empty key; such a record is refused further down.
        key = datum.isValid() ? datum.toString(QStringLiteral("dd.MM.yyyy")) : QString();
        name = DosOldText(reader, "Text");
        // every record uses up its number, also one that is refused
        const QString cislo = state->Cislo;
        state->Cislo = IncNumberText(state->Cislo);
        const QString typ = DosOldText(reader, "Typ").trimmed().left(1);
        // Only the first letter counts, and it has to be a capital. The test for an empty text is
        // needed because contains finds an empty text in any string.
        if (typ.isEmpty() || !QStringLiteral("HNPVZ").contains(typ))
            throw Exception(QStringLiteral("Neznámý typ uzávěrkové operace"));
        // Tested after the type, so a record with both faults is reported for its type.
        if (!datum.isValid())
            throw Exception(QStringLiteral("Nevyplněné datum"));
        const QString sloupec = typ == u"P" ? QStringLiteral("11") : QStringLiteral("16");
        InsertImportRow(company, QStringLiteral("CUZAVOP"),
                        TImportRow{{QStringLiteral("DoklRada"), state->Rada},
                         {QStringLiteral("DoklCislo"), cislo},
                         {QStringLiteral("Doklad"), QString(state->Rada + cislo)},
                         {QStringLiteral("KdyUcPripad"), datum},
                         {QStringLiteral("Text"), name},
                         {QStringLiteral("TypUzavOp"), typ},
                         {QStringLiteral("Castka"), VuvoSourceField(reader, QStringLiteral("Castka")).AsFloat()},
                         {QStringLiteral("Sloupec"), sloupec}});
        return TVuvoRecordOutcome{};
    };
    return c;
}
