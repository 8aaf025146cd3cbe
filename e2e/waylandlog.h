#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// libwayland's account of a client's messages (WAYLAND_DEBUG=client), in
// either of the forms it has printed: up to 1.22
//   [1234.567]  -> wl_surface@7.attach(wl_buffer@20, 0, 0)
// and from 1.23 on, with the event queue named and "#" before the id
//   [1234.567] {Default Queue}  -> wl_surface#7.attach(wl_buffer#20, 0, 0)
// Objects read back as "interface@id" whichever form the log has.
class WaylandLog {
public:
    struct Message {
        // From the client ("->"), else an event from the compositor.
        bool sent = false;
        // "wl_surface@7"
        QString object;
        // "attach"
        QString name;
        // "wl_buffer@20", "0", "0"; an object made by the request as
        // "new id wl_buffer@20". Split at each ", ", which none of the
        // messages read here has inside a string.
        QStringList arguments;
    };

    // The messages of text, in order; other lines, and a last line not yet
    // ended, are left out.
    static QList<Message> read(const QString &text);

    // The object an argument names, "wl_buffer@20" for "new id wl_buffer@20"
    // too; empty for any other argument.
    static QString objectIn(const QString &argument);
};
