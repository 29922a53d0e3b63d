// The window's way into the catalogue of the program's texts.
#pragma once

#include "Texts.h"

#include <QString>

inline QString qText(texts::Text text) {
    const std::string_view swedish = texts::Swedish(text);
    return QString::fromUtf8(swedish.data(), static_cast<qsizetype>(swedish.size()));
}
