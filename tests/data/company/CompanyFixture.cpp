/*
 * Gives company tests a temporary program root with its parameters, company objects and tables,
 * and helpers that fill and store a company.
 */
#include "CompanyFixture.h"

#include "data/schema/FolderBuilders.h"

void CompanyFixture::SetUp()
{
    ASSERT_TRUE(root.isValid());
    param = std::make_unique<TBoPrgParam>(root.path(), QStringList{QStringLiteral("tovrel"), root.path()});
    param->SetNetFileDir(root.filePath(QStringLiteral("NET")));
    param->SetIdStanice(QStringLiteral("S1"));
    objects = CreateCompanyObjects();
    CreateGDataSTables(DbFirma().Database());
}

void CompanyFixture::TearDown()
{
    // Reverse order of SetUp: the objects go before the parameters that were in place when they
    // were created.
    objects.reset();
    param.reset();
}

void CompanyFixture::fill(TBoFirma &firma, const QString &oznaceni, bool sitova, const QStringList &stanice)
{
    firma.Oznaceni = oznaceni;
    firma.Nazev = oznaceni + QStringLiteral(" s.r.o.");
    // The folder takes the same text as Oznaceni, so companies that need separate folders need
    // different values.
    firma.SetAdresar(oznaceni);
    firma.SitovaData = sitova;
    firma.NaStanicich = stanice;
    firma.TypOrganizace = QStringLiteral("P");
}

int CompanyFixture::store(const QString &oznaceni, bool sitova, const QStringList &stanice)
{
    TBoFirma firma(&DbFirma());
    fill(firma, oznaceni, sitova, stanice);
    return firma.Save();
}
