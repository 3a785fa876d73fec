#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

class QGridLayout;
class QLabel;
class QToolButton;
class QWidget;
class TDataSource;
class TFDBCheckBox;
class TFDBEdit;
class TFDBGrid;
class TFDBRadioGroup;

// The controls the settings pages are built from, bound to a field of a data source.

// A captioned edit of the field in row Row of a two-column grid (caption, edit) at column Column*2.
TFDBEdit *AddFieldEdit(QGridLayout &grid, int row, int column, const QString &caption, const QString &field,
                       TDataSource *source);
TFDBCheckBox *NewFieldCheck(QWidget *parent, const QString &caption, const QString &field, TDataSource *source);
TFDBRadioGroup *NewFieldRadio(QWidget *parent, const QString &title, const QStringList &items,
                              const QStringList &values, const QString &field, TDataSource *source);

// A code list shown on a page: its caption, the button that opens the list's own window and the grid.
struct TCodeListBlock
{
    QWidget *Box = nullptr;
    QLabel *Label = nullptr;
    QToolButton *Button = nullptr;
    TFDBGrid *Grid = nullptr;
    int Entity = 0;   // the list's access entity; 0: none
    QString ListForm; // the class of the list's own window
};

// Builds the block; the button opens the list's window when the program has it, else it stays off.
TCodeListBlock NewCodeListBlock(QWidget *parent, const QString &name, const QString &caption, TDataSource *source,
                                std::initializer_list<const char *> columns, const QString &listForm, int entity);
// Shows the block unless the user has no access to its list; its grid stays editable.
void ApplyCodeListAccess(TCodeListBlock &block);
// Whether the list's own window is open (it then owns a pending edit of the list).
bool IsListFormOpen(const QString &listForm);
