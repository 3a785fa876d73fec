#pragma once

#include "platform/ui/TObjectTree.h"

#include <QString>

class TFTable;
class TfmAbsDbNvg;
class TdmS;

// The tree of warehouses on the left of the price list and the movements list: the root "Vše" shows the
// records of every warehouse, a warehouse node only that warehouse's (the window's table becomes a detail
// of the navigator's warehouse table over its field Sklad).
class TWarehouseNavigator
{
public:
    // Points the form's navigator table at the warehouses and binds the tree's change to Table, which
    // shows one warehouse in the order of Index.
    TWarehouseNavigator(TfmAbsDbNvg &form, TdmS &dm, TFTable &table, const QString &index);

    // Rebuilds the tree; the selected warehouse stays selected while it exists, else the root is.
    void Fill();
    // The warehouse of the selected node; empty at the root.
    QString Selected() const;
    bool Select(const QString &sklad);
    bool Filling() const { return m_filling; }
    // The company's warehouses are read anew after a company change.
    void FollowCompany(TdmS &dm);

private:
    bool changing(QTreeWidgetItem *node);
    void link(bool oneWarehouse);

    TfmAbsDbNvg &m_form;
    TFTable &m_table;
    QString m_index;
    bool m_filling = false;
    bool m_linked = false;
};

// What a warehouse node carries.
class TAuxSklad : public TTreeNodeObject
{
public:
    explicit TAuxSklad(const QString &sklad)
        : Sklad(sklad)
    {}
    QString Key() const override { return Sklad; }
    QString Sklad;
};
