/*
 * Turns stored issued invoices into follow-up documents: an advance of type Z or P into an F, an F
 * into a D with reversed amounts. GenerateIssuedInvoices takes the sources one by one and
 * generateOne does each in its own unit of work, so a source that fails is reported and the next
 * one follows. Header and items are copied inside the database by INSERT ... SELECT, with only the
 * differing columns bound or negated. The new header is then opened through the dataset, rebuilt
 * from its items and stored before the commit.
 */
#include "stock/invoices/generation/InvoiceGeneration.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/InvoiceHeaderRules.h"
#include "stock/invoices/posting/InvoiceBatch.h"

#include "ledger/DataSetStates.h"
#include "ledger/DocumentRowRules.h"
#include "ledger/DoklRady.h"

#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/NumberText.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QMap>
#include <QSet>

namespace {

// The stored columns of a table, as its field objects name them.
QStringList genColumns(TFTable &table)
{
    QStringList columns;
    // Calculated fields have no column in the database, so naming one would break the INSERT.
    for (int i = 0; i < table.FieldCount(); ++i)
        if (!table.Fields(i)->Calculated())
            columns << table.Fields(i)->FieldName();
    return columns;
}

// INSERT … SELECT of one table's rows matching Where: each column copied, given a value (bound) or
// negated.
void genCopyRows(TDatabase &db, const QString &table, const QStringList &columns, const QMap<QString, QVariant> &values,
                 const QSet<QString> &negated, const QString &where, const QVariantList &whereValues)
{
    QStringList exprs;
    QVariantList params;
    for (const QString &column : columns) {
        if (values.contains(column)) {
            exprs << QStringLiteral("?");
            params << values.value(column);
        } else if (negated.contains(column)) {
            exprs << QStringLiteral("-%1").arg(column);
        } else {
            exprs << column;
        }
    }
    // Placeholders are positional: the SELECT list stands before WHERE, so its values must come
    // first.
    params << whereValues;
    db.ExecSQL(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4")
                   .arg(table, columns.join(QStringLiteral(", ")), exprs.join(QStringLiteral(", ")), where),
               params);
}

struct TGenSource
{
    QString Rada, Cislo, Typ, Souvisejici, Druh, Mena;
    double Celkem = 0, CelkemVlastni = 0;
};

TGenSource genSource(TDatabase &db, const QString &dokladS)
{
    TSqlStatement st(db, QStringLiteral("SELECT DoklSRada, DoklSCislo, TypDokladu, SouvisejiciDoklad, Druh, Mena, "
                                        "Celkem, CelkemVlastni FROM SVFH WHERE DokladS = ?"));
    st.bindAll({dokladS});
    if (!st.step())
        throw Exception(QStringLiteral("Faktura %1 nebyla nalezena.").arg(dokladS));
    // The order follows the members of TGenSource and the columns of the SELECT; a change to one
    // needs the others.
    return {st.column(0).toString(), st.column(1).toString(), st.column(2).toString(), st.column(3).toString().trimmed(),
            st.column(4).toString(), st.column(5).toString().trimmed(), st.column(6).toDouble(), st.column(7).toDouble()};
}

QString generateOne(TdmS &dm, const QString &sourceDoklad, const QString &rada, const QString &typ, const QDate &today,
                    const QStringList &headerColumns, const QStringList &itemColumns)
{
    TDatabase &db = *dm.dbS();
    TFTable &h = *dm.taVydaneFaktH;
    TUnitOfWork unit(db);
    // the series' lock first: the highest number read below stays the highest until the commit
    if (db.ExecSQL(QStringLiteral("UPDATE LDOKLADY SET PristiCislo = PristiCislo WHERE Rada = ?"), {rada}) == 0)
        throw Exception(QStringLiteral("Dokladová řada %1 neexistuje.").arg(rada));
    const TGenSource src = genSource(db, sourceDoklad);
    const QString srcLabel = src.Rada + src.Cislo;
    // Looks both ways for an earlier turn: a document of the wanted type that names the source, or
    // the one the source itself names. The type test matters: an F made from an advance names that
    // advance, which must not block its own D. Without a link a NULL is bound, and DokladS = NULL
    // matches nothing.
    const QString made =
        db.SelectValue(QStringLiteral("SELECT DokladS FROM SVFH WHERE TypDokladu = ? AND (SouvisejiciDoklad = ? OR "
                                      "DokladS = ?)"),
                       {typ, srcLabel, src.Souvisejici.isEmpty() ? QVariant() : QVariant(src.Souvisejici)})
            .toString();
    if (!made.isEmpty())
        throw Exception(QStringLiteral("Faktura %1 už byla převedena do dokladu %2.").arg(sourceDoklad, made));

    const QString max =
        db.SelectValue(QStringLiteral("SELECT MAX(DoklSCislo) FROM SVFH WHERE DoklSRada = ?"), {rada}).toString();
    const QString cislo = max.isEmpty() ? QStringLiteral("0001") : IncNumberText(max);
    const QString dokladS = rada + cislo;
    // These follow the type of the source, not typ, which is only searched for and stored. The
    // caller must pass a matching typ, as GeneratedInvoiceType gives it.
    const bool credit = src.Typ == u"F";
    const bool advance = src.Typ == u"Z" || src.Typ == u"P";
    QDate supply = today;
    if (!credit) {
        // An advance last paid on 5 March and turned on 20 March takes 5 March as the date of
        // supply and of VAT; without a valid payment date it takes today.
        const QVariant paid = db.SelectValue(
            QStringLiteral("SELECT DatumPoslUhrady FROM CPZ WHERE DoklSRada = ? AND DoklSCislo = ?"), {src.Rada, src.Cislo});
        if (const QDate date = paid.toDate(); date.isValid())
            supply = date;
    }
    // Columns neither set here nor negated below keep the source's value. An empty QVariant writes
    // NULL, so the source's DokladSkladu, UID and Zmeneno are not carried over.
    QMap<QString, QVariant> header{
        {QStringLiteral("DoklSRada"), rada},
        {QStringLiteral("DoklSCislo"), cislo},
        {QStringLiteral("DokladS"), dokladS},
        {QStringLiteral("VarSym"), GeneratedVarSym(cislo)},
        {QStringLiteral("KdyVyhotUD"), today},
        {QStringLiteral("KdyUskutUP"), supply},
        {QStringLiteral("DatumDPH"), supply},
        {QStringLiteral("SouvisejiciDoklad"), srcLabel},
        {QStringLiteral("ZpusobUctovani"), QStringLiteral("P")},
        {QStringLiteral("Uctovano"), QStringLiteral("N")},
        {QStringLiteral("ZpracovatDPH"), true},
        {QStringLiteral("DatumSpl"), today.addDays(GetFirmaSplatnostPohl(dm))},
        {QStringLiteral("TypDokladu"), typ},
        {QStringLiteral("ParZnak"), dokladS},
        {QStringLiteral("Ukonceno"), false},
        {QStringLiteral("DokladSkladu"), QVariant()},
        {QStringLiteral("UID"), QVariant()},
        {QStringLiteral("Zmeneno"), QVariant()},
    };
    if (dm.Company().IsPU()) {
        header.insert(QStringLiteral("UcetMD"),
                      db.SelectValue(QStringLiteral("SELECT Ucet FROM LDOKLADY WHERE Rada = ?"), {rada}));
        header.insert(QStringLiteral("UcetDal"),
                      db.SelectValue(QStringLiteral("SELECT UcetD FROM LDRUHY WHERE Druh = ?"), {src.Druh}));
    }
    if (advance) {
        header.insert(QStringLiteral("Zalohy"), src.Celkem);
        header.insert(QStringLiteral("ZalohyVlastni"), src.CelkemVlastni);
    }
    QSet<QString> negated;
    if (credit)
        for (const char *name : {"Celkem", "CelkemVlastni", "ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane",
                                 "ZakladDPHzJ", "DPHzJ", "ZakladDPHsJ", "DPHsJ", "BezDaneJ"})
            negated << QString::fromLatin1(name);
    QMap<QString, QVariant> header2;
    for (auto it = header.begin(); it != header.end(); ++it)
        if (headerColumns.contains(it.key()))
            header2.insert(it.key(), it.value());
    genCopyRows(db, QStringLiteral("SVFH"), headerColumns, header2, negated, QStringLiteral("DokladS = ?"),
                {sourceDoklad});

    QMap<QString, QVariant> item{{QStringLiteral("DoklSRada"), rada},
                                 {QStringLiteral("DoklSCislo"), cislo},
                                 {QStringLiteral("ZalohaProforma"), false}};
    for (const char *name : {"UID", "Zmeneno"})
        if (itemColumns.contains(QString::fromLatin1(name)))
            item.insert(QString::fromLatin1(name), QVariant());
    // Only the quantity and the sums change sign, the unit price stays: 3 pieces at 100 become -3
    // at 100, which gives -300.
    QSet<QString> itemNegated;
    if (credit)
        itemNegated = {QStringLiteral("Mnozstvi"), QStringLiteral("ZakladDPH"), QStringLiteral("CelkemDPH")};
    // each copy takes new keys from the generators, so that it shares no stock key with its source and
    // an item added later never meets a copied key
    TdmLsys *lsys = dm.Company().Lsys();
    // The keys are collected first, so the reading statement has ended before rows are inserted
    // into the same table.
    QList<int> klice;
    {
        TSqlStatement st(db, QStringLiteral("SELECT Klic FROM SVFP WHERE DoklSRada = ? AND DoklSCislo = ? ORDER BY Klic"));
        st.bindAll({src.Rada, src.Cislo});
        while (st.step())
            klice << st.column(0).toInt();
    }
    for (const int sourceKlic : klice) {
        // Rows are copied one at a time because each needs its own keys. Klic and KlicPol share
        // one, while KlicSklad is drawn for taSklOperP.
        const int klic = NextItemKey(db, *dm.taVydaneFaktP, lsys);
        item.insert(QStringLiteral("Klic"), klic);
        if (itemColumns.contains(QStringLiteral("KlicPol")))
            item.insert(QStringLiteral("KlicPol"), klic);
        if (itemColumns.contains(QStringLiteral("KlicSklad")))
            item.insert(QStringLiteral("KlicSklad"), NextItemKey(db, *dm.taSklOperP, lsys));
        genCopyRows(db, QStringLiteral("SVFP"), itemColumns, item, itemNegated,
                    QStringLiteral("DoklSRada = ? AND DoklSCislo = ? AND Klic = ?"), {src.Rada, src.Cislo, sourceKlic});
    }
    if (advance) {
        // The advance becomes an extra item of quantity 1 with Zaloha set and the source's total
        // as a positive price, next to the copied items.
        const int klic = NextItemKey(db, *dm.taVydaneFaktP, lsys);
        const QString text = (src.Typ == u"Z" ? QStringLiteral("Zaplacená záloha (zál. faktura %1)")
                                               : QStringLiteral("Zaplacená záloha (proforma faktura %1)"))
                                 .arg(src.Cislo);
        // a foreign invoice deducts the advance in its own currency
        const bool foreign = !src.Mena.isEmpty() && src.Mena != GetFirmaMena(dm);
        db.ExecSQL(QStringLiteral("INSERT INTO SVFP (DoklSRada, DoklSCislo, Klic, KlicPol, KlicSklad, Text, %1, "
                                  "ProcSlevy, Mnozstvi, ZaklJednVJedn, Zaloha) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 1, 1, 1)")
                       .arg(foreign ? QStringLiteral("JednCenaC") : QStringLiteral("JednCena")),
                   {rada, cislo, klic, klic, NextItemKey(db, *dm.taSklOperP, lsys), text, src.Celkem});
    }
    // the source names its new invoice, unless another run has just turned it
    if (db.ExecSQL(QStringLiteral("UPDATE SVFH SET SouvisejiciDoklad = ? WHERE DoklSRada = ? AND DoklSCislo = ? AND "
                                  "COALESCE(SouvisejiciDoklad, '') = COALESCE(?, '')"),
                   {dokladS, src.Rada, src.Cislo, src.Souvisejici}) != 1)
        throw Exception(QStringLiteral("Faktura %1 byla mezitím změněna jinou stanicí.").arg(sourceDoklad));
    // The number of rows is not checked, unlike above, so a source with no row in CPZ can still be
    // turned.
    db.ExecSQL(QStringLiteral("UPDATE CPZ SET SouvisejiciDoklad = ? WHERE DoklSRada = ? AND DoklSCislo = ?"),
               {dokladS, src.Rada, src.Cislo});
    // This EAbort is given no text, so the caller reports the case with its general message.
    if (!IncPristiCislo(dm.dmL(), rada, cislo))
        throw EAbort();

    // the new invoice's totals from its items and its receivable, through the invoice's own save
    h.Refresh();
    if (!h.Locate(QStringLiteral("DokladS"), dokladS))
        throw Exception(QStringLiteral("Faktura %1 není v zobrazené řadě.").arg(dokladS));
    h.Edit();
    RebuildInvoiceHeader(dm, TInvoiceSide::Issued);
    // the program wrote the invoice from its source: its checks stay quiet
    InvoiceHeaderRulesOf(dm, TInvoiceSide::Issued).Store(TRecordChecks::Skip);
    // The commit comes last, so an exception in the rebuild or the save leaves before the copied
    // rows and the source's link are committed.
    unit.Commit();
    return dokladS;
}

} // namespace

// A D or any other type gives an empty string: nothing is made from it.
QString GeneratedInvoiceType(const QString &typDokladu)
{
    if (typDokladu == u"Z" || typDokladu == u"P")
        return QStringLiteral("F");
    if (typDokladu == u"F")
        return QStringLiteral("D");
    return {};
}

// Drops leading zeros, then every character that is not a digit: 0012/24 gives 1224. Zeros behind
// a leading letter stay, so A0012 gives 0012, and 0000 gives an empty string.
QString GeneratedVarSym(const QString &cislo)
{
    qsizetype start = 0;
    while (start < cislo.size() && cislo.at(start) == u'0')
        ++start;
    QString digits;
    for (qsizetype i = start; i < cislo.size(); ++i)
        if (cislo.at(i).isDigit())
            digits += cislo.at(i);
    return digits;
}

TGeneratedInvoices GenerateIssuedInvoices(TdmS &dm, const QStringList &sources, const QString &rada,
                                          const QString &typ, const QDate &today)
{
    TGeneratedInvoices result;
    TFTable &h = *dm.taVydaneFaktH;
    // An open edit is posted first, as generateOne refreshes and moves the same table. An
    // exception here leaves the function before any source is turned.
    if (IsEditing(h))
        PostWithoutConfirm(h);
    const QStringList headerColumns = genColumns(h);
    const QStringList itemColumns = genColumns(*dm.taVydaneFaktP);
    // If a source is listed twice and its first pass succeeds, the second finds the document
    // already made and ends up in Failures.
    for (const QString &source : sources) {
        try {
            result.Created << generateOne(dm, source, rada, typ, today, headerColumns, itemColumns);
        } catch (const EAbort &) {
            result.Failures << QStringLiteral("Faktura %1 nebyla převedena.").arg(source);
        } catch (const Exception &e) {
            result.Failures << e.Message();
        }
        // A failure after h.Edit can leave the table in edit mode, which must end before the next
        // source or the refresh below.
        if (IsEditing(h))
            h.Cancel();
    }
    h.Refresh();
    dm.taVydaneFaktP->Refresh();
    return result;
}
