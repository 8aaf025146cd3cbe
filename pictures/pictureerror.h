#pragma once

#include <stdexcept>
#include <string>

// A picture that cannot be read or decoded. The message is shown as it is in
// the error box, which adds the final full stop:
//   Cannot open file "/srv/game/baraban/plus.jpg". No such file or directory
//   JPEG error #55
class PictureError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
