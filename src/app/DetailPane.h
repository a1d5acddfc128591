#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QVBoxLayout;

// The main window's right column: one content view at a time over a coral
// glow at the top. The content is identified by a key; a new key replaces the
// view (and its state), the same key keeps it.
class DetailPane : public QWidget
{
    Q_OBJECT
public:
    static constexpr int glowHeight = 320;

    explicit DetailPane(const QColor &coral, QWidget *parent = nullptr);
    // Views replaced but not yet deleted go now: they work on what the window
    // owns, which does not outlive the window.
    ~DetailPane() override;

    // Shows the view made by make() unless the current one has this key.
    template <typename Make> void show(const QString &key, Make make)
    {
        if (m_content && key == m_key)
            return;
        replace(key, make());
    }

    QWidget *content() const { return m_content; }
    const QString &key() const { return m_key; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void replace(const QString &key, QWidget *content);

    QColor m_coral;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
    QString m_key;
    QList<QPointer<QWidget>> m_retired; // replaced views waiting for the event loop to delete them
};
