#pragma once

#include <QChar>
#include <QString>

// The text with every letter that carries diacritics replaced by its plain letter ("Žluťoučký kůň"
// gives "Zlutoucky kun"), for file names, codes and exchange files. Every other character, including
// letters without a plain form and signs such as "€", stays as it is, so the length does not change.
QString RemoveDiacritics(const QString &s);

// The next form of Ch in its accent cycle (A, Á, Â, Ä, Ă, Ą, A, ...); the edit controls apply it to the
// character before the caret. A character without a cycle gives itself.
QChar NextAccentedChar(QChar ch);
