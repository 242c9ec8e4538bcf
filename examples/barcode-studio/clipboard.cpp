/*
 * Replaces the system clipboard's content with the given text.
 */
#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void Clipboard::copy(const QString &text)
{
    // Needs a live QGuiApplication.
    QGuiApplication::clipboard()->setText(text);
}
