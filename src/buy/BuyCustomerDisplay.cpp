/*
 * A QObject owning a round toggle button that drives an outside presenter through the Presenter
 * callbacks. The screen and the content are fetched through their sources each time they are
 * needed. Only the last key is kept. toggle presents a freshly built view or dismisses the current
 * one. setKey rebuilds the shown view when the key changes. updateButton mirrors the presenting
 * state and whether a customer screen exists.
 */
#include "BuyCustomerDisplay.h"

#include "PresentationProductView.h"
#include "PresentationRoomView.h"
#include "RoomGeometry.h"

#include "platform/Palette.h"
#include "platform/SymbolIcons.h"

#include <QToolButton>
#include <QWidget>

BuyCustomerDisplay::BuyCustomerDisplay(
    Presenter presenter, ScreenSource customerScreen, ContentSource content, QWidget *buttonParent)
    : QObject(buttonParent)
    , m_presenter(std::move(presenter))
    , m_customerScreen(std::move(customerScreen))
    , m_content(std::move(content))
{
    m_button = new QToolButton(buttonParent);
    m_button->setAutoRaise(true);
    m_button->setIconSize(QSize(17, 17));
    // 33 points of visible circle plus a 12-point stylesheet margin on each side; the 16-point
    // radius rounds the 33-point face.
    m_button->setFixedSize(33 + 24, 33 + 24);
    m_button->setStyleSheet(QStringLiteral("QToolButton { margin: 12px; border-radius: 16px; background: %1; }")
                                .arg(palette::lightMaterial().name(QColor::HexArgb)));
    connect(m_button, &QToolButton::clicked, this, &BuyCustomerDisplay::toggle);
    updateButton();
}

QWidget *BuyCustomerDisplay::makeView(const Content &content)
{
    // Only a room that is present and calibrated gets the room view.
    if (!content.room || !roomgeometry::isCalibrated(*content.room))
        return new PresentationProductView(content.productImage);
    return new PresentationRoomView(roomgeometry::roomPhotoPath(content.roomsFolder, content.room->filename),
        *content.room->pixelsPerInch, content.productImage, content.productInches,
        roomgeometry::offsetFraction(content.roomOffset, content.previewSize));
}

void BuyCustomerDisplay::toggle()
{
    if (m_presenter.isPresenting()) {
        m_presenter.dismiss();
    } else if (QScreen *screen = m_customerScreen()) {
        m_presenter.present(makeView(m_content()), screen);
    }
    updateButton();
}

void BuyCustomerDisplay::setKey(const customerdisplayrules::Key &key)
{
    // m_key starts empty, so the first key always passes.
    if (m_key == key)
        return;
    // Stored even while not presenting; a later toggle builds from the current content anyway.
    m_key = key;
    if (m_presenter.isPresenting())
        m_presenter.setRootView(makeView(m_content()));
}

void BuyCustomerDisplay::dismiss()
{
    m_presenter.dismiss();
    updateButton();
}

void BuyCustomerDisplay::updateButton()
{
    // The screen source is asked afresh, so a screen that appeared or went away is reflected.
    const bool hasScreen = m_customerScreen() != nullptr;
    const bool presenting = m_presenter.isPresenting();
    const QColor ink
        = presenting ? m_button->palette().color(QPalette::Highlight) : m_button->palette().color(QPalette::WindowText);
    m_button->setIcon(symbolicons::symbolIcon(
        presenting ? QStringLiteral("rectangle.on.rectangle.fill") : QStringLiteral("rectangle.on.rectangle"), ink, 17));
    m_button->setToolTip(customerdisplayrules::buttonHelp(hasScreen, presenting));
    m_button->setEnabled(hasScreen);
}
