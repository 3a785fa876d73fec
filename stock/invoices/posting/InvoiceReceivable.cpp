/*
 * Copies an invoice header into its row in CPZ and keeps the matching CPZZ row in step. The column
 * list comes from the table definitions: each CPZ column is paired with a header field, and that
 * list drives the UPDATE or INSERT. Payment amounts stay in the database row, so the payment state
 * is worked out afterwards by reading the row back. The order matters: the CPZ row is first moved
 * to the header's current key, and the later steps look it up under that key. The functions open
 * no transaction of their own and leave that to the caller.
 */
#include "stock/invoices/posting/InvoiceReceivable.h"

#include "ledger/PZStavUhrad.h"
#include "ledger/posting/DenikLine.h"

#include "data/schema/TableDefs.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"

#include <QDateTime>

#include <cmath>

namespace {

// A receivable's column and the header field it is written from.
struct TReceivableColumn
{
    QString Column, Field;
    // Type of the CPZ column, not of the header field; valueOf converts by it.
    TFieldCode Type;
};

// The receivable's own amounts and marks, which the header's save never writes.
bool keptByReceivable(const QString &column)
{
    // Zmeneno and UID are listed because WriteInvoiceReceivable appends them itself; taken from
    // the header as well, they would be named twice in one statement.
    static const QStringList kept{QStringLiteral("Uhrazeno"),      QStringLiteral("UhrazVlastni"),
                                  QStringLiteral("UhrazenoDrive"), QStringLiteral("UhrazenoDriveVlastni"),
                                  QStringLiteral("StavUhrad"),     QStringLiteral("Zmeneno"),
                                  QStringLiteral("UID"),           QStringLiteral("Vyber")};
    return kept.contains(column, Qt::CaseInsensitive);
}

// Renamed pairs read as receivable column first, header field second, and win over a field of the
// same name: UcetD is filled from UcetDal even if the header has a UcetD. An empty result means
// the header has no source, and columnsFrom then leaves the column out.
QString headerFieldOf(const TTableDef &header, const QString &column)
{
    static const QList<std::pair<QString, QString>> renamed{
        {QStringLiteral("UcetD"), QStringLiteral("UcetDal")},
        {QStringLiteral("KdyVystaveno"), QStringLiteral("KdyVyhotUD")},
        {QStringLiteral("KdyUcPripad"), QStringLiteral("KdyUskutUP")},
        {QStringLiteral("ESazbaDPHz"), QStringLiteral("SazbaDPHz")},
        {QStringLiteral("ESazbaDPHs"), QStringLiteral("SazbaDPHs")}};
    for (const auto &[to, from] : renamed)
        if (column.compare(to, Qt::CaseInsensitive) == 0)
            return from;
    return header.field(column) ? header.field(column)->name : QString();
}

// The columns of CPZ that the header of one kind writes, in the table's order.
std::vector<TReceivableColumn> columnsFrom(const QString &headerTable)
{
    const TTableDef *pz = FindTableDef(QStringLiteral("CPZ"));
    const TTableDef *header = FindTableDef(headerTable);
    if (!pz || !header)
        throw Exception(QStringLiteral("Chybí popis tabulky pohledávek a závazků."));
    std::vector<TReceivableColumn> columns;
    for (const TTableFieldDef &f : pz->fields) {
        if (keptByReceivable(f.name))
            continue;
        const QString from = headerFieldOf(*header, f.name);
        if (!from.isEmpty())
            columns.push_back({f.name, from, f.type});
    }
    return columns;
}

// Both lists are built on the first call and kept for the life of the program, so the returned
// reference stays valid. If a table description is missing, the exception leaves the list unbuilt
// and the next call tries again.
const std::vector<TReceivableColumn> &columnsOf(TInvoiceSide side)
{
    static const std::vector<TReceivableColumn> received = columnsFrom(QStringLiteral("SPFH"));
    static const std::vector<TReceivableColumn> issued = columnsFrom(QStringLiteral("SVFH"));
    return side == TInvoiceSide::Received ? received : issued;
}

// A missing or null header field gives an invalid QVariant, as does an empty text in an Alpha
// column, so no empty string is stored there.
QVariant valueOf(const TDataSet &header, const TReceivableColumn &c)
{
    const TField *f = header.FindField(c.Field);
    if (!f || f->IsNull())
        return {};
    switch (c.Type) {
    case TFieldCode::Date:
        return f->AsDate();
    case TFieldCode::Logical:
        return f->AsBoolean();
    case TFieldCode::Number:
    case TFieldCode::Money:
        return f->AsFloat();
    case TFieldCode::Short:
    case TFieldCode::Long:
        return f->AsInteger();
    case TFieldCode::Alpha: {
        const QString text = f->AsString();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    default:
        return f->Value();
    }
}

// Needs the CPZ row to exist under the given key already, with its totals written; a missing row
// throws. The paid amounts are read from the row because the header's save does not carry them.
void writeStavUhrad(TDatabase &db, const QString &rada, const QString &cislo)
{
    TSqlStatement select(db, QStringLiteral("SELECT UhrazenoVse, TypDokladu, Celkem, Zalohy, Uhrazeno, UhrazenoDrive, "
                                            "StavUhrad FROM CPZ WHERE DoklSRada = ? AND DoklSCislo = ?"));
    select.bindAll({rada, cislo});
    if (!select.step())
        throw Exception(QStringLiteral("Chyba zápisu stavu úhrad"));
    TPZUhrady u;
    u.UhrazenoVse = select.column(0).toBool();
    u.TypDokladu = select.column(1).toString();
    u.Celkem = select.column(2).toDouble();
    u.Zalohy = select.column(3).toDouble();
    u.Uhrazeno = select.column(4).toDouble();
    u.UhrazenoDrive = select.column(5).toDouble();
    const QVariant stored = select.column(6);
    select.reset();
    // an invoice of which nothing is paid yet reads "nothing paid", also while its total is still 0 or it
    // is marked paid; otherwise the receivables' own rule
    const bool nothingPaid = std::round(u.Vyrovnano() * 100) == 0;
    // The settled amount is compared in whole hundredths, so floating-point residue does not count
    // as a payment: 0.004 becomes 0.4, rounds to 0 and gives N, while 0.01 becomes 1 and goes to
    // GetStavUhrad.
    const QString stav = nothingPaid ? QStringLiteral("N") : GetStavUhrad(u);
    // most saves leave the state as it was: no second write of the row then
    if (!stored.isNull() && stored.toString() == stav)
        return;
    db.ExecSQL(QStringLiteral("UPDATE CPZ SET StavUhrad = ? WHERE DoklSRada = ? AND DoklSCislo = ?"), {stav, rada, cislo});
}

QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Two nulls count as equal, a null and a text as different. The callers pass empty texts as null
// through textOrNull, so an unset currency matches a stored NULL.
bool sameText(const QVariant &stored, const QVariant &value)
{
    return stored.isNull() ? value.isNull() : !value.isNull() && stored.toString() == value.toString();
}

// The receivable's work row holds the invoice's direction and currency and no user; written again only
// when it does not hold them already.
void writePaymentLink(TDatabase &db, const QString &rada, const QString &cislo, const QVariant &smer, const QVariant &mena)
{
    TSqlStatement select(db, QStringLiteral("SELECT SmerPlatby, Mena, UID FROM CPZZ WHERE DoklSRada = ? AND DoklSCislo = ?"));
    select.bindAll({rada, cislo});
    const bool current =
        select.step() && sameText(select.column(0), smer) && sameText(select.column(1), mena) && select.column(2).isNull();
    // Ends the read before the same table is changed below.
    select.reset();
    if (current)
        return;
    // Delete and insert cover both a missing row and an outdated one. The insert leaves UID out,
    // so a user held in the old row is not carried over.
    db.ExecSQL(QStringLiteral("DELETE FROM CPZZ WHERE DoklSRada = ? AND DoklSCislo = ?"), {rada, cislo});
    db.ExecSQL(QStringLiteral("INSERT INTO CPZZ (DoklSRada, DoklSCislo, SmerPlatby, Mena) VALUES (?, ?, ?, ?)"),
               {rada, cislo, smer, mena});
}

} // namespace

void WriteInvoiceReceivable(TDatabase &db, TInvoiceSide side, const TDataSet &header, const QString &oldRada,
                            const QString &oldCislo, int userId)
{
    const std::vector<TReceivableColumn> &columns = columnsOf(side);
    const QString rada = header.FieldByName(QStringLiteral("DoklSRada"))->AsString();
    const QString cislo = header.FieldByName(QStringLiteral("DoklSCislo"))->AsString();
    // An empty oldRada alone marks a new invoice; oldCislo is then ignored and the header's own
    // key is used.
    const QString fromRada = oldRada.isEmpty() ? rada : oldRada;
    const QString fromCislo = oldRada.isEmpty() ? cislo : oldCislo;
    QStringList names;
    QVariantList values;
    for (const TReceivableColumn &c : columns) {
        names.append(c.Column);
        values.append(valueOf(header, c));
    }
    // Names and values are bound by position, so whatever is appended to one list must be appended
    // to the other in the same order.
    names << QStringLiteral("Zmeneno") << QStringLiteral("UID");
    values << ChangeStamp() << userId;

    QStringList assignments;
    for (const QString &name : names)
        assignments.append(name + QStringLiteral(" = ?"));
    // The SET part takes the header's values while WHERE looks for the old key, so one statement
    // both updates and moves the record. Its payment columns are not named and keep their amounts.
    const int updated =
        db.ExecSQL(QStringLiteral("UPDATE CPZ SET %1 WHERE DoklSRada = ? AND DoklSCislo = ?").arg(assignments.join(u", ")),
                   values + QVariantList{fromRada, fromCislo});
    // No row was updated, so the record is inserted under the header's key. Only here are the paid
    // amounts written, starting from zero.
    if (updated == 0) {
        names << QStringLiteral("Uhrazeno") << QStringLiteral("UhrazVlastni");
        values << 0.0 << 0.0;
        db.ExecSQL(QStringLiteral("INSERT INTO CPZ (%1) VALUES (%2)")
                       .arg(names.join(u", "), QStringList(names.size(), QStringLiteral("?")).join(u", ")),
                   values);
    }
    // Must follow the update or insert, as it selects by the new key.
    writeStavUhrad(db, rada, cislo);

    // After a key change the CPZZ row under the old key would be left behind, since
    // writePaymentLink touches only the new key.
    if (fromRada != rada || fromCislo != cislo)
        db.ExecSQL(QStringLiteral("DELETE FROM CPZZ WHERE DoklSRada = ? AND DoklSCislo = ?"), {fromRada, fromCislo});
    writePaymentLink(db, rada, cislo, textOrNull(header.FieldByName(QStringLiteral("SmerPlatby"))->AsString()),
                     textOrNull(header.FieldByName(QStringLiteral("Mena"))->AsString()));
}

void DeleteInvoiceReceivable(TDatabase &db, const QString &rada, const QString &cislo)
{
    db.ExecSQL(QStringLiteral("DELETE FROM CPZZ WHERE DoklSRada = ? AND DoklSCislo = ?"), {rada, cislo});
    db.ExecSQL(QStringLiteral("DELETE FROM CPZ WHERE DoklSRada = ? AND DoklSCislo = ?"), {rada, cislo});
}
