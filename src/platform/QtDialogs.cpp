#include "QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {

// Qt's file dialog picks either files or folders. This one takes both: Open
// accepts whatever is selected, while a double click still enters a folder.
class FilesAndFoldersDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    bool acceptFolders = false;
    QStringList chosen;

protected:
    void accept() override
    {
        const QStringList selected = acceptFolders ? selectedFiles() : QStringList();
        const bool allExist = !selected.isEmpty()
            && std::all_of(selected.begin(), selected.end(),
                           [](const QString &path) { return QFileInfo::exists(path); });
        if (allExist) {
            chosen = selected;
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }
};

} // namespace

QtDialogs::QtDialogs(QWidget *parent)
    : m_parent(parent)
{
}

QWidget *QtDialogs::dialogParent() const
{
    return m_parent ? m_parent.data() : QApplication::activeWindow();
}

int QtDialogs::alert(const AlertRequest &request)
{
    QMessageBox box(dialogParent());
    box.setWindowModality(Qt::ApplicationModal);
    box.setIcon(request.style == AlertStyle::Warning ? QMessageBox::Warning : QMessageBox::NoIcon);
    // Titles and messages carry names the user typed: always plain text.
    box.setTextFormat(Qt::PlainText);
    box.setText(request.title);
    box.setInformativeText(request.informativeText);
    if (auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);

    const QStringList texts = request.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : request.buttons;
    QList<QPushButton *> buttons;
    for (const QString &text : texts)
        buttons.append(box.addButton(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")), QMessageBox::ActionRole));
    box.setDefaultButton(buttons.first());
    const qsizetype cancel = request.cancelButton >= 0 && request.cancelButton < texts.size()
        ? request.cancelButton
        : texts.indexOf(QStringLiteral("Cancel"));
    if (cancel >= 0)
        box.setEscapeButton(buttons.at(cancel));
    else if (buttons.size() == 1)
        box.setEscapeButton(buttons.first());

    box.exec();
    return int(buttons.indexOf(qobject_cast<QPushButton *>(box.clickedButton())));
}

QStringList QtDialogs::openPanel(const OpenPanelRequest &request)
{
    FilesAndFoldersDialog dialog(dialogParent(), request.message, request.directory);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!request.nameFilters.isEmpty())
        dialog.setNameFilters(request.nameFilters);
    const bool both = request.chooseFiles && request.chooseFolders;
    if (request.chooseFolders && !request.chooseFiles) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    } else {
        dialog.setFileMode(request.multipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (both) {
        dialog.acceptFolders = true;
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    }

    if (dialog.exec() != QDialog::Accepted)
        return {};
    QStringList paths = both && !dialog.chosen.isEmpty() ? dialog.chosen : dialog.selectedFiles();
    if (!request.multipleSelection && paths.size() > 1)
        paths = paths.mid(0, 1);
    for (QString &path : paths)
        path = QFileInfo(path).absoluteFilePath();
    return paths;
}

std::optional<QString> QtDialogs::savePanel(const SavePanelRequest &request)
{
    QFileDialog dialog(dialogParent(), request.message, request.directory);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.nameFilters.isEmpty())
        dialog.setNameFilters(request.nameFilters);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    return QFileInfo(chosen.first()).absoluteFilePath();
}
