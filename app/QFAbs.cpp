/*
 * Carries a window from creation to closing: it checks the user's access, records the design size,
 * then reads colours and placement from the user's settings file, and writes them back when the
 * window is destroyed. The setters keep a value and, where child controls show it, pass it on to
 * the grids or texts that exist at that moment. The normal rectangle is remembered apart from the
 * window state, so a minimised or maximised window still stores the place it returns to.
 */
#include "app/QFAbs.h"

#include "app/ColorValues.h"
#include "app/QFMain.h"
#include "app/WindowPlacement.h"
#include "app/colors/TfmBarvy.h"
#include "data/PrgParam.h"
#include "data/rights/TAccessEntity.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBGrid.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TDBGrid.h"
#include "platform/ui/TDBText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QResizeEvent>

#include <algorithm>

TfmAbs::TfmAbs(QWidget *parent)
    : TForm(parent)
{
    // The palette supplies the starting colours; the form colour doubles as the design colour
    // until FormCreate records it again.
    const QPalette pal = palette();
    m_formColor = pal.color(QPalette::Window);
    m_designColor = m_formColor;
    m_highlightTextColor = pal.color(QPalette::HighlightedText);
    m_highlightColor = QColor(0, 128, 0);
    m_inactiveTextColor = pal.color(QPalette::Inactive, QPalette::WindowText);
    m_inactiveColor = pal.color(QPalette::Inactive, QPalette::Window);

    auto *hotKeys = new QMenu(this);
    hotKeys->setObjectName(QStringLiteral("pmHotKeys"));
    m_restoreDefaultSize =
        new TAction(this, QStringLiteral("xRestoreDefaultSize"), QKeySequence(Qt::CTRL | Qt::Key_F11));
    m_restoreDefaultSize->setObjectName(QStringLiteral("xRestoreDefaultSize1"));
    m_restoreDefaultSize->SetVisible(false);
    // The call is virtual, so a derived form's own RestoreDesignSize runs.
    m_restoreDefaultSize->OnExecute = [this](TAction &) { RestoreDesignSize(); };
    hotKeys->addAction(m_restoreDefaultSize);
}

TfmAbs::~TfmAbs() = default;

void TfmAbs::OnCreate()
{
    HourglassScope hourglass;
    // The entity must be set before the check reads it, and the check precedes FormCreate, so that
    // a form without access loads no settings.
    InitAccessEntity();
    CheckFormAccess();
    try {
        FormCreate();
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        // An error from FormCreate was already reported there with the step ".FormCreate";
        // rethrown, it is shown here again with the step ".Create".
        Messages().Show(
            {MessageKind::Info, CaptionOrAppTitle(QString()), CreateErrorText(".Create <", e.Message()), MB_OK});
        throw;
    }
    // Reached only when creation succeeded; until then IsLoadingOrDestroying() stays true.
    m_loading = false;
    SetKeyPreview(true);
    ApplyFormAccess();
}

void TfmAbs::FormCreate()
{
    try {
        // Size and colour are taken before LoadSettings, which may change both; afterwards the
        // designed values could not be told from the stored ones.
        m_designWidth = width();
        m_designHeight = height();
        m_designColor = m_formColor;
        LoadSettings();
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        Messages().Show(
            {MessageKind::Info, CaptionOrAppTitle(QString()), CreateErrorText(".FormCreate <", e.Message()), MB_OK});
        throw;
    }
}

QString TfmAbs::CreateErrorText(const char *step, const QString &message) const
{
    // Gives, for example, "TfmAbs.FormCreate <fmX>: message": the class, the step, the object name
    // and the cause.
    return QString::fromLatin1(metaObject()->className()) + QString::fromLatin1(step) + objectName() +
           QStringLiteral(">: ") + message;
}

void TfmAbs::OnDestroy()
{
    // Closing a form never fails on its settings.
    try {
        SaveSettings();
    } catch (...) {
    }
}

bool TfmAbs::LacksAccess() const
{
    // The right is a denial: holding it means no access. A form without an entity is open to
    // everybody.
    return m_accessEntity && CurrentUser().HasRight(m_accessEntity->Id, NoAccessRight);
}

void TfmAbs::CheckFormAccess()
{
    if (!LacksAccess())
        return;
    ShowErrorMsg(QString(), QStringLiteral("Nemáte přístupové oprávnění pro %1.").arg(m_accessEntity->GetName()));
    Abort();
}

void TfmAbs::ApplyFormAccess()
{
    // Asks again without a message, unlike CheckFormAccess, and lets the form go when access is
    // denied.
    if (LacksAccess())
        Release();
}

void TfmAbs::OnKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Escape && shift == Qt::NoModifier && CanCloseByEscape()) {
        // The key is passed by reference; zero marks it as used up.
        key = 0;
        Close();
    }
}

void TfmAbs::resizeEvent(QResizeEvent *event)
{
    TForm::resizeEvent(event);
    // Resizing to the maximised or minimised size records nothing, so the last normal rectangle
    // survives.
    RememberNormalRect();
}

QRect TfmAbs::NormalRect() const
{
    // In the normal state the live rectangle is read, because a move without a resize does not
    // update m_normalRect here.
    return GetWindowStateCode() == 0 ? FormRect() : m_normalRect;
}

void TfmAbs::RememberNormalRect()
{
    if (GetWindowStateCode() == 0)
        m_normalRect = FormRect();
}

void TfmAbs::SetBaseCaption(const QString &caption)
{
    m_baseCaption = caption;
}

void TfmAbs::SetColorForm(const QColor &color)
{
    if (color == m_formColor)
        return;
    m_formColor = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
}

void TfmAbs::SetGridColor(const QColor &color)
{
    m_gridColor = color;
    // The search covers nested children too, but a grid created later does not get the colour from
    // here.
    const auto grids = findChildren<TDBGrid *>();
    for (TDBGrid *grid : grids) {
        QPalette pal = grid->palette();
        pal.setColor(QPalette::Base, color);
        grid->setPalette(pal);
    }
}

void TfmAbs::SetCalcColor(const QColor &color)
{
    m_calcColor = color;
    const auto texts = findChildren<TDBText *>();
    for (TDBText *text : texts) {
        QPalette pal = text->palette();
        pal.setColor(QPalette::WindowText, color);
        text->setPalette(pal);
    }
}

void TfmAbs::SetLkpColor(const QColor &color)
{
    m_lkpColor = color;
    const auto grids = findChildren<TFDBGrid *>();
    for (TFDBGrid *grid : grids)
        grid->SetLkpColor(color);
}

void TfmAbs::SetHighlightColor(const QColor &color)
{
    m_highlightColor = color;
    // The colour is only stored while marking is off; with marking on, the grids repaint to show
    // it.
    if (!m_marking)
        return;
    const auto grids = findChildren<TDBGrid *>();
    for (TDBGrid *grid : grids)
        grid->viewport()->update();
}

void TfmAbs::SetInterfaceMode(TInterfaceMode mode)
{
    m_interfaceMode = mode;
    const auto grids = findChildren<TFDBGrid *>();
    for (TFDBGrid *grid : grids)
        grid->SetInterfaceMode(mode);
}

QString TfmAbs::GetStationIniSection() const
{
    return GetIniSection() + QLatin1Char('.') + PrgParam().GetIdStanice();
}

QString TfmAbs::GetDefaultIniSection() const
{
    const QString name = objectName();
    // Takes at most eight characters after the prefix: "fmPersonalistika" gives "Personal". Forms
    // whose names agree in those eight share one section unless they override this. The prefix is
    // case-sensitive; other names are used whole.
    if (name.startsWith(QLatin1String("fm"), Qt::CaseSensitive))
        return name.mid(2, 8);
    return name;
}

QString TfmAbs::GetUserIniName() const
{
    return CurrentUser().GetIniFileName();
}

QRect TfmAbs::FormRect() const
{
    return QRect(pos(), size());
}

void TfmAbs::SetFormRect(const QRect &rect)
{
    // The size twice, so that the form always hears of a resize.
    resize(rect.width() + 1, rect.height() + 1);
    resize(rect.size());
    move(rect.topLeft());
}

QRect TfmAbs::PlacementArea() const
{
    // The main window cannot be placed inside itself, so it falls back to the screen, as does a
    // form when there is no main window.
    if (const TfmMain *main = MainForm(); main && main != this)
        return main->ClientBevelRect();
    return ScreenRect();
}

int TfmAbs::GetCenteredTop() const
{
    const QRect area = PlacementArea();
    // With an area from top 100 and 800 high, a form 300 high gets 100 + 250 = 350.
    return area.top() + (area.height() - FormRect().height()) / 2;
}

int TfmAbs::GetCenteredLeft() const
{
    const QRect area = PlacementArea();
    return area.left() + (area.width() - FormRect().width()) / 2;
}

bool TfmAbs::HasDesignSize() const
{
    const QRect rect = FormRect();
    return rect.width() == m_designWidth && rect.height() == m_designHeight;
}

void TfmAbs::RestoreDesignSize()
{
    QRect rect = FormRect();
    rect.setSize(QSize(m_designWidth, m_designHeight));
    SetFormRect(rect);
    // The top left corner was kept, so a form that has grown may now reach over the edge.
    KeepOnScreen();
}

void TfmAbs::KeepOnScreen()
{
    const QRect screen = ScreenRect();
    QRect rect = FormRect();
    // On a screen 1920 wide, a form 800 wide at left 1500 moves to 1120. The outer maximum wins
    // when the form is wider than the screen: its left edge stays at 0.
    rect.moveLeft(std::max(0, std::min(rect.left(), screen.width() - rect.width())));
    rect.moveTop(std::max(0, std::min(rect.top(), screen.height() - rect.height())));
    // Nothing is set when the corner is unchanged, which spares the form the two resizes in
    // SetFormRect.
    if (rect.topLeft() != FormRect().topLeft())
        SetFormRect(rect);
}

int TfmAbs::GetWindowStateCode() const
{
    // Qt can hold both flags at once, for a window minimised from the maximised state; minimised
    // wins.
    if (windowState() & Qt::WindowMinimized)
        return 1;
    if (windowState() & Qt::WindowMaximized)
        return 2;
    return 0;
}

void TfmAbs::SetWindowStateCode(int code)
{
    // Must come before the change: once the state is not normal, the current place can no longer
    // be recorded.
    RememberNormalRect();
    switch (code) {
    case 0:
        // Only these two flags are touched, the other window states stay. A code outside 0 to 2
        // changes nothing.
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        break;
    case 1:
        setWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
        break;
    case 2:
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        break;
    default:
        break;
    }
}

void TfmAbs::LoadSettings()
{
    TExIniFile ini(GetUserIniName());
    LoadFromIni(ini);
}

void TfmAbs::SaveSettings()
{
    TExIniFile ini(GetUserIniName());
    SaveToIniIfLoggedOn(ini);
    ini.UpdateFile();
}

void TfmAbs::SaveToIniIfLoggedOn(TExIniFile &ini)
{
    // With nobody logged on the settings are left unwritten.
    if (CurrentUser().LoggedOn())
        SaveToIni(ini);
}

void TfmAbs::LoadFromIni(TExIniFile &ini)
{
    const QString section = GetIniSection();
    m_rootColors = ini.ReadBool(section, QStringLiteral("RootColors"), GetDefaultUseRootColors());
    const TfmAbs *main = MainForm();
    if (m_rootColors) {
        // The main window is itself the source of the root colour, so it keeps the one it has.
        if (main && main != this)
            SetColorForm(main->GetColorForm());
    } else {
        // The stored colour counts only when the form does not follow the main window, although
        // SaveToIni writes it either way.
        SetColorForm(IntToColor(ini.ReadInteger(section, QStringLiteral("clForm"), ColorToInt(GetDefaultColorForm()))));
    }
    const int w = StoredExtent(ini.ReadInteger(section, QStringLiteral("W"), GetDefaultWidth()), GetDefaultWidth());
    const int h = StoredExtent(ini.ReadInteger(section, QStringLiteral("H"), GetDefaultHeight()), GetDefaultHeight());
    const int l = ini.ReadInteger(section, QStringLiteral("L"), GetDefaultLeft());
    const int t = ini.ReadInteger(section, QStringLiteral("T"), GetDefaultTop());
    const int ws = ini.ReadInteger(section, QStringLiteral("WS"), GetWindowStateCode());
    int dx = 0;
    int dy = 0;
    // Top-level windows are stored without the task bar offset: with an offset of 60, a left of
    // 160 is saved as 100 and loaded as 160 again. SaveToIni must subtract exactly what is added
    // here.
    if (!IsMdiChild())
        GetTaskBarOffset(dx, dy);
    const QRect area = IsMdiChild() ? PlacementArea() : AvailableScreenRect();
    // The sums are made in 64 bits, so a stored position near the limit of int cannot overflow
    // before it is clamped.
    SetFormRect(ClampPlacement(qint64(l) + dx, qint64(t) + dy, w, h, area));
    m_normalRect = FormRect();
    // The state comes after the rectangle, so that a window opened maximised has its normal place
    // to return to.
    SetWindowStateCode(ws);
    KeepOnScreen();
}

void TfmAbs::SaveToIni(TExIniFile &ini)
{
    const QString section = GetIniSection();
    ini.WriteBool(section, QStringLiteral("RootColors"), m_rootColors);
    ini.WriteInteger(section, QStringLiteral("clForm"), ColorToInt(GetColorForm()));
    ini.WriteInteger(section, QStringLiteral("WS"), GetWindowStateCode());
    int dx = 0;
    int dy = 0;
    if (!IsMdiChild())
        GetTaskBarOffset(dx, dy);
    // A maximised form saves WS 2 together with its normal rectangle, not the maximised one.
    const QRect normal = NormalRect();
    ini.WriteInteger(section, QStringLiteral("L"), normal.left() - dx);
    ini.WriteInteger(section, QStringLiteral("T"), normal.top() - dy);
    ini.WriteInteger(section, QStringLiteral("W"), normal.width());
    ini.WriteInteger(section, QStringLiteral("H"), normal.height());
    // The window system keeps no positions of minimised or maximised windows here.
    for (const char *key : {"MinX", "MinY", "MaxX", "MaxY"})
        ini.WriteInteger(section, QString::fromLatin1(key), -1);
}

void TfmAbs::ChooseColorForm()
{
    ChooseFormColors(*this);
}

void TfmAbs::ActivateForm()
{
    // An MDI child is only the content of its frame, so restoring and raising must address the
    // frame.
    QWidget *window = IsMdiChild() ? static_cast<QWidget *>(MdiWindow()) : this;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    // Among MDI children the area decides which is active; activateWindow serves top-level
    // windows.
    if (IsMdiChild())
        MdiWindow()->mdiArea()->setActiveSubWindow(MdiWindow());
    else
        activateWindow();
}

TDBGrid *TfmAbs::GetGridOfDataSource(const TDataSource *dataSource) const
{
    const auto grids = findChildren<TDBGrid *>();
    // The first match wins when several grids share the source; null is returned when none uses
    // it.
    for (TDBGrid *grid : grids)
        if (grid->DataSource() == dataSource)
            return grid;
    return nullptr;
}

void TfmAbs::ActivateControl(QWidget *control, bool postTab)
{
    // A control on a form not yet shown counts as invisible, so the call then does nothing.
    if (!control || !control->isEnabled() || !control->isVisible() || control->focusPolicy() == Qt::NoFocus)
        return;
    control->setFocus();
    // Posted, not sent: the Tab is handled once control returns to the event loop, after the focus
    // change. The event queue owns and deletes the event.
    if (postTab)
        QCoreApplication::postEvent(control, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}
