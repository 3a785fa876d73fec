#include "ledger/NovaFirmaDefaults.h"

#include "ledger/DataModL.h"

#include "data/PostingRoutines.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "platform/db/TField.h"

namespace {

void setText(TFTable &t, const char *field, const QString &value)
{
    t.FieldByName(QLatin1String(field))->SetAsString(value);
}

void setBool(TFTable &t, const char *field, bool value)
{
    t.FieldByName(QLatin1String(field))->SetAsBoolean(value);
}

} // namespace

bool SetNovaFirmaDefaults(TdmL &dm)
{
    TFTable &t = *dm.taFirma;
    TStoreEvents keeper(t);
    keeper.DetachAll();
    struct Reattach
    {
        TStoreEvents &keeper;
        ~Reattach() { keeper.AttachAll(); }
    } reattach{keeper};

    if (!t.Active())
        t.Open();
    if (t.IsEmpty())
        t.Append();
    else
        t.Edit();
    const TBoFirma *firma = CurrentFirma();
    const QString type = firma ? firma->TypOrganizace : QString();
    setBool(t, "RejstrikZapsana", firma && firma->IsPU() && firma->IsTypP());
    setText(t, "Mena", QStringLiteral("Kč"));
    setBool(t, "DPHSlovensko", false);
    setText(t, "TypMeny", QStringLiteral("K"));
    setText(t, "ImplZpusobUctovani", QStringLiteral("A"));
    t.FieldByName(QStringLiteral("MaxProcRozdilDPHPrizn"))->SetAsFloat(0.5);
    setBool(t, "PridavatTextyDoSez", true);
    setBool(t, "DoplnovatText", true);
    if (t.FieldByName(QStringLiteral("NeniUcetniJednotkou"))->IsNull())
        setBool(t, "NeniUcetniJednotkou", false);
    if (IsTypPU(type) && type != u"N") {
        t.FieldByName(QStringLiteral("UctNedoplatkuRozdil"))->SetAsFloat(1.0);
        const struct
        {
            const char *Field;
            const char *Value;
        } defaults[] = {
            {"UcetNedoplatkuVynosy", "648"}, {"UcetNedoplatkuNaklady", "548"}, {"UcetKurzRozVynosy", "663"},
            {"UcetKurzRozNaklady", "563"},   {"UcetZalohyPrijate", "324"},     {"UcetZalohyPoskytnute", "314"},
            {"Filler1", "324"},              {"Filler2", "314"},               {"UcetZiskuAZtrat", "710"},
            {"UcetKonecnyRozvazny", "702"},  {"UcetPocatecniRozvazny", "701"}, {"UcetHV", "431"},
            {"DruhFAP", "FAD"},              {"DruhFAV", "FAO"},               {"DruhZFAP", "FADZ"},
            {"DruhZFAV", "FAOZ"},
        };
        for (const auto &d : defaults)
            setText(t, d.Field, QString::fromUtf8(d.Value));
    }
    PostWithoutConfirm(t);
    return true;
}
