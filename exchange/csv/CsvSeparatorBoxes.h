#pragma once

class QComboBox;
class QHBoxLayout;

// The separator and delimiter choice of the CSV settings page, the same in the export and the import
// wizard so a file written by one is read by the other with the same choices.
QHBoxLayout *MakeCsvSeparatorBoxes(QComboBox *&separator, QComboBox *&delimiter);
