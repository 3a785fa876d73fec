#pragma once

class QHBoxLayout;
class QPushButton;
class TForm;

// The OK and Storno buttons of a modal form in a row of their own, to the right: OK ends the form with
// mrOk, Storno and Esc with mrCancel. The row is the caller's to place; widgets that go before the
// buttons are inserted at its start.
struct TDialogButtons
{
    QHBoxLayout *Row = nullptr;
    QPushButton *OK = nullptr;     // object name "btOK"
    QPushButton *Storno = nullptr; // object name "btStorno"
};

enum class TOkDefault
{
    Yes,
    No
}; // whether Enter presses OK

TDialogButtons AddDialogButtons(TForm &form, TOkDefault okDefault = TOkDefault::Yes);
