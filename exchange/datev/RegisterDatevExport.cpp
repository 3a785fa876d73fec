#include "exchange/datev/RegisterDatevExport.h"

#include "exchange/datev/DatevExport.h"
#include "ledger/forms/DenikServices.h"

#include "data/PrgParam.h"

#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"

#include <QApplication>
#include <QDir>

void ExportDatev(TdmC &dm, const QString &folder)
{
    TDatevData data;
    {
        HourglassScope hourglass;
        const TBoPrgParam &param = PrgParam();
        const QString version = QStringLiteral("%1.%2.%3")
                                    .arg(param.GetVersionMajor())
                                    .arg(param.GetVersionMinor())
                                    .arg(param.GetVersionRelease());
        data = ReadDatevData(dm, version, QDate::currentDate());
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
