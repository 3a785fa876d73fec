#pragma once

#include "app/AllFormList.h"
#include "app/MainSettings.h"
#include "app/QFAbs.h"
#include "platform/ui/TMdiArea.h"

#include <QHash>
#include <QList>

class QListWidget;
class QListWidgetItem;
class QMenu;
class QSplitter;
class QToolBar;
class TStatusBar;

// The program's MDI frame: main menu, the three toolbars, the window bar beside the client area and the
// status bar. It holds the user's program-wide settings, pushes colours into the open windows and
// offers the agendas that the modules registered; an agenda nobody registered is offered disabled.
class TfmMain : public TfmAbs
{
    Q_OBJECT
public:
    // The parameter of a window-list change.
    enum WindowListChange
    {
        WindowAddedOrChanged = 1,
        WindowClosed = 2
    };

    explicit TfmMain(QWidget *parent = nullptr);
    ~TfmMain() override;

    TMdiArea *MdiArea() const { return m_area; }
    template <class F>
    F *AddChild(FormPtr<F> form)
    {
        return m_area->AddChild(std::move(form));
    }
    QList<TForm *> MdiChildren() const;
    // The program's forms in the order they are told of changes: this one, its children, the others.
    QList<TfmAbs *> ScreenForms() const;
    TfmAbs *GetActiveChild() const;
    TfmAbs *GetActiveDbForm() const;
    TfmAbs *GetActiveTskpForm() const;
    // The client area in screen coordinates: windows are centred in it and kept inside it.
    QRect ClientBevelRect() const;

    // Caption, menus and status.
    void UpdateCaption();
    void UpdateAllMenus();
    // The focus moved to another control: the window that holds it hears of it (its UpdateState).
    void ActiveControlChanged(QWidget *now);
    void UpdateStatusUser();
    void SetStatusText(const QString &text);
    bool SuspendMenuUpdate() const { return m_suspendMenuUpdate; }
    void SetSuspendMenuUpdate(bool on) { m_suspendMenuUpdate = on; }
    QAction *MenuItem(const QString &name) const { return m_items.value(name); }
    // The item's hint followed by its shortcut in brackets when it has one.
    QString MenuItemHint(const QString &name) const;
    QToolBar *Toolbar(const QString &name) const;
    void ArrangeToolbars();

    // The company service calls these after it opened or closed a company: every form of the program,
    // this one among them.
    void NotifyFirmaChanged();
    void NotifyFirmaSettingsChanged();
    void OnFirmaChanged() override;
    void OnFirmaSettingsChanged() override;
    TfmAbs *ApplySubjectKind() override;
    void ApplyFormAccess() override;
    // The shell's windows by class name: opened when their module registered them, else nothing.
    void OpenFirmyManager();
    void OpenProgramMap();
    void OpenUsersManager();
    void OpenSestavy();

    // Transitions that may close the open company or the windows that depend on the user.
    void OnUserChanged();
    void OnDataConnectionChanging();
    void OnDataConnectionChanged();
    void OnUserLoggingOff();

    // Children by kind. A kind is a class name, so a kind whose windows do not exist yet counts none.
    int CountChildren(const char *className) const;
    bool HasDbChild() const;
    int CountDbFormsByPrefix(const QString &prefix) const;
    void CloseFormsOfClass(const char *className);
    // The database windows except the clients list; errors while closing are ignored.
    void CloseDbForms();
    // Each closes every window of its kind unless one of them has already agreed to close; true when
    // none of them is left.
    bool ClosePreviews();
    bool CloseTskpForms();
    // Closes, last first, the data windows that hold no record being edited (the clients list stays);
    // true when none is left editing.
    bool CloseIdleDataForms();
    // CloseIdleDataForms; when a record is still being edited, tells the user with text and answers false.
    bool CheckNoUnsavedRecords(const QString &text);
    // Before a run that closes the data windows: with one open (the clients list aside) the user is asked
    // the question first; true when none is open or the user agreed.
    bool AskToCloseDataForms(const QString &question) const;
    // The top-level or child window of the class, or nullptr.
    TForm *FindForm(const char *className) const;

    // Window list and window bar.
    TAllFormList &WindowList() { return m_windowList; }
    QListWidget *WindowBar() const { return m_windowBar; }
    void WindowListChanged(int change);
    void RefreshWindowBar();
    void WindowBarItemClick(QListWidgetItem *item);
    void CloseAllWindows();
    void MinimizeAllWindows();
    void ToggleWindowBar();
    int WindowBarWidth() const;
    void SetWindowBarWidth(int width);

    // Record choice: on while a data window waits for a record from a code-list window. Turning it off
    // tells every data window to forget its part in the choice (choiceModeEnded).
    bool ChoiceMode() const { return m_choiceMode; }
    void SetChoiceMode(bool on);
    bool OpeningChoice = false;       // a choice is being opened
    bool ReturningFromChoice = false; // the focus goes back to the window that asked

    // Settings.
    TMainSettings &Settings() { return m_settings; }
    void SetColorForm(const QColor &color) override;
    void SetRootGridColor(const QColor &color);
    void SetRootCalcColor(const QColor &color);
    void SetRootLkpColor(const QColor &color);
    void SetRootSelColor(const QColor &color);
    void SetInterfaceMode(TInterfaceMode mode) override;
    void SetBackgroundMode(int mode);
    void SetBackgroundFile(const QString &fileName);
    QString GetDefaultBackgroundFile() const;
    void SaveSettingsNow();
    // The confirmations reach every data module, then the settings are written.
    void ApplyAndSaveSettings();
    void LoadToolbarPositions();
    void SaveToolbarPositions(TExIniFile &ini);
    void BringAppToFront();
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    QString GetUserIniName() const override;
    // Writes the windows open now, the active one and the open company into the StartUp section.
    void WriteStartUp();
    // Ends the program as Konec does but asks nothing (a logout, `kill`): once the program is idle, with
    // no dialog open, the message loop ends without the windows' close questions. What they still edit
    // is dropped when the start-up frees them afterwards (FreeChildrenUnasked).
    void EndUnasked();
    bool EndingUnasked() const { return m_endingUnasked; }
    // Frees every child window without its close question, the edits still open in its data cancelled.
    void FreeChildrenUnasked();

    int GetCenteredTop() const override;
    int GetCenteredLeft() const override;
    int GetDefaultTop() const override;
    int GetDefaultLeft() const override;
    int GetDefaultWidth() const override;
    int GetDefaultHeight() const override;

Q_SIGNALS:
    void choiceModeEnded();
    // The user's program settings were applied; the windows that keep copies of them take them again.
    void settingsApplied();

protected:
    // Esc ends many windows, never the program.
    bool CanCloseByEscape() const override { return false; }
    void OnClose(TCloseAction &action) override;
    void OnDestroy() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildMenus();
    void BuildToolbars();
    void BuildWindowMenu();
    void RunMenuItem(const QString &name);
    // Visibility, captions and hints of the items by the open company, its books and the user's rights.
    void ApplyMenuStates();
    // The keys that only the enabled one of several items may carry.
    void ApplyMenuShortCuts();
    // The view items follow the active database window.
    void ApplyViewModeStates();
    void TidyMenus();
    template <class F>
    void ForEachChildWithRootColors(F &&f) const;
    QList<TForm *> ChildrenOfClass(const char *className) const;
    TForm *GetActiveChildOfClass(const char *className) const;
    QList<TfmAbs *> EditingDataForms() const;
    void releaseCallbacks();
    bool CloseUnlessOneAgreed(const char *className);

    TMdiArea *m_area;
    QSplitter *m_splitter;
    QListWidget *m_windowBar;
    TStatusBar *m_statusBar;
    QMenu *m_windowMenu = nullptr;
    QList<QAction *> m_windowMenuEntries;
    QHash<QString, QAction *> m_items; // menu items and tool buttons by component name
    QList<QToolBar *> m_toolbars;
    TAllFormList m_windowList;
    TMainSettings m_settings;
    QPixmap m_background;
    int m_windowBarWidth = 0;
    bool m_suspendMenuUpdate = false;
    bool m_closing = false;
    bool m_choiceMode = false;
    bool m_endingUnasked = false;
    QMetaObject::Connection m_endUnaskedWatch;
};

// The one main window, or nullptr while none exists.
TfmMain *MainForm();
