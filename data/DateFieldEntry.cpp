#include "data/DateFieldEntry.h"

#include "lib/util/DateEntry.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "platform/db/DbErrors.h"
#include "platform/sys/Exception.h"

#include <QDate>
#include <QDateTime>

namespace {

void setDateText(TField &field, const QString &text)
{
    if (text.trimmed().isEmpty()) {
        field.Clear();
        return;
    }
    try {
        field.SetAsString(text);
        return;
    } catch (const EDatabaseError &) {
        // not a whole date: completed below
    }
    // An impossible date raises the conversion error with its own message.
    const QDate date = ParseDateLenient(text.trimmed(), QDate::currentDate());
    if (field.DataType() == ftDateTime)
        field.SetAsDateTime(QDateTime(date, QTime(0, 0)));
    else
        field.SetValue(date);
}

} // namespace

void ApplyLenientDateEntry(TDataSet &dataSet)
{
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        TField *field = dataSet.Fields(i);
        if ((field->DataType() == ftDate || field->DataType() == ftDateTime) && !field->OnSetText)
            field->OnSetText = setDateText;
    }
}
