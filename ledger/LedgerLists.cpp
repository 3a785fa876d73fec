#include "ledger/LedgerLists.h"

#include "ledger/CompanyQueries.h"
#include "ledger/DataModL.h"

#include "data/PostingRoutines.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

namespace {

bool collect(const QList<const TTable *> &tables, QString &names)
{
    names.clear();
    bool any = false;
    for (const TTable *table : tables)
        if (table && CollectUnsavedTable(*table, names))
            any = true;
    return any;
}

void showRefusal(const QString &names)
{
    ShowErrorMsg(QString(),
                 QStringLiteral("Požadovanou operaci nelze provést, protože potřebné seznamy nebo agendy [%1] "
                                "obsahují rozpracované a neuložené záznamy. Uložte rozpracované záznamy a "
                                "pak zopakujte požadovanou operaci znovu.")
                     .arg(names));
}

bool refuse(const QList<const TTable *> &tables)
{
    QString names;
    if (!collect(tables, names))
        return false;
    showRefusal(names);
    return true;
}

QList<const TTable *> ucetLists(TdmL &dm)
{
    if (dm.Company().IsPU())
        return {dm.taRozvrh, dm.taTridy, dm.taMeny};
    return {dm.taSloupce, dm.taMeny};
}

} // namespace

bool CollectUnsavedLists(TdmL &dm, QString &names)
{
    names.clear();
    if (!dm.Company().IsFirmaOpen())
        return false;
    QList<const TTable *> tables{dm.taFirma,  dm.taFirmaUct, dm.taDoklRady, dm.taDruhy,  dm.taMeny, dm.taSDph,
                                 dm.taAdresy, dm.taAdrOs,    dm.taAdrAdr,   dm.taAdrUct, dm.taTexty};
    if (dm.Company().IsPU())
        tables << dm.taTridy << dm.taRozvrh;
    else
        tables << dm.taSloupce;
    return collect(tables, names);
}

bool CheckUnsavedLists(TdmL &dm)
{
    QString names;
    if (!CollectUnsavedLists(dm, names))
        return false;
    showRefusal(names);
    return true;
}

bool CheckUnsavedUcetLists(TdmL &dm)
{
    return dm.Company().IsFirmaOpen() && refuse(ucetLists(dm));
}

bool CheckUnsavedMenyBanky(TdmL &dm, const TTable *banky)
{
    return refuse({dm.taMeny, banky});
}

QList<TField *> GetUcetFields(TdmL &dm)
{
    QList<TField *> fields;
    for (const char *name : {"UcetNedoplatkuVynosy", "UcetNedoplatkuNaklady", "UcetKurzRozVynosy", "UcetKurzRozNaklady",
                             "UcetZiskuAZtrat", "UcetKonecnyRozvazny", "UcetPocatecniRozvazny", "UcetZalohyPrijate",
                             "UcetZalohyPoskytnute", "Filler1", "Filler2", "UcetHV"})
        fields << dm.taFirma->FieldByName(name);
    fields << dm.taDoklRady->FieldByName(QStringLiteral("Ucet")) << dm.taDruhy->FieldByName(QStringLiteral("UcetMD"))
           << dm.taDruhy->FieldByName(QStringLiteral("UcetD")) << dm.taSDph->FieldByName(QStringLiteral("UcetDPHz"))
           << dm.taSDph->FieldByName(QStringLiteral("UcetDPHs"));
    return fields;
}

void UpdateRozpocetSloupce(TdmL &dm, const QString &sloupec)
{
    const QString rozpocet = QStringLiteral("Rozpocet");
    TSqlStatement sum(*dm.taDruhy->Database(), QStringLiteral("SELECT SUM(%1) FROM %2 WHERE %3 = ?")
                                                   .arg(QuoteIdentifier(rozpocet), GetSqlTableName(*dm.taDruhy),
                                                        QuoteIdentifier(QStringLiteral("Sloupec"))));
    sum.bind(1, sloupec);
    const double total = sum.step() ? sum.column(0).toDouble() : 0;
    UpdateFieldWhere(*dm.taSloupce, rozpocet, total, QStringLiteral("Sloupec"), sloupec);
    if (dm.taSloupce->Active() && dm.taSloupce->State() == dsBrowse)
        dm.taSloupce->Refresh();
}
