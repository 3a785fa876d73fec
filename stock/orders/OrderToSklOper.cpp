#include "stock/orders/OrderToSklOper.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"
#include "stock/StockReaders.h"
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

#include <vector>

namespace {

const QString kSklOperCaption = QStringLiteral("Skladové operace");

// An order item as the stock operation takes it.
struct TOrderStockItem
{
    QString Sklad, PolozkaSkladu, Text, Jednotka, Stredisko, Vykon, Zakazka;
    double Mnozstvi = 0, ZaklJednVJedn = 1, ZakladDPH = 0, CelkemDPH = 0;
    int KlicSklad = 0;
    bool Stornovano = false;
};

std::vector<TOrderStockItem> orderStockItems(TdmS &dm, const QString &rada, const QString &cislo)
{
    TQuery q(dm.dbS());
    q.SetSQL(
        QStringLiteral("SELECT Sklad, PolozkaSkladu, Text, Jednotka, Mnozstvi, ZaklJednVJedn, ZakladDPH, CelkemDPH, "
                       "Stredisko, Vykon, Zakazka, Stornovano, KlicSklad FROM %1 WHERE DoklSRada = :rada AND "
                       "DoklSCislo = :cislo AND COALESCE(PolozkaSkladu, '') <> '' ORDER BY Klic")
            .arg(GetSqlTableName(*dm.taObjP)));
    q.ParamByName(QStringLiteral("rada")) = rada;
    q.ParamByName(QStringLiteral("cislo")) = cislo;
    q.Open();
    std::vector<TOrderStockItem> items;
    for (; !q.Eof(); q.Next()) {
        const auto s = [&](const char *name) { return q.FieldByName(QLatin1String(name))->AsString(); };
        const auto n = [&](const char *name) { return q.FieldByName(QLatin1String(name))->AsFloat(); };
        items.push_back({s("Sklad"), s("PolozkaSkladu"), s("Text"), s("Jednotka"), s("Stredisko"), s("Vykon"),
                         s("Zakazka"), n("Mnozstvi"), n("ZaklJednVJedn"), n("ZakladDPH"), n("CelkemDPH"),
                         q.FieldByName(QStringLiteral("KlicSklad"))->AsInteger(),
                         q.FieldByName(QStringLiteral("Stornovano"))->AsBoolean()});
    }
    return items;
}

// The item's values are the loading's own: the item table's field rules stay out of the way meanwhile.
class TQuietFields
{
public:
    explicit TQuietFields(TFTable &table)
        : m_table(table)
    {
        for (int i = 0; i < table.FieldCount(); ++i) {
            m_kept.push_back(table.Fields(i)->OnChange);
            table.Fields(i)->OnChange = nullptr;
        }
    }
    ~TQuietFields()
    {
        for (int i = 0; i < m_table.FieldCount() && i < static_cast<int>(m_kept.size()); ++i)
            m_table.Fields(i)->OnChange = m_kept[i];
    }
    TQuietFields(const TQuietFields &) = delete;
    TQuietFields &operator=(const TQuietFields &) = delete;

private:
    TFTable &m_table;
    std::vector<TField::TFieldNotifyEvent> m_kept;
};

} // namespace

bool IsObjednavkaInSklOper(TdmS &dm, const QString &rada, const QString &cislo)
{
    TFTable &h = *dm.taSklOperH;
    return dm.dbS()
               ->SelectValue(
                   QStringLiteral("SELECT COUNT(*) FROM %1 s JOIN %2 o ON o.KlicSklad = s.KlicSklad WHERE "
                                  "s.DoklSRada = ? AND s.DoklSCislo = ? AND o.DoklSRada = ? AND o.DoklSCislo = ?")
                       .arg(GetSqlTableName(*dm.taSklOperP), GetSqlTableName(*dm.taObjP)),
                   {h.FieldByName(QStringLiteral("DoklSRada"))->AsString(),
                    h.FieldByName(QStringLiteral("DoklSCislo"))->AsString(), rada, cislo})
               .toInt() > 0;
}

bool LoadObjednavkaToSklOper(TdmS &dm, const QString &rada, const QString &cislo, QString &reason)
{
    reason.clear();
    TFTable &h = *dm.taSklOperH;
    TFTable &p = *dm.taSklOperP;
    QString metoda;
    const bool metodaA =
        dm.Company().IsFirmaOpen() && GetMetodaSkladu(dm, metoda) && metoda == u"A" && dm.Company().IsPU();
    const std::vector<TOrderStockItem> items = orderStockItems(dm, rada, cislo);
    if (items.empty())
        return true;
    bool cenyBezDPH = false;
    IsSklParCenyBezDPH(dm, cenyBezDPH);
    try {
        FillInOneUnit(*dm.dbS(), h, p, [&] {
            const TQuietFields quiet(p);
            for (const TOrderStockItem &item : items) {
                p.Append();
                const auto set = [&](const char *name, const QVariant &value) {
                    p.FieldByName(QLatin1String(name))->SetValue(value);
                };
                set("Sklad", item.Sklad);
                set("PolozkaSkladu", item.PolozkaSkladu);
                set("Text", item.Text);
                set("Jednotka", item.Jednotka);
                set("Mnozstvi", item.Mnozstvi);
                set("ZaklJednVJedn", item.ZaklJednVJedn);
                const double a = item.ZakladDPH + (cenyBezDPH ? 0 : item.CelkemDPH);
                set("JednCena", item.Mnozstvi == 0 ? 0.0 : a / item.Mnozstvi);
                set("Stredisko", item.Stredisko);
                set("Vykon", item.Vykon);
                set("Zakazka", item.Zakazka);
                set("KlicSklad", item.KlicSklad);
                TCenikPolozka karta;
                GetCenikPolozka(dm, item.Sklad, item.PolozkaSkladu, karta);
                set("Odepisovat", karta.GenerovatPohyb);
                set("TypPolozky", karta.TypPolozky);
                const bool prijem = h.FieldByName(QStringLiteral("Prijem"))->AsBoolean();
                QString pohyb;
                GetSklParTypPohybu(dm, prijem, karta.TypPolozky, false, false, pohyb);
                set("Pohyb", pohyb);
                TStockRecord typ;
                if (dm.Company().IsFirmaOpen() && GetTypPohybuZaznam(dm, pohyb, typ)) {
                    set("Prijem", typ.Flag("Prijem"));
                    set("PocStav", typ.Flag("PocStav"));
                    set("NazevPohybu", typ.Text("Nazev"));
                }
                if (metodaA) {
                    set(prijem ? "UcetMD" : "UcetDal", karta.Ucet);
                    set(prijem ? "UcetDal" : "UcetMD", typ.Text("Ucet"));
                }
                set("Stornovano", item.Stornovano);
                PostWithoutConfirm(p); // the program's own items: the user confirmed the load once
            }
        });
        return true;
    } catch (const Exception &e) {
        reason = e.Message().isEmpty() ? QStringLiteral("položku objednávky nelze uložit") : e.Message();
        return false;
    }
}

TSklOperOrderLabel::TSklOperOrderLabel(TdmS &dm)
    : m_dm(dm)
{
    dm.taSklOperH->FieldByName(QStringLiteral("Objednavka"))->OnChange = [this](TField &) { labelChanged(); };
}

TSklOperOrderLabel::~TSklOperOrderLabel()
{
    m_dm.taSklOperH->FieldByName(QStringLiteral("Objednavka"))->OnChange = nullptr;
}

void TSklOperOrderLabel::labelChanged()
{
    TFTable &h = *m_dm.taSklOperH;
    TField &label = *h.FieldByName(QStringLiteral("Objednavka"));
    const QString doklad = label.AsString();
    if (!Active || m_loading || h.State() != dsEdit || doklad.isEmpty())
        return;
    QString rada, cislo, typ;
    if (!FindObjednavkaDoklad(m_dm, doklad, rada, cislo, typ))
        return;
    if (m_dm.taCenik->State() != dsBrowse) {
        ShowErrorMsg(kSklOperCaption,
                     QStringLiteral("V ceníku je rozpracovaný a neuložený záznam. Uložte záznam v ceníku "
                                    "a funkci opakujte."));
        Abort();
    }
    if ((m_dm.taObjH->Active() && m_dm.taObjH->State() != dsBrowse) ||
        (m_dm.taObjP->Active() && m_dm.taObjP->State() != dsBrowse)) {
        ShowErrorMsg(kSklOperCaption,
                     QStringLiteral("V objednávkách je rozpracovaný a neuložený záznam. Uložte záznam a "
                                    "funkci opakujte."));
        Abort();
    }
    // an order whose items the operation holds already is not loaded a second time
    if (IsObjednavkaInSklOper(m_dm, rada, cislo))
        return;
    if (ShowQuestionMsg(kSklOperCaption, QStringLiteral("Chcete načíst položky objednávky %1 ?").arg(doklad),
                        MB_YESNO) != IDYES)
        return;
    const QScopedValueRollback loading(m_loading, true);
    QString reason;
    if (LoadObjednavkaToSklOper(m_dm, rada, cislo, reason))
        return;
    ShowInfoMsg(kSklOperCaption,
                QStringLiteral("Nepodařilo se načíst objednávku z důvodu: %1\nOpakujte operaci později.").arg(reason));
    if (!IsEditing(h))
        h.Edit();
    label.Clear();
}
