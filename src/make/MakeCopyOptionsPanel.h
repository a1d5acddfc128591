#pragma once

#include "model/TagDef.h"

#include <QWidget>

#include <vector>

class MakeController;
class QCheckBox;
class QGridLayout;
class QLabel;

// The "What to copy" card's content: the three toggles, then the subfolder
// check boxes for the decisions, favourites and every tag.
class MakeCopyOptionsPanel : public QWidget
{
    Q_OBJECT
public:
    // Tag check boxes are at least this wide; the grid takes as many columns as fit.
    static constexpr int tagColumnWidth = 120;

    MakeCopyOptionsPanel(MakeController &controller, QWidget *parent = nullptr);

    void refresh();

    // The box of a subfolder key ("yes", "tag:<id>"); null when none shows it.
    QCheckBox *subfolderBox(const QString &key) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCheckBox *addSubfolderBox(const QString &key, const QString &text, QWidget *parent);
    void rebuildTags(const std::vector<TagDef> &tags);
    void layOutTags();
    int tagColumns() const;

    MakeController &m_controller;
    QCheckBox *m_copyOrdered = nullptr;
    QCheckBox *m_orderPdf = nullptr;
    QCheckBox *m_folio = nullptr;
    std::vector<std::pair<QString, QCheckBox *>> m_subfolderBoxes;
    QLabel *m_tagsCaption = nullptr;
    QWidget *m_tagsGrid = nullptr;
    QGridLayout *m_tagsLayout = nullptr;
    QLabel *m_tagsHint = nullptr;
    std::vector<TagDef> m_shownTags;
    bool m_tagsBuilt = false;
    std::vector<QCheckBox *> m_tagBoxes;
    int m_laidOutColumns = 0;
};
