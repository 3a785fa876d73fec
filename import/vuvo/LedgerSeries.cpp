/*
 * Converts old document series into LDOKLADY and, for DOS cash and bank series, turns an opening
 * balance into a document. The converter functions only assemble callbacks, which hold the
 * database by reference and their own copy of the opening data. For DOS series the Empty step must
 * run before the first record, because it notes which series the company already had and clears
 * the old cash and bank documents. Each record then settles its agenda and currency, inserts the
 * series and only afterwards writes the opening document.
 */
#include "import/vuvo/LedgerSeries.h"

#include "import/ImportRoutines.h"
#include "import/vuvo/LedgerCodeLists.h"
#include "import/vuvo/VuvoData.h"

#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"

#include <QSet>

#include <cmath>
#include <memory>

namespace {

QString seriesNumber(const TVuvoField &field)
{
    // The fraction is dropped, not rounded: 12.9 becomes 12 before the padding.
    return PadZeros4(QString::number(static_cast<qint64>(std::trunc(field.AsFloat()))));
}

void insertSeries(TDatabase &db, const QString &rada, const QString &nazev, const QString &pristiCislo, const QString &ucet,
                  const QString &agenda, const QString &mena, double ps)
{
    db.ExecSQL(QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, PristiCislo, Ucet, Agenda, TypDokladu, Mena, PS, Prijem, Vydej) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
               {rada, nazev, pristiCislo, ucet, agenda, QString(), mena, ps});
}

// The account's internal opening document written by the chart's conversion, which the series' own
// opening document replaces.
void deleteIntDoklByUcetMD(TDatabase &db, const QString &ucet)
{
    TQuery q(&db);
    q.SetSQL(QStringLiteral("SELECT DoklRada, DoklCislo FROM CINTDOKL WHERE DoklRada = 'ps' AND UcetMD = :ucet "
                            "ORDER BY DoklRada, DoklCislo"));
    q.ParamByName(QStringLiteral("ucet")) = ucet;
    q.Open();
    // At most one document is deleted, the first by number; an account without one is left as it
    // is.
    if (!q.Eof())
        db.ExecSQL(QStringLiteral("DELETE FROM CINTDOKL WHERE DoklRada = ? AND DoklCislo = ?"),
                   {q.FieldByName(QStringLiteral("DoklRada"))->AsString(), q.FieldByName(QStringLiteral("DoklCislo"))->AsString()});
    q.Close();
}

TImportDoklad seriesOpeningDoklad(const TLedgerOpening &opening, const QString &rada, const QString &agenda,
                                  const QString &ucet, const QString &mena, double ps)
{
    TImportDoklad d;
    d.Agenda = agenda;
    // The series code without outer blanks and the number make the document's name: series "BV"
    // gives "BV0000".
    d.Doklad = rada.trimmed() + QStringLiteral("0000");
    d.DoklRada = rada;
    d.DoklCislo = QStringLiteral("0000");
    d.ZpusobUctovani = QStringLiteral("A");
    d.SmerPlatby = QStringLiteral("P");
    d.Text = QStringLiteral("Počáteční stav dokladové řady %1").arg(rada);
    d.Druh = opening.DruhPS;
    d.Sloupec = QStringLiteral("21");
    d.UcetMD = ucet;
    d.UcetD = opening.UcetPocatecniRozvazny;
    d.Datum = opening.DatumOtevUcetKnih;
    d.Castka = ps;
    // The amount in the company's own currency is filled only when the currencies agree. A foreign
    // series gets 0, as no exchange rate is read here.
    d.CastkaVlastni = mena.trimmed() == opening.Mena.trimmed() ? ps : 0;
    d.Mena = mena;
    return d;
}

} // namespace

QString GetRadaAgenda(const TImportDokladBooks &books, const QString &code, const QString &account)
{
    if (!books.FirmaOpen)
        return QStringLiteral("ID");
    if (books.PU) {
        // An account outside these groups does not end the search: with 261000 the code below
        // still decides.
        const QString su = account.left(3);
        if (su == u"211")
            return QStringLiteral("P");
        if (su == u"221")
            return QStringLiteral("B");
        if (su == u"321" || su == u"311")
            return QStringLiteral("PZ");
    }
    // The whole code is compared, regardless of case: "b" is a bank series, while "BV" falls
    // through to "ID".
    const QString c = code.trimmed().toUpper();
    if (c == u"D" || c == u"P" || c == u"V")
        return QStringLiteral("P");
    if (c == u"B")
        return QStringLiteral("B");
    return QStringLiteral("ID");
}

TVuvoConverter DosDoklRadyConverter(TDatabase &company, const TLedgerOpening &opening, bool removeSlash, bool openingBalances)
{
    // the company's series before the file: a series of the file replaces one of these
    auto before = std::make_shared<QSet<QString>>();
    TVuvoConverter c;
    c.Caption = QStringLiteral("Import seznamu dokladových řad");
    c.Required = {QStringLiteral("Dokl"), QStringLiteral("Název"), QStringLiteral("Číslo"), QStringLiteral("Účet"),
                  QStringLiteral("Plus1"),  QStringLiteral("PZ"),    QStringLiteral("D2"),    QStringLiteral("Sy"),
                  QStringLiteral("Pár"),    QStringLiteral("Měna"),  QStringLiteral("PS")};
    // The set is shared through a pointer because this step fills it and the record step reads it,
    // both after the function has returned.
    c.Empty = [&company, before, openingBalances] {
        TQuery q(&company);
        q.SetSQL(QStringLiteral("SELECT Rada FROM LDOKLADY"));
        q.Open();
        for (; !q.Eof(); q.Next())
            before->insert(q.FieldByName(QStringLiteral("Rada"))->AsString());
        q.Close();
        // The documents numbered 0000 are written into these books again by the record step, so
        // those of an earlier run must not remain.
        if (openingBalances)
            for (const char *table : {"CPOKL", "CBANKA", "CBANKAP"})
                EmptyImportTable(company, QLatin1String(table));
        if (!before->contains(QStringLiteral("ps")))
            insertSeries(company, QStringLiteral("ps"), QStringLiteral("Počáteční zůstatky účtů"), QStringLiteral("0001"),
                         QString(), QStringLiteral("ID"), QString(), 0);
    };
    c.Record = [&company, opening, removeSlash, openingBalances, before](TVuvoData &reader, QString &key, QString &name) {
        const QString dokl = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Dokl")), 5);
        if (before->contains(dokl))
            company.ExecSQL(QStringLiteral("DELETE FROM LDOKLADY WHERE Rada = ?"), {dokl});
        QString rada = dokl;
        if (removeSlash)
            rada.remove(u'/');
        key = rada;
        name = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Název")), 30);
        // Tested after the slashes are removed, so a code made up of slashes alone is refused like
        // a blank one.
        if (rada.isEmpty())
            return TVuvoRecordOutcome{false, {}};
        const QString ucet = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Účet")), 6);
        const QString pz = VuvoSourceField(reader, QStringLiteral("PZ")).AsString().trimmed();
        // P or Z in the PZ field settles the agenda whatever the account or code would say;
        // GetRadaAgenda is asked only for other values.
        const QString agenda = pz == u"P" || pz == u"Z" ? QStringLiteral("PZ") : GetRadaAgenda(opening.Books, rada, ucet);
        QString mena = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Měna")), 3).trimmed();
        // A blank currency means the company's own. One foreign series is enough to switch on
        // foreign currencies for the company, and no record switches them off again.
        if (mena.isEmpty())
            mena = opening.Mena;
        else if (mena != opening.Mena)
            company.ExecSQL(QStringLiteral("UPDATE LFIRMA SET PouzitCiziMeny = ?"), {true});
        const double ps = VuvoSourceField(reader, QStringLiteral("PS")).AsFloat();
        insertSeries(company, rada, name, seriesNumber(VuvoSourceField(reader, QStringLiteral("Číslo"))), ucet, agenda, mena, ps);
        // Series of other agendas keep their balance in LDOKLADY only, without a document. The
        // internal document is deleted after the new one is written; left in place, the account
        // would have two opening documents.
        if (ps != 0 && openingBalances && (agenda == u"B" || agenda == u"P")) {
            WriteImportDoklad(company, opening.Books, seriesOpeningDoklad(opening, rada, agenda, ucet, mena, ps));
            deleteIntDoklByUcetMD(company, ucet);
        }
        return TVuvoRecordOutcome{};
    };
    c.NameFailures = false;
    return c;
}

TVuvoConverter VexoDoklRadyConverter(TDatabase &company, const TLedgerOpening &opening, bool removeSlash)
{
    TVuvoConverter c;
    c.Caption = QStringLiteral("Import seznamu dokladových řad");
    c.Required = {QStringLiteral("Doklad"), QStringLiteral("NazevDokladu"), QStringLiteral("Cislo"), QStringLiteral("Plat")};
    c.Empty = [&company] { EmptyImportTable(company, QStringLiteral("LDOKLADY")); };
    c.Record = [&company, opening, removeSlash](TVuvoData &reader, QString &key, QString &name) {
        const QString doklad = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Doklad")), 5);
        key = doklad;
        name = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("NazevDokladu")), 30);
        if (doklad.isEmpty())
            return TVuvoRecordOutcome{false, QStringLiteral("Dokladová řada s nevyplněným označením se nepřevádí")};
        // A Plat that is blank or not listed here ends up as "PZ"; "O" gives "VF" and "I" gives
        // "ID".
        static const QHash<QString, QString> byPlat{{"B", "B"}, {"H", "P"}, {"C", "P"}, {"I", "ID"}, {"O", "VF"}, {"P", "PF"}};
        const QString plat = VuvoSourceField(reader, QStringLiteral("Plat")).AsString().trimmed();
        // The slash is appended to the stored code only: "FV" is written as "FV/", while the key
        // reported for the record stays "FV". Account and opening balance are left empty and zero.
        insertSeries(company, removeSlash ? doklad : doklad + u'/', name,
                     seriesNumber(VuvoSourceField(reader, QStringLiteral("Cislo"))), QString(),
                     byPlat.value(plat, QStringLiteral("PZ")), opening.Mena, 0);
        return TVuvoRecordOutcome{};
    };
    c.ShowErrors = false;
    return c;
}
