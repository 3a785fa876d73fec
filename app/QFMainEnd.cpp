// The end of the program without a question, as a logout or `kill` asks for it.

#include "app/QFMain.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QThread>

void TfmMain::EndUnasked()
{
    if (m_endUnaskedWatch)
        return;
    // Only the outermost loop going idle says that nothing runs below it: no question waits for its
    // answer, no work of a window is half done. A dialog open now is left to the user; the end follows it.
    m_endUnaskedWatch = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                                [this] {
                                    if (QThread::currentThread()->loopLevel() != 1 || QApplication::activeModalWidget())
                                        return;
                                    disconnect(m_endUnaskedWatch);
                                    m_endingUnasked = true;
                                    Close();
                                });
}

void TfmMain::FreeChildrenUnasked()
{
    const QList<TForm *> children = MdiChildren();
    for (TForm *child : children) {
        if (auto *form = qobject_cast<TfmAbs *>(child))
            form->CancelEdits();
        child->Free();
    }
}
