#pragma once

#include <QWidget>

#include <functional>

class BuyModel;
class ContentStore;
class QVBoxLayout;

// The digital products panel of the Buy screen: one card per enabled digital
// option with its price and an "Add" control. A per-photo option offers a
// menu of targets (the picked photo, the photos tagged "Digital", all
// photos); the cart opens after every addition. Rebuilt whenever the
// settings, the photos or the picked photo change.
class DigitalPanel : public QWidget
{
    Q_OBJECT
public:
    DigitalPanel(ContentStore &store, BuyModel &model, std::function<void()> openCart, QWidget *parent = nullptr);

private:
    void rebuild();

    ContentStore &m_store;
    BuyModel &m_model;
    std::function<void()> m_openCart;
    QVBoxLayout *m_cards = nullptr;
};
