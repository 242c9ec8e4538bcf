/*
 * Gives source files one shared logging category.
 */
#pragma once

#include <QLoggingCategory>

namespace Tarvik {
/* Defined once, in tarviklogging.cpp; name and namespace must match. */
Q_DECLARE_LOGGING_CATEGORY(lcTarvik)
}
