#pragma once

#include "BuyState.h"

#include <QObject>

#include <functional>

// The Buy screen's state with a notifier: every change goes through edit(),
// after which the preview, the photos pane and the panels redraw from it.
class BuyModel : public QObject
{
    Q_OBJECT
public:
    explicit BuyModel(QObject *parent = nullptr);

    const BuyState &state() const { return m_state; }
    // Applies the change and announces it.
    void edit(const std::function<void(BuyState &)> &change);

signals:
    void changed();

private:
    BuyState m_state;
};
