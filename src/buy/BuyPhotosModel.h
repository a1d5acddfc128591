#pragma once

#include "choose/FileNameOrder.h"
#include "model/ImageItem.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

class BuyModel;
class ContentStore;

// The photos the Buy photos pane lists, as a list model: the display role is
// the file name, the tool tip the help text of the current category, and
// highlightRole whether the photo is outlined. Drags carry the photo's id as
// upper-case UUID text.
class BuyPhotosModel : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int highlightRole = Qt::UserRole + 1;

    BuyPhotosModel(ContentStore &store, BuyModel &model, QObject *parent = nullptr);

    // Lists the photos of the current filter afresh.
    void reload();
    // The cart's lines changed: false when the list stays as it is, which it
    // does unless the not-ordered filter is on and the photos the lines name
    // changed.
    bool listChangesWithCart() const;
    // The store changed the photos at these rows in place: their cells are
    // redrawn. False, with nothing done, when one of them comes into the
    // filter or leaves it (the list is then to be reloaded).
    bool update(const QList<int> &storeRows);
    // Takes the outlined photos afresh from the Buy state and the store, and
    // tells the view when they changed.
    void refreshHighlights();
    // The photos outlined as used (buyphotos::highlightedPhotos).
    const QSet<QUuid> &highlighted() const { return m_highlighted; }
    const ImageItem *photo(const QModelIndex &index) const;
    // The rows showing the photos with this thumbnail file.
    QList<int> rowsOfThumbnail(const QString &path) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

private:
    ContentStore &m_store;
    BuyModel &m_model;
    FileNameOrder m_order;
    std::vector<const ImageItem *> m_photos;
    QHash<QString, QList<int>> m_rowsOfThumbnail;
    QSet<QUuid> m_highlighted;
    QSet<QUuid> m_ordered; // the photos the cart's lines named at the last reload
};
