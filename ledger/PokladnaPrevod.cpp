#include "ledger/PokladnaPrevod.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"

namespace {

QDate prevodDate(const TDataSet &voucher, const char *name)
{
    const TField *field = voucher.FieldByName(name);
    return field->IsNull() ? QDate() : field->AsDateTime().date();
}

QVariant dateOrNull(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

} // namespace

QString ProtiDruh(TDatabase &db, const QString &druh)
{
    return db.SelectValue(QStringLiteral("SELECT ProtiDruh FROM LDRUHY WHERE Druh = ?"), {druh}).toString();
}

std::optional<TPrevodniDoklad> PrevodniDoklad(TDatabase &db, const TDataSet &voucher)
{
    const auto field = [&](const char *name) { return voucher.FieldByName(name); };
    TPrevodniDoklad p;
    p.Druh = ProtiDruh(db, field("Druh")->AsString());
    if (p.Druh.isEmpty())
        return std::nullopt;
    const QString nazev =
        db.SelectValue(QStringLiteral("SELECT Nazev FROM LDRUHY WHERE Druh = ?"), {p.Druh}).toString();
    p.Text = nazev + QStringLiteral(" (") + field("DoklRada")->AsString().trimmed() + QStringLiteral(")");
    p.VarSym = field("VarSym")->AsString();
    p.ParZnak = field("ParZnak")->AsString();
    p.Castka = field("Castka")->AsFloat();
    p.Kurz = field("Kurz")->AsFloat();
    p.KurzMn = field("KurzMn")->AsInteger();
    p.CastkaVlastni = field("CastkaVlastni")->AsFloat();
    p.KdyUcPripad = prevodDate(voucher, "KdyUcPripad");
    p.KdyVystaveno = prevodDate(voucher, "KdyVystaveno");
    return p;
}

void FillPrevodniDoklad(TDataSet &voucher, const TPrevodniDoklad &p)
{
    const auto set = [&](const char *name, const QVariant &v) { voucher.FieldByName(name)->SetValue(v); };
    set("KdyVystaveno", dateOrNull(p.KdyVystaveno));
    set("KdyUcPripad", dateOrNull(p.KdyUcPripad));
    set("VarSym", p.VarSym);
    set("ParZnak", p.ParZnak);
    set("Text", p.Text);
    set("Druh", p.Druh);
    set("Castka", p.Castka);
    set("Kurz", p.Kurz);
    set("KurzMn", p.KurzMn);
    set("CastkaVlastni", p.CastkaVlastni);
}
