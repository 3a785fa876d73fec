#include "tests/support/OldDosInstallation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>
#include <tuple>

namespace {

void writeDosBytes(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(size, 'x')) != size)
        throw std::runtime_error("the test installation cannot be written");
}

} // namespace

OldDosInstallation::OldDosInstallation(const QString &root)
    : m_root(root)
    , m_firms({{QStringLiteral("Adresář"), TVuvoKind::A, 8},
               {QStringLiteral("Rok"), TVuvoKind::N, 2},
               {QStringLiteral("Název"), TVuvoKind::A, 30},
               {QStringLiteral("Vyb"), TVuvoKind::B},
               {QStringLiteral("Heslo"), TVuvoKind::A, 12}})
    , m_catalog({{QStringLiteral("NazevUlohy"), TVuvoKind::A, 8},
                 {QStringLiteral("NazevSouboru"), TVuvoKind::A, 8},
                 {QStringLiteral("Ar"), TVuvoKind::N, 2},
                 {QStringLiteral("Cesta"), TVuvoKind::A, 79},
                 {QStringLiteral("Navesti"), TVuvoKind::A, 11}})
{
    QDir(root).mkpath(QStringLiteral("DATAPRG"));
    writeDosBytes(Path(QStringLiteral("t.rdb")), 10);
    writeDosBytes(Path(QStringLiteral("tovrel0.trg")), 523);
}

QString OldDosInstallation::Path(const QString &relative) const
{
    return QDir(m_root).filePath(relative);
}

void OldDosInstallation::AddFirm(const QString &folder, const QString &year, const QString &name)
{
    m_firms.Append({{QStringLiteral("Adresář"), folder}, {QStringLiteral("Rok"), year}, {QStringLiteral("Název"), name}});
    QDir(m_root).mkpath(folder + u'.' + year);
}

void OldDosInstallation::AddCatalogRow(const QString &file, const QString &ar, const QString &cesta)
{
    m_catalog.Append({{QStringLiteral("NazevUlohy"), QStringLiteral("UCTO")},
                      {QStringLiteral("NazevSouboru"), file},
                      {QStringLiteral("Ar"), ar},
                      {QStringLiteral("Cesta"), cesta}});
}

void OldDosInstallation::Write() const
{
    m_firms.Write(Path(QStringLiteral("DATAPRG/FIRMY.000")));
    m_catalog.Write(Path(QStringLiteral("T.CAT")));
}

void OldDosInstallation::AddFile(const QString &logicalName, const QString &relative, const TVuvoTestFile &file)
{
    QDir(m_root).mkpath(QFileInfo(relative).path());
    file.Write(Path(relative));
    file.AddLayoutTo(Layouts, QStringLiteral("Tovrel13"), logicalName);
}

TVuvoTestFile OldDosInstallation::GparFile(const QString &serverPath)
{
    TVuvoTestFile gpar({{QStringLiteral("CestaServ"), TVuvoKind::A, 40}, {QStringLiteral("Verze"), TVuvoKind::N, 2}});
    gpar.Append({{QStringLiteral("CestaServ"), serverPath}, {QStringLiteral("Verze"), QStringLiteral("13")}});
    return gpar;
}

TVuvoTestFile OldDosInstallation::MovementTypesFile()
{
    TVuvoTestFile typy({{QStringLiteral("Pohyb"), TVuvoKind::A, 5},
                        {QStringLiteral("Název"), TVuvoKind::A, 30},
                        {QStringLiteral("Příjem"), TVuvoKind::B},
                        {QStringLiteral("Převod"), TVuvoKind::B},
                        {QStringLiteral("ÚčetMD"), TVuvoKind::A, 6},
                        {QStringLiteral("ÚčetD"), TVuvoKind::A, 6},
                        {QStringLiteral("Počáteční_Stav"), TVuvoKind::B}},
                       true);
    typy.Append({{QStringLiteral("Pohyb"), QStringLiteral("PRI")}, {QStringLiteral("Název"), QStringLiteral("Příjem")},
                 {QStringLiteral("Příjem"), true}, {QStringLiteral("ÚčetMD"), QStringLiteral("132")},
                 {QStringLiteral("ÚčetD"), QStringLiteral("111")}});
    typy.Append({{QStringLiteral("Pohyb"), QStringLiteral("VYD")}, {QStringLiteral("Název"), QStringLiteral("Výdej")},
                 {QStringLiteral("ÚčetMD"), QStringLiteral("501")}, {QStringLiteral("ÚčetD"), QStringLiteral("132")}});
    return typy;
}

TVuvoTestFile OldDosInstallation::WarehousesFile()
{
    TVuvoTestFile sklady({{QStringLiteral("Sklad"), TVuvoKind::A, 5}, {QStringLiteral("Název"), TVuvoKind::A, 30}}, true);
    sklady.Append({{QStringLiteral("Sklad"), QStringLiteral("00001")}, {QStringLiteral("Název"), QStringLiteral("Hlavní sklad")}});
    sklady.Append({{QStringLiteral("Sklad"), QStringLiteral("00002")}, {QStringLiteral("Název"), QStringLiteral("Prodejna")}});
    return sklady;
}

TVuvoTestFile OldDosInstallation::PriceListFile()
{
    const auto a = [](const char *name, int size) { return TVuvoTestField{QString::fromUtf8(name), TVuvoKind::A, size}; };
    const auto f = [](const char *name) { return TVuvoTestField{QString::fromUtf8(name), TVuvoKind::F, 9, 2}; };
    const auto b = [](const char *name) { return TVuvoTestField{QString::fromUtf8(name), TVuvoKind::B}; };
    TVuvoTestFile cenik({a("Číslo", 15), a("ČárovýKód", 13), a("Název", 30), a("Jednotka", 5), a("SazbaDPH", 2),
                         a("Typ_Zásoby", 1), a("Dodavatel", 10), f("Množství"), a("ZárukaMěs", 5), a("Dod_Číslo", 10),
                         f("JednHmot"), a("Klasifikace", 10), f("Nákupní_Cena"), f("Prodejní_Cena"),
                         f("Prodejní_CenaD1"), f("Prodejní_CenaD2"), f("Prodejní_CenaD3"), f("Prodejní_CenaD4"),
                         f("Skladová_Cena"), f("Cena_Na_Pokladně"), f("ZaokrCeny_Pokl"), b("ZaokrPokl_Nahoru"),
                         f("ZaokrCeny_Prod"), b("ZaokrProd_Nahoru"), f("Minimální_Množ")},
                        true);
    for (const auto &[cislo, nazev, mnozstvi] : {std::tuple{"100", "Cement 25 kg", 40.0}, std::tuple{"200", "Písek", 0.0}})
        cenik.Append({{QStringLiteral("Číslo"), QLatin1String(cislo)}, {QStringLiteral("Název"), QString::fromUtf8(nazev)},
                      {QStringLiteral("Jednotka"), QStringLiteral("ks")}, {QStringLiteral("SazbaDPH"), QStringLiteral("22")},
                      {QStringLiteral("Typ_Zásoby"), QStringLiteral("Z")}, {QStringLiteral("Množství"), mnozstvi},
                      {QStringLiteral("Nákupní_Cena"), 80.0}, {QStringLiteral("Prodejní_Cena"), 99.0},
                      {QStringLiteral("Skladová_Cena"), 80.0}});
    return cenik;
}

void OldDosInstallation::AddFirmFiles(const QString &firmFolder)
{
    AddFile(QStringLiteral("GPAR"), firmFolder + QStringLiteral("/GPAR.000"), GparFile(QString()));
    AddFile(QStringLiteral("SCISPOH"), firmFolder + QStringLiteral("/SCISPOH.000"), MovementTypesFile());
    AddFile(QStringLiteral("SCISSKL"), firmFolder + QStringLiteral("/SCISSKL.000"), WarehousesFile());
    AddFile(QStringLiteral("SCENIK"), firmFolder + QStringLiteral("/S00001/SCENIK.000"), PriceListFile());
    AddCatalogRow(QStringLiteral("GPAR"), QStringLiteral("20"), QStringLiteral("C:\\TOVREL\\FIRMA\\GPAR.000"));
    AddCatalogRow(QStringLiteral("SCISPOH"), QStringLiteral("20"), QStringLiteral("C:\\TOVREL\\FIRMA\\SCISPOH.000"));
    AddCatalogRow(QStringLiteral("SCISSKL"), QStringLiteral("20"), QStringLiteral("C:\\TOVREL\\FIRMA\\SCISSKL.000"));
    AddCatalogRow(QStringLiteral("SCENIK"), QStringLiteral("20"), QStringLiteral("C:\\TOVREL\\FIRMA\\SCENIK.000"));
}
