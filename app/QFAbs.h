#pragma once

#include "lib/controls/InterfaceMode.h"
#include "platform/ui/TForm.h"

#include <QColor>
#include <QRect>
#include <QString>

class TAccessEntity;
class TAction;
class TDataSource;
class TDBGrid;
class TExIniFile;

// The root of every window the program shows itself. It keeps each form's placement and colour per
// user in the user's settings file, checks the user's access right on the form's agenda, carries the
// colour scheme the main window pushes into every open form, and offers the hooks through which the
// main window and the company switch talk to any form.
class TfmAbs : public TForm
{
    Q_OBJECT
public:
    // The right that means no access at all to an agenda.
    static constexpr int NoAccessRight = 10;

    explicit TfmAbs(QWidget *parent = nullptr);
    ~TfmAbs() override;

    const TAccessEntity *AccessEntity() const { return m_accessEntity; }
    const QString &BaseCaption() const { return m_baseCaption; }
    bool UsesRootColors() const { return m_rootColors; }
    int DesignWidth() const { return m_designWidth; }
    int DesignHeight() const { return m_designHeight; }
    bool Marking() const { return m_marking; }
    QColor GridColor() const { return m_gridColor; }
    QColor CalcColor() const { return m_calcColor; }
    QColor LkpColor() const { return m_lkpColor; }
    QColor SelColor() const { return m_selColor; }
    QColor InactiveTextColor() const { return m_inactiveTextColor; }
    QColor InactiveColor() const { return m_inactiveColor; }
    QColor HighlightTextColor() const { return m_highlightTextColor; }
    QColor HighlightColor() const { return m_highlightColor; }
    TInterfaceMode InterfaceMode() const { return m_interfaceMode; }

    virtual void SetBaseCaption(const QString &caption);
    virtual void SetColorForm(const QColor &color);
    virtual QColor GetColorForm() const { return m_formColor; }
    virtual bool GetDefaultUseRootColors() const { return true; }
    void SetUseRootColors(bool on) { m_rootColors = on; }
    // The colour dialog of this form, from its window menu.
    virtual void ChooseColorForm();
    virtual QColor GetDefaultColorForm() const { return m_designColor; }
    virtual void SetMarking(bool on) { m_marking = on; }
    virtual void SetGridColor(const QColor &color);
    virtual void SetCalcColor(const QColor &color);
    virtual void SetLkpColor(const QColor &color);
    virtual void SetSelColor(const QColor &color) { m_selColor = color; }
    virtual void SetInactiveTextColor(const QColor &color) { m_inactiveTextColor = color; }
    virtual void SetHighlightTextColor(const QColor &color) { m_highlightTextColor = color; }
    virtual void SetHighlightColor(const QColor &color);
    virtual void SetInterfaceMode(TInterfaceMode mode);
    virtual QString GetIniSection() const { return GetDefaultIniSection(); }
    QString GetStationIniSection() const;

    // Placement. Left and top are those of the window's frame, width and height those of the form.
    virtual int GetCenteredTop() const;
    virtual int GetCenteredLeft() const;
    virtual int GetDefaultTop() const { return GetCenteredTop(); }
    virtual int GetDefaultLeft() const { return GetCenteredLeft(); }
    virtual int GetDefaultWidth() const { return FormRect().width(); }
    virtual int GetDefaultHeight() const { return FormRect().height(); }
    bool HasDesignSize() const;
    virtual void RestoreDesignSize();
    virtual void KeepOnScreen();
    void SetDefaultWidth(int width) { m_designWidth = width; }
    virtual bool CanCloseByEscape() const { return true; }

    // Settings in the user's settings file.
    void LoadSettings();
    void SaveSettings();
    virtual void LoadFromIni(TExIniFile &ini);
    virtual void SaveToIni(TExIniFile &ini);
    void SaveToIniIfLoggedOn(TExIniFile &ini);
    virtual QString GetDefaultIniSection() const;
    virtual QString GetUserIniName() const;
    virtual bool IsStartUpForm() const { return true; }

    // Hooks of the main window, the openers and the company switch.
    virtual void UpdateState() {}
    virtual void ActivateForm();
    virtual void PreviewBasicReport() {}
    virtual void PrintBasicReport() {}
    virtual bool HasBasicReport() const { return false; }
    virtual void ApplyFormAccess();
    virtual TDBGrid *GetGridOfDataSource(const TDataSource *dataSource) const;
    virtual void OnFirmaChanged() {}
    virtual void OnFirmaSettingsChanged() {}
    virtual TfmAbs *ApplySubjectKind() { return this; }
    virtual void RefreshData() {}
    virtual bool ExecCalculator() { return false; }
    virtual bool ExecValueList() { return false; }
    virtual bool IsEditing() const { return false; }
    // Drops what is being edited in the window's data without a question: the program ends by a signal.
    virtual void CancelEdits() {}

    // The rectangle of the window as placement sees it: the frame's left and top, the form's width and
    // height; MDI children in the coordinates of the client area.
    virtual QRect FormRect() const;

    bool IsLoadingOrDestroying() const { return m_loading || IsDestroying(); }
    // Focuses the control when it can take the focus; with postTab the focus then moves on.
    void ActivateControl(QWidget *control, bool postTab);

protected:
    // The constructor steps that need the whole object: access check, creation handler, key preview.
    void OnCreate() override;
    // The creation handler: remembers the design size and colour and loads the settings.
    virtual void FormCreate();
    void OnDestroy() override;
    void OnKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void resizeEvent(QResizeEvent *event) override;

    virtual void InitAccessEntity() {}
    void SetAccessEntity(const TAccessEntity *entity) { m_accessEntity = entity; }
    // True when the current user has no access to the form's agenda.
    bool LacksAccess() const;

    virtual void SetFormRect(const QRect &rect);
    // The area new windows are centred in and kept inside.
    virtual QRect PlacementArea() const;
    // The window state as stored: 0 normal, 1 minimised, 2 maximised.
    virtual int GetWindowStateCode() const;
    virtual void SetWindowStateCode(int code);
    // The normal rectangle, also while the window is minimised or maximised.
    QRect NormalRect() const;
    void RememberNormalRect();

private:
    void CheckFormAccess();
    QString CreateErrorText(const char *step, const QString &message) const;

    const TAccessEntity *m_accessEntity = nullptr;
    QString m_baseCaption;
    int m_designWidth = 0;
    int m_designHeight = 0;
    QColor m_designColor;
    QRect m_normalRect;
    bool m_loading = true;
    bool m_marking = false;
    QColor m_gridColor;
    QColor m_calcColor;
    QColor m_lkpColor;
    QColor m_selColor;
    QColor m_inactiveTextColor;
    QColor m_inactiveColor;
    QColor m_highlightTextColor;
    QColor m_highlightColor;
    TInterfaceMode m_interfaceMode = imOld;
    QColor m_formColor;
    bool m_rootColors = true;
    TAction *m_restoreDefaultSize = nullptr;
};
