#pragma once

#include <QAction>
#include <QKeySequence>

#include <functional>

class QShortcut;

// A command of a form: caption, shortcut, and handlers for running it and for updating its state.
// A hidden action keeps its shortcut, as a hidden menu item does.
class TAction : public QAction
{
    Q_OBJECT
public:
    explicit TAction(QWidget *owner, const QString &caption = {}, const QKeySequence &shortCut = {});

    std::function<void(TAction &)> OnExecute;
    std::function<void(TAction &)> OnUpdate;

    // Updates the state first and runs OnExecute only when the action is then enabled.
    bool Execute();
    void Update();

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
    QKeySequence ShortCut() const { return shortcut(); }
    void SetShortCut(const QKeySequence &shortCut);
    // Where the shortcut works: inside the owner while the focus is there (the default), or in the
    // owner's whole window while it is active, also when no control of it has the focus.
    void SetShortCutContext(Qt::ShortcutContext context);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }

private:
    void SyncHiddenShortCut();

    QWidget *m_owner;
    bool m_enabled = true;
    bool m_visible = true;
    QShortcut *m_hiddenShortCut = nullptr;
    Qt::ShortcutContext m_context = Qt::WidgetWithChildrenShortcut;
};
