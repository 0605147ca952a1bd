/*
 * Holds the application title in one function-local static string that both accessors read and
 * replace.
 */
#include "common/ApplicationTitle.h"

namespace PxUtils {

namespace {

QString &storedTitle()
{
    static QString title;
    return title;
}

} // namespace

QString ApplicationTitle()
{
    return storedTitle();
}

void SetApplicationTitle(const QString &title)
{
    storedTitle() = title;
}

} // namespace PxUtils
