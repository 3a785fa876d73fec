#include "platform/ui/TAction.h"

#include <QShortcut>
#include <QWidget>

TAction::TAction(QWidget *owner, const QString &caption, const QKeySequence &shortCut)
    : QAction(caption, owner)
    , m_owner(owner)
{
    // The shortcut works wherever the focus is inside the owner (the form), also inside an MDI child.
    setShortcutContext(m_context);
    owner->addAction(this);
    connect(this, &QAction::triggered, this, [this] { Execute(); });
    SetShortCut(shortCut);
}

bool TAction::Execute()
{
    Update();
    if (!m_enabled)
        return false;
    if (OnExecute)
        OnExecute(*this);
    return true;
}

void TAction::Update()
{
    if (OnUpdate)
        OnUpdate(*this);
}

void TAction::SetShortCut(const QKeySequence &shortCut)
{
    setShortcut(shortCut);
    SyncHiddenShortCut();
}

void TAction::SetShortCutContext(Qt::ShortcutContext context)
{
    m_context = context;
    setShortcutContext(context);
    if (m_hiddenShortCut)
        m_hiddenShortCut->setContext(context);
}

void TAction::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    setEnabled(enabled);
    SyncHiddenShortCut();
}

void TAction::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    setVisible(visible);
    SyncHiddenShortCut();
}

void TAction::SyncHiddenShortCut()
{
    // Qt drops the shortcut of an invisible action; a shortcut of our own stands in while it is hidden.
    const bool needed = !m_visible && !shortcut().isEmpty();
    if (needed && !m_hiddenShortCut) {
        m_hiddenShortCut = new QShortcut(m_owner);
        m_hiddenShortCut->setContext(m_context);
        connect(m_hiddenShortCut, &QShortcut::activated, this, [this] { Execute(); });
    }
    if (m_hiddenShortCut) {
        m_hiddenShortCut->setKey(shortcut());
        m_hiddenShortCut->setEnabled(needed && m_enabled);
    }
}
