#pragma once

#include "app/QFAbs.h"

class QPushButton;
class QTableWidget;
class TDefGroupSelection;

// "Skupiny formulářů": which groups of form definitions the update offers. The group names are fixed;
// only their use is switched, one by one or all at once.
class TfmDefGr : public TfmAbs
{
    Q_OBJECT
public:
    TfmDefGr(TDefGroupSelection &groups, QWidget *parent = nullptr);
    ~TfmDefGr() override;

    void MarkAll(bool select);

    QTableWidget *grDefGr = nullptr;
    QPushButton *btnFormOzn = nullptr;
    QPushButton *btnFormZrus = nullptr;
    QPushButton *bibOK = nullptr;

private:
    void Fill();

    TDefGroupSelection &m_groups;
};

// Shows the group dialog modally, then saves the selection into the station configuration whatever
// button closed it.
void ShowDefGroupsDialog(TDefGroupSelection &groups, const QString &cfgFile);
