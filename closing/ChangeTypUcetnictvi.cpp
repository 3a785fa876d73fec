#include "closing/ChangeTypUcetnictvi.h"

#include "stock/DataModS.h"

#include "ledger/CompanyQueries.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/codelists/TemplateUpdates.h"
#include "ledger/yearend/YearEndSteps.h"

#include "data/company/TBoFirma.h"
#include "data/company/TypOrganizace.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlText.h"
#include "platform/db/TUnitOfWork.h"

namespace {

const QString kTypPodvojne = QStringLiteral("P");
const QString kTypJednoduche = QStringLiteral("J");

// The closing's step of the change, named with the kind the books became.
QString changeStep(const QString &novyTyp)
{
    return QStringLiteral("Typ účetnictví ") + novyTyp;
}

} // namespace

QString JinyTypUcetnictvi(const QString &typOrganizace)
{
    if (IsTypJU(typOrganizace))
        return kTypPodvojne;
    if (IsTypPU(typOrganizace))
        return kTypJednoduche;
    return typOrganizace;
}

void ChangeTypUcetnictviData(TdmC &accounting, TdmS &stock, const QString &typOrganizace,
                             const std::function<void(const QString &table)> &progress)
{
    const auto turnOf = [&progress](const TTable &table) {
        if (progress)
            progress(table.TableName());
    };
    TdmL &ledger = accounting.dmL();
    TUnitOfWork unit(*accounting.dbS());
    // The common templates carry no journal columns: those of single-entry books are the template's of that
    // kind, as the chart of double-entry books is.
    if (IsTypJU(typOrganizace))
        for (TFTable *table : {ledger.taRozvrh, ledger.taTridy}) {
            turnOf(*table);
            CopyTableFromNova(*table, kTypPodvojne);
        }
    else if (IsTypPU(typOrganizace)) {
        turnOf(*ledger.taSloupce);
        CopyTableFromNova(*ledger.taSloupce, kTypJednoduche);
    }
    TSqlText set{QStringLiteral("ZpusobUctovani="), {}};
    set.append(SqlParam(QStringLiteral("N")));
    set.append(QStringLiteral(", Uctovano="));
    set.append(SqlParam(QStringLiteral("N")));
    for (TFTable *table : {accounting.taPokladna, accounting.taPokladnaSD, accounting.taBankaP, accounting.taIntDokl,
                           accounting.taIntDoklSD, accounting.taPZ}) {
        turnOf(*table);
        ExecUpdateTable(*table, set);
    }
    turnOf(*accounting.taDenik);
    const bool open = accounting.taDenik->Active();
    accounting.taDenik->Close();
    accounting.taDenik->EmptyTable();
    if (open)
        accounting.taDenik->Open();
    for (TFTable *table : {stock.taVydaneFaktH, stock.taPrijateFaktH}) {
        turnOf(*table);
        ExecUpdateTable(*table, set);
    }
    unit.Commit();
}

bool RunChangeTypUcetnictvi(TdmC &accounting, TdmS &stock, const QDate &datum, const TCompanyReopen &reopen,
                            QString &error, const std::function<void(const QString &table)> &progress)
{
    TBoFirma *firma = accounting.Company().OpenFirma();
    if (!firma) {
        error = QStringLiteral("Není otevřena žádná firma.");
        return false;
    }
    const QString typ = firma->TypOrganizace;
    const QString novyTyp = JinyTypUcetnictvi(typ);
    TYearEndSteps log(accounting);
    if (!TypUcetnictviNotStored(accounting, datum)) {
        if (log.Done(datum, changeStep(typ)))
            return true; // changed and stored already
        log.Run(datum, changeStep(novyTyp), [&] { ChangeTypUcetnictviData(accounting, stock, typ, progress); });
    }
    if (novyTyp == typ)
        return true;
    firma->TypOrganizace = novyTyp;
    if (firma->Save() < 0) {
        firma->TypOrganizace = typ;
        error = QStringLiteral("Nový typ účetnictví se nepodařilo uložit do seznamu firem.");
        return false;
    }
    return reopen(firma->Id(), false, error);
}

bool TypUcetnictviNotStored(TdmC &accounting, const QDate &datum)
{
    const TBoFirma *firma = accounting.Company().OpenFirma();
    if (!firma)
        return false;
    const QString novyTyp = JinyTypUcetnictvi(firma->TypOrganizace);
    return novyTyp != firma->TypOrganizace && TYearEndSteps(accounting).Done(datum, changeStep(novyTyp));
}
