#pragma once

#include <QList>
#include <QString>

// What Qt said while its platform was starting, read after the start
// failed: whether it failed only for want of a display it could reach, or
// for a reason of its own (a platform plugin that cannot be found, or one
// that cannot be loaded, such as for a missing library).
class StartFailure {
public:
    struct Line {
        QString category;  // Qt's logging category, "default" for plain qWarning
        QString message;
    };

    explicit StartFailure(QList<Line> lines);

    // No reason but the display's: no display, or one that refused the
    // connection.
    bool onlyForWantOfADisplay() const;

    // The sentence after what failed, for a start with a reason of its own.
    QString sentence() const;

private:
    QList<Line> lines;
};
