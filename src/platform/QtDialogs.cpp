/*
 * Implements Dialogs with Qt's message box and file dialogs, each run through exec() as
 * application-modal over dialogParent(). Panels open in the folder panelFolder picks. Once
 * accepted, they record the folder of the choice through rememberFolder, which writes m_lastFolder
 * and, when present, the preferences; lastFolder reads the preferences first. Choosing files and
 * folders together uses FilesAndFoldersDialog, whose accept() also takes folders.
 */
#include "QtDialogs.h"

#include "AppIcon.h"
#include "Palette.h"
#include "Preferences.h"
#include "SymbolIcons.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTreeView>

#include <algorithm>

namespace {

// Qt's file dialog picks either files or folders. This one takes both: Open
// accepts whatever is selected, while a double click still enters a folder.
class FilesAndFoldersDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    // Set by openPanel only when both files and folders may be chosen.
    bool acceptFolders = false;
    // What accept() took itself; empty when QFileDialog's own accept ran.
    QStringList chosen;

protected:
    void accept() override
    {
        // Accepted at once only when something is selected and every selected path exists, folders
        // included. Otherwise QFileDialog's own handling runs.
        const QStringList selected = acceptFolders ? selectedFiles() : QStringList();
        const bool allExist = !selected.isEmpty()
            && std::all_of(selected.begin(), selected.end(), [](const QString &path) { return QFileInfo::exists(path); });
        if (allExist) {
            chosen = selected;
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }
};

constexpr int alertIconSize = 64;

// The program's icon; a warning carries a caution badge on it.
QPixmap alertIcon(AlertStyle style, qreal devicePixelRatio)
{
    QPixmap icon = appicon::pixmap(alertIconSize, devicePixelRatio);
    if (style != AlertStyle::Warning)
        return icon;
    // The badge is half the icon's size and sits in its bottom-right quarter: with 64, it is 32
    // pixels drawn at (32, 32).
    const int badge = alertIconSize / 2;
    QPainter p(&icon);
    p.drawPixmap(QPoint(alertIconSize - badge, alertIconSize - badge),
        symbolicons::symbolPixmap(
            QStringLiteral("exclamationmark.triangle.fill"), QColor(255, 159, 10), badge, devicePixelRatio));
    return icon;
}

// Whatever the dialog came to show, large enough for the columns of its list.
void sizePanel(QFileDialog &dialog)
{
    dialog.setViewMode(QFileDialog::Detail);
    QSize size = QtDialogs::panelSize;
    // At most nine tenths of the screen's available area in each direction. With 800×600
    // available, the 900×560 panel becomes 720×540.
    if (const QScreen *screen = dialog.screen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    dialog.resize(size);
    // The names take the room left by the other columns, which show whole.
    if (auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = list->header();
        header->setStretchLastSection(false);
        for (int column = 0; column < header->count(); ++column)
            header->setSectionResizeMode(column, column == 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    }
}

} // namespace

QtDialogs::QtDialogs(QWidget *parent, Preferences *preferences)
    : m_parent(parent)
    , m_preferences(preferences)
{
}

QString QtDialogs::startFolder(const QString &requested, const QString &lastUsed, const QString &documents)
{
    // The requested folder is tried first, then the last used. An empty or non-directory folder is
    // skipped, and documents is returned without a check.
    for (const QString &folder : { requested, lastUsed }) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return documents;
}

QString QtDialogs::lastFolder() const
{
    // With preferences, the stored value is read, so m_lastFolder is used only without them.
    return m_preferences ? m_preferences->stringValue(lastFolderKey) : m_lastFolder;
}

QString QtDialogs::panelFolder(const QString &requested) const
{
    return startFolder(requested, lastFolder(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

void QtDialogs::rememberFolder(const QString &folder)
{
    // An empty folder leaves both the remembered value and the preferences as they were.
    if (folder.isEmpty())
        return;
    m_lastFolder = folder;
    if (m_preferences)
        m_preferences->setValue(lastFolderKey, folder);
}

QWidget *QtDialogs::dialogParent() const
{
    // m_parent is a QPointer, so a deleted parent reads as null and the active window is used
    // instead.
    return m_parent ? m_parent.data() : QApplication::activeWindow();
}

int QtDialogs::alert(const AlertRequest &request)
{
    QMessageBox box(dialogParent());
    box.setWindowModality(Qt::ApplicationModal);
    box.setIconPixmap(alertIcon(request.style, box.devicePixelRatioF()));
    // The texts are the program's own or carry outside text: never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(request.title);
    box.setInformativeText(request.informativeText);
    // Looked up by the object names QMessageBox gives its labels. When one is not found, the box
    // still shows, only without that styling.
    if (auto *message = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        QFont bold = message->font();
        bold.setBold(true);
        message->setFont(bold);
    }
    if (auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    // Without this the box is as narrow as its longest word allows.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(alertTextWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
            grid->columnCount());

    // No requested buttons gives a single OK button at index 0.
    const QStringList texts = request.buttons.isEmpty() ? QStringList { QStringLiteral("OK") } : request.buttons;
    QList<QPushButton *> buttons;
    for (const QString &text : texts)
        buttons.append(box.addButton(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")), QMessageBox::ActionRole));
    if (request.destructive) {
        // Only the first button is coloured for a destructive request.
        QPalette red = buttons.first()->palette();
        red.setColor(QPalette::ButtonText, palette::destructiveRed());
        buttons.first()->setPalette(red);
    }
    // The default button also takes the focus, so Return and Space both choose it.
    if (const int chosen = dialogs::alertDefaultButton(request); chosen >= 0)
        box.setDefaultButton(buttons.at(chosen));
    if (const int escape = dialogs::alertEscapeButton(request); escape >= 0)
        box.setEscapeButton(buttons.at(escape));

    box.exec();
    // The index of the clicked button in the request's list, or -1 when the clicked button is not
    // one of them.
    return int(buttons.indexOf(qobject_cast<QPushButton *>(box.clickedButton())));
}

QStringList QtDialogs::openPanel(const OpenPanelRequest &request)
{
    FilesAndFoldersDialog dialog(dialogParent(), request.message, panelFolder(request.directory));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!request.nameFilters.isEmpty())
        dialog.setNameFilters(request.nameFilters);
    const bool both = request.chooseFiles && request.chooseFolders;
    // Folders alone use Directory mode with folders only; otherwise the panel picks one or many
    // existing files.
    if (request.chooseFolders && !request.chooseFiles) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    } else {
        dialog.setFileMode(request.multipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (both) {
        dialog.acceptFolders = true;
        // Choosing both turns on the folder-taking accept() and uses Qt's own dialog instead of
        // the native one.
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    }

    sizePanel(dialog);

    if (dialog.exec() != QDialog::Accepted)
        return {};
    // dialog.chosen is used only when FilesAndFoldersDialog accepted itself. A single-choice
    // request keeps only the first path.
    QStringList paths = both && !dialog.chosen.isEmpty() ? dialog.chosen : dialog.selectedFiles();
    if (!request.multipleSelection && paths.size() > 1)
        paths = paths.mid(0, 1);
    for (QString &path : paths)
        path = QFileInfo(path).absoluteFilePath();
    // The folder that holds what was chosen: a folder typed into the name
    // field leaves the panel's own folder where it was.
    rememberFolder(paths.isEmpty() ? dialog.directory().absolutePath() : QFileInfo(paths.first()).absolutePath());
    return paths;
}

std::optional<QString> QtDialogs::savePanel(const SavePanelRequest &request)
{
    QFileDialog dialog(dialogParent(), request.message, panelFolder(request.directory));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.nameFilters.isEmpty())
        dialog.setNameFilters(request.nameFilters);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);
    sizePanel(dialog);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The save panel remembers the folder it shows once accepted, even when no file is then
    // returned.
    rememberFolder(dialog.directory().absolutePath());
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    return QFileInfo(chosen.first()).absoluteFilePath();
}
