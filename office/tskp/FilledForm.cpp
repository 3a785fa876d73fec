#include "office/tskp/FilledForm.h"

#include "office/tskp/ValueText.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

namespace {

int integerOr(const std::optional<QString> &text, int fallback)
{
    if (!text)
        return fallback;
    bool ok = false;
    const int value = text->trimmed().toInt(&ok);
    return ok ? value : fallback;
}

void setText(TDataSet &row, const char *name, const QString &value)
{
    row.FieldByName(QLatin1String(name))->SetAsString(value);
}

} // namespace

QString CleanPeriod(const QString &period)
{
    QString text = period;
    for (int i = 0; i < 3; ++i) {
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        if (comma < 0)
            break;
        text.remove(0, comma + 1);
    }
    text.remove(QLatin1Char('"'));
    return text;
}

bool ReadLocked(const std::optional<QString> &locked)
{
    if (!locked)
        return false;
    const QString text = locked->trimmed();
    // The program writes the key as "TRUE" or "FALSE" before the hand-over; a form handed over locked and
    // stored without the key changed stays locked.
    if (text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        return true;
    return integerOr(text, 0) != 0;
}

double ReadModifiedTime(const std::optional<QString> &text)
{
    if (!text)
        return 0;
    QString t = text->trimmed();
    t.remove(QLatin1Char(' ')).remove(QChar(0x00A0));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok ? value : 0;
}

TFilledForm ReadFilledForm(const QStringList &resultLines, const QString &formText,
                           const std::optional<QString> &characteristics)
{
    TFilledForm form;
    form.Tskp = -integerOr(ValueTextValue(resultLines, QStringLiteral("DefID")), 1);
    form.RokZdanovaciObdobi = integerOr(ValueTextValue(resultLines, QStringLiteral("PeriodYear")), 0);
    form.Caption = ValueTextValue(resultLines, QStringLiteral("Caption")).value_or(QString());
    form.SysPozn = ValueTextValue(resultLines, QStringLiteral("SysComment")).value_or(QString());
    form.UsrPozn = ValueTextValue(resultLines, QStringLiteral("Comment")).value_or(QString());
    form.UsrLock = ReadLocked(ValueTextValue(resultLines, QStringLiteral("Locked")));
    form.Period = CleanPeriod(ValueTextValue(resultLines, QStringLiteral("Period")).value_or(QString()));
    const QStringList body = ValueTextLines(formText);
    form.Body = JoinValueTextLines(body);
    form.DefID = ValueTextValue(body, QStringLiteral("DefID")).value_or(QString());
    form.DefGroup = ValueTextValue(body, QStringLiteral("Group")).value_or(QString());
    form.SubGroup = ValueTextValue(body, QStringLiteral("SubGroup")).value_or(QString());
    form.DobaUprav = ReadModifiedTime(ValueTextValue(body, QStringLiteral("ModifiedTime")));
    if (characteristics)
        form.Characteristics = JoinValueTextLines(ValueTextLines(*characteristics));
    return form;
}

void WriteFilledForm(TDataSet &taTskp, const TFilledForm &form, const QDateTime &now)
{
    taTskp.FieldByName(QLatin1String("Tskp"))->SetAsInteger(form.Tskp);
    taTskp.FieldByName(QLatin1String("AuxOrder"))->SetAsInteger(0);
    taTskp.FieldByName(QLatin1String("AuxSubTskp"))->SetAsInteger(0);
    taTskp.FieldByName(QLatin1String("RokZdanovaciObdobi"))->SetAsInteger(form.RokZdanovaciObdobi);
    taTskp.FieldByName(QLatin1String("RokPodani"))->SetAsInteger(now.date().year());
    setText(taTskp, "Caption", form.Caption);
    setText(taTskp, "SysPozn", form.SysPozn);
    setText(taTskp, "UsrPozn", form.UsrPozn);
    taTskp.FieldByName(QLatin1String("UsrLock"))->SetAsBoolean(form.UsrLock);
    TField *porizeno = taTskp.FieldByName(QLatin1String("Porizeno"));
    if (taTskp.State() == dsInsert || porizeno->IsNull())
        porizeno->SetAsDateTime(now);
    taTskp.FieldByName(QLatin1String("Zmeneno"))->SetAsDateTime(now);
    setText(taTskp, "Body", form.Body);
    setText(taTskp, "Period", form.Period);
    setText(taTskp, "DefID", form.DefID);
    setText(taTskp, "DefGroup", form.DefGroup);
    setText(taTskp, "SubGroup", form.SubGroup);
    taTskp.FieldByName(QLatin1String("DobaUprav"))->SetAsFloat(form.DobaUprav);
    if (form.Characteristics)
        setText(taTskp, "Characteristics", *form.Characteristics);
}
