#pragma once

#include "app/dataforms/QFAbsDbNvg.h"

#include <QDateTime>
#include <QVariant>

#include <memory>

class TCodeNavigator;
class TField;
class TdmK;

// The vehicle log: the trips of every vehicle, or of the one chosen in the tree of vehicles, with the
// values a new trip is proposed, templates, and the repetition of a trip on dates the user describes.
// The rules of the trips are the office module's.
class TfmKJizdy : public TfmAbsDbNvg
{
    Q_OBJECT
public:
    explicit TfmKJizdy(TdmK &dm, QWidget *parent = nullptr);
    ~TfmKJizdy() override;

    TCodeNavigator &Navigator() const { return *m_navigator; }
    // "Opakování záznamu": copies of the current trip on the dates of the repetition dialog.
    void OpakovaniZaznamu();
    bool Generating() const { return m_generating; }
    QDateTime LastDatumOdjezdu() const { return m_lastOdjezd; }
    QDateTime LastDatumPrijezdu() const { return m_lastPrijezd; }
    // The value the default-value command proposes for a trip field.
    QVariant JizdyDefaultValue(const TField &field) const;

    QString GetReportGroupName() const override { return QStringLiteral("KnihaJizd"); }
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    void TableChanged(TTable &table) override;
    void ExecNavigatorAssist() override;
    void OnFirmaChanged() override;
    void UpdateMenuItems() override;
    void NotifyDataChange(TDataSource &sender, TField *field) override;
    void ApplyVzorText(const QString &text) override;
    QString GetDefaultVzorName() const override;

protected:
    void InitAccessEntity() override;
    void OnDestroy() override;
    QStringList VzorKeptFields() const override;

private:
    void buildDetail();
    void wireDefaults();

    TdmK &m_dm;
    std::unique_ptr<TCodeNavigator> m_navigator;
    QDateTime m_lastOdjezd = QDateTime::currentDateTime();
    QDateTime m_lastPrijezd = QDateTime::currentDateTime();
    bool m_generating = false;
};
