/*
 * Every change of the Buy state goes through one of three calls, and each call emits only the
 * signal its listeners redraw on.
 */
#include "BuyModel.h"

BuyModel::BuyModel(QObject *parent)
    : QObject(parent)
{
}

void BuyModel::edit(const std::function<void(BuyState &)> &change)
{
    change(m_state);
    emit changed();
}

void BuyModel::movePlacements(const std::function<void(BuyState &)> &change)
{
    change(m_state);
    emit placementsMoved();
}

void BuyModel::setShowCart(bool show)
{
    m_state.showCart = show;
    emit showCartChanged();
}

void BuyModel::startAfresh()
{
    // This goes through edit, so every view redraws from the fresh state.
    edit([](BuyState &s) { s = BuyState(); });
}
