/*
 * Cuts a full name at its first blank. The word before it goes through splitTitles, which fills
 * the titles and the first name; the text after it is searched for a degree and gives the surname.
 * A text without a blank skips both steps.
 */
#include "lib/util/PersonName.h"

#include <QStringList>

namespace {
// Splits the titles off the word before the first blank; what remains is the first name.
void splitTitles(QString first, TCeleJmeno &name)
{
    QString titlePart;
    const qsizetype lastDot = first.lastIndexOf(u'.');
    // Everything up to the last dot counts as titles, so "Ing.Jan" splits into "Ing." and "Jan". A
    // dot at the very start does not split.
    if (lastDot >= 1) {
        titlePart = first.left(lastDot + 1);
        first = first.mid(lastDot + 1);
    }
    // A longer title goes before the shorter one it holds (JUDr before Dr).
    static const char *const titles[] = {"Ing", "JUDr", "MUDr", "RNDr", "MVDr", "PaeDr",
                                         "PhDr", "PhMr", "Dr",   "Prof", "Bc",   "Mgr"};
    for (const char *t : titles) {
        const QString title = QLatin1String(t);
        const qsizetype q = titlePart.toUpper().indexOf(title.toUpper());
        if (q < 0)
            continue;
        qsizetype length = title.size();
        if (q + length < titlePart.size() && titlePart[q + length] == u'.')
            ++length;
        titlePart.remove(q, length);
        // Each title found goes in front of those found earlier, so the order of the list decides
        // the result: for "Prof.Ing." the Ing is taken first and Prof is then put before it.
        name.Titul = QString(title + u'.' + name.Titul).trimmed();
    }
    const QString rest = titlePart.toUpper();
    // Text before the dot that is no known title goes back to the first name, "J.Jan" giving "J.
    // Jan"; the salutations P and PÍ are dropped.
    if (!titlePart.isEmpty() && rest != QLatin1String("P") && rest != QLatin1String("P.") &&
        rest != QStringLiteral("PÍ") && rest != QStringLiteral("PÍ."))
        first = QString(titlePart + u' ' + first).trimmed();
    const QString upperFirst = first.toUpper();
    // "pan Novák" has a salutation and no first name.
    if (upperFirst == QStringLiteral("PANÍ") || upperFirst == QLatin1String("PAN"))
        first.clear();
    name.KrestniJmeno = first;
}
} // namespace

TCeleJmeno SplitCeleJmeno(const QString &fullName)
{
    TCeleJmeno name;
    const qsizetype blank = fullName.indexOf(u' ');
    if (blank < 0) {
        name.KrestniJmeno = fullName;
        return name;
    }
    const QString first = fullName.left(blank);
    QString rest = fullName.mid(blank + 1);
    if (!first.isEmpty())
        splitTitles(first, name);
    const QString upperRest = rest.toUpper();
    for (const char *suffix : {"CSC", "DRSC", "PHD", "MBA"}) {
        const qsizetype at = upperRest.indexOf(QLatin1String(suffix));
        if (at < 0)
            continue;
        // The position found in the upper-case text is used on the original one, which keeps the
        // case as written.
        name.ZaPrijmenim = rest.mid(at, 30);
        rest = rest.left(at).trimmed();
        // "Novák, CSc." leaves "Novák," here, and the comma goes too.
        if (rest.endsWith(u','))
            rest.chop(1);
        break;
    }
    name.Prijmeni = rest;
    return name;
}
