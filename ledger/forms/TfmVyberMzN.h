#pragma once

#include "app/dialogs/TfmAskValue.h"

#include <QList>
#include <QString>

class QListWidget;

// One item of a check list: its text and the check flag the list keeps beside it (non-zero checked).
struct TVyberItem
{
    QString Text;
    int Object = 0;
};
using TVyberItems = QList<TVyberItem>;

// Lets the user check any number of the items of a list, at least one.
class TfmVyberMzN : public TfmAbsDialog
{
    Q_OBJECT
public:
    TfmVyberMzN(const QString &caption, const QString &prompt, const TVyberItems &items, bool fromObjects,
                bool checkAll, QWidget *parent = nullptr);

    // Widens the dialog to the prompt and keeps it centred when it stood at its default place.
    void FitToPrompt();
    void UpdateOkEnabled();
    // The check state of every item into its flag: 1 checked, 0 unchecked.
    void WriteChecks(TVyberItems &items) const;

    QWidget *paVyberte;
    QLabel *laVyberte;
    QListWidget *cklbItems;
    QPushButton *btOK;
    QPushButton *btStorno;
};

// True for OK; however the dialog closes, the items' flags receive the checks it ended with.
bool VyberMzN(const QString &caption, const QString &prompt, TVyberItems &items, bool fromObjects, bool checkAll);
