// Errors that the program raises and that reach the user through the error report.
#pragma once

#include <QString>

#include <stdexcept>

// A picture file that exists but cannot be read as a picture.
class EInvalidGraphic : public std::runtime_error {
public:
    EInvalidGraphic() : std::runtime_error("Bitmap image is not valid") {}
};
