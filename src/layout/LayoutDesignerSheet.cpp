#include "LayoutDesignerSheet.h"

#include "LayoutDesignerGeometry.h"
#include "LayoutDesignerView.h"

#include "platform/SheetWork.h"

#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

LayoutDesignerSheet::LayoutDesignerSheet(const CustomLayout &layout, const ContentStore &store, Preferences &preferences,
    std::function<void(const CustomLayout &)> onSave, QWidget *parent)
    : QDialog(parent)
    , m_view(new LayoutDesignerView(layout, store, preferences, this))
{
    setWindowTitle(QStringLiteral("Layout Designer"));
    setWindowModality(Qt::WindowModal);
    // Closed other than by Save, the layout being designed is dropped.
    sheetwork::setOnClose(*this, sheetwork::OnClose::dropped);
    auto *layoutBox = new QVBoxLayout(this);
    layoutBox->setContentsMargins(0, 0, 0, 0);
    layoutBox->addWidget(m_view);
    fitToScreen();

    connect(m_view, &LayoutDesignerView::saveRequested, this, [this, onSave](const CustomLayout &edited) {
        onSave(edited);
        accept();
    });
    connect(m_view, &LayoutDesignerView::cancelRequested, this, &QDialog::reject);
}

void LayoutDesignerSheet::fitToScreen()
{
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen *screen = owner ? owner->screen() : this->screen();
    // The sheet's own frame is known only once it is shown; the owner's, drawn
    // by the same window manager, stands for it, else a title bar is assumed.
    QMargins frame = owner && owner->windowHandle() ? owner->windowHandle()->frameMargins() : QMargins();
    if (frame.isNull())
        frame = assumedFrame;
    const QSize size = layoutdesignergeometry::sheetSize(QSize(LayoutDesignerView::sheetWidth, LayoutDesignerView::sheetHeight),
        m_view->minimumSizeHint(), screen ? screen->availableGeometry() : QRect(), frame);
    m_view->setFixedSize(size);
    setFixedSize(size);
}
