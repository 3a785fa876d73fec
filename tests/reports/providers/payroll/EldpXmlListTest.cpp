#include "reports/providers/payroll/EldpXmlList.h"

#include "tests/support/GoldenFile.h"

#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

QString eldpGolden(const char *file)
{
    return QStringLiteral("tests/reports/providers/golden/") + QLatin1String(file);
}

// A stored sheet as the form-filling program keeps it, its values given as "Name=value" lines.
TEldpSheet eldpSheet(const QString &caption, const QStringList &values)
{
    return {caption, QStringLiteral("[FormHead]\r\nDefID=no_04ELDP\r\n[Values]\r\n") + values.join(QStringLiteral("\r\n")) +
                         QStringLiteral("\r\n\r\n[Comment]\r\n") + caption + QStringLiteral("\r\n")};
}

QStringList eldpNovakValues()
{
    return {QStringLiteral("ZaRok=2006"),           QStringLiteral("Typ=01"),
            QStringLiteral("PosledniPrijmeni=Novák"), QStringLiteral("Jmeno=Jan"),
            QStringLiteral("Titul=Ing."),          QStringLiteral("DatumNarozeni=12.3.1975"),
            QStringLiteral("RodneCislo=750312/1234"), QStringLiteral("Ulice=Dlouhá"),
            QStringLiteral("CisloDomu=12"),        QStringLiteral("RodnePrijmeni=Novák"),
            QStringLiteral("Obec=Praha"),          QStringLiteral("PSC=11000"),
            QStringLiteral("MistoNarozeni=Brno"),  QStringLiteral("Tr1Znak=P"),
            QStringLiteral("Tr1Od=10.3.2006"),     QStringLiteral("Tr1Do=31.12.2006"),
            QStringLiteral("Tr1Dny=297"),          QStringLiteral("Tr1M3=True"),
            QStringLiteral("Tr1M4=true"),          QStringLiteral("Tr1M5=1"),
            QStringLiteral("Tr1doby=4"),           QStringLiteral("Tr1zaklad=185000"),
            QStringLiteral("OrgceNazev=Mzdárna s.r.o."), QStringLiteral("ICOrgce=12345678"),
            QStringLiteral("OrgceVariabilniSymbol=4455667788"), QStringLiteral("OrgceUlice=Hlavní"),
            QStringLiteral("OrgceCisDomu=5"),      QStringLiteral("OrgceObec=Praha"),
            QStringLiteral("OrgcePSC=110 00"),     QStringLiteral("Od=1.5.2004"),
            QStringLiteral("OpravaZeDne=nevím")};
}

void expectWellFormed(const QString &xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
}

// One sheet, byte for byte in code page 1250: the employer of the sheet on the root, names read whatever
// their letter case, a date that is no date left out, month flags "True" and "true" set and "1" not.
TEST(EldpXmlList, OneSheet)
{
    const QString xml = EldpXmlList({eldpSheet(QStringLiteral("Jan Novák"), eldpNovakValues())});
    ExpectGolden(eldpGolden("eldp-jeden.xml"), EldpXmlBytes(xml));
    expectWellFormed(xml);
    EXPECT_TRUE(xml.contains(QStringLiteral("m3=\"x\"\r\nm4=\"x\"\r\ninc=")));
    EXPECT_FALSE(xml.contains(QStringLiteral("dre=")));
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"WINDOWS-1250\"?>\r\n<RELDP \r\nid=\"12345678\"")));
}

// Three sheets in the list's order inside one root; an ampersand, quotes and an apostrophe are escaped; a
// value of blanks gives an empty attribute.
TEST(EldpXmlList, ThreeSheetsWithEscapedNames)
{
    QStringList second = eldpNovakValues();
    second.replaceInStrings(QStringLiteral("PosledniPrijmeni=Novák"), QStringLiteral("PosledniPrijmeni=Smith & \"Wesson\" O'Neil"));
    second.replaceInStrings(QStringLiteral("RodneCislo=750312/1234"), QStringLiteral("RodneCislo=800101/0001"));
    second << QStringLiteral("Titul=   ");
    second.removeAll(QStringLiteral("Titul=Ing."));
    QStringList third = eldpNovakValues();
    third.replaceInStrings(QStringLiteral("Jmeno=Jan"), QStringLiteral("Jmeno=Eva <E>"));
    const QString xml = EldpXmlList({eldpSheet(QStringLiteral("A"), eldpNovakValues()), eldpSheet(QStringLiteral("B"), second),
                                     eldpSheet(QStringLiteral("C"), third)});
    ExpectGolden(eldpGolden("eldp-tri.xml"), EldpXmlBytes(xml));
    expectWellFormed(xml);
    EXPECT_EQ(xml.count(QStringLiteral("<reldp ")), 3);
    EXPECT_TRUE(xml.contains(QStringLiteral("sur=\"Smith &amp; &quot;Wesson&quot; O&apos;Neil\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("fir=\"Eva &lt;E&gt;\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("tit=\"\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("</reldp> <reldp ")));
    EXPECT_TRUE(xml.endsWith(QStringLiteral("</reldp> </RELDP> ")));
}

// A sheet with the first and the fourth period only keeps each in its own place: no empty second row, and
// the fourth is the first row of the other kind.
TEST(EldpXmlList, EveryFilledRowInItsPlace)
{
    QStringList values = eldpNovakValues();
    values << QStringLiteral("Tr4Druh=V") << QStringLiteral("Tr4Od=1.7.2006") << QStringLiteral("Tr4Do=31.7.2006");
    const QString xml = EldpXmlList({eldpSheet(QStringLiteral("A"), values)});
    expectWellFormed(xml);
    EXPECT_EQ(xml.count(QStringLiteral("<t1 ")), 1);
    EXPECT_TRUE(xml.contains(QStringLiteral("<t2 \r\nrow=\"1\"\r\ncod=\"V\"\r\nfro=\"2006-07-01\"\r\nto=\"2006-07-31\"\r\n/> ")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<items \r\ncoun=\"2\"")));
}

// A sheet without its year or birth number is refused, naming it; nothing is made.
TEST(EldpXmlList, ASheetWithoutYearOrBirthNumberIsRefused)
{
    QStringList noYear = eldpNovakValues();
    noYear.removeAll(QStringLiteral("ZaRok=2006"));
    QStringList noNumber = eldpNovakValues();
    noNumber.replaceInStrings(QStringLiteral("RodneCislo=750312/1234"), QStringLiteral("RodneCislo="));
    try {
        EldpXmlList({eldpSheet(QStringLiteral("A"), eldpNovakValues()), eldpSheet(QStringLiteral("Eva Malá"), noYear)});
        FAIL() << "a sheet without a year";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Evidenční list Eva Malá nemá vyplněn rok."));
    }
    try {
        EldpXmlList({eldpSheet(QStringLiteral("Petr"), noNumber)});
        FAIL() << "a sheet without a birth number";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Evidenční list Petr nemá vyplněno rodné číslo."));
    }
}

// Values are read after "[Values]" only, by name without regard to case.
TEST(EldpXmlList, ValuesOfTheValuesPart)
{
    const QString body = QStringLiteral("[FormHead]\r\nZaRok=1999\r\n[Values]\r\nTr1Znak=P\r\nZaRok=2006\r\n");
    EXPECT_EQ(EldpValue(body, QStringLiteral("ZaRok")), QStringLiteral("2006"));
    EXPECT_EQ(EldpValue(body, QStringLiteral("tr1znak")), QStringLiteral("P"));
    EXPECT_EQ(EldpValue(body, QStringLiteral("Tr2Znak")), QString());
}

} // namespace
