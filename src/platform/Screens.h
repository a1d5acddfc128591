#pragma once

#include <QHash>
#include <QList>
#include <QObject>

#include <optional>
#include <vector>

class QScreen;

namespace screens {

// Position, in a list of display numbers, of the screen that customer-facing
// windows open on: the one numbered selectedId, else the second when two or
// more are listed, else the first; none for an empty list.
std::optional<qsizetype> presentationScreenIndex(const std::vector<quint32> &ids, std::optional<quint32> selectedId);

} // namespace screens

// The connected screens as the customer-display logic sees them. Every screen
// gets a display number on first sight (1, 2, 3, … in the order seen) that it
// keeps while it stays connected; a screen that comes back later is a new one
// and gets a new number. changed() tells that screens came, went, changed
// geometry or that the main screen moved.
class Screens : public QObject
{
    Q_OBJECT
public:
    explicit Screens(QObject *parent = nullptr);

    // The platform's order: the main screen first.
    QList<QScreen *> screens() const;
    // Display numbers in the order of screens().
    std::vector<quint32> ids() const;
    std::optional<quint32> idOf(const QScreen *screen) const;
    QScreen *screenWithId(quint32 id) const;
    // The primary screen, or none when no screen is connected.
    QScreen *mainScreen() const;
    // presentationScreenIndex over the connected screens.
    QScreen *presentationScreen(std::optional<quint32> selectedId) const;

signals:
    void changed();

private:
    void track(QScreen *screen);
    void forget(QScreen *screen);

    QHash<const QScreen *, quint32> m_ids;
    quint32 m_nextId = 1;
};
