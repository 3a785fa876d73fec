#pragma once

#include "lib/controls/FFieldsInfo.h"
#include "lib/controls/FieldControlKeys.h"
#include "lib/controls/FieldControlMarkedRows.h"
#include "lib/controls/InterfaceMode.h"
#include "platform/ui/TDBRadioGroup.h"

#include <QMenu>
#include <QPointer>

#include <memory>

// The radio group of the record pages: the shared keyboard of data forms; on a button Up and Down move
// between the records (with Ctrl they change the chosen button), and Esc undoes the changes since entry.
class TFDBRadioGroup : public TDBRadioGroup
{
    Q_OBJECT
public:
    explicit TFDBRadioGroup(QWidget *parent = nullptr);
    ~TFDBRadioGroup() override;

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
    // Gives the focus to the chosen button, or to the first one when none is chosen.
    void FocusSelectedButton();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyDown(QKeyEvent *event);
    bool buttonKey(QKeyEvent *event);
    void entered();
    QWidget *focusAnchor() const;

    TInterfaceMode m_interfaceMode = imOld;
    bool m_inside = false;
    QPointer<TFFieldsInfo> m_fieldsInfo;
    QPointer<QMenu> m_popupMenu;
    std::unique_ptr<TRgMarkedRows> m_markedRows;
    TFieldKeys m_keys;
};
