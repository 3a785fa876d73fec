#pragma once

#include <QMainWindow>

#include <memory>
#include <utility>

class QMdiSubWindow;

// What happens to a form that agreed to close.
enum TCloseAction
{
    caNone,
    caHide,
    caFree,
    caMinimize
};

// The result of a modal form; a non-zero value set while the form runs modal closes it.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

class TForm;

// Frees a form the way the form frees itself: OnDestroy first, then the window.
struct FormDeleter
{
    void operator()(TForm *form) const;
};
template <class F>
using FormPtr = std::unique_ptr<F, FormDeleter>;

// The base of every window: a top-level window, a modal dialog or an MDI child of TMdiMainForm.
// Forms are made by Create<F>(…) so that OnCreate runs on the whole object, and end by Free() (directly,
// through FormPtr, or after a close with caFree), which runs OnDestroy before the window goes.
class TForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;

    template <class F, class... Args>
    static FormPtr<F> Create(Args &&...args)
    {
        F *form = new F(std::forward<Args>(args)...);
        static_cast<TForm *>(form)->RunCreate(); // frees the form when OnCreate fails
        return FormPtr<F>(form);
    }

    // The client area that holds the form's controls.
    QWidget *ClientArea() const;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString &caption) { setWindowTitle(caption); }
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    bool KeyPreview() const { return m_keyPreview; }
    void SetKeyPreview(bool on);

    // Asks OnCloseQuery, then OnClose decides what the close does.
    void Close() { close(); }
    virtual bool CloseQuery();
    // The answer of the last close query: a form that agreed is on its way out.
    bool CloseQueryAgreed() const { return m_closeQueryAgreed; }

    // Shows the form modal to the application and returns its modal result.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return m_modalResult; }
    void SetModalResult(TModalResult result);
    bool IsModal() const { return m_modalLoop != nullptr; }

    bool IsMdiChild() const { return MdiWindow() != nullptr; }
    QMdiSubWindow *MdiWindow() const;
    bool IsActive() const { return m_active; }
    bool IsDestroying() const { return m_freed; }
    // Released and waiting to be freed: the form takes no keys or commands meanwhile.
    bool IsReleased() const { return m_released; }

    void Free();
    void Release(); // frees the form once the current event is done

    // Runs the OnUpdate handlers of the form's actions; also done whenever the application goes idle.
    void UpdateActions();

protected:
    virtual void OnCreate() {}
    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnCloseQuery(bool &canClose) {}
    // The default action is caHide, for an MDI child caMinimize.
    virtual void OnClose(TCloseAction &action) {}
    virtual void OnDestroy() {}
    // With key preview on, every key pressed in the form's controls comes here first; set key to 0 to
    // keep it from the control.
    virtual void OnKeyDown(int &key, Qt::KeyboardModifiers shift) {}

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TMdiArea;

    void RunCreate();
    void SetActive(bool active);
    void CloseModal();
    void ApplyCloseAction(TCloseAction action);
    QWidget *Container();

    int m_tag = 0;
    bool m_keyPreview = false;
    bool m_active = false;
    bool m_freed = false;
    bool m_released = false;
    bool m_freeAfterModal = false;
    bool m_closeQueryAgreed = false;
    TModalResult m_modalResult = mrNone;
    class QEventLoop *m_modalLoop = nullptr;
};
