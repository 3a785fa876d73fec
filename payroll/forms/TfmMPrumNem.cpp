/*
 * Computes new averages for sickness benefits over a chosen period, shows them in a work table and
 * writes them out. The two date edits carry the period through all of it: they are restored from
 * the settings or given a default, read by Calculate, moved a month on by Zapis and stored again
 * by SaveToIni.
 */
#include "payroll/forms/TfmMPrumNem.h"

#include "payroll/DataModM.h"

#include "lib/controls/FEdit.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/DateRoutines.h"
#include "lib/util/ExIniFile.h"

#include <QLabel>

TfmMPrumNem::TfmMPrumNem(TdmM &dm, QWidget *parent)
    : TfmMPrumeryPruv(dm, QStringLiteral("Zpracování průměrů pro nemocenské dávky"), 5035, QStringLiteral("MZAMPN"),
                      QStringLiteral("NewPN"), parent)
{
    setObjectName(QStringLiteral("fmMPrumNem"));
    laObdobiHint->setText(QStringLiteral("Nastavte rozhodné období pro zpracování průměru pro nemocenské dávky. "
                                         "\r\nTlačítkem Další se provede výpočet."));
}

TfmMPrumNem::~TfmMPrumNem() = default;

void TfmMPrumNem::SetDefaultObdobi()
{
    // the period the user worked with stays over a new start
    if (DatumOd().isValid() && DatumDo().isValid())
        return;
    // Twelve whole months ending with the current one: on 15 May 2024 the start goes back to 15
    // May 2023, on to 15 June and down to 1 June 2023, and the end is 31 May 2024.
    const QDate today = QDate::currentDate();
    SetObdobi(FirstDayOfMonth(AddMonths(1, today.addYears(-1))), LastDayOfMonth(today));
}

void TfmMPrumNem::LoadFromIni(TExIniFile &ini)
{
    TfmMPrumeryPruv::LoadFromIni(ini);
    const QString section = GetIniSection();
    const QDate today = QDate::currentDate();
    // Each date falls back on its own, so a missing or unreadable entry for one leaves the other
    // as stored. The key is the edit's object name; renaming an edit would lose its saved value.
    const auto load = [&](TFEdit *edit, const QDate &standard) {
        edit->SetAsString(ini.ReadString(section, edit->objectName(), QString()));
        if (!edit->IsDateValid())
            edit->SetAsDate(standard);
    };
    load(feDatumOd, FirstDayOfMonth(AddMonths(1, today.addYears(-1))));
    load(feDatumDo, LastDayOfMonth(today));
}

void TfmMPrumNem::SaveToIni(TExIniFile &ini)
{
    TfmMPrumeryPruv::SaveToIni(ini);
    const QString section = GetIniSection();
    // The text is stored as typed, even when it is no valid date, since loading replaces such an
    // entry with the default.
    for (TFEdit *edit : {feDatumOd, feDatumDo})
        ini.WriteString(section, edit->objectName(), edit->text());
}

bool TfmMPrumNem::Calculate()
{
    std::vector<TPrumNemRadek> rows;
    // rows is filled through a reference and read right afterwards, so the calculation has to be
    // finished when WithProgress returns.
    WithProgress(
        [&](const std::function<void(int, int)> &step) { rows = CalcPrumeryNemoc(m_dm, DatumOd(), DatumDo(), step); });
    // The table must exist before WorkTable() is dereferenced below, and the loop finds its fields
    // by these names, so a renamed column has to be renamed there too.
    CreateWorkTable({{"Prac", "Zkratka", ftString},
                     {"KrestniJmeno", "Jméno", ftString},
                     {"Prijmeni", "Příjmení", ftString},
                     {"PrumerNemoc", "Dosazený průměr", ftFloat},
                     {"HrMz", "Hrubá mzda", ftFloat},
                     {"ZdanitPrijem", "Mimo zdanit. příjem", ftFloat},
                     {"KalDny", "Kal. dny.", ftFloat},
                     {"OmluvAbsence", "Omluv. absence", ftFloat},
                     {"NewPN", "Nový průměr", ftFloat}});
    TFTable &work = *WorkTable();
    for (const TPrumNemRadek &r : rows) {
        work.Append();
        work.FieldByName(QStringLiteral("Prac"))->SetValue(r.Prac);
        work.FieldByName(QStringLiteral("KrestniJmeno"))->SetValue(r.KrestniJmeno);
        work.FieldByName(QStringLiteral("Prijmeni"))->SetValue(r.Prijmeni);
        work.FieldByName(QStringLiteral("PrumerNemoc"))->SetValue(r.PrumerNemoc);
        work.FieldByName(QStringLiteral("HrMz"))->SetValue(r.HrMz);
        work.FieldByName(QStringLiteral("ZdanitPrijem"))->SetValue(r.ZdanitPrijem);
        work.FieldByName(QStringLiteral("KalDny"))->SetValue(r.KalDny);
        work.FieldByName(QStringLiteral("OmluvAbsence"))->SetValue(r.OmluvAbsence);
        // An employee without a computed average gets an empty value, not 0, which would look like
        // a real result.
        work.FieldByName(QStringLiteral("NewPN"))->SetValue(r.NewPN ? QVariant(*r.NewPN) : QVariant());
        work.Post();
    }
    work.First();
    return true;
}

void TfmMPrumNem::Zapis(const std::vector<TNovyPrumer> &nove)
{
    // the next run proposes the period a month on (a 30 November end becomes 30 December)
    const QDate od = AddMonths(1, DatumOd());
    const QDate doDne = AddMonths(1, DatumDo());
    // The averages are written with the end of the shifted period, not of the one they were
    // computed from: for 1 December to 30 November the date passed is 30 December, and the edits
    // then show 1 January to 30 December.
    ZapisPrumeryNemoc(m_dm, nove, doDne);
    SetObdobi(od, doDne);
}
