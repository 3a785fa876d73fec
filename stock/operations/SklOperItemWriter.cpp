/*
 * Writes one prepared item straight into the item table, field by field, and posts it. Nothing is
 * derived here except Celkem, so the caller must supply the direction flags, accounts and movement
 * type ready made.
 */
#include "stock/operations/SklOperItemWriter.h"
#include "stock/DataModS.h"
#include "stock/operations/SklOperInStock.h"
#include "data/CompanyContext.h"
#include "platform/db/TField.h"
#include "platform/db/TTable.h"

#include <QDateTime>

// AditMnozstvi is stored as given and must already be in base units with its sign, negative for an
// issue. A missing Mnozstvi is stored as 0, which makes Celkem 0 too. Odepisovat is set to true
// and Uctovano to false for each item.
void AppendSklOperPolozka(TdmS &dm, TTable &items, const TSklOperPolozka &p)
{
    items.Append();
    // an empty text is stored as no value, as a window leaves an empty field
    const auto set = [&items](const char *name, const QVariant &value) {
        TField *f = items.FieldByName(QLatin1String(name));
        if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
            f->Clear();
        else
            f->SetValue(value);
    };
    try {
        set("DoklSRada", p.DoklSRada);
        set("DoklSCislo", p.DoklSCislo);
        set("Klic", p.Klic);
        set("KlicSkladP", p.KlicSkladP);
        set("Sklad", p.Sklad);
        set("PolozkaSkladu", p.PolozkaSkladu);
        set("Text", p.Text);
        set("Jednotka", p.Jednotka);
        set("Mnozstvi", p.Mnozstvi.value_or(0));
        set("ZaklJednVJedn", p.ZaklJednVJedn);
        set("JednCena", p.JednCena);
        set("Celkem", p.Mnozstvi.value_or(0) * p.JednCena);
        set("AditMnozstvi", p.AditMnozstvi);
        set("Stredisko", p.Stredisko);
        set("Vykon", p.Vykon);
        set("Zakazka", p.Zakazka);
        set("Odepisovat", true);
        set("TypPolozky", p.TypPolozky);
        set("Pohyb", p.Pohyb);
        set("NazevPohybu", p.NazevPohybu);
        set("Prijem", p.Prijem);
        set("PocStav", p.PocStav);
        set("Prevod", p.Prevod);
        set("UcetMD", p.UcetMD);
        set("UcetDal", p.UcetDal);
        set("Stornovano", p.Stornovano);
        set("Uctovano", false);
        set("Zmeneno", QDateTime::currentDateTime());
        set("UID", dm.Context().UserId());
        items.Post();
    } catch (...) {
        // Cancel takes the table out of insert state, so the caller does not inherit a half-filled
        // row along with the error.
        items.Cancel();
        throw;
    }
}
