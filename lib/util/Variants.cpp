#include "lib/util/Variants.h"

#include "platform/sys/SysErrors.h"

#include <QLocale>

namespace {

bool IsText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray || v.typeId() == QMetaType::QChar;
}

[[noreturn]] void CannotConvert(const QVariant &v, const char *kind)
{
    throw EConvertError(QStringLiteral("Hodnotu „%1“ nelze převést na %2").arg(v.toString(), QString::fromUtf8(kind)));
}

// A text converts by the workstation's number format first, as the user typed it, else by the C form.
double TextToFloat(const QVariant &v, bool *ok)
{
    const QString text = v.toString().trimmed();
    const double value = QLocale().toDouble(text, ok);
    if (*ok)
        return value;
    return QLocale::c().toDouble(text, ok);
}

} // namespace

bool IsVarNullOrEmpty(const QVariant &v)
{
    return v.isNull();
}

double VarToFloatSafe(const QVariant &v)
{
    if (IsVarNullOrEmpty(v))
        return 0.0;
    bool ok = false;
    const double value = IsText(v) ? TextToFloat(v, &ok) : v.toDouble(&ok);
    if (!ok)
        CannotConvert(v, "číslo");
    return value;
}

int VarToIntSafe(const QVariant &v)
{
    if (IsVarNullOrEmpty(v))
        return 0;
    bool ok = false;
    const int value = IsText(v) ? v.toString().trimmed().toInt(&ok) : v.toInt(&ok);
    if (!ok)
        CannotConvert(v, "celé číslo");
    return value;
}

bool VarToBoolSafe(const QVariant &v)
{
    if (IsVarNullOrEmpty(v))
        return false;
    if (!IsText(v)) {
        if (!v.canConvert<bool>())
            CannotConvert(v, "logickou hodnotu");
        return v.toBool();
    }
    const QString text = v.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = TextToFloat(v, &ok);
    if (!ok)
        CannotConvert(v, "logickou hodnotu");
    return number != 0.0;
}
