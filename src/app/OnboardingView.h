#pragma once

#include <QColor>
#include <QDialog>

#include <functional>

class AppNotifications;
class QAbstractButton;

// The welcome guide: a sheet over the main window that explains the four
// sections and offers a new studio's first three steps. Every button closes
// it through onClose (the presenter remembers that the guide was seen); the
// step buttons then ask the main window for the settings or the Show section
// for its import panel. The guide keeps no state and reads no store.
class OnboardingView : public QDialog
{
    Q_OBJECT
public:
    static constexpr int sheetWidth = 540;
    static constexpr int sheetHeight = 660;

    OnboardingView(
        std::function<void()> onClose, const QColor &coral, AppNotifications &notifications, QWidget *parent = nullptr);

public slots:
    // Escape closes the guide like "Get started".
    void reject() override;

private:
    QWidget *makeHeader();
    QWidget *makeBody();
    QWidget *makeFooter();
    QWidget *makeSectionRow(const QString &symbol, const QString &title, const QString &text);
    QAbstractButton *makeStepButton(const QString &symbol, const QString &title, const QString &text);
    void finish(const std::function<void()> &then = {});

    std::function<void()> m_onClose;
    QColor m_coral;
    AppNotifications &m_notifications;
};
