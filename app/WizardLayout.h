#pragma once

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// The controls both wizards share: a picture on the left, the page area, and the row of the back,
// next and cancel buttons at the bottom.
struct TWizardLayout
{
    QFrame *Panel1 = nullptr; // picture and page area
    QFrame *Panel2 = nullptr; // the button row
    QFrame *Panel3 = nullptr;
    QFrame *Panel5 = nullptr; // the picture's panel
    QFrame *Panel6 = nullptr;
    QFrame *paMain = nullptr; // where the descendant places its pages
    QFrame *paButtons = nullptr;
    QLabel *Image1 = nullptr;
    QPushButton *bibZpet = nullptr;
    QPushButton *bibDalsi = nullptr;
    QPushButton *bibStorno = nullptr;

    // Builds the controls into the client area; the button row's panel gets the given name.
    void Build(QWidget *client, const char *buttonPanelName);
};

// The next button's caption on the last page and on the others.
const char *WizardNextCaption(bool isLast);
