#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

class QHBoxLayout;

class QFontMetrics;
class QGridLayout;
class QGroupBox;
class QWidget;
class TDataSource;
class TFDBCheckBox;
class TFDBEdit;
class TField;

// Labelled rows of data edits in a group of a record editor (or in a page of one): a caption on the
// left, the row's edits beside it.
class TEditorRows
{
public:
    TEditorRows(QWidget *group, TDataSource *source);

    // Edits (object name, field) of the fields the data set has, in a row behind the caption; the
    // caption's mnemonic focuses the first of them.
    QList<QWidget *> Row(const QString &caption, std::initializer_list<std::pair<const char *, const char *>> fields);
    // Captions of the columns of the cell rows below them, from the first column of edits on.
    void Headings(const QStringList &captions);
    // Edits in a row behind the caption, each in its own column, so that the edits of several such rows
    // stand under one another and under their headings.
    QList<QWidget *> Cells(const QString &caption,
                           std::initializer_list<std::pair<const char *, const char *>> fields);
    TFDBCheckBox *Check(const char *name, const QString &caption, const char *field);
    // A widget across both columns.
    void Add(QWidget *widget);

private:
    TFDBEdit *boundEdit(QWidget *parent, const char *name, const char *fieldName);
    void addCaption(const QString &caption, const QList<QWidget *> &controls);

    QWidget *m_group;
    TDataSource *m_source;
    QGridLayout *m_layout;
    int m_row = 0;
};

// A titled group of a record editor.
QGroupBox *EditorGroup(QWidget *parent, const QString &title, const char *name);

// The standard page of a document's detail panel: a widget named "paStandard" filling the panel, and the
// row its editor groups stand in.
struct TStandardPage
{
    QWidget *Page;
    QHBoxLayout *Row;
};
TStandardPage AddStandardPage(QWidget *detailPanel);

// The narrowest an edit of the field is shown: a date, an amount or a short code whole.
int MinimumEditWidth(const TField &field, const QFontMetrics &metrics);
