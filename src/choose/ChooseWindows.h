#pragma once

#include <QObject>

class ChooseView;
class CompareWindowHost;
class ContentStore;
class ImageCache;
class QScreen;
class ReviewerWindowHost;
class Screens;

// Opens the Choose section's full-screen windows: a double click compares the
// selection or reviews the visible photos, each on the photographer's screen
// with a copy on the customer display. The comparison's windows close when
// the selection falls to one photo or none; both close when the section is
// hidden or goes away.
class ChooseWindows : public QObject
{
    Q_OBJECT
public:
    // A child of view; the windows draw through cache.
    ChooseWindows(ChooseView &view, ContentStore &store, ImageCache &cache, Screens &screens);

    CompareWindowHost &compareWindow() const { return *m_compare; }
    ReviewerWindowHost &reviewerWindow() const { return *m_reviewer; }

    void openCompare();
    void openReviewer(const QUuid &startID);
    void closeAll();

    // The main screen, else the first; none without screens.
    static QScreen *operatorScreen(QScreen *main, const QList<QScreen *> &screens);
    // The customer display when it is not the main screen, else the first
    // other screen (the first screen without a main one); none otherwise.
    static QScreen *mirrorScreen(QScreen *presentation, QScreen *main, const QList<QScreen *> &screens);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QScreen *operatorScreen() const;
    QScreen *mirrorScreen() const;

    ChooseView &m_view;
    ContentStore &m_store;
    Screens &m_screens;
    CompareWindowHost *m_compare = nullptr;
    ReviewerWindowHost *m_reviewer = nullptr;
};
