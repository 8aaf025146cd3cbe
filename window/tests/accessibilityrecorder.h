#pragma once

#include <QAccessible>
#include <QGuiApplication>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <private/qguiapplication_p.h>

#include <vector>

// Qt 6.4's public QAccessible::setActive only tells observers; the
// platform's own switch, which a screen reader flips, is private.
//
// Turns accessibility on, as a screen reader does, and notes every
// accessibility event the widgets send while it lives, with what an
// announcement or a notification shown said at that moment.
class AccessibilityRecorder {
public:
    struct Event {
        QObject *object;
        QAccessible::Event type;
        QString said;
    };

    AccessibilityRecorder()
    {
        events().clear();
        previous = QAccessible::installUpdateHandler(&record);
        platform()->setActive(true);
    }
    ~AccessibilityRecorder()
    {
        platform()->setActive(false);
        QAccessible::installUpdateHandler(previous);
    }

    // How many events of this type the object sent.
    static int count(QObject *object, QAccessible::Event type)
    {
        int n = 0;
        for (const Event &e : events())
            n += e.object == object && e.type == type;
        return n;
    }
    // What the object's events of this type said, in order.
    static QStringList said(QObject *object, QAccessible::Event type)
    {
        QStringList texts;
        for (const Event &e : events())
            if (e.object == object && e.type == type)
                texts << e.said;
        return texts;
    }
    static void clear() { events().clear(); }

private:
    static std::vector<Event> &events()
    {
        static std::vector<Event> recorded;
        return recorded;
    }
    static void record(QAccessibleEvent *event)
    {
        Event recorded{event->object(), event->type(), {}};
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement)
            recorded.said = static_cast<QAccessibleAnnouncementEvent *>(event)->message();
#endif
        if (event->type() == QAccessible::ObjectShow) {
            QAccessibleInterface *shown = event->accessibleInterface();
            if (shown && shown->role() == QAccessible::Notification)
                recorded.said = shown->text(QAccessible::Name);
        }
        events().push_back(recorded);
    }
    static QPlatformAccessibility *platform() { return QGuiApplicationPrivate::platformIntegration()->accessibility(); }

    QAccessible::UpdateHandler previous = nullptr;
};
