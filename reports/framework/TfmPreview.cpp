#include "reports/framework/TfmPreview.h"

#include "app/QFMain.h"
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
    resize(900, 700);
}

TfmPreview::~TfmPreview() = default;

void TfmPreview::Prepare(TReportEngine &engine, const TReport &report)
{
    m_view->Prepare(engine, report);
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
