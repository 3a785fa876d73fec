#include "reports/framework/TfmPreview.h"

#include "app/QFMain.h"
#include "lib/util/ExIniFile.h"
#include "platform/report/TPreparedReport.h"
#include "platform/report/TReportPreviewWindow.h"

#include <QAction>
#include <QKeyEvent>
#include <QVBoxLayout>

TfmPreview::TfmPreview(QWidget *parent)
    : TfmAbsMdi(parent)
    , m_view(new TReportPreviewWindow(ClientArea()))
{
    setObjectName(QStringLiteral("fmPreview"));
    SetCaption(QStringLiteral("Náhled"));
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->installEventFilter(this);
    connect(m_view, &QWidget::windowTitleChanged, this, [this](const QString &title) { SetCaption(title); });
    connect(m_view->Preview(), &TReportPreview::PageAvailable, this, &TfmPreview::pagesArrived);
    resize(900, 700);
}

TfmPreview::~TfmPreview() = default;

void TfmPreview::Prepare(TReportEngine &engine, const TReport &report)
{
    m_firstPages = true;
    m_view->Prepare(engine, report);
    pagesArrived(m_view->Preview()->PageCount());
}

void TfmPreview::ShowReport(std::unique_ptr<TPreparedReport> report)
{
    m_firstPages = true;
    m_view->ShowReport(std::move(report));
    pagesArrived(m_view->Preview()->PageCount());
}

void TfmPreview::pagesArrived(int count)
{
    TReportPreview *preview = m_view->Preview();
    if (count <= 0)
        return;
    if (m_firstPages) {
        m_firstPages = false;
        if (m_storedMode == TZoomMode::WholePage)
            preview->ZoomToFit();
        else if (m_storedMode == TZoomMode::PageWidth)
            preview->ZoomToWidth();
        else
            preview->SetZoom(m_storedZoom);
    }
    if (m_pageJumpPending && count >= m_storedPage) {
        m_pageJumpPending = false;
        preview->SetPageNumber(m_storedPage);
    }
    if (!preview->Preparing()) {
        m_from = qBound(1, m_from, count);
        m_to = qBound(1, m_to, count);
    }
}

void TfmPreview::LoadFromIni(TExIniFile &ini)
{
    TfmAbsMdi::LoadFromIni(ini);
    const QString section = GetIniSection();
    m_storedPage = ini.ReadInteger(section, QStringLiteral("PgNo"), 1);
    m_pageJumpPending = m_storedPage > 1;
    m_storedMode = ini.ReadBool(section, QStringLiteral("Z2F"), false)   ? TZoomMode::WholePage
                   : ini.ReadBool(section, QStringLiteral("Z2W"), false) ? TZoomMode::PageWidth
                                                                         : TZoomMode::Percent;
    m_storedZoom = ini.ReadInteger(section, QStringLiteral("Z"), 100);
    m_clt = ini.ReadBool(section, QStringLiteral("Clt"), false);
    m_file = ini.ReadBool(section, QStringLiteral("File"), false);
    m_copies = ini.ReadInteger(section, QStringLiteral("Cop"), 1);
    m_from = ini.ReadInteger(section, QStringLiteral("Fr"), 1);
    m_to = ini.ReadInteger(section, QStringLiteral("To"), 2147483647);
    m_range = ini.ReadInteger(section, QStringLiteral("Rng"), 0);
}

void TfmPreview::SaveToIni(TExIniFile &ini)
{
    TfmAbsMdi::SaveToIni(ini);
    const QString section = GetIniSection();
    const TReportPreview *preview = m_view->Preview();
    ini.WriteInteger(section, QStringLiteral("PgNo"), qMax(1, preview->PageNumber()));
    ini.WriteBool(section, QStringLiteral("Z2F"), preview->ZoomMode() == TZoomMode::WholePage);
    ini.WriteBool(section, QStringLiteral("Z2W"), preview->ZoomMode() == TZoomMode::PageWidth);
    ini.WriteInteger(section, QStringLiteral("Z"), preview->Zoom());
    ini.WriteBool(section, QStringLiteral("Clt"), m_clt);
    ini.WriteBool(section, QStringLiteral("File"), m_file);
    ini.WriteInteger(section, QStringLiteral("Cop"), m_copies);
    ini.WriteInteger(section, QStringLiteral("Fr"), m_from);
    ini.WriteInteger(section, QStringLiteral("To"), m_to);
    ini.WriteInteger(section, QStringLiteral("Rng"), m_range);
}

void TfmPreview::PrintBasicReport()
{
    if (m_view->PrintAction()->isEnabled())
        m_view->PrintAction()->trigger();
}

void TfmPreview::OnCloseQuery(bool &canClose)
{
    // The preview asks while pages are still being prepared.
    canClose = m_view->close();
    if (!canClose)
        m_view->show();
}

bool TfmPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return TfmAbsMdi::eventFilter(watched, event);
}

TfmPreview *OpenPreviewWindow()
{
    TfmPreview *window = nullptr;
    if (TfmMain *main = MainForm())
        window = main->AddChild(TForm::Create<TfmPreview>());
    else {
        window = TForm::Create<TfmPreview>().release();
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    return window;
}
