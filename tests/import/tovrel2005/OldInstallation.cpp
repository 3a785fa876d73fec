#include "tests/import/tovrel2005/OldInstallation.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

TPxTestField a(const char *name, int size)
{
    return {QString::fromUtf8(name), TPxFieldKind::Alpha, size};
}
TPxTestField n(const char *name)
{
    return {QString::fromUtf8(name), TPxFieldKind::Number};
}
TPxTestField d(const char *name)
{
    return {QString::fromUtf8(name), TPxFieldKind::Date};
}
TPxTestField l(const char *name)
{
    return {QString::fromUtf8(name), TPxFieldKind::Logical};
}
TPxTestField i(const char *name)
{
    return {QString::fromUtf8(name), TPxFieldKind::Long};
}

} // namespace

OldInstallation::OldInstallation(const QString &root)
    : m_root(root)
{
    QDir(root).mkpath(QStringLiteral("DataPrg/GDATA/s"));
    QFile exe(QDir(root).filePath(QStringLiteral("Tovrel2005.exe")));
    exe.open(QIODevice::WriteOnly);
    AddTable(QStringLiteral("DataPrg/GDATA/s/GFIRMY.DB"),
             {i("ID"), a("Adresar", 8), a("Nazev", 60), a("TypOrganizace", 1), a("ICO", 10), l("PlatDPH"),
              a("Misto", 30), l("SitovaData")},
             {{{"ID", 2}, {"Adresar", "ALFA"}, {"Nazev", QStringLiteral("Alfa pekárna s.r.o.")}, {"TypOrganizace", "P"},
               {"ICO", "12345678"}, {"PlatDPH", true}, {"Misto", QStringLiteral("Brno")}, {"SitovaData", true}},
              {{"ID", 3}, {"Adresar", "BETA"}, {"Nazev", QStringLiteral("Beta řeznictví")}, {"TypOrganizace", "J"},
               {"ICO", "87654321"}, {"PlatDPH", false}, {"Misto", QStringLiteral("Olomouc")}}});
    AddTable(QStringLiteral("DataPrg/GDATA/s/GKalend.DB"),
             {d("Datum"), a("Dan", 20), a("Akce", 40), l("Upozornit"), a("Poznamka", 30), a("Jmeno", 20),
              l("Svatek")},
             {{{"Datum", QDate(2026, 12, 24)}, {"Dan", QStringLiteral("Štědrý den")}, {"Akce", QStringLiteral("Zavřeno")},
               {"Upozornit", true}, {"Poznamka", QStringLiteral("celý den")}, {"Jmeno", "Adam a Eva"}, {"Svatek", true}},
              {{"Datum", QDate(2026, 3, 2)}, {"Dan", QStringLiteral("Porada")}, {"Upozornit", false},
               {"Jmeno", QStringLiteral("Anežka")}, {"Svatek", false}}});
    addFirm(QStringLiteral("ALFA"), 1);
    addFirm(QStringLiteral("BETA"), 2);
}

void OldInstallation::AddUsers()
{
    const auto m = [](const char *name) { return TPxTestField{QString::fromUtf8(name), TPxFieldKind::Memo, 11}; };
    AddTable(QStringLiteral("DataPrg/GDATA/s/GUSR.DB"),
             {i("ID"), a("UserName", 24), a("DisplayName", 60), m("Pohledy"), i("PwdSign"), i("Sign")},
             {{{"ID", 1}, {"UserName", QStringLiteral("Správce")}, {"PwdSign", 4711}},
              {{"ID", 2}, {"UserName", "novak"}, {"DisplayName", QStringLiteral("Jan Novák")},
               {"Pohledy", QStringLiteral("Pokladna=Měsíc\nBanka=Vše")}, {"PwdSign", 0}},
              {{"ID", 3}, {"UserName", "dvorak"}, {"DisplayName", QStringLiteral("Eva Dvořáková")}, {"PwdSign", 987654}}});
    // novák works in ALFA and in a company 5 the register no longer has, Dvořáková in BETA
    AddTable(QStringLiteral("DataPrg/GDATA/s/GUSRFI.DB"), {i("UserID"), i("FirmaID"), i("Sign")},
             {{{"UserID", 2}, {"FirmaID", 2}}, {{"UserID", 2}, {"FirmaID", 5}}, {{"UserID", 3}, {"FirmaID", 3}}});
    AddTable(QStringLiteral("DataPrg/GDATA/s/GUSRRI.DB"),
             {i("UserID"), i("FirmaID"), i("EntitaID"), i("RightID"), i("RightState"), i("Sign")},
             {{{"UserID", 2}, {"FirmaID", 1}, {"EntitaID", 1010}, {"RightID", 12}, {"RightState", 0}},
              {{"UserID", 2}, {"FirmaID", 2}, {"EntitaID", 1010}, {"RightID", 14}, {"RightState", 0}},
              {{"UserID", 2}, {"FirmaID", 5}, {"EntitaID", 1020}, {"RightID", 14}, {"RightState", 0}},
              {{"UserID", 3}, {"FirmaID", 3}, {"EntitaID", 2040}, {"RightID", 12}, {"RightState", 2}},
              {{"UserID", 3}, {"FirmaID", 3}, {"EntitaID", 2040}, {"RightID", 13}, {"RightState", 1}},
              {{"UserID", 3}, {"FirmaID", 1}, {"EntitaID", 1020}, {"RightID", 11}, {"RightState", 128}},
              {{"UserID", 1}, {"FirmaID", 1}, {"EntitaID", 1010}, {"RightID", 11}, {"RightState", 0}}});
}

void OldInstallation::AddTable(const QString &path, const std::vector<TPxTestField> &layout,
                               const std::vector<QVariantMap> &rows)
{
    TParadoxTestFile table(layout);
    for (const QVariantMap &row : rows)
        table.Append(row);
    const QString full = QDir(m_root).filePath(path);
    QDir().mkpath(QFileInfo(full).absolutePath());
    table.Write(full);
}

void OldInstallation::addFirm(const QString &key, int k)
{
    const auto add = [&](const char *relative, const std::vector<TPxTestField> &layout,
                         const std::vector<QVariantMap> &rows) {
        const QString rel = QString::fromUtf8(relative);
        // the old folders in the case Windows left them
        AddTable(QStringLiteral("Data/") + key + u'/' + QString(rel).replace(QStringLiteral("/S/"), QStringLiteral("/s/")),
                 layout, rows);
        m_rows[key + u'|' + rel] = rows;
        if (!m_tables.contains(rel))
            m_tables << rel;
    };
    const QString suffix = QString::number(k);
    QDir(m_root).mkpath(QStringLiteral("Data/") + key + QStringLiteral("/Vzory"));
    QFile vzor(QDir(m_root).filePath(QStringLiteral("Data/") + key + QStringLiteral("/Vzory/Faktura.txt")));
    vzor.open(QIODevice::WriteOnly);
    vzor.write("Děkujeme za nákup.");
    const QString dod = QStringLiteral("DOD") + suffix, prac = QStringLiteral("Z") + suffix,
                  invCislo = QStringLiteral("M-00") + suffix;
    add("LDATA/S/LADRESY.DB", {a("Firma", 10), a("Nazev", 50), a("Ulice", 25), a("PSC", 10), a("StarePole", 5)},
        {{{"Firma", dod}, {"Nazev", QStringLiteral("Mlýn Žďár %1").arg(k)}, {"Ulice", QStringLiteral("Polní 7")},
          {"PSC", "59101"}, {"StarePole", "x"}}});
    add("LDATA/S/LROZVRH.DB", {a("Ucet", 6), a("SU", 3), a("AU", 3), a("Nazev", 60), a("TypUctu", 1), n("PSMD")},
        {{{"Ucet", "211000"}, {"SU", "211"}, {"AU", "000"}, {"Nazev", QStringLiteral("Pokladna")}, {"TypUctu", "A"},
          {"PSMD", 1500.5 * k}}});
    add("LDATA/S/LDOKLADY.DB", {a("Rada", 5), a("Nazev", 30), a("PristiCislo", 11), a("Ucet", 6), a("Agenda", 2)},
        {{{"Rada", "PP"}, {"Nazev", QStringLiteral("Pokladna příjmy")}, {"PristiCislo", "0002"}, {"Ucet", "211000"},
          {"Agenda", "P"}}});
    add("CDATA/S/CPOKL.DB",
        {a("DoklRada", 5), a("DoklCislo", 11), a("Doklad", 12), d("KdyVystaveno"), d("KdyUcPripad"), a("Text", 40),
         a("Druh", 5), a("Firma", 10), n("Castka"), n("CastkaVlastni"), n("BezDane"), a("SmerPlatby", 1),
         a("ZpusobUctovani", 1), a("Uctovano", 1)},
        {{{"DoklRada", "PP"}, {"DoklCislo", "0001"}, {"Doklad", "PP0001"}, {"KdyVystaveno", QDate(2025, 4, 3)},
          {"KdyUcPripad", QDate(2025, 4, 3)}, {"Text", QStringLiteral("Tržba za pečivo")}, {"Druh", "TRZBA"},
          {"Firma", dod}, {"Castka", 1234.56 * k}, {"CastkaVlastni", 1234.56 * k}, {"BezDane", 1234.56 * k},
          {"SmerPlatby", "P"}, {"ZpusobUctovani", "N"}, {"Uctovano", "N"}}});
    add("SDATA/S/SCENIK.DB",
        {a("Sklad", 5), a("PolozkaSkladu", 15), a("TypPolozky", 1), a("Nazev", 50), n("Mnozstvi"), a("Jednotka", 10)},
        {{{"Sklad", "00001"}, {"PolozkaSkladu", "ROH"}, {"TypPolozky", "Z"}, {"Nazev", QStringLiteral("Rohlík %1").arg(k)},
          {"Mnozstvi", 40.0 * k}, {"Jednotka", "ks"}}});
    // the other stock tables as an installation keeps them: the lists with a row, the documents none
    add("SDATA/S/STYPPOH.DB", {a("TypPohybu", 5), a("Nazev", 30), l("Prijem")},
        {{{"TypPohybu", "PRI"}, {"Nazev", QStringLiteral("Příjem zboží")}, {"Prijem", true}}});
    add("SDATA/S/SSKLADY.DB", {a("Sklad", 5), a("Nazev", 30)}, {{{"Sklad", "00001"}, {"Nazev", QStringLiteral("Hlavní sklad")}}});
    add("SDATA/S/SPARAMSKL.DB", {a("Sklad", 5), n("Marze")}, {{{"Sklad", "00001"}, {"Marze", 20.0}}});
    for (const char *empty : {"SDATA/S/SSKUPINY.DB", "SDATA/S/SPOHYBY.DB", "SDATA/S/SREZERV.DB", "SDATA/S/SKLOPERH.DB",
                              "SDATA/S/SKLOPERP.DB", "SDATA/S/SVYRCIS.DB", "SDATA/S/SOBJH.DB", "SDATA/S/SOBJP.DB",
                              "SDATA/S/SPFH.DB", "SDATA/S/SPFP.DB", "SDATA/S/SVFH.DB", "SDATA/S/SVFP.DB"})
        add(empty, {a("Sklad", 5)}, {});
    add("MDATA/S/MZAMEST.DB", {a("Prac", 10), a("KrestniJmeno", 15), a("Prijmeni", 20)},
        {{{"Prac", prac}, {"KrestniJmeno", QStringLiteral("Jiří")}, {"Prijmeni", QStringLiteral("Řezníček")}}});
    add("MDATA/S/MMZDY.DB",
        {i("Klic"), i("Rok"), i("Mesic"), a("Prac", 10), n("CistaMzda"), n("Srazky"), n("Zaloha"), n("Neodpr"),
         n("Davky"), n("NaUcet")},
        {{{"Klic", 10 + k}, {"Rok", 2025}, {"Mesic", 11}, {"Prac", prac}, {"CistaMzda", 20000.0},
          {"Srazky", 1000.0}, {"Zaloha", 2000.0}, {"Neodpr", 0.0}, {"Davky", 500.0}, {"NaUcet", 10000.0 * k}}});
    add("MDATA/S/MPARUCT.DB", {i("ID"), i("TypPar"), a("Text", 40), a("UcetMD", 6), a("UcetD", 6)},
        {{{"ID", 1001}, {"TypPar", 1}, {"Text", QStringLiteral("Mzdy")}, {"UcetMD", "521"}, {"UcetD", "331"}}});
    add("JDATA/S/JMAJETEK.DB", {a("InvCislo", 12), a("Nazev", 50), n("CenaPorizovaci"), d("DatumZarazeni")},
        {{{"InvCislo", invCislo}, {"Nazev", QStringLiteral("Pec na chléb")}, {"CenaPorizovaci", 250000.0},
          {"DatumZarazeni", QDate(2024, 1, 15)}}});
}

QString OldInstallation::FirmTable(const QString &key, const QString &relative) const
{
    return QDir(m_root).filePath(QStringLiteral("Data/") + key + u'/' +
                                 QString(relative).replace(QStringLiteral("/S/"), QStringLiteral("/s/")));
}

const std::vector<QVariantMap> &OldInstallation::Rows(const QString &key, const QString &relative) const
{
    return m_rows.at(key + u'|' + relative);
}

QStringList OldInstallation::Tables() const
{
    return m_tables;
}
