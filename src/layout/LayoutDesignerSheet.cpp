#include "LayoutDesignerSheet.h"

#include "LayoutDesignerView.h"

#include <QVBoxLayout>

LayoutDesignerSheet::LayoutDesignerSheet(const CustomLayout &layout, const ContentStore &store, Preferences &preferences,
    std::function<void(const CustomLayout &)> onSave, QWidget *parent)
    : QDialog(parent)
    , m_view(new LayoutDesignerView(layout, store, preferences, this))
{
    setWindowTitle(QStringLiteral("Layout Designer"));
    setWindowModality(Qt::WindowModal);
    auto *layoutBox = new QVBoxLayout(this);
    layoutBox->setContentsMargins(0, 0, 0, 0);
    layoutBox->addWidget(m_view);
    setFixedSize(m_view->size());

    connect(m_view, &LayoutDesignerView::saveRequested, this, [this, onSave](const CustomLayout &edited) {
        onSave(edited);
        accept();
    });
    connect(m_view, &LayoutDesignerView::cancelRequested, this, &QDialog::reject);
}
