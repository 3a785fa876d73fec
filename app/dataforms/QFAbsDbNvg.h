#pragma once

#include "app/dataforms/QFAbsDb.h"

#include <memory>

class QLabel;
class QSplitter;
class TDataSource;
class TObjectTree;
class TTable;

// The database window with a navigator: a tree left of the detail panel in which the user picks the
// part of the data the grid shows. What the tree holds and how a node filters the grid is the agenda's
// business; this base gives the panel, the tree's keys, a table of its own for the tree's data, the
// remembered panel width and the lock.
class TfmAbsDbNvg : public TfmAbsDb
{
    Q_OBJECT
public:
    explicit TfmAbsDbNvg(QWidget *parent = nullptr);
    ~TfmAbsDbNvg() override;

    QSplitter *Splitter2;
    QWidget *paNavig;
    QLabel *laObsah;
    TObjectTree *twNavig;
    TTable *NavigatorTable() const { return m_table.get(); }
    TDataSource *NavigatorSource() const { return m_source.get(); }

    // A table the navigator shows has changed: the agenda rebuilds its tree.
    virtual void TableChanged(TTable &table) { (void)table; }
    virtual void ExecNavigatorAssist() {}
    virtual QWidget *GetNavigatorTarget() const;
    void ClearNavigator();
    bool IsNavigatorNodeSelected() const;
    // The key of the record the navigator's selected node stands for; empty at the root or without one.
    QString SelectedNodeKey() const;

    void SetViewMode(int mode) override;
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    void LockEditControls() override;
    void UnlockEditControls() override;
    bool ExecFieldAssist() override;
    void PreparePopupMenu() override;
    TDataSource *GetActiveDataSource() const override;
    int NavigatorWidth() const;
    int DetailSideWidth() const override;
    void SetNavigatorWidth(int width);

protected:
    void OnDestroy() override;
    // The default detail height and form width of the open company's kind, never smaller than what shows
    // the detail whole in this program's font; applied as the user's layout allows: a new default height
    // returns the window to its default size (in the combined view unless one panel fills it), the same
    // one only when the window has its default size already.
    void ApplyDefaultSize(int detailHeight, int formWidth);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool navigatorKey(int key, Qt::KeyboardModifiers modifiers);

    std::unique_ptr<TTable> m_table;
    std::unique_ptr<TDataSource> m_source;
    int m_pendingWidth = -1;
    int m_navigatorWidth = 0; // asked for; stands until the window is laid out
    bool m_treeLocked = false;
};

// Every open navigator window is told that the table changed.
void RefreshNavigators(TTable &table);
