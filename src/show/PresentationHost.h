#pragma once

#include "platform/KeyMonitor.h"

#include <QObject>
#include <QPointer>

#include <optional>

class CustomerWindow;
class QScreen;
class QWidget;

// Shows any widget full-screen on a chosen screen (the customer display) and
// takes it down again. While presenting, Escape pressed anywhere in the
// program dismisses the presentation and goes no further.
class PresentationHost : public QObject
{
    Q_OBJECT
public:
    explicit PresentationHost(KeyMonitor &keys, QObject *parent = nullptr);
    ~PresentationHost() override;

    bool isPresenting() const;
    // The presentation window while it exists.
    QWidget *window() const;
    // The widget that holds the presented view while presenting.
    QWidget *hosting() const;
    // The presented view.
    QWidget *rootView() const;
    std::optional<KeyMonitor::Token> keyMonitor() const;

    // Takes ownership of view. While already presenting, replaces the content
    // and moves the window to screen. A null screen shows nothing (the view is
    // discarded).
    void present(QWidget *view, QScreen *screen);
    // Puts a new view into the running presentation (ownership taken); without
    // a presentation the view is discarded.
    void setRootView(QWidget *view);
    // Harmless when nothing is presented.
    void dismiss();

signals:
    void isPresentingChanged(bool presenting);

private:
    void setPresenting(bool presenting);

    QPointer<KeyMonitor> m_keys;
    QPointer<CustomerWindow> m_window;
    QPointer<QWidget> m_hosting;
    QPointer<QWidget> m_rootView;
    std::optional<KeyMonitor::Token> m_keyMonitor;
    bool m_isPresenting = false;
};
