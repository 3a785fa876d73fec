#include "ledger/PZZAgend.h"

#include "ledger/AgendaBatchScope.h"
#include "ledger/DataModC.h"
#include "ledger/DataSetStates.h"
#include "ledger/DocumentRules.h"
#include "ledger/PZRules.h"
#include "ledger/ZAgendVat.h"
#include "ledger/posting/PostingSettings.h"

#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <utility>

namespace {

void fillPZ(TdmC &dm, const TPZZadani &z)
{
    TFTable &t = *dm.taPZ;
    const auto f = [&t](const char *name) { return t.FieldByName(QString::fromLatin1(name)); };
    t.Append();
    // the save takes the series' number inside the unit
    dm.PZ().Rules().ProposeDoklad(z.Rada);
    f("Agenda")->SetAsString(QStringLiteral("PZ"));
    f("VarSym")->SetAsString(z.VarSym);
    f("KdyVystaveno")->SetValue(z.Datum);
    f("KdyUcPripad")->SetValue(z.Datum);
    f("DatumSpl")->SetValue(z.DatumSpl);
    f("ZpusobUctovani")->SetAsString(z.Zauctovat ? QStringLiteral("A") : QStringLiteral("N"));
    f("Mena")->SetAsString(LoadPostingSettings(dm.Company(), *dm.dbS()).Mena);
    f("Kurz")->SetAsFloat(1);
    f("KurzMn")->SetAsInteger(1);
    f("Druh")->SetAsString(z.Druh);
    f("SmerPlatby")->SetAsString(z.SmerPlatby);
    // the partner's rule fills the name and address from the address book
    f("Firma")->SetAsString(z.Firma);
    if (z.Partner) {
        const TPZPartner &p = *z.Partner;
        f("FirmaNazev")->SetAsString(p.Nazev);
        f("FirmaOddeleni")->SetAsString(p.Oddeleni);
        f("FirmaJmeno")->SetAsString(p.Jmeno);
        f("FirmaUlice")->SetAsString(p.Ulice);
        f("FirmaPSC")->SetAsString(p.PSC);
        f("FirmaMisto")->SetAsString(p.Misto);
        f("FirmaStat")->SetAsString(p.Stat);
        f("FirmaICO")->SetAsString(p.ICO);
        f("FirmaDIC")->SetAsString(p.DIC);
    }
    if (z.Platba) {
        f("KonSym")->SetAsString(z.Platba->KonSym);
        f("SpecSym")->SetAsString(z.Platba->SpecSym);
        f("BaUcet")->SetAsString(z.Platba->BaUcet);
        f("KodBanky")->SetAsString(z.Platba->KodBanky);
    }
    if (!z.ParZnak.isEmpty())
        f("ParZnak")->SetAsString(z.ParZnak);
    f("UcetMD")->SetAsString(z.UcetMD);
    f("UcetD")->SetAsString(z.UcetD);
    f("CelkemVlastni")->SetAsFloat(z.Celkem);
    f("Celkem")->SetAsFloat(z.Celkem);
    FillZadaniDPH(t, z);
    f("Text")->SetAsString(z.Text);
    f("Poznamka")->SetAsString(z.Poznamka);
    if (z.PoznKlic)
        f("PoznKlic")->SetAsInteger(*z.PoznKlic);
    f("Stredisko")->SetAsString(z.Stredisko);
    f("Vykon")->SetAsString(z.Vykon);
    f("Zakazka")->SetAsString(z.Zakazka);
    f("DovozVyvoz")->SetAsBoolean(false);
    f("Zaokrouhleni")->SetAsFloat(0);
    f("Stornovano")->SetAsBoolean(false);
}

} // namespace

TVytvorenyDoklad CreatePZ(TdmC &dm, const TPZZadani &z)
{
    TVytvorenyDoklad result;
    result.Zprava = CheckZadaniZAgend(dm, {z.Rada, z.Datum, z.Druh, z.UcetMD, z.UcetD, z.Zauctovat, z.Stredisko,
                                           z.Vykon, z.Zakazka});
    if (!result.Zprava.isEmpty())
        return result;
    if (IsEditing(*dm.taPZ)) {
        result.Zprava =
            QStringLiteral("V agendě Pohledávky a závazky není uložen záznam. Nejprve jej uložte.");
        return result;
    }
    try {
        TAgendaBatchScope batch(dm, *dm.taPZ, {dm.taPZ});
        TUnitOfWork unit(*dm.dbS());
        fillPZ(dm, z);
        // the save shows the checks in the receivables window only; a run started elsewhere must not
        // store what they refuse
        TCheckList errors;
        dm.PZ().CheckPZErrors(errors, nullptr, true);
        if (!errors.isEmpty())
            throw Exception(QStringLiteral("Pohledávku/závazek nelze vytvořit: %1").arg(errors.front().Text));
        // the caller asked for the record; a question would wait inside the unit
        PostWithoutConfirm(*dm.taPZ);
        const QString doklad = dm.taPZ->FieldByName(QStringLiteral("DokladS"))->AsString();
        unit.Commit();
        result.Ok = true;
        result.Doklad = doklad;
        result.Zprava = doklad;
    } catch (const Exception &e) {
        // a save that stops by itself has told its reason in its own box
        result.Zprava = e.Message().isEmpty()
                            ? QStringLiteral("Pohledávka/závazek v řadě %1 nebyl vytvořen.").arg(z.Rada)
                            : e.Message();
    }
    return result;
}
