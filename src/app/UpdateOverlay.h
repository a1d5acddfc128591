#pragma once

#include "cloud/UpdateInfo.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// The card laid over the whole main window while the release check offers an
// update. An optional update can be put off ("Later", or a click beside the
// card); a forced one leaves only downloading or quitting. Only https download
// links are offered; any other link counts as none.
//
// It fills its parent and follows the parent's size. It has no state: the
// owner removes it when dismiss is called (by clearing UpdateChecker::update),
// with deleteLater(): dismiss runs inside the card's own click handling.
class UpdateOverlay : public QWidget
{
    Q_OBJECT
public:
    using LinkOpener = std::function<void(const QUrl &)>;

    UpdateOverlay(const UpdateInfo &info, std::function<void()> dismiss, const QColor &coral, QWidget *parent = nullptr);

    // How the download link is opened; by default in the user's browser.
    void setLinkOpener(LinkOpener opener) { m_openLink = std::move(opener); }
    // How "Quit" ends the program; by default the application's normal quit.
    void setQuitAction(std::function<void()> quit) { m_quit = std::move(quit); }

    const UpdateInfo &info() const { return m_info; }

    // The link the card offers: the update's download link when it is https.
    static std::optional<QUrl> offeredLink(const UpdateInfo &info);
    // info.message as given (also when empty), else "Version <latest> is available.".
    static QString messageText(const UpdateInfo &info);

    static constexpr int cardWidth = 430;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeCard();
    void applyColours();
    void download();

    UpdateInfo m_info;
    std::optional<QUrl> m_link;
    std::function<void()> m_dismiss;
    QColor m_coral;
    LinkOpener m_openLink;
    std::function<void()> m_quit;
    QWidget *m_card = nullptr;
    QList<QPushButton *> m_plainButtons;
    bool m_pressOnBackdrop = false;
};
