/*
 * Picks the picture class from the path alone: the extension is lower-cased to compare, but kept
 * as written for the error message.
 */
#include "pictureloader.h"

#include "jpegpicture.h"
#include "pictureerror.h"

#include <algorithm>

namespace {

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        // Only ASCII letters change, so the locale cannot affect the match.
        return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c);
    });
    return text;
}

} // namespace

std::string PictureLoader::extension(const std::string &path)
{
    const std::size_t nameStart = path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1;
    const std::size_t dot = path.find_last_of('.');
    // A dot in a directory's name does not count: "a.b/c" has its dot at 1 and its name at 4.
    if (dot == std::string::npos || dot < nameStart)
        return {};
    return path.substr(dot + 1);
}

std::unique_ptr<Picture> PictureLoader::loadFromFile(const std::string &path)
{
    const std::string ext = extension(path);
    const std::string key = lowerCase(ext);
    if (key == "jpg" || key == "jpeg")
        return JpegPicture::loadFromFile(path);
    throw PictureError("Unknown picture file extension (" + (ext.empty() ? ext : "." + ext) + ")");
}
