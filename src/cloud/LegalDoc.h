#pragma once

#include <QString>

#include <optional>

// The two legal documents the program carries. Their text is a small
// line format: "# " title, "## " section heading, "- " bullet, an empty line
// a small gap, anything else a paragraph; **bold** inside bullets and paragraphs.
enum class LegalDoc { privacy, terms };

namespace legaldoc {

// The document's title, also its identifying text: "Privacy Policy", "Terms of Use".
QString legalTitle(LegalDoc doc);
// The document whose title is exactly title.
std::optional<LegalDoc> legalDocFromTitle(const QString &title);
// The document's text, built once per run.
const QString &legalText(LegalDoc doc);

} // namespace legaldoc
