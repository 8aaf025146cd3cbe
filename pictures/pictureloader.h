#pragma once

#include "picture.h"

#include <memory>
#include <string>

// Chooses the picture class by the extension after the file name's last dot,
// in any letter case: "jpg" and "jpeg" give a JpegPicture.
class PictureLoader
{
public:
    // Throws PictureError "Unknown picture file extension (.<ext>)" for any
    // other extension, before the file is opened, and the picture class's
    // errors when the file cannot be read.
    static std::unique_ptr<Picture> loadFromFile(const std::string &path);

    // The extension of path's file name without its dot, as written; empty
    // when the file name has no dot.
    static std::string extension(const std::string &path);
};
