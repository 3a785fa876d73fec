/*
 * Gives the reactions of one invoice side a single place to read from. The constructor settles on
 * the received or issued tables by side; H and I, and the helpers built on them, then read
 * whatever record those tables stand on at the moment of the call. ListValue and CardValue run
 * their own SELECT instead, so a lookup does not depend on where a list's cursor is.
 */
#include "stock/invoices/reactions/InvoiceReactionContext.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/InvoiceHeaderTotals.h"

#include "data/CompanyContext.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "lib/util/StringRoutines.h"
#include "platform/db/TDatabase.h"

TInvoiceReactionContext::TInvoiceReactionContext(TdmS &dm, TInvoiceSide side, TInvoiceHeaderRules &headerRules,
                                                 TInvoiceItemRules &itemRules)
    : dm(dm)
    , side(side)
    , header(side == TInvoiceSide::Received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH)
    , items(side == TInvoiceSide::Received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP)
    , headerRules(headerRules)
    , m_itemRules(itemRules)
{
}

QString TInvoiceReactionContext::Caption() const
{
    return received() ? QStringLiteral("Přijaté faktury") : QStringLiteral("Vydané faktury");
}

bool TInvoiceReactionContext::FirmaOpen() const
{
    return dm.Company().IsFirmaOpen();
}

TField *TInvoiceReactionContext::H(const char *name) const
{
    return header.FieldByName(QLatin1String(name));
}

TField *TInvoiceReactionContext::I(const char *name) const
{
    return items.FieldByName(QLatin1String(name));
}

QString TInvoiceReactionContext::HStr(const char *name) const
{
    return H(name)->AsString();
}

double TInvoiceReactionContext::HNum(const char *name) const
{
    return H(name)->AsFloat();
}

QDate TInvoiceReactionContext::HDate(const char *name) const
{
    TField *f = H(name);
    return f->IsNull() ? QDate() : f->AsDateTime().date();
}

// The codes are compared as exact text, so a difference in case alone also makes the invoice
// foreign.
bool TInvoiceReactionContext::Foreign() const
{
    const QString mena = HStr("Mena");
    return !mena.isEmpty() && mena != GetFirmaMena(dm);
}

// Bases 100 and 200, VAT 21 and 24 and a tax-free 50 give 395.
double TInvoiceReactionContext::CelkemTabDPH() const
{
    return HNum("ZaklDPHz") + HNum("ZaklDPHs") + HNum("DPHz") + HNum("DPHs") + HNum("BezDane");
}

QVariant TInvoiceReactionContext::ListValue(const char *table, const char *keyField, const QString &key,
                                            const char *field) const
{
    if (key.isEmpty())
        return {};
    // Table and column names go into the SQL text as they stand, so they must be names fixed in
    // code; only the key is bound as a parameter.
    return dm.dbS()->SelectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                     .arg(QLatin1String(field), QLatin1String(table), QLatin1String(keyField)),
                                 {key});
}

QVariant TInvoiceReactionContext::CardValue(const QString &sklad, const QString &polozka, const char *field) const
{
    // Only the item is tested: an empty warehouse is still looked up as such.
    if (polozka.isEmpty())
        return {};
    return dm.dbS()->SelectValue(QStringLiteral("SELECT %1 FROM %2 WHERE Sklad = ? AND PolozkaSkladu = ?")
                                     .arg(QLatin1String(field), GetSqlTableName(*dm.taCenik)),
                                 {sklad, polozka});
}

void TInvoiceReactionContext::FocusBack(const QString &field) const
{
    // Calling an empty std::function throws, hence the second test.
    if (form.open && form.focusBack)
        form.focusBack(field);
}

void TInvoiceReactionContext::RebuildFromItems() const
{
    RetotalInvoiceHeader(dm, side);
}

QString InvoiceVarSym(const QString &cislo)
{
    QString digits;
    // Leading zeros become spaces, which the digit test then drops along with letters and
    // separators: 2024/0015 gives 20240015, and a number of zeros alone gives an empty symbol.
    for (const QChar ch : ReplaceLeadingChars(QLatin1Char('0'), cislo, QLatin1Char(' ')))
        if (ch.isDigit())
            digits.append(ch);
    return digits;
}
