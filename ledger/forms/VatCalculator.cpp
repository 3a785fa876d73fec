/*
 * Opens the VAT calculator for one of four amount columns and writes the result back to the
 * record. A plain result goes to the field itself; a chosen table row fills base and VAT together.
 * True means the key was handled, also after a cancel or a refusal.
 */
#include "ledger/forms/VatCalculator.h"

#include "app/calculator/TfmKalkulacka.h"
#include "app/dataforms/FieldCalculator.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

#include <cmath>

bool IsVatAmountField(const TField &field)
{
    const QString name = field.FieldName();
    return name == u"ZaklDPHz" || name == u"DPHz" || name == u"ZaklDPHs" || name == u"DPHs";
}

bool EditVatAmountByCalculator(TField &field, const QDate &datumDph,
                               const std::function<bool(const TField &)> &writable)
{
    if (!IsVatAmountField(field))
        return false;
    const QString title = CaptionOrAppTitle(QString());
    const auto refuse = [&title](const TField &f) {
        ShowInfoMsg(title, QStringLiteral("Údaj %1 nelze změnit").arg(f.DisplayLabel()));
        return true;
    };
    TDataSet &record = *field.DataSet();
    // DPHs and ZaklDPHs end in s and start at the reduced rate; a row chosen in the calculator can
    // change the flag.
    bool reduced = field.FieldName().endsWith(QLatin1Char('s'));
    // the pair stays unset unless a row of the VAT table was chosen
    double result = 0, base = std::nan(""), vat = std::nan("");
    bool tableShown = false;
    if (!ShowKalkulackaDph(reduced, result, tableShown, field.IsNull() ? 0.0 : field.AsFloat(),
                           datumDph.isValid() ? datumDph : QDate::currentDate(), base, vat))
        return true;
    // A table shown without a choice leaves base NaN and counts as a plain value.
    if (!tableShown || std::isnan(base)) {
        if (!writable(field))
            return refuse(field);
        SetFieldFromCalculator(title, field, result);
        return true;
    }
    // Checked before the first write, so a refusal leaves the record untouched; absent columns are
    // skipped.
    for (const char *column : {"ZaklDPHs", "DPHs", "ZaklDPHz", "DPHz"})
        if (TField *f = record.FindField(QString::fromLatin1(column)); f && !writable(*f))
            return refuse(*f);
    if (record.State() != dsEdit && record.State() != dsInsert)
        record.Edit();
    record.FieldByName(reduced ? QStringLiteral("ZaklDPHs") : QStringLiteral("ZaklDPHz"))->SetAsFloat(base);
    record.FieldByName(reduced ? QStringLiteral("DPHs") : QStringLiteral("DPHz"))->SetAsFloat(vat);
    return true;
}
