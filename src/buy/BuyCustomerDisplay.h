#pragma once

#include "CustomerDisplayRules.h"

#include "model/RoomScene.h"

#include <QImage>
#include <QObject>
#include <QSizeF>

#include <functional>
#include <optional>

class QScreen;
class QToolButton;
class QWidget;

// The Buy screen's side of the customer display: the round button that starts
// and stops showing the design to the client, what is shown, and when it is
// shown afresh. The full-screen window belongs to the presentation controller,
// reached through Presenter so that this library need not link the show's
// windows.
class BuyCustomerDisplay : public QObject
{
    Q_OBJECT
public:
    struct Presenter
    {
        std::function<bool()> isPresenting;
        // Takes ownership of the view.
        std::function<void(QWidget *view, QScreen *screen)> present;
        // Replaces the presented view (ownership taken).
        std::function<void(QWidget *view)> setRootView;
        std::function<void()> dismiss;
    };
    // What the display shows, as the Buy screen has it now.
    struct Content
    {
        QImage productImage;
        QSizeF productInches;
        std::optional<RoomScene> room;
        QString roomsFolder;
        QSizeF roomOffset { 0, 0 };
        QSizeF previewSize { 0, 0 };
    };
    using ScreenSource = std::function<QScreen *()>;
    using ContentSource = std::function<Content()>;

    BuyCustomerDisplay(Presenter presenter, ScreenSource customerScreen, ContentSource content, QWidget *buttonParent);

    QToolButton *button() const { return m_button; }
    // The view that shows content: the product alone on black, or on the room
    // photo when the room has a scale.
    static QWidget *makeView(const Content &content);

    void toggle();
    // A new key while presenting shows the content afresh; an equal key, or
    // any key while not presenting, does nothing.
    void setKey(const customerdisplayrules::Key &key);
    // The preview went away: the display is taken down.
    void dismiss();
    // Refreshes the button's symbol, colour, help and enabled state; call it
    // when the presentation starts or stops and when screens change.
    void updateButton();

private:
    Presenter m_presenter;
    ScreenSource m_customerScreen;
    ContentSource m_content;
    QToolButton *m_button = nullptr;
    std::optional<customerdisplayrules::Key> m_key;
};
