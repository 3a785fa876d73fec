#include "app/Utf8Text.h"

QString Utf8Text(const char *text)
{
    return QString::fromUtf8(text);
}
