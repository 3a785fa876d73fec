/*
 * Writes both sample documents into one pack by stepping the writer's document number before each
 * AddDocument.
 */
#include "SamplePack.h"

void WriteSamplePack(const QString &fileName)
{
    SampleWriter writer;
    writer.Create();
    for (writer.document = 1; writer.document <= 2; ++writer.document)
        writer.AddDocument();
    writer.SaveToFile(fileName);
}
