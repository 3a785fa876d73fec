#pragma once

#include "app/QFAbsMdi.h"
#include "app/map/MapHotSpots.h"

#include <QMap>

class QLabel;
class QStackedWidget;
class QToolButton;
class QTreeWidget;

// "Mapa programu": the program's main functions as pictures on thematic sheets; a hot spot opens what
// it shows, and one that is not available now is grey and does nothing.
class TfmGrMapa : public TfmAbsMdi
{
    Q_OBJECT
public:
    explicit TfmGrMapa(QWidget *parent = nullptr);
    ~TfmGrMapa() override;

    static TfmGrMapa *Instance();

    void RefreshData() override;
    void OnFirmaChanged() override { RefreshData(); }
    TfmAbs *ApplySubjectKind() override;
    void ApplyFormAccess() override { RefreshData(); }
    void OnFirmaSettingsChanged() override { EvaluateHotSpots(); }
    int GetDefaultTop() const override { return 10; }
    int GetDefaultLeft() const override { return 10; }

    void SelectSheet(const QString &id);
    QString CurrentSheet() const { return m_current; }
    void EvaluateHotSpots();
    QToolButton *HotSpotButton(const QString &name) const { return m_buttons.value(name); }
    // Replaces the environment availability is judged by (the running program's by default).
    void SetEnvironment(std::function<TMapEnvironment()> environment) { m_environment = std::move(environment); }

    QTreeWidget *twNavig = nullptr;
    QLabel *laPopis = nullptr;
    QStackedWidget *nbSheets = nullptr;

protected:
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    void OnClose(TCloseAction &action) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *BuildSheet(const TMapSheet &sheet);

    QMap<QString, QWidget *> m_pages;
    QMap<QString, QToolButton *> m_buttons;
    QMap<QObject *, QString> m_descriptions;
    QString m_current;
    QString m_stored = QStringLiteral("IdSprava");
    std::function<TMapEnvironment()> m_environment = ProgramMapEnvironment;
};
