#pragma once

#include "app/dataforms/QFAbsDbNvg.h"

#include <memory>

class TDataSource;
class QTreeWidgetItem;
class TMemTable;
class TdmS;

// The list of Intrastat records: all of them, or one direction's ("Dovoz", "Vyvoz") chosen in the
// navigator. A record is added only with a direction chosen, and takes it; the country of dispatch is
// locked on a dispatch record.
class TfmIntrastat : public TfmAbsDbNvg
{
    Q_OBJECT
public:
    explicit TfmIntrastat(TdmS &dm, QWidget *parent = nullptr);
    ~TfmIntrastat() override;

    QString GetReportGroupName() const override { return QStringLiteral("Intrastat"); }
    // The direction of the navigator's chosen row (1 arrival, 2 dispatch).
    int GetDovozVyvoz() const;
    // Shows every record: the document commands call it before they mark the records they found.
    void SelectAllNode();
    // Selects the node of a direction; false when the user stayed where he was.
    bool SelectDirection(int dovozVyvoz);
    void FillNavigator();
    // The country of dispatch is typed for arrivals only.
    void UpdateZemeOdPrijAccess();

    void NotifyDataChange(TDataSource &sender, TField *field) override;
    void NotifyAfterScroll(TDataSet &dataSet) override;
    void OnFirmaChanged() override;

protected:
    void InitAccessEntity() override;

private:
    void buildDetail();
    bool changing(QTreeWidgetItem *node);
    void link(bool oneDirection);

    TdmS &m_dm;
    std::unique_ptr<TMemTable> m_obsah;
    std::unique_ptr<TDataSource> m_obsahSource;
    bool m_building = false;
    bool m_linked = false;
};
