#pragma once

#include <QColor>
#include <QString>

// The program's own colours, each defined once. Colours that follow the
// desktop (the widget palette's highlight, text and window colours) are not
// here: they come from the widget that draws.
namespace palette {

// Coral, the program's accent: the Show and Make sections, the standby
// screen, the intro slides and the welcome guide. sRGB (0.933, 0.49, 0.361).
QColor coral();
// The main window's shade of coral: the sidebar, the wordmark's full stop,
// the detail glow, the update and sign-in cards, the product comparison, the
// cart and the program's icon. sRGB (0.93, 0.49, 0.36), one 8-bit step less
// red than coral().
QColor windowCoral();

// Signal colours: a stop or an error, a warning or "maybe", a tag without a
// colour of its own, the heart of a favourite.
QColor red();
QColor orange();
QColor blue();
QColor pink();
// Destructive buttons and their texts in the settings.
QColor destructiveRed();
// A setting that needs attention: an uncalibrated room, a failed account step.
QColor warningOrange();

// The grey of the word "view" beside the wordmark (white level 0.54).
QColor wordmarkGrey();
// The light ground behind the product previews and a photo's placeholder (white level 0.9).
QColor lightGrey();
// Mid grey, the neutral of faint fills and borders, at an 8-bit alpha.
QColor grey(int alpha = 255);
// The tint of the Buy panels' cards: their borders and the actions card's wash.
QColor cardTint();
// The translucent light ground of the buttons and bars over the Buy preview and a room.
QColor lightMaterial();

// colour in a style sheet at that opacity: "rgba(r,g,b,opacity)".
QString rgba(const QColor &colour, qreal opacity);

} // namespace palette
