/*
 * Copies the requested VAT values into a record that the caller has already put into append or
 * edit state and posts itself.
 */
#include "ledger/ZAgendVat.h"

#include "platform/db/TField.h"
#include "platform/db/TTable.h"

void FillZadaniDPH(TTable &record, const TZadaniDPH &z)
{
    const auto f = [&record](const char *name) { return record.FieldByName(QString::fromLatin1(name)); };
    f("ZpracovatDPH")->SetAsBoolean(z.ZpracovatDPH);
    if (!z.ZpracovatDPH)
        return;
    f("DatumDPH")->SetValue(z.DatumDPH);
    f("TypDPH")->SetAsString(z.TypDPH);
    f("ZaklDPHz")->SetAsFloat(z.ZaklDPHz);
    f("DPHz")->SetAsFloat(z.DPHz);
    f("ZaklDPHs")->SetAsFloat(z.ZaklDPHs);
    f("DPHs")->SetAsFloat(z.DPHs);
    f("BezDane")->SetAsFloat(z.BezDane);
    // A zero is not written, so the field keeps what the record had; a rate of 21 is stored.
    if (z.ESazbaDPHz != 0)
        f("ESazbaDPHz")->SetAsFloat(z.ESazbaDPHz);
    if (z.ESazbaDPHs != 0)
        f("ESazbaDPHs")->SetAsFloat(z.ESazbaDPHs);
}
