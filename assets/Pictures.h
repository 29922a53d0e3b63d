// Loading of the window's pictures with their transparent colour.
#pragma once

#include <QPixmap>
#include <QString>

// Loads a picture (a resource path such as ":/pictures/ball.bmp" or a file) and returns it
// as a pixmap in which exactly the pixels of the colour of its bottom-left pixel are fully
// transparent and all others fully opaque with their own colour. A picture that cannot be
// loaded gives a null pixmap.
QPixmap LoadTransparentPicture(const QString& resourcePath);

// The same on an image already in memory; a null image gives a null image.
QImage MakeBottomLeftColourTransparent(const QImage& picture);
