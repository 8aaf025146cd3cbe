#pragma once

#include <QByteArray>

#include <string>

namespace PictureFile {

enum : qint64 { MaxBytes = qint64(64) << 20 };

// path made absolute against the current directory, as the messages show it.
std::string fullPath(const std::string &path);

// The whole content of the regular file at path, at most MaxBytes. Throws
// PictureError "Cannot open file "<full path>". <reason>" when the file is
// missing, unreadable, not a regular file ("Is a directory", "Not a regular
// file") or too large ("File too large"). Never blocks on a FIFO or device.
QByteArray read(const std::string &path);

} // namespace PictureFile
