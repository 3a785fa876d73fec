#include "exchange/datev/DatevExport.h"

#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TField.h"

namespace {

// Walks a table from its first row to its last as it stands, and puts its position back.
void datevWalk(TFTable &table, const std::function<void()> &row)
{
    if (!table.Active())
        table.Open();
    // An empty table has no position to come back to.
    const TBookmark bookmark = table.IsEmpty() ? TBookmark() : table.GetBookmark();
    const auto restore = [&] {
        if (!bookmark.isEmpty())
            table.GotoBookmark(bookmark);
        table.EnableControls();
    };
    table.DisableControls();
    try {
        for (table.First(); !table.Eof(); table.Next())
            row();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

QString datevText(TFTable &table, const char *name)
{
    return table.FieldByName(QLatin1String(name))->AsString();
}

} // namespace

TDatevData ReadDatevData(TdmC &dm, const QString &version, const QDate &today)
{
    TDatevData data;
    const TBoFirma &firma = dm.Company().Firma();
    data.Company = {firma.Nazev, firma.Ulice, firma.CisloPopisne, firma.PSC, firma.Misto, firma.ICO, firma.DIC};
    TFTable &lfirma = *dm.dmL().taFirma;
    if (!lfirma.Active())
        lfirma.Open();
    data.OpeningAccount = datevText(lfirma, "UcetPocatecniRozvazny");
    data.WidthMena = lfirma.FieldByName(QStringLiteral("Mena"))->Size();
    TFTable &rozvrh = *dm.dmL().taRozvrh;
    datevWalk(rozvrh, [&] { data.Accounts << TDatevAccount{datevText(rozvrh, "Ucet"), datevText(rozvrh, "Nazev")}; });
    data.WidthNazev = rozvrh.FieldByName(QStringLiteral("Nazev"))->Size();
    TFTable &denik = *dm.taDenik;
    datevWalk(denik, [&] {
        TDatevLine line;
        line.UcetMD = datevText(denik, "UcetMD");
        line.UcetD = datevText(denik, "UcetD");
        line.Celkem = denik.FieldByName(QStringLiteral("Celkem"))->AsFloat();
        line.KdyUcPripad = denik.FieldByName(QStringLiteral("KdyUcPripad"))->AsDateTime().date();
        line.DoklCislo = datevText(denik, "DoklCislo");
        line.Poradi = denik.FieldByName(QStringLiteral("Poradi"))->AsInteger();
        line.Doklad = datevText(denik, "Doklad");
        line.Text = datevText(denik, "Text");
        line.VarSym = datevText(denik, "VarSym");
        data.Lines << line;
    });
    data.WidthUcetD = denik.FieldByName(QStringLiteral("UcetD"))->Size();
    data.WidthText = denik.FieldByName(QStringLiteral("Text"))->Size();
    data.Year = today.year();
    data.Id = QStringLiteral("Tovrel2001/%1/%2").arg(version, today.toString(QStringLiteral("dd.MM.yyyy")));
    return data;
}
