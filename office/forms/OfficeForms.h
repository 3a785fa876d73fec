#pragma once

#include <QString>

class TForm;

// The windows of the vehicle log and the consumption book. Each opener shows the one window of its class,
// creating it when it is not open, and answers whether it was open already (then it is only brought
// forward). Opening one without an open company is an error that says so.
bool OpenKAuta();
bool OpenKJizdy();
bool OpenKTypySpotreb();
bool OpenKSpotreby();
bool OpenKCesty();

// The open window of an office class by its name (compared ignoring case); null when it is not open.
TForm *FindKForm(const QString &className);

// The office's list windows by class name ("TfmKAuta", "TfmKTypySpotreb", "TfmKcesty", ignoring case):
// opened when Open, answered when open; any other name is the ledger lists' dispatcher's to answer.
TForm *GetKFormByClassName(const QString &className, bool &activated, bool open, bool &known);

// The openers, the start-up places and the dispatcher of these windows.
void RegisterOfficeForms();
void UnregisterOfficeForms();
