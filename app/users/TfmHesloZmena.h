#pragma once

#include "platform/ui/TForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Sets a password: the new one typed twice. The caller reads the new password from edNove.
class TfmHesloZmena : public TForm
{
    Q_OBJECT
public:
    explicit TfmHesloZmena(QWidget *parent = nullptr);

    void Setup(const QString &userName);

    QLabel *laUserName = nullptr;
    QLineEdit *edNove = nullptr;
    QLineEdit *edOvereni = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btStorno = nullptr;

protected:
    void OnCreate() override;
    void OnShow() override;
    void OnCloseQuery(bool &canClose) override;
};
