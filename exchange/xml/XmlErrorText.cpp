#include "exchange/xml/XmlErrorText.h"

#include <libxml/xmlerror.h>

#include <cstring>

#include <QString>

namespace {

QString faultOf(int code, const char *message)
{
    switch (code) {
    case XML_ERR_DOCUMENT_EMPTY:
        return QStringLiteral("soubor je prázdný");
    case XML_ERR_DOCUMENT_END:
    case XML_ERR_EXTRA_CONTENT:
        return QStringLiteral("za koncem dokumentu následuje další obsah");
    case XML_ERR_INVALID_CHAR:
    case XML_ERR_INVALID_CHARREF:
        return QStringLiteral("nepovolený znak");
    case XML_ERR_INVALID_ENCODING:
    case XML_ERR_UNSUPPORTED_ENCODING:
        return QStringLiteral("nepodporované nebo chybné kódování znaků");
    case XML_ERR_TAG_NAME_MISMATCH:
    case XML_ERR_TAG_NOT_FINISHED:
        return QStringLiteral("neuzavřený nebo chybně uzavřený prvek");
    case XML_ERR_UNDECLARED_ENTITY:
    case XML_WAR_UNDECLARED_ENTITY:
        return QStringLiteral("neznámá entita");
    case XML_ERR_ATTRIBUTE_REDEFINED:
        return QStringLiteral("atribut uvedený dvakrát");
    default:
        break;
    }
    // The parser's limits (nesting depth, the length of a text or a name) report themselves with this hint.
    if (message && (std::strstr(message, "XML_PARSE_HUGE") || std::strstr(message, "Excessive depth")))
        return QStringLiteral("vnoření prvků nebo délka textu překračuje povolenou mez");
    if (code == XML_ERR_INTERNAL_ERROR)
        return QStringLiteral("vnitřní chyba čtení XML");
    return QStringLiteral("chybný zápis XML (kód %1)").arg(code);
}

} // namespace

QString XmlErrorText(const _xmlError *error)
{
    if (!error)
        return QStringLiteral("neznámá chyba");
    const QString fault = faultOf(error->code, error->message);
    return error->line > 0 ? QStringLiteral("řádek %1: %2").arg(error->line).arg(fault) : fault;
}
