#pragma once

#include <QString>

#include <utility>
#include <vector>

// The additional codes of the Intrastat goods codes of mineral oils, lubricants, bitumen, ethers and
// fatty-acid methyl esters, each with its description, in the order they are offered; empty for any other
// goods code.
std::vector<std::pair<QString, QString>> IntraDoplnkoveKody(const QString &kodZbozi);
