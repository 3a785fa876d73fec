/*
 * Returns the primary screen's full geometry, taskbars included; needs a QGuiApplication.
 */
#include "TestScreen.h"

#include <QGuiApplication>
#include <QScreen>

QRect Screen()
{
    return QGuiApplication::primaryScreen()->geometry();
}
