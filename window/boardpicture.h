#pragma once

#include <memory>

class Picture;

// The built-in picture of the whole board, shown before any file is read.
std::unique_ptr<Picture> loadBoardPicture();
