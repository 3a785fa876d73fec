#include "ledger/IntDoklZAgend.h"

#include "ledger/AgendaBatchScope.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/IntDokl.h"
#include "ledger/IntDoklChecks.h"
#include "ledger/ZAgendChecks.h"
#include "ledger/ZAgendVat.h"
#include "ledger/posting/PostingSettings.h"

#include "data/CompanyContext.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <utility>

namespace {

void fillIntDokl(TdmC &dm, const TIntDoklZadani &z)
{
    TFTable &h = *dm.taIntDokl;
    const auto f = [&h](const char *name) { return h.FieldByName(QString::fromLatin1(name)); };
    h.Append();
    // the save takes the series' number inside the unit
    dm.IntDokl().Rules().ProposeDoklad(z.Rada);
    f("KdyVystaveno")->SetValue(z.Datum);
    f("KdyUcPripad")->SetValue(z.Datum);
    f("ZpusobUctovani")->SetAsString(z.Zauctovat ? QStringLiteral("A") : QStringLiteral("N"));
    const QString mena = LoadPostingSettings(dm.Company(), *dm.dbS()).Mena;
    f("Mena")->SetAsString(mena);
    f("Kurz")->SetAsFloat(1);
    f("KurzMn")->SetAsInteger(1);
    // the settled record's rule takes its data over; what the caller passes replaces them below
    if (!z.DoklSRada.isEmpty())
        f("DokladS")->SetAsString(z.DoklSRada + z.DoklSCislo);
    f("DoklSRada")->SetAsString(z.DoklSRada);
    f("DoklSCislo")->SetAsString(z.DoklSCislo);
    f("TypDokladuS")->SetAsString(z.TypDokladuS);
    f("ParZnak")->SetAsString(z.ParZnak);
    f("Druh")->SetAsString(z.Druh);
    f("SmerPlatby")->SetAsString(z.SmerPlatby);
    f("UcetMD")->SetAsString(z.UcetMD);
    f("UcetD")->SetAsString(z.UcetD);
    f("Firma")->SetAsString(z.Firma);
    f("CastkaVlastni")->SetAsFloat(z.Castka);
    f("Castka")->SetAsFloat(z.Castka);
    FillZadaniDPH(h, z);
    f("Text")->SetAsString(z.Text);
    f("Poznamka")->SetAsString(z.Poznamka);
    f("Stredisko")->SetAsString(z.Stredisko);
    f("Vykon")->SetAsString(z.Vykon);
    f("Zakazka")->SetAsString(z.Zakazka);
}

// The save shows the checks in the internal documents window only; a run started elsewhere must not
// store what they refuse.
void refuseIntDoklErrors(TdmC &dm)
{
    TCheckList errors;
    CheckIntDoklErrors(dm, errors, nullptr, true, false);
    if (!errors.isEmpty())
        throw Exception(QStringLiteral("Interní doklad nelze vytvořit: %1").arg(errors.front().Text));
}

} // namespace

TVytvorenyDoklad CreateIntDokl(TdmC &dm, const TIntDoklZadani &z)
{
    TVytvorenyDoklad result;
    result.Zprava = CheckZadaniZAgend(dm, {z.Rada, z.Datum, z.Druh, z.UcetMD, z.UcetD, true, z.Stredisko, z.Vykon,
                                           z.Zakazka});
    if (!result.Zprava.isEmpty())
        return result;
    if (IsEditing(*dm.taIntDokl) || IsEditing(*dm.taIntDoklSD)) {
        result.Zprava = QStringLiteral("V agendě Interní doklady není uložen záznam. Nejprve jej uložte.");
        return result;
    }
    try {
        TAgendaBatchScope batch(dm, *dm.taIntDokl, {dm.taIntDokl, dm.taPZ});
        TUnitOfWork unit(*dm.dbS());
        fillIntDokl(dm, z);
        refuseIntDoklErrors(dm);
        // the caller asked for the document; a question would wait inside the unit
        PostWithoutConfirm(*dm.taIntDokl);
        const QString doklad = dm.taIntDokl->FieldByName(QStringLiteral("Doklad"))->AsString();
        unit.Commit();
        result.Ok = true;
        result.Doklad = doklad;
        result.Zprava = doklad;
    } catch (const Exception &e) {
        // a save that stops by itself has told its reason in its own box
        result.Zprava = e.Message().isEmpty() ? QStringLiteral("Interní doklad v řadě %1 nebyl vytvořen.").arg(z.Rada)
                                              : e.Message();
    }
    return result;
}
