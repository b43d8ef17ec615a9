#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace quillfen {

// A filter that sees every widget's events in the application, each kind installed once.
class ApplicationWidgetFilter : public QObject {
public:
    using QObject::QObject;

    // Installs one filter of this kind on the application; calling again, or before there is an
    // application, does nothing.
    template <class Filter> static void installOnce() {
        static QPointer<Filter> installed;
        if (installed || !qApp)
            return;
        installed = new Filter(qApp);
        qApp->installEventFilter(installed);
    }

protected:
    // True when the event is taken and goes no further.
    virtual bool filterWidget(QWidget* widget, QEvent* event) = 0;

    bool eventFilter(QObject* watched, QEvent* event) final {
        return watched->isWidgetType() && filterWidget(static_cast<QWidget*>(watched), event);
    }
};

} // namespace quillfen
