/*
 * Builds a row of two labelled, editable combo boxes and hands the boxes back through the
 * reference parameters for the caller to read.
 */
#include "exchange/csv/CsvSeparatorBoxes.h"

#include "exchange/csv/CsvText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

QHBoxLayout *MakeCsvSeparatorBoxes(QComboBox *&separator, QComboBox *&delimiter)
{
    auto *boxes = new QHBoxLayout;
    separator = new QComboBox;
    separator->setEditable(true);
    // The tab is offered as the text CsvSeparatorFromText recognises; typed into the box, a real
    // tab would be hard to see.
    separator->addItems({QStringLiteral(";"), QStringLiteral(","), CsvTabItem});
    delimiter = new QComboBox;
    delimiter->setEditable(true);
    delimiter->addItems({QStringLiteral("\""), QStringLiteral("'")});
    auto *sepLabel = new QLabel(QStringLiteral("&Oddělovač hodnot"));
    sepLabel->setBuddy(separator);
    auto *delLabel = new QLabel(QStringLiteral("O&mezovač hodnot"));
    delLabel->setBuddy(delimiter);
    boxes->addWidget(sepLabel);
    boxes->addWidget(separator);
    boxes->addWidget(delLabel);
    boxes->addWidget(delimiter);
    return boxes;
}
