#pragma once

#include "platform/sys/Registry.h"
#include "platform/ui/TForm.h"

#include <QList>
#include <QString>

#include <functional>

class TBoFirma;
class TfmFirmaAbsPage;

// The pages of the company settings dialog by class name. The module that owns a page registers its
// factory; a node whose page nobody registered is listed disabled.
using TFirmaPageFactory = std::function<FormPtr<TfmFirmaAbsPage>()>;
TNamedRegistry<TFirmaPageFactory> &FirmaPageFactories();

// One node of the settings tree.
struct TFirmaPageNode
{
    QString Caption;
    bool Root = false; // false: a child of the last root before it
    QString PageClass;
    bool Available = false; // its page is registered
};

// The nodes of the tree for the company, in order; rootCaption is the caption of the first node.
QList<TFirmaPageNode> FirmaPageTree(const TBoFirma &firma, const QString &rootCaption);
