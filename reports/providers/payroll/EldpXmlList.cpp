#include "reports/providers/payroll/EldpXmlList.h"

#include "office/tskp/ValueText.h"

#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// An element's lines: the opening line, one line per attribute that has a value, the closing of the tag.
class TEldpElement
{
public:
    TEldpElement(const QStringList &values, const char *open)
        : m_values(values)
    {
        m_lines << QLatin1String(open);
    }

    TEldpElement &text(const char *attribute, const QString &value)
    {
        if (value.isEmpty())
            return *this;
        QString escaped = value;
        escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
            .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
            .replace(QLatin1Char('>'), QStringLiteral("&gt;"))
            .replace(QLatin1Char('\''), QStringLiteral("&apos;"))
            .replace(QLatin1Char('"'), QStringLiteral("&quot;"));
        while (escaped.endsWith(QLatin1Char(' ')))
            escaped.chop(1);
        m_lines << QLatin1String(attribute) + QStringLiteral("=\"") + escaped + QLatin1Char('"');
        return *this;
    }
    TEldpElement &value(const char *attribute, const QString &name) { return text(attribute, get(name)); }
    TEldpElement &date(const char *attribute, const QString &name)
    {
        const QDate d = QDate::fromString(get(name).trimmed(), QStringLiteral("d.M.yyyy"));
        return text(attribute, d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    }
    TEldpElement &flag(const char *attribute, const QString &name)
    {
        return text(attribute, get(name).toUpper() == u"TRUE" ? QStringLiteral("x") : QString());
    }
    QStringList close(const char *end)
    {
        m_lines << QLatin1String(end);
        return m_lines;
    }

private:
    QString get(const QString &name) const { return ValueTextValue(m_values, name).value_or(QString()); }

    const QStringList &m_values;
    QStringList m_lines;
};

// The lines after "[Values]".
QStringList valueLines(const QString &body)
{
    const QStringList lines = ValueTextLines(body);
    const qsizetype at = lines.indexOf(QStringLiteral("[Values]"));
    return at < 0 ? QStringList() : lines.mid(at + 1);
}

// A period row is written when any of its values is filled, in its own place.
bool anyFilled(const QStringList &values, const QString &prefix, const QStringList &names)
{
    for (const QString &name : names)
        if (!ValueTextValue(values, prefix + name).value_or(QString()).isEmpty())
            return true;
    return false;
}

QStringList sheetLines(const QStringList &v)
{
    QStringList lines;
    lines << TEldpElement(v, "<reldp ").value("yer", QStringLiteral("ZaRok")).value("typ", QStringLiteral("Typ")).date("dre", QStringLiteral("OpravaZeDne")).close("> ");
    lines << TEldpElement(v, "<client ").value("bno", QStringLiteral("RodneCislo")).close("> ");
    lines << TEldpElement(v, "<name ").value("sur", QStringLiteral("PosledniPrijmeni")).value("fir", QStringLiteral("Jmeno")).value("tit", QStringLiteral("Titul")).close("/> ");
    lines << TEldpElement(v, "<adr ").value("cit", QStringLiteral("Obec")).value("str", QStringLiteral("Ulice")).value("num", QStringLiteral("CisloDomu")).value("pnu", QStringLiteral("PSC")).close("/> ");
    lines << TEldpElement(v, "<birth ").date("dat", QStringLiteral("DatumNarozeni")).value("nam", QStringLiteral("RodnePrijmeni")).value("cit", QStringLiteral("MistoNarozeni")).close("/> ");
    lines << QStringLiteral("</client> ");
    int coun = 0;
    for (const char *name : {"Tr1znak", "Tr2znak", "Tr3znak", "Tr4druh", "Tr5druh"})
        if (!ValueTextValue(v, QLatin1String(name)).value_or(QString()).isEmpty())
            ++coun;
    lines << TEldpElement(v, "<items ").text("coun", QString::number(coun)).value("sdex", QStringLiteral("DobyCelkem")).value("sinc", QStringLiteral("ZakladCelkem")).value("sdar", QStringLiteral("VekuCelkem")).close("> ");
    QStringList t1Names{QStringLiteral("znak"), QStringLiteral("Od"), QStringLiteral("Do"), QStringLiteral("dny"), QStringLiteral("zaklad"),
                        QStringLiteral("doby"), QStringLiteral("veku"), QStringLiteral("m112")};
    for (int m = 1; m <= 12; ++m)
        t1Names << QStringLiteral("m%1").arg(m);
    for (int row = 1; row <= 3; ++row) {
        const QString p = QStringLiteral("Tr%1").arg(row);
        if (!anyFilled(v, p, t1Names))
            continue;
        TEldpElement t1(v, "<t1 ");
        t1.text("row", QString::number(row)).value("cod", p + QStringLiteral("znak")).date("fro", p + QStringLiteral("Od"));
        t1.date("to", p + QStringLiteral("Do")).value("din", p + QStringLiteral("dny"));
        static const char *const months[] = {"m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9", "m10", "m11", "m12"};
        for (int m = 1; m <= 12; ++m)
            t1.flag(months[m - 1], p + QStringLiteral("m%1").arg(m));
        t1.flag("m13", p + QStringLiteral("m112"));
        t1.value("inc", p + QStringLiteral("zaklad")).value("dex", p + QStringLiteral("doby")).value("dar", p + QStringLiteral("veku"));
        lines << t1.close("/> ");
    }
    for (int row = 4; row <= 5; ++row) {
        const QString p = QStringLiteral("Tr%1").arg(row);
        if (!anyFilled(v, p, {QStringLiteral("Druh"), QStringLiteral("Od"), QStringLiteral("Do")}))
            continue;
        lines << TEldpElement(v, "<t2 ").text("row", QString::number(row - 3)).value("cod", p + QStringLiteral("Druh")).date("fro", p + QStringLiteral("Od")).date("to", p + QStringLiteral("Do")).close("/> ");
    }
    lines << QStringLiteral("</items> ");
    lines << TEldpElement(v, "<comp ").value("nam", QStringLiteral("OrgceNazev")).value("id", QStringLiteral("ICOrgce")).value("vs", QStringLiteral("OrgceVariabilniSymbol")).date("cre", QStringLiteral("DatumVyhotoveni")).date("fro", QStringLiteral("Od")).close("> ");
    lines << TEldpElement(v, "<adr ").value("cit", QStringLiteral("OrgceObec")).value("str", QStringLiteral("OrgceUlice")).value("num", QStringLiteral("OrgceCisDomu")).value("pnu", QStringLiteral("OrgcePSC")).close("/> ");
    lines << QStringLiteral("</comp> ") << QStringLiteral("</reldp> ");
    return lines;
}

} // namespace

QString EldpValue(const QString &body, const QString &name)
{
    return ValueTextValue(valueLines(body), name).value_or(QString());
}

QString EldpXmlList(const QList<TEldpSheet> &sheets)
{
    QList<QStringList> values;
    for (const TEldpSheet &sheet : sheets) {
        const QStringList v = valueLines(sheet.Body);
        if (ValueTextValue(v, QStringLiteral("ZaRok")).value_or(QString()).trimmed().isEmpty())
            throw Exception(QStringLiteral("Evidenční list %1 nemá vyplněn rok.").arg(sheet.Caption));
        if (ValueTextValue(v, QStringLiteral("RodneCislo")).value_or(QString()).trimmed().isEmpty())
            throw Exception(QStringLiteral("Evidenční list %1 nemá vyplněno rodné číslo.").arg(sheet.Caption));
        values << v;
    }
    const QStringList none;
    TEldpElement root(values.isEmpty() ? none : values.first(), "<RELDP ");
    root.value("id", QStringLiteral("ICOrgce")).value("vs", QStringLiteral("OrgceVariabilniSymbol")).value("nam", QStringLiteral("OrgceNazev"));
    root.value("cit", QStringLiteral("OrgceObec")).value("str", QStringLiteral("OrgceUlice")).value("num", QStringLiteral("OrgceCisDomu")).value("pnu", QStringLiteral("OrgcePSC"));
    QStringList header{QStringLiteral("<?xml version=\"1.0\" encoding=\"WINDOWS-1250\"?>")};
    header << root.close("> ");
    QString text = header.join(kCrLf);
    for (const QStringList &v : values)
        text += sheetLines(v).join(kCrLf);
    return text + QStringLiteral("</RELDP> ");
}

QByteArray EldpXmlBytes(const QString &xml)
{
    return ToCp1250(xml);
}
