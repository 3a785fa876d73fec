/*
 * Runs CardPicturePath over a table of names against a pictures folder inside a temporary
 * directory, and once with no folder at all. An accepted name has to give the absolute path in
 * that folder, a refused one an empty string. The picture itself is not created, so a path may be
 * returned for a file that does not exist.
 */
#include "stock/forms/CardPicture.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A card's picture name comes from the data: only a bare file name reaches a picture, and only in the
// pictures folder.
TEST(CardPicture, OnlyABareNameInThePicturesFolderNamesAPicture)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath(QStringLiteral("Obrazky"));
    const struct
    {
        const char *name;
        const char *fileName;
        bool inFolder;
    } cases[] = {
        {"a bare name", "rohlik.jpg", true},
        {"a name with blanks around", " rohlik.jpg ", true},
        {"empty", "", false},
        {"the parent folder", "..", false},
        {"climbing out", "../tajne.txt", false},
        {"climbing out the other way", "..\\tajne.txt", false},
        {"an absolute path", "/etc/passwd", false},
        {"a drive", "C:tajne.txt", false},
        {"a subfolder", "jine/rohlik.jpg", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = CardPicturePath(folder, QString::fromUtf8(c.fileName));
        // The accepted rows share one expected path, so " rohlik.jpg " also checks that the blanks
        // are trimmed.
        if (c.inFolder)
            EXPECT_EQ(path, QDir(folder).absoluteFilePath(QStringLiteral("rohlik.jpg")));
        else
            EXPECT_TRUE(path.isEmpty()) << path.toStdString();
    }
    EXPECT_TRUE(CardPicturePath(QString(), QStringLiteral("rohlik.jpg")).isEmpty()) << "no pictures folder";
}
