#pragma once

#include <QObject>
#include <QPointer>

class CompareSession;
class ContentStore;
class ImageCache;
class QScreen;
class QWidget;

// Owner of the compare grid's two windows: the interactive grid on the
// photographer's screen and its mirror on the customer display.
class CompareWindowHost : public QObject
{
    Q_OBJECT
public:
    // The views draw through cache.
    explicit CompareWindowHost(ImageCache &cache, QObject *parent = nullptr);
    ~CompareWindowHost() override;

    QWidget *window() const { return m_window; }
    QWidget *mirror() const { return m_mirror; }

    // Makes what is missing: the interactive window when there is none, and
    // the mirror when there is none and a mirror screen other than the
    // operator's is given. Windows that exist are left as they are.
    void show(CompareSession &session, ContentStore &store, QScreen &screen, QScreen *mirrorScreen);
    void close();

private:
    ImageCache &m_cache;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_mirror;
};
