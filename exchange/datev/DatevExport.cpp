#include "exchange/datev/DatevExport.h"

#include "data/PrgParam.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/forms/DenikServices.h"
#include "platform/db/TField.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"

#include <QApplication>
#include <QDir>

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

TDatevData ReadDatevData(TdmC &dm)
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
    const QDate today = QDate::currentDate();
    data.Year = today.year();
    const TBoPrgParam &param = PrgParam();
    data.Id = QStringLiteral("Tovrel2001/%1.%2.%3/%4")
                  .arg(param.GetVersionMajor())
                  .arg(param.GetVersionMinor())
                  .arg(param.GetVersionRelease())
                  .arg(today.toString(QStringLiteral("dd.MM.yyyy")));
    return data;
}

void ExportDatev(TdmC &dm, const QString &folder)
{
    TDatevData data;
    {
        HourglassScope hourglass;
        data = ReadDatevData(dm);
    }
    for (const QString &ucet : DatevNonNumericAccounts(data))
        Messages().Show({MessageKind::Warning, QApplication::applicationName(),
                         QStringLiteral("Ucet %1 obsahuje nenumericky znak, exportovany soubor nebude mozne akceptovat "
                                        "v programu DATEV. Pro DATEV pouzivejte v oznaceni uctu pouze numericke znaky.")
                             .arg(ucet),
                         MB_OK | MB_ICONWARNING});
    {
        HourglassScope hourglass;
        WriteDatevFiles(data, folder);
    }
    Messages().Show({MessageKind::Info, QApplication::applicationName(),
                     QStringLiteral("Proveden export účetních dat ve strukturě DATEV do adresáře %1")
                         .arg(QDir::toNativeSeparators(folder)),
                     MB_OK | MB_ICONINFORMATION});
}

void RegisterDatevExport()
{
    TDenikServices::ExportDatev = [](TdmC &dm, const QString &folder) { ExportDatev(dm, folder); };
}
