#pragma once

#include <QString>

#include <cstdint>

class TUdrzbaItem;
class TUdrzbaItems;

// Status icons of the maintenance window, by their place in its image list.
enum TUdrzbaIcon
{
    uiNone = -1,
    uiErrors = 0,
    uiOk = 1,
    uiNotAvailable = 2,
    uiAborted = 3,
    uiRunning = 4,
    uiRepaired = 5,
    uiWarnings = 6
};

// How one item or the whole run ended, as the maintenance window shows it.
struct TUdrzbaVerdict
{
    bool Red = true;
    int Icon = uiNone;
    QString ResultText; // the list's column
    QString StatusText; // the headline at the end
    QString AdviceText;
};

TUdrzbaVerdict UdrzbaVerdict(std::uint8_t status, std::uint8_t rebuildResult, std::uint8_t checkResult, int critical,
                             int errors, int warnings);
TUdrzbaVerdict UdrzbaVerdict(const TUdrzbaItem &item);
TUdrzbaVerdict UdrzbaVerdict(const TUdrzbaItems &items);
