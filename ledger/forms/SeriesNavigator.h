#pragma once

#include "platform/ui/TObjectTree.h"

#include <QString>
#include <QStringList>

class TDataSource;
class TExIniFile;
class TFTable;
class TTable;
class TfmAbsDbNvg;
class TdmL;

// The tree of document series on the left of an agenda window: the root "Vše" shows the documents of
// every series, a series node only that series' documents (the document table becomes a detail of
// the navigator's series table over its series field).

// What a series node carries.
class TAuxRada : public TTreeNodeObject
{
public:
    explicit TAuxRada(const QString &rada)
        : Rada(rada)
    {}
    QString Key() const override { return Rada; }
    QString Rada;
};

// Points the form's navigator table at the series table of the ledger module.
void PrepareNavigRady(TfmAbsDbNvg &form, TdmL &dm);
// Rebuilds the tree with the series of the agendas; the selected series stays selected while it
// exists, else the root is.
void FillNavigRadyForAgenda(TfmAbsDbNvg &form, const QString &agenda);
void FillNavigRadyForAgendas(TfmAbsDbNvg &form, const QStringList &agendas);
// Asked before the selected node changes: false when the form's record cannot be stored. Between the
// root and a series the form's first data set (and a second one, when a master source is given) is
// linked to or unlinked from the series.
bool CanChangeNavigRada(TfmAbsDbNvg &form, QTreeWidgetItem *newNode, TDataSource *masterSource2,
                        const QString &masterFields2);
// Binds the tree's change question to CanChangeNavigRada.
void BindNavigRady(TfmAbsDbNvg &form, TDataSource *masterSource2 = nullptr, const QString &masterFields2 = {});
// Relinks the table to a master (none: unlinks it), keeping its marked and current records.
void SetTableMaster(TFTable &table, TDataSource *masterSource, const QString &masterFields);
// The series node a window remembers in its section (its place in the tree) and the company it was
// chosen in: in another company that place holds another series, so the window shows every series.
void SaveNavigRada(const TfmAbsDbNvg &form, TExIniFile &ini, const QString &section);
void LoadNavigRada(TfmAbsDbNvg &form, const TExIniFile &ini, const QString &section);
// The series code of a node; empty for the root.
QString NavigRadaOf(const TfmAbsDbNvg &form, const QTreeWidgetItem *node);
