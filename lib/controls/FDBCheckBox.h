#pragma once

#include "lib/controls/FFieldsInfo.h"
#include "lib/controls/FieldControlKeys.h"
#include "lib/controls/FieldControlMarkedRows.h"
#include "lib/controls/InterfaceMode.h"
#include "platform/ui/TDBCheckBox.h"

#include <QMenu>
#include <QPointer>

#include <memory>

// The check box of the record pages: the shared keyboard of data forms, letter keys for yes (A, T, Y,
// Delete, numeric +) and no (N, F, numeric -), and Esc to undo the changes since entry.
class TFDBCheckBox : public TDBCheckBox
{
    Q_OBJECT
public:
    explicit TFDBCheckBox(QWidget *parent = nullptr);
    ~TFDBCheckBox() override;

    TInterfaceMode InterfaceMode() const { return m_interfaceMode; }
    void SetInterfaceMode(TInterfaceMode mode) { m_interfaceMode = mode; }
    TFFieldsInfo *FieldsInfo() const { return m_fieldsInfo; }
    void SetFieldsInfo(TFFieldsInfo *info);
    QMenu *PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(QMenu *menu) { m_popupMenu = menu; }

    TDuplicateQueryEvent OnDuplicateQuery;
    TDefaultDBValueEvent OnDefaultDBValue;

    TInterfaceToMarkedRows &MarkedRows();
    virtual void DoDefaultDBValue(TField *field);

protected:
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool keyDown(QKeyEvent *event);
    void setCheckedByKey(bool checked);
    void enter();

    TInterfaceMode m_interfaceMode = imOld;
    bool m_inside = false;
    bool m_changedSinceEntry = false;
    Qt::CheckState m_stateAtEntry = Qt::Unchecked;
    QPointer<TFFieldsInfo> m_fieldsInfo;
    QPointer<QMenu> m_popupMenu;
    std::unique_ptr<TCbMarkedRows> m_markedRows;
    TFieldKeys m_keys;
};
