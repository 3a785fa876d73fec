#include "app/colors/TUserDefBarvy.h"

#include "app/ColorValues.h"
#include "data/QGParametry.h"
#include "platform/ui/DialogService.h"

#include <QColorDialog>

QColor PickColor(const QColor &color)
{
    TStringListIni custom(QStringLiteral("TUserDefBarvy"));
    const int count = std::min(int(custom.Lines.size()), QColorDialog::customCount());
    for (int i = 0; i < count; ++i)
        QColorDialog::setCustomColor(i, IntToColor(custom.Lines[i].toInt()));
    const std::optional<QColor> chosen = Dialogs().ChooseColor(color);
    custom.Lines.clear();
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        custom.Lines << QString::number(ColorToInt(QColorDialog::customColor(i)));
    return chosen ? *chosen : color;
}
