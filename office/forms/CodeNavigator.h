#pragma once

#include "platform/ui/TObjectTree.h"

#include <QString>

class TExIniFile;
class TFTable;
class TfmAbsDbNvg;

// The tree of an office window's code list (the vehicles of the vehicle log, the consumption types of
// the readings): the root "Vše" shows the records of every code, a code node only that code's (the
// window's table becomes a detail of the navigator's copy of the code list over KeyField). The marked
// records stay marked when the tree switches between all and one code.
class TCodeNavigator
{
public:
    // Points the form's navigator table at Codes (the module's code list) and binds the tree's change to
    // Table.
    TCodeNavigator(TfmAbsDbNvg &form, TFTable &codes, TFTable &table, const QString &keyField);

    // Rebuilds the tree from the code list; the selected code stays selected while it exists, else the
    // root is (and every record is shown).
    void Fill();
    // The code of the selected node; empty at the root.
    QString Selected() const;
    bool Select(const QString &code);
    bool Filling() const { return m_filling; }
    // The code list of the company open now.
    void FollowCompany(TFTable &codes);
    // Unlinks the table: the window goes, the module's table stays.
    void Release();

    // The selected node's place in the tree, per company, under the key "SelectedNode".
    void Save(TExIniFile &ini, const QString &section) const;
    void Load(const TExIniFile &ini, const QString &section);

private:
    bool changing(QTreeWidgetItem *node);
    void link(bool oneCode);

    TfmAbsDbNvg &m_form;
    TFTable &m_table;
    QString m_keyField;
    bool m_filling = false;
    bool m_linked = false;
};

// What a code node carries.
class TAuxKeyString : public TTreeNodeObject
{
public:
    explicit TAuxKeyString(const QString &key)
        : Key(key)
    {}
    QString GetKey() const { return Key; }
    QString Key;
};
