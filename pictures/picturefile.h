#pragma once

#include <QByteArray>

#include <string>

namespace PictureFile {

// A larger file is not read. A photo of 4032 × 3024 at quality 100 and
// 4:4:4 takes about a byte a pixel; the file's memory beside a progressive
// picture's coefficients keeps the program under 160 MiB (see docs/decisions.md).
enum : qint64 { MaxBytes = qint64(20) << 20 };

// path made absolute against the current directory, as the messages show it.
std::string fullPath(const std::string &path);

// The whole content of the regular file at path, at most MaxBytes. Throws
// PictureError "Cannot open file "<full path>". <reason>" when the file is
// missing, unreadable, not a regular file ("Is a directory", "Not a regular
// file") or too large ("File too large"). Never blocks on a FIFO or device.
// A file that shrinks while it is read gives what it still holds.
QByteArray read(const std::string &path);

} // namespace PictureFile
