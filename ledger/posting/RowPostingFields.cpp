/*
 * Copies the fields a document row shares by name with the posting line data, as text except for
 * the date. The keys, agenda, document type, amounts and flags are not touched and remain for the
 * caller to fill.
 */
#include "ledger/posting/RowPostingFields.h"

#include "ledger/posting/PostingEngine.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

void CopyRowPostingFields(const TDataSet &row, TPostingLineData &line)
{
    const auto text = [&row](const char *name) { return row.FieldByName(name)->AsString(); };
    const TField *datum = row.FieldByName(QStringLiteral("KdyUcPripad"));
    // A NULL date becomes an invalid QDate, which the tracked-period tests treat as missing.
    line.KdyUcPripad = datum->IsNull() ? QDate() : datum->AsDateTime().date();
    line.DoklSRada = text("DoklSRada");
    line.DoklSCislo = text("DoklSCislo");
    line.VarSym = text("VarSym");
    line.ParZnak = text("ParZnak");
    line.Text = text("Text");
    line.Druh = text("Druh");
    line.SmerPlatby = text("SmerPlatby");
    line.Firma = text("Firma");
    line.Stredisko = text("Stredisko");
    line.Vykon = text("Vykon");
    line.Zakazka = text("Zakazka");
    line.Poznamka = text("Poznamka");
}
