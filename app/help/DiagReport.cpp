#include "app/help/DiagReport.h"

#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/SubjectNouns.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirmy.h"
#include "lib/util/BdeInfo.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileNames.h"
#include "lib/util/StringRoutines.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPrinterInfo>
#include <QScreen>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QSysInfo>
#include <QTextStream>

#include <cmath>
#include <exception>

namespace DiagReport {

const char *const Separator = "----------------------------------------\r\n";

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Thousands separated, no decimals, as the Czech locale writes them.
QString Number(double value)
{
    return QLocale(QLocale::Czech, QLocale::CzechRepublic).toString(value, 'f', 0);
}

// "key : value" lines of a /proc file, the value's first number in kB.
double ProcKb(const QString &file, const QString &key)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception(QStringLiteral("Chyba: soubor %1 nelze číst.").arg(file));
    const QString text = QString::fromLatin1(f.readAll());
    for (const QString &line : text.split(u'\n')) {
        if (line.startsWith(key + u':'))
            return line.mid(key.size() + 1).trimmed().section(u' ', 0, 0).toDouble();
    }
    throw Exception(QStringLiteral("Chyba: soubor %1 neuvádí %2.").arg(file, key));
}

QString CpuInfo(const QString &key)
{
    QFile f(QStringLiteral("/proc/cpuinfo"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QString text = QString::fromLatin1(f.readAll());
    for (const QString &line : text.split(u'\n'))
        if (line.startsWith(key))
            return line.section(u':', 1).trimmed();
    return QString();
}

QString DiskLines()
{
    QString text = QStringLiteral("Disks");
    int i = 0;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        text += CrLf + QStringLiteral("  %1 = %2, [%3], %4")
                           .arg(i++)
                           .arg(volume.rootPath(), volume.name(), QString::fromLatin1(volume.fileSystemType()));
        text += QStringLiteral(", available = %1, total = %2")
                    .arg(Number(volume.bytesAvailable() / 1048576.0), Number(volume.bytesTotal() / 1048576.0));
        text += volume.isReadOnly() ? QStringLiteral(", readonly") : QStringLiteral(", fixed");
    }
    return text;
}

} // namespace

QString GuardedSection(const QString &head, const std::function<QString()> &collect)
{
    QString text = head;
    try {
        text += collect();
    } catch (const Exception &e) {
        text += CrLf + e.Message();
    } catch (const std::exception &e) {
        text += CrLf + QString::fromLocal8Bit(e.what());
    }
    return text;
}

QString ProgramSection()
{
    return GuardedSection(QStringLiteral("PROGRAM"), [] {
        TBoPrgParam &param = PrgParam();
        QString text;
        text += CrLf + QStringLiteral("ID = %1").arg(param.GetTitleWithVersion());
        text += CrLf + QStringLiteral("Verze = %1").arg(param.GetFullVersion());
        TBoFirmy firmy(&DbFirmy(), &DbFirma());
        firmy.SetFilterAndLoad(true, true, false, param.GetIdStanice(), false);
        text += CrLf + QStringLiteral("%1: %2").arg(CapitalizeText(GetSubjectNounPlural(2))).arg(firmy.Count());
        text += CrLf +
                (param.IsNetFileDirRemote() ? QStringLiteral("Síťová instalace") : QStringLiteral("Lokální instalace"));
        text += CrLf + QStringLiteral("Složky");
        text += CrLf + QStringLiteral("  Program = %1").arg(param.GetProgramDir());
        text += CrLf + QStringLiteral("  volných = %1 MB").arg(GetDiskFreeMB(param.GetProgramDir()));
        text += CrLf + QStringLiteral("  NetFileDir = %1").arg(param.GetNetFileDir());
        text += CrLf + QStringLiteral("  volných = %1 MB").arg(GetDiskFreeMB(param.GetNetFileDir()));
        return text;
    });
}

QString ComputerSection()
{
    return GuardedSection(QStringLiteral("COMPUTER"), [] {
        QString text;
        text += CrLf + QStringLiteral("Name = %1").arg(GetComputerNameStr());
        const QString mhz = CpuInfo(QStringLiteral("cpu MHz"));
        text += CrLf + QStringLiteral("Cpu = %1 %2 MHz")
                           .arg(CpuInfo(QStringLiteral("model name")), QString::number(std::lround(mhz.toDouble())));
        text +=
            CrLf +
            QStringLiteral("Memory = %1 MB")
                .arg(Number(std::ceil(ProcKb(QStringLiteral("/proc/meminfo"), QStringLiteral("MemTotal")) / 1024.0)));
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            text += CrLf + QStringLiteral("Screen = %1 x %2, %3, %4 bits")
                               .arg(screen->size().width())
                               .arg(screen->size().height())
                               .arg(std::lround(screen->logicalDotsPerInch()) <= 96 ? QStringLiteral("small fonts")
                                                                                    : QStringLiteral("large fonts"))
                               .arg(screen->depth());
        text += CrLf + DiskLines();
        return text;
    });
}

QString SystemSection()
{
    return GuardedSection(QStringLiteral("OPERATING SYSTEM"), [] {
        QString text;
        text += CrLf + QStringLiteral("ID = %1").arg(GetWindowsVersionText());
        text += CrLf + QStringLiteral("Kernel = %1 %2").arg(QSysInfo::kernelType(), QSysInfo::kernelVersion());
        text += CrLf + QStringLiteral("Qt = %1").arg(QString::fromLatin1(qVersion()));
        text += CrLf + QStringLiteral("System time = %1")
                           .arg(QLocale(QLocale::Czech, QLocale::CzechRepublic)
                                    .toString(QDateTime::currentDateTime(), QStringLiteral("d.M.yyyy H:mm:ss")));
        const QString meminfo = QStringLiteral("/proc/meminfo");
        text += CrLf + QStringLiteral("MemoryStatus");
        const struct
        {
            const char *Label;
            const char *Key;
        } lines[] = {
            {"TotalPhys", "MemTotal"},
            {"AvailPhys", "MemAvailable"},
            {"TotalSwap", "SwapTotal"},
            {"AvailSwap", "SwapFree"},
        };
        for (const auto &line : lines)
            text += CrLf + QStringLiteral("  %1 = %2")
                               .arg(QString::fromLatin1(line.Label),
                                    Number(ProcKb(meminfo, QString::fromLatin1(line.Key)) * 1024.0));
        text += CrLf + QStringLiteral("Folders");
        text += CrLf + QStringLiteral("  Current = %1").arg(QDir::currentPath());
        text += CrLf + QStringLiteral("  Home = %1").arg(QDir::homePath());
        text += CrLf + QStringLiteral("  Temp = %1").arg(QDir::tempPath());
        return text;
    });
}

QString PrintersSection()
{
    return GuardedSection(QStringLiteral("PRINTERS"), [] {
        QString text;
        const QPrinterInfo current = QPrinterInfo::defaultPrinter();
        if (!current.isNull())
            text += CrLf + QStringLiteral("DefaultPrinter = %1").arg(current.printerName());
        const QStringList names = QPrinterInfo::availablePrinterNames();
        for (int i = 0; i < names.size(); ++i)
            text += CrLf + QStringLiteral("%1 = %2").arg(i).arg(names[i]);
        return text;
    });
}

QString LocaleSection()
{
    return GuardedSection(QStringLiteral("NATIONAL SETTINGS"), [] {
        const QLocale l = QLocale::system();
        const struct
        {
            const char *Label;
            QString Value;
        } items[] = {
            {"Language", QLocale::languageToString(l.language()) + QStringLiteral(", ") + l.nativeLanguageName()},
            {"Country", QLocale::territoryToString(l.territory()) + QStringLiteral(", ") + l.nativeTerritoryName()},
            {"Name", l.name()},
            {"DecimalSeparator", l.decimalPoint()},
            {"ThousandSeparator", l.groupSeparator()},
            {"NegativeSign", l.negativeSign()},
            {"PositiveSign", l.positiveSign()},
            {"MonetarySymbolLocal", l.currencySymbol(QLocale::CurrencySymbol)},
            {"MonetarySymbolIntl", l.currencySymbol(QLocale::CurrencyIsoCode)},
            {"ShortDateFormat", l.dateFormat(QLocale::ShortFormat)},
            {"LongDateFormat", l.dateFormat(QLocale::LongFormat)},
            {"TimeFormatString", l.timeFormat(QLocale::LongFormat)},
            {"AMDesignator", l.amText()},
            {"PMDesignator", l.pmText()},
            {"FirstDayOfWeek", QString::number(int(l.firstDayOfWeek()))},
            {"MeasurementSystem", QString::number(int(l.measurementSystem()))},
            {"ProgramLocale", QLocale().name()},
        };
        QString text;
        for (const auto &item : items)
            text += CrLf + QStringLiteral("%1 = %2").arg(QString::fromLatin1(item.Label), item.Value);
        return text;
    });
}

QString EngineSection()
{
    return GuardedSection(QStringLiteral("DATA ENGINE"), [] {
        TBdeInfo info;
        info.Refresh(true);
        const TBdeInfo::SysVersion &version = info.GetSysVersion();
        const TBdeInfo::SysInfo &sys = info.GetSysInfo();
        QString text;
        text += CrLf + info.DllPath;
        text += CrLf + QStringLiteral("Engine Version = %1").arg(version.version);
        text += CrLf + QStringLiteral("Interface Level = %1").arg(version.interfaceLevel);
        text += CrLf + QStringLiteral("Version Date = %1").arg(version.buildDate.toString(QStringLiteral("d.M.yyyy")));
        text += CrLf + QStringLiteral("Version Time = %1").arg(version.buildTime.toString(QStringLiteral("hh:mm")));
        text += CrLf + QStringLiteral("Network Type = %1").arg(info.GetNetType());
        text += CrLf + QStringLiteral("Language Driver = %1").arg(info.GetLangDriver());
        text += CrLf + QStringLiteral("Active Databases = %1").arg(sys.databases);
        text += CrLf + QStringLiteral("Active Cursors = %1").arg(sys.cursors);
        text += CrLf + QStringLiteral("* DATA");
        text += CrLf + QStringLiteral("  SHARED = %1").arg(PrgParam().GetNetFileDir());
        text += CrLf + QStringLiteral("  LOCAL = %1").arg(PrgParam().GetStationGDataLDir());
        return text;
    });
}

QString Build()
{
    HourglassScope hourglass;
    const QString s = QString::fromLatin1(Separator);
    QString text = EngineSection() + CrLf + s;
    for (const QString &section :
         {LocaleSection(), PrintersSection(), SystemSection(), ComputerSection(), ProgramSection()})
        text = section + CrLf + s + text;
    return QStringLiteral("... zde můžete napsat svoje sdělení\r\n\r\n") + s + text;
}

} // namespace DiagReport

QString SupportEmailAddress()
{
    return QStringLiteral("podpora@dorvane.cz");
}

void SendDiagReport()
{
    const QString report = DiagReport::Build();
    const QString fileName = JoinPath(GetRunWorkDir(), QStringLiteral("email.txt"));
    QFile file(fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(report.toUtf8());
        file.close();
    }
    QString error;
    if (SendMapiMail(SupportEmailAddress(), QString(), report, {}, true, error))
        return;
    ShowErrorMsg(QString(),
                 error + QStringLiteral("\n\nZpráva pro technickou podporu je uložena v souboru\n%1").arg(fileName));
}
