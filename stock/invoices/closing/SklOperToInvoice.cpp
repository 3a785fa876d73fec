/*
 * Copies the items of a stock operation into an invoice and ties the two together. The work runs
 * from stockLines, which reads the operation's rows, through appendLines, which stores each as an
 * invoice item, to MarkSklOperFaktura, which writes the invoice's label back. LoadSklOperToFaktura
 * wraps the storing steps in one unit for an invoice under edit, while the smaller functions let a
 * caller with its own unit do the same. TInvoiceStockLabel starts the load when the label field
 * changes, using m_loading against re-entry and m_asked against repeated questions.
 */
#include "stock/invoices/closing/SklOperToInvoice.h"

#include "stock/DataModS.h"
#include "stock/invoices/InvoiceItemRules.h"
#include "stock/operations/StockLookups.h"

#include "data/CompanyContext.h"
#include "data/DocumentFill.h"
#include "data/PostingRoutines.h"
#include "ledger/DataSetStates.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <QScopedValueRollback>

namespace {

TFTable &stockLabelHeader(TdmS &dm, TInvoiceSide side)
{
    return side == TInvoiceSide::Received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
}

QString stockLabelCaption(TInvoiceSide side)
{
    return side == TInvoiceSide::Received ? QStringLiteral("Přijaté faktury") : QStringLiteral("Vydané faktury");
}

} // namespace

namespace {

// The fields stand in the order of the SELECT in stockLines, which fills them by position; a
// change to one needs the same change to the other.
struct TStockLine
{
    QVariant Klic, Sklad, PolozkaSkladu, TypPolozky, Text, Jednotka, ZaklJednVJedn, Mnozstvi, Odepisovat;
};

std::vector<TStockLine> stockLines(TdmS &dm, const QString &rada, const QString &cislo)
{
    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT Klic, Sklad, PolozkaSkladu, TypPolozky, Text, Jednotka, ZaklJednVJedn, Mnozstvi, "
                            "Odepisovat FROM %1 WHERE DoklSRada = :rada AND DoklSCislo = :cislo ORDER BY Klic")
                 .arg(GetSqlTableName(*dm.taSklOperP)));
    q.ParamByName(QStringLiteral("rada")) = rada;
    q.ParamByName(QStringLiteral("cislo")) = cislo;
    q.Open();
    std::vector<TStockLine> lines;
    for (; !q.Eof(); q.Next()) {
        const auto v = [&](int i) { return q.Fields(i)->Value(); };
        lines.push_back({v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8)});
    }
    return lines;
}

void appendLines(TdmS &dm, TInvoiceSide side, const std::vector<TStockLine> &lines)
{
    const bool issued = side == TInvoiceSide::Issued;
    TFTable &p = issued ? *dm.taVydaneFaktP : *dm.taPrijateFaktP;
    for (const TStockLine &line : lines) {
        p.Append();
        const auto set = [&](const char *name, const QVariant &value) {
            // A null is skipped, so the field keeps whatever the appended record already holds.
            if (!value.isNull())
                p.FieldByName(QLatin1String(name))->SetValue(value);
        };
        set("KlicSklad", line.Klic);
        set("Sklad", line.Sklad);
        set("PolozkaSkladu", line.PolozkaSkladu);
        set("TypPolozky", line.TypPolozky);
        set("Text", line.Text);
        set("Jednotka", line.Jednotka);
        set("ZaklJednVJedn", line.ZaklJednVJedn);
        set("Mnozstvi", line.Mnozstvi);
        set("Odepsat", line.Odepisovat);
        // the program's own items, their checks quiet: the user answered the load's one question
        InvoiceItemRulesOf(dm, side).Store(TRecordChecks::Skip);
    }
}

} // namespace

bool HasSklOperItems(TdmS &dm, const QString &rada, const QString &cislo)
{
    return dm.dbS()
               ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DoklSRada = ? AND DoklSCislo = ?")
                                 .arg(GetSqlTableName(*dm.taSklOperP)),
                             {rada, cislo})
               .toInt() > 0;
}

void AppendSklOperToFakturaP(TdmS &dm, TInvoiceSide side, const QString &rada, const QString &cislo)
{
    appendLines(dm, side, stockLines(dm, rada, cislo));
}

void MarkSklOperFaktura(TdmS &dm, TInvoiceSide side, const QString &rada, const QString &cislo)
{
    // The label is read from the header's current record, so the invoice must be the current one
    // when this runs.
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Faktura = ? WHERE DoklSRada = ? AND DoklSCislo = ?")
                          .arg(GetSqlTableName(*dm.taSklOperH)),
                      {stockLabelHeader(dm, side).FieldByName(QStringLiteral("DokladS"))->AsString(), rada, cislo});
}

bool LoadSklOperToFaktura(TdmS &dm, TInvoiceSide side, const QString &rada, const QString &cislo)
{
    TFTable &h = stockLabelHeader(dm, side);
    TFTable &p = side == TInvoiceSide::Issued ? *dm.taVydaneFaktP : *dm.taPrijateFaktP;
    std::vector<TStockLine> lines;
    try {
        // Read before the unit opens: a failing read returns false with the invoice untouched.
        lines = stockLines(dm, rada, cislo);
    } catch (const Exception &) {
        return false;
    }
    try {
        FillInOneUnit(*dm.dbS(), h, p, [&] {
            appendLines(dm, side, lines);
            // The header is posted after its items and only if it is still being edited; both the
            // post and the back-link below fall inside the unit, so a failure in either undoes the
            // items too.
            if (IsEditing(h))
                PostWithoutConfirm(h);
            MarkSklOperFaktura(dm, side, rada, cislo);
        });
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &) {
        return false;
    }
    // The back-link went in by SQL, past this table, so it is refreshed to show Faktura, but not
    // while a record is being edited.
    if (dm.taSklOperH->Active() && dm.taSklOperH->State() == dsBrowse)
        dm.taSklOperH->Refresh();
    return true;
}

TInvoiceStockLabel::TInvoiceStockLabel(TdmS &dm, TInvoiceSide side)
    : m_dm(dm)
    , m_side(side)
{
    // The handler captures this, which is why the destructor clears it and the class forbids
    // copying.
    stockLabelHeader(dm, side).FieldByName(QStringLiteral("DokladSkladu"))->OnChange = [this](TField &) {
        labelChanged();
    };
}

TInvoiceStockLabel::~TInvoiceStockLabel()
{
    stockLabelHeader(m_dm, m_side).FieldByName(QStringLiteral("DokladSkladu"))->OnChange = nullptr;
}

void TInvoiceStockLabel::labelChanged()
{
    // Clearing the label further down changes the field again; m_loading keeps that, and changes
    // made during a load, from starting a second round.
    if (!m_dm.Company().IsFirmaOpen() || m_loading)
        return;
    TFTable &h = stockLabelHeader(m_dm, m_side);
    const auto hs = [&h](const char *name) { return h.FieldByName(QLatin1String(name))->AsString(); };
    const QString label = hs("DokladSkladu");
    // Only dsEdit passes: an invoice still being inserted is left to the load at its save.
    if (label.isEmpty() || h.State() != dsEdit || !IsTypDokladuFDJ(hs("TypDokladu")) ||
        h.FieldByName(QStringLiteral("Ukonceno"))->AsBoolean())
        return;
    const QString doklad = hs("DokladS");
    // The line break keeps the two parts apart: without it, invoice A1 with label 23 and invoice
    // A12 with label 3 would both give A123.
    const QString asked = doklad + u'\n' + label;
    if (asked == m_asked)
        return;
    QString rada, cislo;
    if (!FindSklOperDoklad(m_dm, label, rada, cislo))
        return;
    // Set only once the operation is found, so an unknown label is looked up again the next time,
    // while an answer of No is remembered.
    m_asked = asked;
    const QString caption = stockLabelCaption(m_side);
    QString faktura;
    const bool vazba =
        GetSklOperFaktura(m_dm, m_side == TInvoiceSide::Received ? QStringLiteral("PF") : QStringLiteral("VF"), rada,
                          cislo, faktura) &&
        !faktura.isEmpty();
    // an operation loaded into this invoice already is not loaded a second time
    if (vazba && faktura == doklad)
        return;
    if (vazba) {
        ShowInfoMsg(
            caption,
            QStringLiteral("Skladová operace %1 má vazbu na fakturu %2. Polozky nebudou načteny.").arg(label, faktura));
        const QScopedValueRollback loading(m_loading, true);
        h.FieldByName(QStringLiteral("DokladSkladu"))->Clear();
        return;
    }
    // The load reads the items and updates the operation's header by SQL, past the open tables, so
    // a record still being edited there stops it.
    if (CheckUnsavedTable(*m_dm.taSklOperH) || CheckUnsavedTable(*m_dm.taSklOperP)) {
        ShowErrorMsg(caption,
                     QStringLiteral("Ve skladových operacích je rozpracovaný a neuložený záznam. Uložte záznam ve "
                                    "skladových operacích a funkci opakujte."));
        return;
    }
    if (CheckUnsavedTable(*m_dm.taCenik)) {
        ShowErrorMsg(caption,
                     QStringLiteral("V ceníku je rozpracovaný a neuložený záznam. Uložte záznam v ceníku a funkci "
                                    "opakujte."));
        return;
    }
    if (ShowQuestionMsg(caption, QStringLiteral("Vytvořit doklad podle zadaného dokladu ?"), MB_YESNO) != IDYES)
        return;
    // The guard covers the whole load and is reset on every way out, an exception included.
    const QScopedValueRollback loading(m_loading, true);
    if (!LoadSklOperToFaktura(m_dm, m_side, rada, cislo))
        ShowErrorMsg(caption, QStringLiteral("Položky skladové operace %1 se nepodařilo načíst.").arg(label));
}
