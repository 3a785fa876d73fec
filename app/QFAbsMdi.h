#pragma once

#include "app/QFAbs.h"

#include <optional>

// The base of every window inside the main window's client area. It enters the main window's window
// list when shown and leaves it when destroyed, places itself relative to the client area and keeps
// inside it, and remembers the user's size so that the default-size command can toggle back to it.
class TfmAbsMdi : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmAbsMdi(QWidget *parent = nullptr);
    ~TfmAbsMdi() override;

    virtual void RegisterInWindowList();
    void RestoreDesignSize() override;
    void RestoreUserSize();
    void SetCaption(const QString &caption);
    void KeepOnScreen() override;
    void LoadFromIni(TExIniFile &ini) override;

    QIcon WindowImage() const;
    QRect FormRect() const override;

protected:
    void FormCreate() override;
    void OnShow() override;
    void OnActivate() override;
    void OnClose(TCloseAction &action) override;
    void OnDestroy() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void SetFormRect(const QRect &rect) override;
    QRect PlacementArea() const override;
    int GetWindowStateCode() const override;
    void SetWindowStateCode(int code) override;

private:
    // The placement read from the settings waits until the window stands in the client area.
    void ApplyPendingPlacement();
    void RememberUserSize();

    QRect m_userRect;
    QRect m_pendingRect;
    std::optional<int> m_pendingState;
    bool m_frameWatched = false;
    bool m_closedMaximized = false; // maximised when the user closed it
};

// The window lies wholly inside the client area (or touches its top or left edge from inside).
bool IsFormInsideClientArea(const TfmAbs &form);
// The window has its design size and lies inside the client area.
bool IsFormDefaultSize(const TfmAbs &form);
