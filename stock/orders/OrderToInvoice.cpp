#include "stock/orders/OrderToInvoice.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/InvoiceItemRules.h"
#include "stock/invoices/reactions/InvoiceHeaderReactions.h"
#include "stock/invoices/reactions/InvoiceReactions.h"
#include "stock/operations/StockLookups.h"

#include "ledger/DataSetStates.h"

#include "data/CompanyContext.h"
#include "data/DocumentFill.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <QScopedValueRollback>

namespace {

TFTable &invoiceHeader(TdmS &dm, TInvoiceSide side)
{
    return side == TInvoiceSide::Received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
}

TFTable &invoiceItems(TdmS &dm, TInvoiceSide side)
{
    return side == TInvoiceSide::Received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP;
}

QString invoiceCaption(TInvoiceSide side)
{
    return side == TInvoiceSide::Received ? QStringLiteral("Přijaté faktury") : QStringLiteral("Vydané faktury");
}

struct TOrderLine
{
    QString Sklad, CarovyKod, PolozkaSkladu, Text, Jednotka;
    double Mnozstvi = 0, JednCena = 0;
    QVariant SazbaDPH;
};

std::vector<TOrderLine> orderLines(TdmS &dm, const QString &rada, const QString &cislo)
{
    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT Sklad, CarovyKod, PolozkaSkladu, Text, Mnozstvi, Jednotka, JednCena, SazbaDPH "
                            "FROM %1 WHERE DoklSRada = :rada AND DoklSCislo = :cislo ORDER BY Klic")
                 .arg(GetSqlTableName(*dm.taObjP)));
    q.ParamByName(QStringLiteral("rada")) = rada;
    q.ParamByName(QStringLiteral("cislo")) = cislo;
    q.Open();
    std::vector<TOrderLine> lines;
    for (; !q.Eof(); q.Next()) {
        const auto s = [&](const char *name) { return q.FieldByName(QLatin1String(name))->AsString(); };
        lines.push_back({s("Sklad"), s("CarovyKod"), s("PolozkaSkladu"), s("Text"), s("Jednotka"),
                         q.FieldByName(QStringLiteral("Mnozstvi"))->AsFloat(),
                         q.FieldByName(QStringLiteral("JednCena"))->AsFloat(),
                         q.FieldByName(QStringLiteral("SazbaDPH"))->Value()});
    }
    return lines;
}

// The order's header and items into the invoice being edited, and the order's back-link to it; a failure
// throws.
bool fillFromOrder(TdmS &dm, TInvoiceSide side, const QString &rada, const QString &cislo)
{
    const bool found = CopyObjednavkaToFakturaH(dm, side, rada, cislo);
    AppendObjednavkaToFakturaP(dm, side, rada, cislo);
    TFTable &h = invoiceHeader(dm, side);
    if (IsEditing(h))
        PostWithoutConfirm(h);
    MarkObjednavkaFaktura(dm, side, rada, cislo);
    return found;
}

} // namespace

bool CopyObjednavkaToFakturaH(TdmS &dm, TInvoiceSide side, const QString &rada, const QString &cislo)
{
    const bool issued = side == TInvoiceSide::Issued;
    TFTable &h = invoiceHeader(dm, side);
    const auto hf = [&](const char *name) { return h.FieldByName(QLatin1String(name)); };
    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE DoklSRada = :rada AND DoklSCislo = :cislo")
                 .arg(GetSqlTableName(*dm.taObjH)));
    q.ParamByName(QStringLiteral("rada")) = rada;
    q.ParamByName(QStringLiteral("cislo")) = cislo;
    q.Open();
    if (q.Eof())
        return false;
    const auto o = [&](const char *name) { return q.FieldByName(QLatin1String(name)); };
    const auto copy = [&](const char *name) { hf(name)->SetValue(o(name)->Value()); };
    // the partner's data as typing the partner brings them; the due date is the fill's own (below)
    if (TInvoiceReactions *reactions = dm.InvoiceReactions(side == TInvoiceSide::Received))
        reactions->Header().TakeFilledPartner(o("Firma")->Value());
    else
        copy("Firma");
    if (issued ? !o("VarSym")->AsString().isEmpty() : hf("VarSym")->AsString().isEmpty())
        copy("VarSym");
    if (!o("Text")->AsString().isEmpty())
        copy("Text");
    if (issued && !o("ZpusobDopravy")->AsString().isEmpty())
        copy("ZpusobDopravy");
    for (const char *name : {"FirmaNazev", "FirmaOddeleni", "FirmaJmeno", "FirmaUlice",   "FirmaPSC",     "FirmaMisto",
                             "FirmaStat",  "FirmaICO",      "FirmaDIC",   "Stredisko",    "Vykon",        "Zakazka",
                             "Celkem",     "CelkemVlastni", "CenySDPH",   "PocetPolozek", "CelkemBezOzn", "ZaklDPHz",
                             "ZaklDPHs",   "DPHz",          "DPHs",       "BezDane",      "ZaokCelkem",   "ZaokrDPHUp"})
        copy(name);
    if (issued) {
        const QDate vyhot = hf("KdyVyhotUD")->AsDateTime().date();
        const TAdresaFirmy partner = GetAdresaFirmy(dm, o("Firma")->AsString());
        const int days = partner.Splatnost >= 0 ? partner.Splatnost : GetFirmaSplatnostPohl(dm);
        if (vyhot.isValid())
            hf("DatumSpl")->SetAsDateTime(QDateTime(vyhot.addDays(days), QTime()));
        if (!o("ZpusobUhrady")->AsString().isEmpty())
            copy("ZpusobUhrady");
    }
    return true;
}

bool HasObjednavkaItems(TdmS &dm, const QString &rada, const QString &cislo)
{
    return dm.dbS()
               ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DoklSRada = ? AND DoklSCislo = ?")
                                 .arg(GetSqlTableName(*dm.taObjP)),
                             {rada, cislo})
               .toInt() > 0;
}

void AppendObjednavkaToFakturaP(TdmS &dm, TInvoiceSide side, const QString &rada, const QString &cislo)
{
    const bool issued = side == TInvoiceSide::Issued;
    TFTable &p = invoiceItems(dm, side);
    for (const TOrderLine &line : orderLines(dm, rada, cislo)) {
        p.Append();
        const auto set = [&](const char *name, const QVariant &value) {
            p.FieldByName(QLatin1String(name))->SetValue(value);
        };
        set("Sklad", line.Sklad);
        if (issued && !line.CarovyKod.isEmpty())
            set("CarovyKod", line.CarovyKod);
        set("PolozkaSkladu", line.PolozkaSkladu);
        set("Text", line.Text);
        set("Mnozstvi", line.Mnozstvi);
        set("Jednotka", line.Jednotka);
        set("JednCena", line.JednCena);
        set("SazbaDPH", line.SazbaDPH);
        // the program's own items, their checks quiet: the user confirmed the load once
        InvoiceItemRulesOf(dm, side).Store(TRecordChecks::Skip);
    }
}

void MarkObjednavkaFaktura(TdmS &dm, TInvoiceSide side, const QString &rada, const QString &cislo)
{
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Faktura = ? WHERE DoklSRada = ? AND DoklSCislo = ?")
                          .arg(GetSqlTableName(*dm.taObjH)),
                      {invoiceHeader(dm, side).FieldByName(QStringLiteral("DokladS"))->AsString(), rada, cislo});
}

QString ObjednavkaFillFailedText(const QString &order, const QString &reason)
{
    return QStringLiteral("Doklad se nepodařilo naplnit podle objednávky %1 z důvodu:\n%2\n"
                          "Doklad ani objednávka nebyly změněny.")
        .arg(order, reason);
}

bool LoadObjednavkaToFaktura(TdmS &dm, TInvoiceSide side, const QString &rada, const QString &cislo)
{
    bool found = false;
    try {
        FillInOneUnit(*dm.dbS(), invoiceHeader(dm, side), invoiceItems(dm, side),
                      [&] { found = fillFromOrder(dm, side, rada, cislo); });
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        ShowErrorMsg(invoiceCaption(side), ObjednavkaFillFailedText(rada + cislo, e.Message()));
        return false;
    }
    if (dm.taObjH->Active() && dm.taObjH->State() == dsBrowse)
        dm.taObjH->Refresh();
    return found;
}

TInvoiceOrderLabel::TInvoiceOrderLabel(TdmS &dm, TInvoiceSide side)
    : m_dm(dm)
    , m_side(side)
{
    invoiceHeader(dm, side).FieldByName(QStringLiteral("Objednavka"))->OnChange = [this](TField &) { labelChanged(); };
}

TInvoiceOrderLabel::~TInvoiceOrderLabel()
{
    invoiceHeader(m_dm, m_side).FieldByName(QStringLiteral("Objednavka"))->OnChange = nullptr;
}

void TInvoiceOrderLabel::labelChanged()
{
    if (!m_dm.Company().IsFirmaOpen() || m_loading)
        return;
    TFTable &h = invoiceHeader(m_dm, m_side);
    const QString label = h.FieldByName(QStringLiteral("Objednavka"))->AsString();
    if (label.isEmpty() || h.State() != dsEdit)
        return;
    const QString doklad = h.FieldByName(QStringLiteral("DokladS"))->AsString();
    const QString asked = doklad + u'\n' + label;
    if (asked == m_asked)
        return;
    QString rada, cislo, typ;
    if (!FindObjednavkaDoklad(m_dm, label, rada, cislo, typ))
        return;
    m_asked = asked;
    // an order loaded into this invoice already is not loaded a second time
    if (!doklad.isEmpty() &&
        m_dm.dbS()
                ->SelectValue(
                    QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DoklSRada = ? AND DoklSCislo = ? AND Faktura = ?")
                        .arg(GetSqlTableName(*m_dm.taObjH)),
                    {rada, cislo, doklad})
                .toInt() > 0)
        return;
    if (ShowQuestionMsg(invoiceCaption(m_side),
                        QStringLiteral("Naplnit doklad podle vybrané objednávky %1 ?").arg(label), MB_YESNO) != IDYES)
        return;
    const QScopedValueRollback loading(m_loading, true);
    LoadObjednavkaToFaktura(m_dm, m_side, rada, cislo);
}
