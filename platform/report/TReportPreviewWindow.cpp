/*
 * Puts the report preview into a window with a tool bar, status bar and keys, and runs preparing,
 * printing, saving and opening from it. Actions drive the preview, and its signals come back to
 * the page controls and the zoom box, so these show what the preview really did. Prepare doesn't
 * return until the engine has ended, and a cancel or close by the user arrives during that call;
 * m_engine is set just for that time and marks it. m_printing does the same for a print.
 */
#include "platform/report/TReportPreviewWindow.h"

#include "platform/report/PreparedReportFile.h"
#include "platform/report/ReportErrors.h"
#include "platform/report/ReportPrinting.h"
#include "platform/report/TPreparedReport.h"
#include "platform/report/TReportEngine.h"
#include "platform/report/TReportExportFilters.h"
#include "platform/report/TReportPreview.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/MessageService.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const QString preparingText = QStringLiteral("Probíhá příprava náhledu");
const QString readyText = QStringLiteral("Náhled je připraven");
const QString cancelledText = QStringLiteral("Příprava náhledu byla přerušena");
const QString failedText = QStringLiteral("Náhled se nepodařilo připravit");

QAction *command(QWidget *owner, const QString &caption, const QString &hint, const QKeySequence &key = {})
{
    auto *action = new QAction(caption, owner);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    if (!key.isEmpty())
        action->setShortcut(key);
    // Held while the focus is in the preview only: shown inside the main window, its keys (F6, Ctrl+I)
    // would otherwise clash with the main window's and the other windows' keys.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Adding the action to the window makes its key work even when it sits on no tool bar, as with
    // zooming in and out.
    owner->addAction(action);
    return action;
}

// Turns a title into a proposed file name: "Faktura č. 5/A" becomes "Faktura č 5A". Dots go too,
// so the proposal has no suffix and save can add one.
QString withoutInvalidCharacters(const QString &title)
{
    QString name;
    for (QChar ch : title)
        if (!QStringLiteral("\\/:*?\"<>|.").contains(ch))
            name += ch;
    return name.trimmed();
}
} // namespace

// Builds actions, then widgets, layout and connections, and ends with one refresh so that the
// buttons start in the state of an empty preview.
TReportPreviewWindow::TReportPreviewWindow(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Náhled"));
    resize(900, 700);
    m_print = command(this, QStringLiteral("&Tisk"), QStringLiteral("Vytisknout sestavu"), Qt::Key_F6);
    m_printSetup = command(this, QStringLiteral("&Nastavit výběr stran před tiskem"),
                           QStringLiteral("Nastavit výběr stran před tiskem"),
                           QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    m_save = command(this, QStringLiteral("&Uložit ..."), QStringLiteral("Uložit sestavu na disk"),
                     QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    m_open = command(this, QStringLiteral("&Otevřít ..."), QStringLiteral("Otevřít uloženou sestavu"));
    m_first = command(this, QStringLiteral("&První"), QStringLiteral("Zobrazit první stranu sestavy"));
    m_prior = command(this, QStringLiteral("Př&edchozí"), QStringLiteral("Zobrazit předchozí stranu sestavy"));
    m_next = command(this, QStringLiteral("D&alší"), QStringLiteral("Zobrazit následující stranu sestavy"));
    m_last = command(this, QStringLiteral("Po&slední"), QStringLiteral("Zobrazit poslední stranu sestavy"));
    m_fit = command(this, QStringLiteral("Zobrazit &celou stranu"), QStringLiteral("Zobrazit v okně celou stranu"));
    m_width =
        command(this, QStringLiteral("Zobrazit &podle šířky okna"), QStringLiteral("Zobrazit stranu podle šířky okna"));
    m_zoomIn = command(this, QStringLiteral("&Zvětšit"), QStringLiteral("Zvětšit zobrazení strany"),
                       QKeySequence(Qt::CTRL | Qt::Key_I));
    m_zoomOut = command(this, QStringLiteral("Z&menšit"), QStringLiteral("Zmenšit zobrazení strany"),
                        QKeySequence(Qt::CTRL | Qt::Key_U));
    m_cancel = command(this, QStringLiteral("Ukončit přípravu &náhledu"), QStringLiteral("Přerušit přípravu náhledu"));
    // Shorter words on the tool bar, so that all of it fits a window of the usual size.
    m_fit->setIconText(QStringLiteral("Celá strana"));
    m_width->setIconText(QStringLiteral("Šířka okna"));
    m_cancel->setIconText(QStringLiteral("Přerušit"));
    m_fit->setCheckable(true);
    m_width->setCheckable(true);
    m_cancel->setEnabled(false);

    m_preview = new TReportPreview(this);
    m_pageEdit = new QSpinBox(this);
    m_pageEdit->setToolTip(QStringLiteral("Pořadové číslo zobrazované strany"));
    m_pageEdit->setRange(0, 0);
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setEditable(true);
    m_zoomBox->setToolTip(QStringLiteral("Procento zvětšení/zmenšení"));
    for (int z : {25, 50, 75, 100, 125, 150, 200, 300})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(z));
    m_zoomBox->setCurrentText(QStringLiteral("100%"));

    auto *bar = new QToolBar(this);
    bar->addAction(m_print);
    bar->addAction(m_printSetup);
    bar->addAction(m_save);
    bar->addSeparator();
    auto *pageCaption = new QLabel(QStringLiteral("&Strana"), this);
    pageCaption->setBuddy(m_pageEdit);
    bar->addWidget(pageCaption);
    bar->addWidget(m_pageEdit);
    bar->addAction(m_first);
    bar->addAction(m_prior);
    bar->addAction(m_next);
    bar->addAction(m_last);
    bar->addAction(m_cancel);
    bar->addSeparator();
    auto *zoomCaption = new QLabel(QStringLiteral("&Lupa"), this);
    zoomCaption->setBuddy(m_zoomBox);
    bar->addWidget(zoomCaption);
    bar->addWidget(m_zoomBox);
    bar->addAction(m_fit);
    bar->addAction(m_width);

    auto *status = new QStatusBar(this);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_pageLabel->setMinimumWidth(90);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setMaximumWidth(200);
    m_statusLabel = new QLabel(this);
    status->addWidget(m_pageLabel);
    status->addWidget(m_progress);
    status->addWidget(m_statusLabel, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_preview, 1);
    layout->addWidget(status);

    connect(m_first, &QAction::triggered, m_preview, &TReportPreview::FirstPage);
    connect(m_prior, &QAction::triggered, m_preview, &TReportPreview::PriorPage);
    connect(m_next, &QAction::triggered, m_preview, &TReportPreview::NextPage);
    connect(m_last, &QAction::triggered, m_preview, &TReportPreview::LastPage);
    connect(m_fit, &QAction::triggered, m_preview, &TReportPreview::ZoomToFit);
    connect(m_width, &QAction::triggered, m_preview, &TReportPreview::ZoomToWidth);
    // Steps start from the zoom on show, so in a fitting mode at 63 percent the next step is 68,
    // and SetZoom leaves that mode.
    connect(m_zoomIn, &QAction::triggered, this, [this] { m_preview->SetZoom(m_preview->Zoom() + 5); });
    connect(m_zoomOut, &QAction::triggered, this, [this] { m_preview->SetZoom(m_preview->Zoom() - 5); });
    connect(m_print, &QAction::triggered, this, [this] { print(false); });
    connect(m_printSetup, &QAction::triggered, this, [this] { print(true); });
    connect(m_save, &QAction::triggered, this, &TReportPreviewWindow::save);
    connect(m_open, &QAction::triggered, this, &TReportPreviewWindow::open);
    connect(m_cancel, &QAction::triggered, this, &TReportPreviewWindow::cancelPreparation);
    // The box drives the preview, and PageChanged brings the answer back; refreshPageControls
    // blocks the box's signals, so the circle ends there.
    connect(m_pageEdit, &QSpinBox::valueChanged, m_preview, &TReportPreview::SetPageNumber);
    connect(m_zoomBox, &QComboBox::textActivated, this, &TReportPreviewWindow::applyZoomText);
    connect(m_zoomBox->lineEdit(), &QLineEdit::editingFinished, this, &TReportPreviewWindow::applyZoomText);
    connect(m_preview, &TReportPreview::PageChanged, this, &TReportPreviewWindow::refreshPageControls);
    connect(m_preview, &TReportPreview::PageAvailable, this, &TReportPreviewWindow::refreshPageControls);
    connect(m_preview, &TReportPreview::Progress, m_progress, &QProgressBar::setValue);
    connect(m_preview, &TReportPreview::ZoomChanged, this, [this](int percent) {
        m_zoomBox->setCurrentText(QStringLiteral("%1%").arg(percent));
        // A click toggles a checkable action by itself, so a second click on a fitting mode
        // already on would clear its mark; the marks are set again from the mode in force.
        // setChecked doesn't emit triggered, so nothing loops.
        m_fit->setChecked(m_preview->ZoomMode() == TZoomMode::WholePage);
        m_width->setChecked(m_preview->ZoomMode() == TZoomMode::PageWidth);
    });
    refreshPageControls();
}

// Destroying m_report needs TPreparedReport as a complete type, which it is here.
TReportPreviewWindow::~TReportPreviewWindow() = default;

void TReportPreviewWindow::setTitle(const QString &title)
{
    m_title = title;
    setWindowTitle(QStringLiteral("Náhled - %1").arg(title));
}

bool TReportPreviewWindow::preparing() const
{
    return m_engine != nullptr;
}

// Runs a whole preparation inside one call. Cancelling and closing happen in events handled
// meanwhile, so the window and the engine must both live until it returns.
void TReportPreviewWindow::Prepare(TReportEngine &engine, const TReport &report)
{
    m_report = std::make_unique<TPreparedReport>();
    m_report->Title = report.Title;
    setTitle(report.Title);
    // The report goes to the preview while still empty and before the engine is attached, so the
    // first page signal already finds it.
    m_preview->SetReport(m_report.get());
    m_preview->SetEngine(&engine);
    m_engine = &engine;
    m_cancel->setEnabled(true);
    m_statusLabel->setText(preparingText);
    show();
    // The caller's setting is kept and put back below. Events must be handled during preparation,
    // or the cancel button could not be pressed.
    const bool processed = engine.ProcessEvents;
    engine.ProcessEvents = true;
    // A cancel from an earlier run must not count for this one.
    engine.ResetCancel();
    bool failed = false;
    try {
        engine.PrepareInto(report, *m_report);
    } catch (const EReportError &e) {
        failed = true;
        Messages().Show({MessageKind::Error, windowTitle(), e.Message(), MB_OK | MB_ICONERROR});
    }
    engine.ProcessEvents = processed;
    // Must be cleared before refreshPageControls below, which keeps printing and saving off while
    // preparing() is true.
    m_engine = nullptr;
    m_preview->SetEngine(nullptr);
    m_cancel->setEnabled(false);
    const bool complete = !failed && !engine.Cancelled();
    m_progress->setValue(complete ? 100 : 0);
    // Failure is reported ahead of cancelling, and cancelling ahead of success. A cancelled report
    // that has pages can still be printed and saved.
    m_statusLabel->setText(failed ? failedText : complete ? readyText : cancelledText);
    refreshPageControls();
}

// Takes over a finished report, which must not be null as its title is read at once. The title
// also becomes the file name proposed by save.
void TReportPreviewWindow::ShowReport(std::unique_ptr<TPreparedReport> report)
{
    m_report = std::move(report);
    setTitle(m_report->Title);
    m_preview->SetReport(m_report.get());
    m_progress->setValue(100);
    m_statusLabel->setText(readyText);
    refreshPageControls();
    show();
}

QString TReportPreviewWindow::StatusText() const
{
    return m_statusLabel->text();
}

QString TReportPreviewWindow::PageText() const
{
    return m_pageLabel->text();
}

void TReportPreviewWindow::refreshPageControls()
{
    const int count = m_preview->PageCount();
    const int page = m_preview->PageNumber();
    {
        // Setting range and value would otherwise emit valueChanged and turn the page: a range
        // changed from 0-0 to 1-5 alone moves the value from 0 to 1. The range comes first because
        // setValue cuts the page to the range in force.
        const QSignalBlocker quiet(m_pageEdit);
        m_pageEdit->setRange(count > 0 ? 1 : 0, count);
        m_pageEdit->setValue(page);
    }
    m_pageLabel->setText(count > 0 ? QStringLiteral("%1 z %2").arg(page).arg(count) : QString());
    m_first->setEnabled(page > 1);
    m_prior->setEnabled(page > 1);
    m_next->setEnabled(page < count);
    m_last->setEnabled(page < count);
    // Paging works during preparation; printing and saving wait for its end.
    const bool ready = !preparing() && count > 0;
    m_print->setEnabled(ready && !m_printing);
    m_printSetup->setEnabled(ready && !m_printing);
    m_save->setEnabled(ready);
}

void TReportPreviewWindow::applyZoomText()
{
    // "150%" or "150"; anything else keeps the zoom.
    QString text = m_zoomBox->currentText();
    text.remove(u'%');
    bool ok = false;
    const int percent = text.toInt(&ok);
    // toInt ignores blanks at the ends, so they are tested apart: "150 %" leaves "150 " and is
    // turned down. SetZoom limits the number and ZoomChanged writes the result back, so 900 shows
    // as 500%.
    if (ok && !text.contains(u' '))
        m_preview->SetZoom(percent);
    else
        m_zoomBox->setCurrentText(QStringLiteral("%1%").arg(m_preview->Zoom()));
}

void TReportPreviewWindow::print(bool withDialog)
{
    if (!m_report || m_printing)
        return;
    // Set for the whole print, so a refresh caused by turning pages keeps the print buttons off,
    // and a second print request returns at once.
    m_printing = true;
    m_closeRefused = false;
    m_print->setEnabled(false);
    m_printSetup->setEnabled(false);
    try {
        const bool printed = PrintHandler ? PrintHandler(*m_report, withDialog)
                                          : ReportPrinting::PrintWithDialog(*m_report);
        // A false result without an error leaves the status text as it was.
        if (printed)
            m_statusLabel->setText(QStringLiteral("Tisk sestavy byl ukončen"));
    } catch (const EReportError &e) {
        Messages().Show({MessageKind::Error, windowTitle(), e.Message(), MB_OK | MB_ICONERROR});
    }
    m_printing = false;
    m_print->setEnabled(true);
    m_printSetup->setEnabled(true);
}

// The suffix of the file name alone picks the format: the own one first, then the first export
// filter with that extension.
void TReportPreviewWindow::save()
{
    if (!m_report)
        return;
    QStringList filter{QStringLiteral("Sestava (*%1)").arg(PreparedReportFile::Extension)};
    for (const TReportExportFilter *f : TReportExportFilters::Global().Filters())
        filter << f->Caption;
    QString path = Dialogs().SaveFileName({QStringLiteral("Uložit sestavu"), QString(),
                                           withoutInvalidCharacters(m_title), filter.join(QStringLiteral(";;"))});
    if (path.isEmpty())
        return;
    // Extension carries its dot, so it can be appended as it is; a name without a suffix is thus
    // saved in the own format.
    if (QFileInfo(path).suffix().isEmpty())
        path += PreparedReportFile::Extension;
    // Lower case for the comparison, so "A.PDF" gives ".pdf"; a filter's Extension must be lower
    // case and include the dot to be found.
    const QString extension = u'.' + QFileInfo(path).suffix().toLower();
    try {
        if (extension == PreparedReportFile::Extension) {
            PreparedReportFile::Save(*m_report, path);
            return;
        }
        for (const TReportExportFilter *f : TReportExportFilters::Global().Filters())
            if (f->Extension == extension) {
                f->Export(*m_report, path);
                return;
            }
        // Thrown inside the try, so an unknown type ends in the same kind of message as a failed
        // export.
        throw EReportError(QStringLiteral("Pro soubory typu %1 není registrován žádný exportní filtr.").arg(extension));
    } catch (const EReportError &e) {
        Messages().Show({MessageKind::Error, windowTitle(), e.Message(), MB_OK | MB_ICONERROR});
    }
}

void TReportPreviewWindow::open()
{
    const QString path = Dialogs().OpenFileName({QStringLiteral("Otevřít sestavu"), QString(), QString(),
                                                 QStringLiteral("Sestavy (*%1)").arg(PreparedReportFile::Extension)});
    if (path.isEmpty())
        return;
    try {
        // Load runs before ShowReport is entered, so a file that fails to load leaves the current
        // report on show.
        ShowReport(PreparedReportFile::Load(path));
    } catch (const EReportError &e) {
        Messages().Show({MessageKind::Error, windowTitle(), e.Message(), MB_OK | MB_ICONERROR});
    }
}

// Only asks the engine to stop; the texts and buttons change in Prepare once PrepareInto returns.
void TReportPreviewWindow::cancelPreparation()
{
    if (!preparing())
        return;
    if (Messages().Show({MessageKind::Question, windowTitle(), QStringLiteral("Chcete ukončit přípravu náhledu?"),
                         MB_YESNO | MB_ICONQUESTION}) == IDYES)
        m_preview->Cancel();
}

void TReportPreviewWindow::closeEvent(QCloseEvent *event)
{
    // The first close during a print is refused with a message and noted in m_closeRefused; a
    // further one isn't held up here. print clears the note at its start.
    if (m_printing && !m_closeRefused) {
        m_closeRefused = true;
        Messages().Show({MessageKind::Info, windowTitle(),
                         QStringLiteral("Náhled nelze ukončit před dokončením tisku.\nPřerušte tisk nebo prosím vyčkejte."),
                         MB_OK | MB_ICONINFORMATION});
        event->ignore();
        return;
    }
    if (preparing()) {
        if (Messages().Show({MessageKind::Question, windowTitle(),
                             QStringLiteral("Probíhá příprava náhledu.\nOpravdu chcete náhled ukončit?"),
                             MB_YESNO | MB_ICONQUESTION}) != IDYES) {
            event->ignore();
            return;
        }
        // The close goes on at once while Prepare is still on the call stack, so the window object
        // must not be deleted before Prepare returns.
        m_preview->Cancel();
    }
    QWidget::closeEvent(event);
}

// Gets the keys that the focused child leaves unhandled. Page keys need no check at either end, as
// SetPageNumber clamps: PageUp on page 1 asks for 0 and stays at 1.
void TReportPreviewWindow::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
        // close goes through closeEvent, so a running print or preparation can hold up Escape just
        // like the close button.
        close();
        return;
    case Qt::Key_PageUp:
        ctrl ? m_preview->FirstPage() : m_preview->PriorPage();
        return;
    case Qt::Key_PageDown:
        ctrl ? m_preview->LastPage() : m_preview->NextPage();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
