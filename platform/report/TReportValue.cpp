/*
 * Turns a value into plain text, with Kind choosing the one field that is read.
 */
#include "platform/report/TReportValue.h"

#include <QLocale>

QString TReportValue::toText() const
{
    switch (Kind) {
    case TValueKind::Integer:
        return QString::number(Int);
    case TValueKind::Float: {
        QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
        czech.setNumberOptions(QLocale::OmitGroupSeparator);
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives 0,3.
        return czech.toString(Float, 'g', 15);
    }
    case TValueKind::Text:
        return Text;
    case TValueKind::Boolean:
        return Bool ? QStringLiteral("True") : QStringLiteral("False");
    case TValueKind::Error:
        return Text;
    }
    return {};
}
