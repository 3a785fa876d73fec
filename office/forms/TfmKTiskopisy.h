#pragma once

#include "app/QFAbsSpravce.h"
#include "office/FormKompasStart.h"

class QPushButton;

// "Tiskopisy": the manager of the company's tax forms, so far the start of a new form in the external
// form-filling program. One window at a time.
class TfmKTiskopisy : public TfmAbsSpravce
{
    Q_OBJECT
public:
    explicit TfmKTiskopisy(QWidget *parent = nullptr);
    ~TfmKTiskopisy() override;

    static TfmKTiskopisy *Instance();

    // "&Nový ...": a blank new form in the form-filling program of the station's forms folder.
    void NovyTiskopis();
    void ApplyFormAccess() override;

    QPushButton *btFA = nullptr;
    // How the form-filling program is started; tests put their own here.
    TProgramStarter Starter = StartDetached;

protected:
    void InitAccessEntity() override;
    void OnDestroy() override;
};

// Opens the manager or brings it forward; true when it was open already.
bool OpenKTiskopisy();
