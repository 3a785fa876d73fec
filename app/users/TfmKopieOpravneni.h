#pragma once

#include "platform/ui/TForm.h"

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class TBoFirmy;
class TBoUser;

// Adds a company to a user's rights with a copy of the rights of one of the user's branches.
class TfmKopieOpravneni : public TForm
{
    Q_OBJECT
public:
    explicit TfmKopieOpravneni(QWidget *parent = nullptr);
    ~TfmKopieOpravneni() override;

    void Setup(TBoUser &user);
    // The id of the company chosen to be added, or -1.
    int GetTargetId() const;

    std::unique_ptr<TBoFirmy> Firmy;
    QLabel *laPridatProSubjekt = nullptr;
    QComboBox *cbPridatKomu = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *cbPrevzitZ = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btStorno = nullptr;

protected:
    void OnCreate() override;
    void OnClose(TCloseAction &action) override;

private:
    TBoUser *m_user = nullptr; // not owned
};
