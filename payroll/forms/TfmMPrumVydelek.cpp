/*
 * Works out a new average earning for the employees of a reference period and lays the old and new
 * figures side by side in a work table. The constructor adds a rounding choice, bound to the
 * payroll parameters, to the period page. Calculate reads that choice back from the parameters,
 * lets CalcPrumVydelky build the rows and copies them into the table. Zapis then takes a list of
 * new averages and stores them under the end date of the same period.
 */
#include "payroll/forms/TfmMPrumVydelek.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollRoutines.h"

#include "ledger/settings/FirmaPageControls.h"

#include "lib/controls/FDBRadioGroup.h"
#include "lib/datasets/FDBTable.h"

#include <QLabel>
#include <QVBoxLayout>

TfmMPrumVydelek::TfmMPrumVydelek(TdmM &dm, QWidget *parent)
    : TfmMPrumeryPruv(dm, QStringLiteral("Zpracování průměrného výdělku"), 5030, QStringLiteral("MZAMPV"),
                      QStringLiteral("NewPV"), parent)
{
    setObjectName(QStringLiteral("fmMPrumVydelek"));
    rgZaokrouhleni = NewFieldRadio(
        paObdobi, QStringLiteral("Zaokrouhlení průměrného výdělku"),
        {QStringLiteral("na setiny (0,01)"), QStringLiteral("na desetiny (0,1)"), QStringLiteral("na jednotky (1)")},
        {QStringLiteral("-2"), QStringLiteral("-1"), QStringLiteral("0")}, QStringLiteral("ZaokrPrumNahr"),
        dm.DataSourceOf(dm.taMParZpr));
    ObdobiLayout()->addWidget(rgZaokrouhleni);
    laObdobiHint->setText(QStringLiteral("Nastavte rozhodné období a zaokrouhlení pro zpracování průměrného výdělku. "
                                         "\r\nTlačítkem Další se provede výpočet."));
}

TfmMPrumVydelek::~TfmMPrumVydelek() = default;

// For a day in May this proposes January to March. When GetPreviousQuarter reports failure, the
// period is left as it was.
void TfmMPrumVydelek::SetDefaultObdobi()
{
    const QDate today = QDate::currentDate();
    QDate od, doDne;
    if (GetPreviousQuarter(today.year(), today.month(), od, doDne))
        SetObdobi(od, doDne);
}

bool TfmMPrumVydelek::Calculate()
{
    // The rounding is a power of ten: -2 stands for hundredths, -1 for tenths, 0 for whole units.
    const int order = m_dm.taMParZpr->FieldByName(QStringLiteral("ZaokrPrumNahr"))->AsInteger();
    std::vector<TPrumVydRadek> rows;
    WithProgress([&](const std::function<void(int, int)> &step) {
        rows = CalcPrumVydelky(m_dm, DatumOd(), DatumDo(), order, step);
    });
    // The field names must match the FieldByName calls below, and "NewPV" also the name handed to
    // the base constructor.
    CreateWorkTable({{"Prac", "Zkratka", ftString},
                     {"KrestniJmeno", "Jméno", ftString},
                     {"Prijmeni", "Příjmení", ftString},
                     {"PrumVydelek", "Prům. výdělek", ftFloat},
                     {"ZaklPrVyd", "Úprava základu", ftFloat},
                     {"OdprHod", "Odpr. hod.", ftFloat},
                     {"HrMz", "Hrubá mzda", ftFloat},
                     {"Nahr", "Náhrady", ftFloat},
                     {"NewPV", "Nový průměr", ftFloat}});
    TFTable &work = *WorkTable();
    for (const TPrumVydRadek &r : rows) {
        work.Append();
        work.FieldByName(QStringLiteral("Prac"))->SetValue(r.Prac);
        work.FieldByName(QStringLiteral("KrestniJmeno"))->SetValue(r.KrestniJmeno);
        work.FieldByName(QStringLiteral("Prijmeni"))->SetValue(r.Prijmeni);
        work.FieldByName(QStringLiteral("PrumVydelek"))->SetValue(r.PrumVydelek);
        work.FieldByName(QStringLiteral("ZaklPrVyd"))->SetValue(r.ZaklPrVyd);
        work.FieldByName(QStringLiteral("OdprHod"))->SetValue(r.OdprHod);
        work.FieldByName(QStringLiteral("HrMz"))->SetValue(r.HrMz);
        work.FieldByName(QStringLiteral("Nahr"))->SetValue(r.Nahr);
        // A row without a computed average gets an empty value instead of 0, so it can't be taken
        // for an average of nothing.
        work.FieldByName(QStringLiteral("NewPV"))->SetValue(r.NewPV ? QVariant(*r.NewPV) : QVariant());
        work.Post();
    }
    work.First();
    return true;
}

void TfmMPrumVydelek::Zapis(const std::vector<TNovyPrumer> &nove)
{
    ZapisPrumVydelky(m_dm, nove, DatumDo());
}
