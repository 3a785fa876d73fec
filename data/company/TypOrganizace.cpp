/*
 * Classifies an organisation type and gives its display name. The two tests compare the whole
 * string, while the name depends on the first letter only: "JX" fails IsTypJU but is named like
 * "J".
 */
#include "data/company/TypOrganizace.h"

bool IsTypJU(const QString &typOrganizace)
{
    return typOrganizace == u"J" || typOrganizace == u"C";
}

bool IsTypPU(const QString &typOrganizace)
{
    // "H" and an empty type belong to neither group, so a false here does not imply IsTypJU.
    return typOrganizace == u"P" || typOrganizace == u"N" || typOrganizace == u"R" || typOrganizace == u"V";
}

QString TypOrganizaceName(const QString &typOrganizace)
{
    // An empty string has no first character to read, so a null character leads it to the default.
    switch (typOrganizace.isEmpty() ? u'\0' : typOrganizace.at(0).unicode()) {
    case u'H':
        return QStringLiteral("Domácí účetnictví");
    case u'J':
        return QStringLiteral("Daňová evidence pro podnikatele");
    case u'C':
        return QStringLiteral("Jednoduché účetnictví pro nevýdělečné organizace");
    case u'P':
        return QStringLiteral("Účetnictví pro podnikatele");
    case u'N':
        return QStringLiteral("Účetnictví pro nevýdělečné organizace");
    case u'R':
        return QStringLiteral("Podvojné účetnictví pro rozpočtové organizace");
    case u'V':
        return QStringLiteral("Podvojné účetnictví pro příspěvkové organizace");
    default:
        return QStringLiteral("Neznámý typ účetnictví");
    }
}
