// Readable QString and QChar values in test failure messages.
#pragma once

#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(QChar ch, std::ostream* os) {
    *os << "U+" << std::hex << static_cast<unsigned>(ch.unicode()) << std::dec;
}
