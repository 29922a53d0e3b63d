// Lets GoogleTest show Qt strings as text in failure messages.
#pragma once

#include <QString>
#include <QStringView>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(QStringView s, std::ostream* os) {
    *os << '"' << s.toString().toStdString() << '"';
}
