#pragma once

#include "app/dialogs/TfmAskValue.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
struct TTskp;

// The tax-form types to choose from as a tree: OK for a leaf only, a double click on a leaf confirms,
// Enter on a node with children opens or closes it.
class TfmKAbsVyber : public TfmAbsDialog
{
    Q_OBJECT
public:
    explicit TfmKAbsVyber(QWidget *parent = nullptr);

    // Under the manager's button that opened it: its left edge, 10 pixels below it.
    void PlaceUnder(const QWidget *button);

    QLabel *laVyberte = nullptr;
    QTreeWidget *twTskp = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btStorno = nullptr;

protected:
    void OnKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    QVBoxLayout *m_column = nullptr;
};

// "Pořízení nového tiskopisu": the types by tax-period year and group.
class TfmKVyberNovy : public TfmKAbsVyber
{
    Q_OBJECT
public:
    explicit TfmKVyberNovy(QWidget *parent = nullptr);

    // The types in their order; the year 2002 is opened and its first entry selected.
    void Fill(const QList<const TTskp *> &types);
    // The type of the selected leaf; null when no leaf is selected.
    const TTskp *SelectedTskp() const;
};

// "Vytvořit kopii": the years into which a stored form of the source type can be copied, and the note of
// the copy.
class TfmKVyberRokKopie : public TfmKAbsVyber
{
    Q_OBJECT
public:
    explicit TfmKVyberRokKopie(QWidget *parent = nullptr);

    // The years of the types that have a counterpart of the source, the source's own year selected;
    // none without a source.
    void Fill(const QList<const TTskp *> &types, const TTskp *source, const QString &note);
    // The counterpart of the source in the selected year; null when no year is selected or it has none.
    const TTskp *SelectedTskp() const;
    QString Note() const;

    QLineEdit *fePozn = nullptr;

private:
    QList<const TTskp *> m_types;
    const TTskp *m_source = nullptr;
};
