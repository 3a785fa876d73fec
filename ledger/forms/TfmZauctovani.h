#pragma once

#include "data/CheckLists.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QScrollArea;
class TDataSource;
class TdmC;
class TFDBGrid;
class TField;
class TFTable;

// Which fields of the host's document table describe the document whose journal lines the page shows;
// an empty name is a field the host does not have.
struct TZauctovaniBinding
{
    TFTable *Source = nullptr;
    QString Agenda;
    QString DoklRada, DoklCislo, Klic, KdyUcPripad, DoklSRada, DoklSCislo, TypDokladuS, VarSym, ParZnak, Druh, Firma,
        UcetMD, UcetD, Castka, Stredisko, Vykon, Zakazka, Text, Poznamka;
    // The work table in the run's work folder ("ZauctP.DB" …).
    QString WorkTableName;
};

// The posting page of a document editor: the journal lines of the current document (or document
// line) in a work table of the journal's layout, each line saved here posted at once into the journal
// by the posting engine and each deleted line removed from it; the document's posted flag follows.
// Above the lines a label tells how much of the document's amount is still to be posted.
class TfmZauctovani : public QWidget
{
    Q_OBJECT
public:
    TfmZauctovani(TdmC &dm, TZauctovaniBinding binding, const QString &hostCaption, QWidget *parent = nullptr);
    ~TfmZauctovani() override;

    QScrollArea *sbAllPage;
    QWidget *Panel1;
    QLabel *laZbyva;
    TFDBGrid *FDBGridZauctovani;
    TFTable &taZauctovani() const { return *m_work; }
    TDataSource *dsZauctovani() const { return m_source.get(); }

    // Fills the work table again from the journal lines of the host's current record.
    void LoadZauctovani();
    double Zbyva() const { return m_zbyva; }
    bool IsItemPage() const { return !m_binding.Klic.isEmpty(); }

    // The record checks of a line (all, or only the one of Field); true when a message was added.
    bool CheckZauctovani(TCheckList &errors, TField *field);

    // After every saved or deleted line (the host reloads its pages).
    std::function<void()> OnZauctovaniChanged;
    // The grid's double-click (the host shows its list).
    std::function<void()> OnGridDblClick;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openWorkTable();
    void bindEvents();
    void recalcZbyva();
    void updateZbyvaLabel();
    QString caption() const;
    QString hostText(const QString &field) const;
    QVariant hostValue(const QString &field) const;
    int hostKlic() const;
    bool lineInPeriod() const;
    void newRecord();
    void beforePost();
    void beforeDelete();
    void afterChange();
    void validate(TField &field);
    void defaultValue(TField &field);

    TdmC &m_dm;
    TZauctovaniBinding m_binding;
    QString m_hostCaption;
    std::unique_ptr<TFTable> m_work;
    std::unique_ptr<TDataSource> m_source;
    double m_zbyva = 0;
    bool m_loading = false;
};
