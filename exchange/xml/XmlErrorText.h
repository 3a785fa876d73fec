#pragma once

#include <QString>

struct _xmlError;

// What the XML parser found wrong, in Czech for the user: the kind of fault and its line. The parser's
// own English text is never shown.
QString XmlErrorText(const _xmlError *error);
