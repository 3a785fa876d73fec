#include "tests/support/ShownDiscrepancies.h"

#include "data/Nesrovnalosti.h"

ShownDiscrepancies::ShownDiscrepancies()
{
    TNesrovnalostiServices::Window = [this](TNesrovnalostiModel &model) {
        QStringList lines;
        for (int row = 0; row < model.rowCount(); ++row)
            lines << model.Entry(row).Text;
        Shown.push_back(lines);
        return TNesrovnalostiAnswer{};
    };
    TNesrovnalostiServices::FocusField = [](TField &) {};
}

ShownDiscrepancies::~ShownDiscrepancies()
{
    TNesrovnalostiServices::Window.Reset();
    TNesrovnalostiServices::FocusField.Reset();
}
