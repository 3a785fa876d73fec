#pragma once

#include "lib/controls/EditFrame.h"
#include "lib/controls/FFieldsInfo.h"
#include "lib/controls/FieldControlKeys.h"
#include "lib/controls/FieldControlMarkedRows.h"
#include "lib/controls/InterfaceMode.h"
#include "platform/ui/TDBEdit.h"

#include <QColor>
#include <QMenu>
#include <QPointer>

#include <memory>

// The field edit of the record pages: the shared keyboard of data forms and the frame mode, in which the
// entered value is shown highlighted, the first typed character replaces it and the arrows, Home and End
// move between the fields. Enter moves to the next field and from the last one to the next record.
class TFDBEdit : public TDBEdit
{
    Q_OBJECT
public:
    explicit TFDBEdit(QWidget *parent = nullptr);
    ~TFDBEdit() override;

    TInterfaceMode InterfaceMode() const { return m_interfaceMode; }
    void SetInterfaceMode(TInterfaceMode mode) { m_interfaceMode = mode; }
    bool Frame() const { return m_frame; }
    void SetFrame(bool on);
    TFFieldsInfo *FieldsInfo() const { return m_fieldsInfo; }
    void SetFieldsInfo(TFFieldsInfo *info);
    // The normal background; the form framework greys read-only fields.
    void SetEditColor(const QColor &color);
    QMenu *PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(QMenu *menu) { m_popupMenu = menu; }
    int LastTextLen = 0; // kept for the form framework

    TDuplicateQueryEvent OnDuplicateQuery;
    TDefaultDBValueEvent OnDefaultDBValue;
    TKeyEnterPressEvent OnKeyEnterPress;

    TInterfaceToMarkedRows &MarkedRows();
    virtual void DoDefaultDBValue(TField *field);

protected:
    virtual void DoKeyEnterPress(QWidget *sender, QWidget *&nextControl);

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool systemKey(QKeyEvent *event);
    bool frameKeyDown(QKeyEvent *event);
    bool plainKeyDown(QKeyEvent *event);
    void frameEnter();
    void plainEnter();
    void toggleAppendMode();
    void showPopupMenu(const QPoint &globalPos);
    void endFrameSelectingAll();
    void typeCharacter(QKeyEvent *event);
    void applyColors();

    TInterfaceMode m_interfaceMode = imOld;
    bool m_frame = false;
    bool m_inside = false;
    bool m_exiting = false;
    TEditFrameClicks m_clicks;
    QColor m_normalColor;
    QColor m_normalTextColor;
    QPointer<TFFieldsInfo> m_fieldsInfo;
    QPointer<QMenu> m_popupMenu;
    std::unique_ptr<TEditMarkedRows> m_markedRows;
    TFieldKeys m_keys;
};
