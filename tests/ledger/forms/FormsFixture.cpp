/*
 * Surrounds each form test with a shown main window: SetUp attaches the ledger module, registers
 * its forms and then creates the window, and TearDown undoes this in reverse order. storeDruh is a
 * helper that writes one LDRUHY row.
 */
#include "FormsFixture.h"

#include "ledger/forms/LedgerForms.h"

#include <QCoreApplication>
#include <QTimer>

void FormsFixture::SetUp()
{
    ListsFixture::SetUp();
    if (HasFatalFailure())
        return;
    g->SetCompanyModule(TCompanyModule::L, dm.get());
    RegisterLedgerForms();
    main = TForm::Create<TfmMain>();
    main->show();
}

void FormsFixture::TearDown()
{
    main.reset();
    // Closing the main window ends the application's loop; a loop started and ended here spends it.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    UnregisterLedgerForms();
    // A SetUp that stopped early may have left g null. Otherwise the bare pointer is withdrawn
    // before the base takes down the module.
    if (g)
        g->SetCompanyModule(TCompanyModule::L, nullptr);
    ListsFixture::TearDown();
}

void FormsFixture::storeDruh(const QString &druh, const QString &smer, const QString &sloupec, double obrat,
                             const QVariant &rozpocet)
{
    storeRow(QStringLiteral("LDRUHY.DB"), {{QStringLiteral("Druh"), druh},
                                           {QStringLiteral("SmerPlatby"), smer},
                                           {QStringLiteral("Sloupec"), sloupec},
                                           {QStringLiteral("Obrat"), obrat},
                                           {QStringLiteral("Rozpocet"), rozpocet}});
}
