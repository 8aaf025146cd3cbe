#pragma once

#include <QAccessible>
#include <QGuiApplication>
#include <QObject>

#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <private/qguiapplication_p.h>

#include <vector>

// Qt 6.4's public QAccessible::setActive only tells observers; the
// platform's own switch, which a screen reader flips, is private.
//
// Turns accessibility on, as a screen reader does, and notes every
// accessibility event the widgets send while it lives.
class AccessibilityRecorder {
public:
    struct Event {
        QObject *object;
        QAccessible::Event type;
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
    static void clear() { events().clear(); }

private:
    static std::vector<Event> &events()
    {
        static std::vector<Event> recorded;
        return recorded;
    }
    static void record(QAccessibleEvent *event) { events().push_back({event->object(), event->type()}); }
    static QPlatformAccessibility *platform() { return QGuiApplicationPrivate::platformIntegration()->accessibility(); }

    QAccessible::UpdateHandler previous = nullptr;
};
