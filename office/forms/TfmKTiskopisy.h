#pragma once

#include "app/QFAbsSpravce.h"
#include "office/FormKompasStart.h"
#include "office/tskp/FormExchange.h"

#include <optional>

class QPushButton;
class QTimer;

// "Tiskopisy": the manager of the company's tax forms, so far the start of a new form in the external
// form-filling program and the storing of what the user saves there. One window at a time.
class TfmKTiskopisy : public TfmAbsSpravce
{
    Q_OBJECT
public:
    explicit TfmKTiskopisy(QWidget *parent = nullptr);
    ~TfmKTiskopisy() override;

    static TfmKTiskopisy *Instance();

    // "&Nový ...": a new form in the form-filling program of the station's forms folder, blank or filled
    // from a value text; refused while a form is open there.
    void NovyTiskopis(const QString &valueText = {});
    void ApplyFormAccess() override;
    void OnFirmaChanged() override;

    // A form is open in the form-filling program.
    bool IsBusy() const { return m_exchange.has_value(); }
    // One look at what the form-filling program reports; the timer calls it every 500 ms while busy.
    void PollExchange();
    // The register row of the form last stored.
    std::optional<int> CurrentKlic() const { return m_currentKlic; }

    QPushButton *btFA = nullptr;
    QTimer *Timer1 = nullptr;
    // How the form-filling program is started; tests put their own here.
    TProgramStarter Starter = StartDetached;

protected:
    void InitAccessEntity() override;
    void OnDestroy() override;

private:
    void endExchange();

    std::optional<TFormExchange> m_exchange;
    std::optional<int> m_currentKlic;
};

// Opens the manager or brings it forward; true when it was open already.
bool OpenKTiskopisy();

// Hands a value text to the form-filling program as a new form through the manager, which stores the
// form when the user saves it there; an empty text asks for a blank form.
void CreateTskpFromData(const QString &valueText);
