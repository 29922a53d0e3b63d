/*
 * Asks the system locale afresh on every call and caches nothing.
 */
#include "Locale.h"

#include <QLocale>

QString SystemDecimalSeparator() {
    const QString separator = QLocale::system().decimalPoint();
    return separator.isEmpty() ? QStringLiteral(".") : separator;
}
