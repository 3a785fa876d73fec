#pragma once

#include <QString>
#include <QStringList>

// An archive cut into blocks of given sizes, as plain byte pieces: the first block keeps the
// archive's name, block n (from 2) takes its name with the extension ".%03d" of n. Joined in order
// they give the archive back.

// The name of block n (1 = the archive itself).
QString BlockFileName(const QString &archive, int number);
// Cuts the archive into blocks (the first of firstSize bytes, the others of nextSize), the further
// blocks named after blockName (the archive's own name when empty); answers the further blocks written.
// A size below 1 leaves the archive whole. Throws Exception, removing what it wrote.
QStringList SplitIntoBlocks(const QString &archive, qint64 firstSize, qint64 nextSize, const QString &blockName = {});
// The further blocks that lie beside the archive, in order (empty when it is whole).
QStringList FurtherBlocks(const QString &archive);
// Joins the archive and its further blocks into target. Throws Exception.
void JoinBlocks(const QString &archive, const QString &target);
// The archive a chosen file belongs to: a block name ("x.002") gives the first block's ("x.zip").
QString ArchiveOfBlock(const QString &file);
