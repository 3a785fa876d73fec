/*
 * Turns typed text into numbers, codes into Czech names and half-typed texts into completed ones
 * for the ledger's forms. Only the completion pair touches the database: CompleteTypedText decides
 * whether a lookup is due, LookupTexty reads the standard texts through the given module, and the
 * answer goes back as a text with a selection. The other functions work on their arguments and
 * fixed tables, SetFloatTextRounded also on the default locale. A code without a name gives an
 * empty text or false, not an exception.
 */
#include "ledger/FieldRoutines.h"

#include "ledger/DataModL.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/Rounding.h"
#include "lib/util/SqlTables.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"

#include <QLocale>

QVariant SetFloatTextRounded(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QVariant();
    bool ok = false;
    // Group separators are dropped before parsing, so a number typed with or without them reads
    // the same. In a Czech locale "12,346" becomes 12.35.
    QString plain = trimmed;
    plain.remove(QLocale().groupSeparator());
    const double value = QLocale().toDouble(plain, &ok);
    if (!ok)
        throw Exception(QStringLiteral("'%1' není platné číslo").arg(trimmed));
    return double(RoundEx(-2, value));
}

// The amount a rate applies to: 100 gives "/100", while 1 gives nothing, because a rate for one
// unit needs no note.
QString GetKurzMnText(int mnozstvi)
{
    return mnozstvi == 1 ? QString() : QStringLiteral("/%1").arg(mnozstvi);
}

QString GetKurzText()
{
    return QStringLiteral("Kurz");
}

QString GetZpusobUctovaniNazev(const QString &code)
{
    if (code == u"A")
        return QStringLiteral("Automaticky");
    if (code == u"N")
        return QStringLiteral("Neúčtovat");
    if (code == u"P")
        return QStringLiteral("Později");
    if (code == u"?")
        return QStringLiteral("Nevím");
    if (code == u"S")
        return QStringLiteral("V položkách souhrnného dokladu");
    return QString();
}

// The order of the tests decides: A and R win over the posting way S, and S wins over N. So N with
// S shows "Položky", N with another way shows "Ne". M has a name only for an item.
QString GetUctovanoNazev(const QString &uctovano, const QString &zpusobUctovani, bool item)
{
    if (uctovano == u"A")
        return QStringLiteral("Ano");
    if (uctovano == u"R")
        return QStringLiteral("Ručně");
    if (zpusobUctovani == u"S")
        return QStringLiteral("Položky");
    if (uctovano == u"N")
        return QStringLiteral("Ne");
    if (item && uctovano == u"M")
        return QStringLiteral("Dříve");
    return QString();
}

bool GetNazevTypuSloupce(const QString &code, QString &name)
{
    static const QList<QPair<QString, QString>> names{{QStringLiteral("P"), QStringLiteral("Příjmy")},
                                                      {QStringLiteral("V"), QStringLiteral("Výdaje")},
                                                      {QStringLiteral("OP"), QStringLiteral("Ostatní příjmy")},
                                                      {QStringLiteral("OV"), QStringLiteral("Ostatní výdaje")},
                                                      {QStringLiteral("X"), QStringLiteral("Průběžné položky")}};
    for (const auto &[c, n] : names)
        if (c == code) {
            name = n;
            return true;
        }
    return false;
}

QString FormatNazevInformativni(const QString &nazev, const QString &prijmeni, const QString &misto)
{
    QString text = nazev.isEmpty() ? prijmeni : nazev;
    if (!misto.isEmpty())
        text += QStringLiteral("/ ") + misto;
    return text;
}

// Tests the character's code, not its numeric value. For digits the two agree, since '0' has the
// even code 48: "123" ends in '3', code 51, and gives true. A letter is judged by its code too.
bool IsLastCharOdd(const QString &text)
{
    return !text.isEmpty() && text.back().unicode() % 2 == 1;
}

// The text is both the prefix sought and the result; on a miss it stays as it was. Rows are
// compared here one by one in the order of Klic, so with several matches the lowest key wins.
bool LookupTexty(TdmL &dm, QString &text)
{
    TSqlStatement select(*dm.taTexty->Database(),
                         QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                             .arg(QuoteIdentifier(QStringLiteral("Text")), GetSqlTableName(*dm.taTexty),
                                  QuoteIdentifier(QStringLiteral("Klic"))));
    while (select.step()) {
        const QString candidate = select.column(0).toString();
        if (candidate.startsWith(text, Qt::CaseInsensitive)) {
            text = candidate;
            return true;
        }
    }
    return false;
}

bool CompleteTypedText(TdmL &dm, const QString &typed, int lastLength, TCompletion &completion)
{
    // A deletion or a paste of several characters ends here; otherwise deleting the selected tail
    // would bring it straight back.
    if (typed.size() != lastLength + 1)
        return false;
    QString found = typed;
    if (!LookupTexty(dm, found))
        return false;
    // The typed part keeps its own case, only the tail comes from the table: "fa" after length 1
    // with "Faktura" found gives "faktura", selection start 2, length 5.
    completion.Text = typed + found.mid(typed.size());
    completion.SelStart = int(typed.size());
    completion.SelLength = int(found.size() - typed.size());
    return true;
}

QStringList ZdravotniPojistovny()
{
    return {QStringLiteral("111 Všeobecná zdravotní pojišťovna České republiky, Praha"),
            QStringLiteral("201 Vojenská zdravotní pojišťovna České republiky, Praha"),
            QStringLiteral("205 Hutnická zaměstnanecká pojišťovna, Ostrava"),
            QStringLiteral("207 Oborová zdravotnická pojišťovna zaměstnanců bank a pojišťoven, Praha"),
            QStringLiteral("209 Zaměstnanecká pojišťovna ŠKODA, Mladá Boleslav"),
            QStringLiteral("211 Zdravotní pojišťovna Ministerstva vnitra ČR, Praha"),
            QStringLiteral("212 Stavební zdravotní pojišťovna, Praha"),
            QStringLiteral("213 Revírní bratrská pokladna, Ostrava"),
            QStringLiteral("214 Regionální zdravotní pojišťovna REZAPO, Brno"),
            QStringLiteral("217 Zdravotní pojišťovna METAL-ALIANCE, Praha"),
            QStringLiteral("221 Mendlova zdravotní pojišťovna, Jihlava"),
            QStringLiteral("222 Česká národní zdravotní pojišťovna, Praha")};
}

int ZdravotniPojistovnaIndex(const QString &code)
{
    const QStringList lines = ZdravotniPojistovny();
    // The blank after the code makes the whole code match: "21" does not find the line of "211".
    // An empty or unknown code gives 0, the same as the first line's own code, so the result
    // cannot tell them apart.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(code + QLatin1Char(' ')))
            return i;
    return 0;
}

