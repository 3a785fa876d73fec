#include "payroll/transfer/PayrollPZDocument.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollFieldLookups.h"
#include "payroll/checks/PayrollRowCheck.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/posting/PostingSettings.h"

#include "data/CheckLists.h"
#include "data/Nesrovnalosti.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/MarkedRows.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TField.h"
#include "platform/db/TDatabase.h"

bool AddPayrollSeriesErrors(TdmM &dm, QStringList &list, const QString &rada, const QString &agenda,
                            const QString &textEmpty, const QString &textNotFound)
{
    const QString trimmed = rada.trimmed();
    if (trimmed.isEmpty()) {
        list << textEmpty;
        return false;
    }
    TdmL &ledger = PayrollLedger(dm);
    const QVariant found =
        ledger.dbS()->SelectValue(QStringLiteral("SELECT Agenda FROM %1 WHERE Rada = ?").arg(GetSqlTableName(*ledger.taDoklRady)),
                                  {trimmed});
    if (!found.isValid()) {
        list << textNotFound;
        return false;
    }
    if (found.toString().trimmed() != agenda) {
        list << QStringLiteral("Dokladová řada %1 patří agendě %2, mzdy do ní nelze přenést. Zadejte řadu agendy %3.")
                    .arg(trimmed, found.toString().trimmed(), agenda);
        return false;
    }
    return true;
}

bool ShowPZDocumentChecks(TdmM &dm, const QString &caption, const TPZDocumentCodes &codes)
{
    QStringList errors, warnings;
    int errorCount = 0, warningCount = 0;
    if (CheckPZDocument(dm, codes, errors, errorCount, warnings, warningCount))
        return true;
    TCheckList errorList, warningList;
    for (const QString &text : errors)
        errorList << TCheckEntry{text, nullptr};
    for (const QString &text : warnings)
        warningList << TCheckEntry{text, nullptr};
    // the window stops on errors, and on a warning the user picks to correct
    return !ShowNesrovnalosti(caption, errorList, warningList);
}

TPZZadani ZakPojPZZadani(TdmM &dm, double amount, const QDate &today)
{
    TPZZadani z;
    z.Rada = dm.taMParZpr->FieldByName(QStringLiteral("DoklRadaZ"))->AsString().trimmed();
    z.Datum = today;
    z.DatumSpl = QDate(today.year(), today.month(), today.daysInMonth());
    z.SmerPlatby = QStringLiteral("V");
    z.Firma = GetParUctZPFirma(dm);
    z.Text = GetParUctZPText(dm);
    z.Druh = GetParUctZPDruh(dm);
    z.Stredisko = GetParUctZPStredisko(dm);
    z.Vykon = GetParUctZPVykon(dm);
    z.Zakazka = GetParUctZPZakazka(dm);
    z.VarSym = GetParUctZPVarSym(dm);
    z.Platba = TPZPlatba{GetParUctZPKonSym(dm), GetParUctZPSpecSym(dm), GetParUctZPBaUcet(dm), GetParUctZPKodBanky(dm)};
    z.Celkem = amount;
    // the payable carries no note of its own
    z.PoznKlic = -1;
    return z;
}

QString CreateZakPojPZ(TdmM &dm, double amount)
{
    const QString caption = QStringLiteral("Pohledávky a závazky");
    TdmC &accounting = PayrollAccounting(dm);
    TPZZadani z = ZakPojPZZadani(dm, amount, QDate::currentDate());
    QStringList series;
    if (!AddPayrollSeriesErrors(dm, series, z.Rada, QStringLiteral("PZ"),
                                QStringLiteral("Zadejte dokladovou řadu pro přenos do závazků"),
                                QStringLiteral("Dokladová řada pro přenos mezd do závazků není v seznamu dokladových řad"))) {
        ShowErrorListMsg(QStringLiteral("Chyby"), series);
        return {};
    }
    if (!accounting.dmL().IsDateInZpracObdobi(z.Datum)) {
        ShowErrorMsg(caption, QStringLiteral("Okamžik vystavení nebo Okamžik uskutečnění není ve zpracovávaném období "
                                             "účetnictví.\r\nPokud chcete vytvořit záznam v pohledávkách a závazcích, "
                                             "změňte v nastavení firmy zpracovávané období"));
        return {};
    }
    if (!ShowPZDocumentChecks(dm, caption,
                              {z.Druh, z.VarSym, z.Platba->SpecSym, z.Platba->KonSym, z.Platba->BaUcet,
                               z.Platba->KodBanky}))
        return {};
    // the pairing symbol follows the designation the save gives it
    const TVytvorenyDoklad made = CreatePZ(accounting, z);
    if (!made.Ok) {
        ShowErrorMsg(caption, made.Zprava);
        return {};
    }
    TFTable &pz = *accounting.taPZ;
    pz.MarkedRows().Clear();
    if (pz.Locate(QStringLiteral("DokladS"), made.Doklad))
        pz.MarkedRows().SetCurrentMarked(true);
    ShowInfoMsg(caption, QStringLiteral("V pohledávkách a závazcích byl vytvořen doklad %1 s částkou %2")
                             .arg(made.Doklad, FormatN(amount)));
    return made.Doklad;
}
