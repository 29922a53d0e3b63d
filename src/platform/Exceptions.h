// Errors that the program raises and that reach the user through the error report.
#pragma once

#include "PictureFile.h"
#include "TextOf.h"

#include <QString>

#include <stdexcept>

// A picture file that exists but cannot be read as a picture.
class EInvalidGraphic : public std::runtime_error {
public:
    EInvalidGraphic()
        : std::runtime_error(std::string(texts::Swedish(texts::Text::BackgroundNotBitmap))) {}
};

// A picture file with more pixels than the program shows (see MaxPicturePixels).
class EPictureTooLarge : public std::runtime_error {
public:
    EPictureTooLarge(qint64 width, qint64 height)
        : std::runtime_error(qText(texts::Text::PictureTooLarge)
                                 .arg(width)
                                 .arg(height)
                                 .arg(MaxPictureSide)
                                 .toStdString()) {}
};
