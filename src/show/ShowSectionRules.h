#pragma once

#include <QSize>
#include <QString>

#include <optional>
#include <vector>

// Decisions and texts of the Show section that need no widgets.

namespace showsectionrules {

// "Display 2 — 1920×1080", with " (main)" for the main screen; position from 0.
QString screenLabel(int position, QSize frame, bool isMain);

// The display the picker keeps: the selected one while it is connected,
// else the second screen, else the only one, else none.
std::optional<quint32> repairedDisplay(const std::vector<quint32> &connected, std::optional<quint32> selected);

// "Importing… 6/12": N is total × progress rounded down.
QString importingCaption(double progress, qint64 total);

// Whether the end of an import asks for the customer in the Folio prompt:
// only when importing went from true to false, with photos in the session, a
// customer name of blanks and tabs only, and no prompt shown yet.
bool shouldPromptAfterImport(
    bool wasImporting, bool isImporting, bool hasPhotos, const QString &customerName, bool alreadyPrompted);

// The customer name trimmed of blanks and tabs only (line breaks stay).
QString trimmedOfBlanks(const QString &text);

// "1 photo imported", "12 photos imported".
QString photosImportedText(qsizetype count);

} // namespace showsectionrules
