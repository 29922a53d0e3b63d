// Errors that the program raises and that reach the user through the error report.
#pragma once

#include "PictureFile.h"

#include <QString>

#include <stdexcept>

// A picture file that exists but cannot be read as a picture.
class EInvalidGraphic : public std::runtime_error {
public:
    EInvalidGraphic() : std::runtime_error("Bitmap image is not valid") {}
};

// A picture file with more pixels than the program shows (see MaxPicturePixels).
class EPictureTooLarge : public std::runtime_error {
public:
    EPictureTooLarge(qint64 width, qint64 height)
        : std::runtime_error(QStringLiteral("Bilden är för stor: %1 × %2 bildpunkter. "
                                            "Den får ha högst %3 × %3 bildpunkter eller lika "
                                            "många i andra proportioner.")
                                 .arg(width)
                                 .arg(height)
                                 .arg(MaxPictureSide)
                                 .toStdString()) {}
};
