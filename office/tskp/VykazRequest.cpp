#include "office/tskp/VykazRequest.h"

#include "office/tskp/ValueText.h"

#include "lib/util/Rounding.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

#include <cmath>

namespace {

QDate dotDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("d.M.yyyy"));
}

QString wholeNumber(double value)
{
    return QString::number(static_cast<qint64>(RoundEx(0, value)));
}

} // namespace

TVykazRequest ReadVykazRequest(const QStringList &statusLines, const QDate &today)
{
    const auto value = [&statusLines](const char *key) {
        return ValueTextValue(statusLines, QLatin1String(key)).value_or(QString()).trimmed();
    };
    TVykazRequest request;
    request.VykazId = value("VykazID");
    request.Thousands = value("VJednotkach").compare(QLatin1String("TRUE"), Qt::CaseInsensitive) != 0;
    const QString fromText = value("ObdobiOd");
    request.To = dotDate(value("ObdobiDo"));
    request.From = fromText.isEmpty() && request.To.isValid() ? QDate(request.To.year(), 1, 1) : dotDate(fromText);
    if (!request.From.isValid() || !request.To.isValid()) {
        request.From = QDate(today.year(), 1, 1);
        request.To = QDate(today.year(), 12, 31);
    }
    return request;
}

QString VykazValuesText(TDataSet &algoritmy, const QString &vykazId)
{
    const bool filtered = algoritmy.Filtered();
    const QString current = algoritmy.IsEmpty() ? QString() : algoritmy.FieldByName(QStringLiteral("VykazId"))->AsString();
    algoritmy.SetFiltered(false);
    QString text;
    for (algoritmy.First(); !algoritmy.Eof(); algoritmy.Next()) {
        if (algoritmy.FieldByName(QStringLiteral("VykazId"))->AsString().compare(vykazId, Qt::CaseInsensitive) != 0)
            continue;
        const QString row = QString::number(algoritmy.FieldByName(QStringLiteral("Radek"))->AsInteger()) +
                            algoritmy.FieldByName(QStringLiteral("Spec"))->AsString().toUpper();
        text += row + QLatin1Char('=') + wholeNumber(algoritmy.FieldByName(QStringLiteral("Hodnota"))->AsFloat()) +
                QStringLiteral("\r\n");
        const QString last = wholeNumber(algoritmy.FieldByName(QStringLiteral("MinulaHodnota"))->AsFloat());
        if (last != u"0")
            text += row + QStringLiteral("_LAST=") + last + QStringLiteral("\r\n");
    }
    algoritmy.SetFiltered(filtered);
    // Back on the statement that was current, at its first row.
    algoritmy.First();
    if (!current.isEmpty())
        algoritmy.Locate(QStringLiteral("VykazId"), current);
    return text;
}
