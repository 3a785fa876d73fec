#include "platform/report/PreparedReportFile.h"

#include "platform/report/ReportErrors.h"
#include "platform/report/TPreparedReport.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

namespace {
constexpr quint32 magic = 0x54565250; // "TVRP"
constexpr quint16 version = 1;

[[noreturn]] void damaged(const QString &path)
{
    throw EReportError(QStringLiteral("Soubor sestavy \"%1\" je poškozený nebo nejde o uloženou sestavu.").arg(path));
}
} // namespace

namespace PreparedReportFile {
void Save(const TPreparedReport &report, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EReportError(QStringLiteral("Sestavu nelze uložit do souboru \"%1\": %2").arg(path, file.errorString()));
    QDataStream s(&file);
    s.setVersion(QDataStream::Qt_6_0);
    s << magic << version << report.Title << report.Dpi() << qint32(report.PageCount());
    for (int i = 0; i < report.PageCount(); ++i) {
        const TPreparedPage &page = report.Page(i);
        s << page.SizeMm << page.Recording << quint32(page.Texts.size());
        for (const TPageText &t : page.Texts)
            s << t.Rect << t.Text << qint32(t.Band) << t.Control << qint32(t.Record) << qint32(t.Alignment);
    }
    if (s.status() != QDataStream::Ok || !file.commit())
        throw EReportError(QStringLiteral("Sestavu nelze uložit do souboru \"%1\": %2").arg(path, file.errorString()));
}

std::unique_ptr<TPreparedReport> Load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EReportError(QStringLiteral("Soubor sestavy \"%1\" nelze otevřít: %2").arg(path, file.errorString()));
    QDataStream s(&file);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 fileMagic = 0;
    quint16 fileVersion = 0;
    s >> fileMagic >> fileVersion;
    if (fileMagic != magic || fileVersion < 1 || fileVersion > version)
        damaged(path);
    auto report = std::make_unique<TPreparedReport>();
    double dpi = 0;
    qint32 pages = 0;
    s >> report->Title >> dpi >> pages;
    if (s.status() != QDataStream::Ok || dpi <= 0 || pages < 0 || pages > 1'000'000)
        damaged(path);
    report->SetDpi(dpi);
    for (qint32 i = 0; i < pages; ++i) {
        auto page = std::make_unique<TPreparedPage>();
        quint32 texts = 0;
        s >> page->SizeMm >> page->Recording >> texts;
        if (s.status() != QDataStream::Ok || texts > 10'000'000)
            damaged(path);
        page->Texts.resize(texts);
        for (TPageText &t : page->Texts) {
            qint32 band = 0, record = 0, alignment = 0;
            s >> t.Rect >> t.Text >> band >> t.Control >> record >> alignment;
            if (band < int(TBandKind::Title) || band > int(TBandKind::Child))
                damaged(path);
            t.Band = TBandKind(band);
            t.Record = record;
            t.Alignment = Qt::Alignment(alignment);
        }
        if (s.status() != QDataStream::Ok)
            damaged(path);
        report->AddPage(std::move(page));
    }
    return report;
}
} // namespace PreparedReportFile
