#pragma once

#include "ReviewerSession.h"

#include <QObject>
#include <QPointer>

class ContentStore;
class ImageCache;
class QScreen;
class QWidget;

// Owner of the reviewer's two windows. Each opening replaces both windows
// with new ones on the new session; the interactive reviewer closes them
// through its own close action.
class ReviewerWindowHost : public QObject
{
    Q_OBJECT
public:
    // The views draw through cache.
    explicit ReviewerWindowHost(ImageCache &cache, QObject *parent = nullptr);
    ~ReviewerWindowHost() override;

    bool isOpen() const { return m_isOpen; }
    QWidget *window() const { return m_window; }
    QWidget *mirror() const { return m_mirror; }
    ReviewerSession *session() const { return m_session; }

    // Takes ownership of session. An empty session opens nothing and leaves
    // an open reviewer as it is.
    void open(ReviewerSession *session, ContentStore &store, QScreen &screen, QScreen *mirrorScreen);
    void close();

signals:
    void isOpenChanged(bool open);

private:
    ImageCache &m_cache;
    bool m_isOpen = false;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_mirror;
    QPointer<ReviewerSession> m_session;
};
