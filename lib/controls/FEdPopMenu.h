#pragma once

#include <QMenu>
#include <QPointer>

#include <functional>

class TField;

// The ready-made pop-up menu of the data controls: record commands (new, delete, edit, cancel, store,
// mark, find next), field commands (sorting, duplicating, default value, tab-stop and duplicate flags)
// and the export and import entries. Just before it pops up it takes the state of the control the user
// is in; the items it does not handle itself go to OnItemClick.
class TFEdPopMenu : public QMenu
{
    Q_OBJECT
public:
    explicit TFEdPopMenu(QWidget *parent = nullptr);

    void UpdateEdPopMenu();

    std::function<void(QAction *item)> OnItemClick;

    QAction *miUpravaPohledu;
    QMenu *miPohledy;
    QAction *miSestavy;
    QAction *miFunkce;
    QAction *miNavigator;
    QMenu *miZaznam;
    QMenu *miUdaj;
    QMenu *miExport;

    QAction *miNovy;
    QAction *miSmazat;
    QAction *miEditovat;
    QAction *miZrusitZmeny;
    QAction *miUlozitAAktualizovat;
    QAction *miOznacZaznam;
    QAction *miOznacVse;
    QAction *miNajitDalsi;

    QAction *miAZorder;
    QAction *miZAorder;
    QAction *miNOorder;
    QAction *miDuplikovat;
    QAction *miDefaultValue;
    QAction *miTabelator;
    QAction *miDuplikace;

    QAction *miExportDoExcelu;
    QAction *miExportDoTextu;
    QAction *miImportZTetxu;

private:
    QAction *item(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut = {});
    QMenu *submenu(const char *name, const QString &caption);
    void itemClick(QAction *item);
    void fieldDefaultValue(QWidget *control, TField *field);
    void duplicate(QWidget *control, TField &field);

    QPointer<QWidget> m_preparedFor; // the control the menu was prepared for
};

// Lets a control's pop-up menu take the control's state when it is a TFEdPopMenu.
void PrepareEdPopMenu(QMenu *menu);
