#include "CompanyFormsFixture.h"

#include "app/FirmaSwitch.h"
#include "app/StartUp.h"
#include "app/company/FirmaPruvServices.h"
#include "data/PrgParam.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>

void CompanyFormsFixture::SetUp()
{
    ASSERT_TRUE(root.isValid());
    // Dates are typed as the program reads them, in Czech.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    TFirmaPruvServices::SetNovaFirmaDefaults = [this] { ++defaultsWritten; };
}

void CompanyFormsFixture::TearDown()
{
    TFirmaPruvServices::SetNovaFirmaDefaults.Reset();
    QLocale::setDefault(QLocale::c());
}

void CompanyFormsFixture::inProgram(const std::function<void()> &body)
{
    messages.emplace();
    TStartUpHooks hooks;
    hooks.BeforeMessageLoop = [&] {
        body();
        CloseFirma();
        return false;
    };
    ASSERT_EQ(RunProgram(root.path(), {QStringLiteral("tovrel"), root.path()}, true, hooks), 0);
    shown = messages->Asked();

    messages.reset();
}

int CompanyFormsFixture::createFirma(const QString &oznaceni, const QString &folder, bool shared)
{
    TBoFirmy list(&DbFirmy(), &DbFirma());
    QString error;
    const int id = list.CreateFirma(oznaceni, oznaceni + QStringLiteral(" s.r.o."), false, folder, QStringLiteral("P"),
                                    QDate(2026, 1, 1), shared, false, error);
    EXPECT_GT(id, 0) << error.toStdString();
    return id;
}

int CompanyFormsFixture::createForeignShared(const QString &oznaceni, const QString &folder)
{
    const int id = createFirma(oznaceni, folder, true);
    TBoFirmy list(&DbFirmy(), &DbFirma());
    const std::unique_ptr<TBoFirma> firma = list.LoadFirma(id);
    firma->NaStanicich = QStringList{QStringLiteral("JINA")};
    firma->Save();
    return id;
}

QStringList CompanyFormsFixture::stationOznaceni()
{
    QStringList names;
    for (const TFirmaListEntry &entry : DbFirmy().GetFirmaList(true, true, false, PrgParam().GetIdStanice()))
        names << entry.Oznaceni;
    names.sort();
    return names;
}

QString CompanyFormsFixture::dataDirOf(int id)
{
    TBoFirmy list(&DbFirmy(), &DbFirma());
    return list.LoadFirma(id)->GetDataDir();
}

void CompanyFormsFixture::fillNazev(TfmFirmaPruvA &wizard, const QString &oznaceni, const QString &type)
{
    wizard.edOznaceniFirmy->setText(oznaceni);
    wizard.cbTypUcetnictvi->setCurrentIndex(wizard.cbTypUcetnictvi->findData(type));
}

void CompanyFormsFixture::whenModal(std::function<void()> step)
{
    QTimer::singleShot(0, std::move(step));
}
