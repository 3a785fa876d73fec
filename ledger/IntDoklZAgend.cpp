#include "ledger/IntDoklZAgend.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/IntDokl.h"
#include "ledger/IntDoklChecks.h"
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

// The internal documents' table leaves the window's order, filter and master for the run and gets them
// back after it; the field rules ask nothing meanwhile: a box must not wait inside the unit.
class TIntDoklBatchScope
{
public:
    explicit TIntDoklBatchScope(TdmC &dm)
        : m_dm(dm)
        , m_table(*dm.taIntDokl)
        , m_interactive(std::exchange(dm.Interactive, false))
        , m_source(m_table.MasterSource())
        , m_fields(m_table.MasterFields())
        , m_filtered(m_table.Filtered())
    {
        m_table.SetFiltered(false);
        m_table.SetMasterFields(QString());
        m_table.SetMasterSource(nullptr);
    }
    ~TIntDoklBatchScope()
    {
        m_dm.Interactive = m_interactive;
        if (IsEditing(m_table))
            m_table.Cancel();
        m_table.SetMasterSource(m_source);
        m_table.SetMasterFields(m_fields);
        m_table.SetFiltered(m_filtered);
        for (TFTable *t : {m_dm.taIntDokl, m_dm.taPZ})
            if (t->Active() && t->State() == dsBrowse)
                t->Refresh();
    }
    TIntDoklBatchScope(const TIntDoklBatchScope &) = delete;
    TIntDoklBatchScope &operator=(const TIntDoklBatchScope &) = delete;

private:
    TdmC &m_dm;
    TFTable &m_table;
    bool m_interactive;
    TDataSource *m_source;
    QString m_fields;
    bool m_filtered;
};

bool exists(TDatabase &db, const char *table, const char *key, const QString &value)
{
    return db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                              .arg(QString::fromLatin1(table), QString::fromLatin1(key)),
                          {value})
               .toInt() > 0;
}

// The codes the caller passes, checked before anything is written: the first fault's message, or empty.
QString checkZadani(TdmC &dm, const TIntDoklZadani &z)
{
    TDatabase &db = *dm.dbS();
    if (!exists(db, "LDOKLADY", "Rada", z.Rada))
        return QStringLiteral("Neexistující dokladová řada %1 pro zaúčtování").arg(z.Rada);
    if (!z.Datum.isValid() || !dm.dmL().IsDateInZpracObdobi(z.Datum))
        return QStringLiteral("Datum %1 je mimo zpracovávané období").arg(z.Datum.toString(QStringLiteral("d.M.yyyy")));
    if (!z.Druh.isEmpty() && !exists(db, "LDRUHY", "Druh", z.Druh))
        return QStringLiteral("Neexistující druh %1").arg(z.Druh);
    for (const QString &ucet : {z.UcetMD, z.UcetD}) {
        if (ucet.isEmpty() || !exists(db, "LROZVRH", "Ucet", ucet))
            return QStringLiteral("Neexistující nebo nezadaný účet %1").arg(ucet);
        if (db.SelectValue(QStringLiteral("SELECT COALESCE(PocetAU, 0) FROM LROZVRH WHERE Ucet = ?"), {ucet}).toInt() !=
            0)
            return QStringLiteral("Použitý syntetický účet %1 bez analytiky. U účtů, které mají v účtovém rozvrhu "
                                  "analytické účty, použijte analytický účet.")
                .arg(ucet);
    }
    if (!z.Stredisko.isEmpty() && !exists(db, "LSTRED", "Stredisko", z.Stredisko))
        return QStringLiteral("Neexistující středisko %1").arg(z.Stredisko);
    if (!z.Vykon.isEmpty() && !exists(db, "LVYKONY", "Vykon", z.Vykon))
        return QStringLiteral("Neexistující výkon %1").arg(z.Vykon);
    if (!z.Zakazka.isEmpty() && !exists(db, "LZAKAZKY", "Zakazka", z.Zakazka))
        return QStringLiteral("Neexistující zakázka %1").arg(z.Zakazka);
    return QString();
}

void fill(TdmC &dm, const TIntDoklZadani &z)
{
    TFTable &h = *dm.taIntDokl;
    const auto f = [&h](const char *name) { return h.FieldByName(QString::fromLatin1(name)); };
    h.Append();
    // the save takes the series' number inside the unit
    dm.IntDokl().Rules().ProposeDoklad(z.Rada);
    f("KdyVystaveno")->SetValue(z.Datum);
    f("KdyUcPripad")->SetValue(z.Datum);
    f("ZpusobUctovani")->SetAsString(z.Zauctovat ? QStringLiteral("A") : QStringLiteral("N"));
    const QString mena = LoadPostingSettings(*dm.dbS()).Mena;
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
    f("ZpracovatDPH")->SetAsBoolean(z.ZpracovatDPH);
    if (z.ZpracovatDPH) {
        f("DatumDPH")->SetValue(z.DatumDPH);
        f("TypDPH")->SetAsString(z.TypDPH);
        f("ZaklDPHz")->SetAsFloat(z.ZaklDPHz);
        f("DPHz")->SetAsFloat(z.DPHz);
        f("ZaklDPHs")->SetAsFloat(z.ZaklDPHs);
        f("DPHs")->SetAsFloat(z.DPHs);
        f("BezDane")->SetAsFloat(z.BezDane);
        if (z.ESazbaDPHz != 0)
            f("ESazbaDPHz")->SetAsFloat(z.ESazbaDPHz);
        if (z.ESazbaDPHs != 0)
            f("ESazbaDPHs")->SetAsFloat(z.ESazbaDPHs);
    }
    f("Text")->SetAsString(z.Text);
    f("Poznamka")->SetAsString(z.Poznamka);
    f("Stredisko")->SetAsString(z.Stredisko);
    f("Vykon")->SetAsString(z.Vykon);
    f("Zakazka")->SetAsString(z.Zakazka);
}

// The save shows the checks in the internal documents window only; a run started elsewhere must not
// store what they refuse.
void refuseOnErrors(TdmC &dm)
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
    result.Zprava = checkZadani(dm, z);
    if (!result.Zprava.isEmpty())
        return result;
    if (IsEditing(*dm.taIntDokl) || IsEditing(*dm.taIntDoklSD)) {
        result.Zprava = QStringLiteral("V agendě Interní doklady není uložen záznam. Nejprve jej uložte.");
        return result;
    }
    try {
        TIntDoklBatchScope batch(dm);
        TUnitOfWork unit(*dm.dbS());
        fill(dm, z);
        refuseOnErrors(dm);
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
