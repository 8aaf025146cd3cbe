#include "picture.h"

Picture::~Picture() = default;
