/*
 * Supplies the text of the two legal documents in the line format LegalView renders, with the
 * contact address inserted wherever a text says %1, and maps each document to and from its title.
 * The texts are assembled by two builder functions in an anonymous namespace and reach callers
 * only through legalText, which builds both on its first call and hands out references to them for
 * the rest of the run.
 */
#include "LegalDoc.h"

namespace {

// The one address both texts insert through QString::arg; changing it here changes every %1 in
// either document.
const QString contactAddress = QStringLiteral("support@ostrandel.com");

// Builds a fresh QString on every call; legalText calls it only once per run.
QString privacyText()
{
    // Each newline ends one rendered line, so every heading, bullet and paragraph must stay on a
    // line of its own; arg replaces every %1 with the address, here in two places.
    return QStringLiteral(
        "# Privacy Policy\n"
        "Last updated: June 2026\n"
        "\n"
        "Ostrandel provides the Kestova application. This policy explains what personal data Kestova handles, why it "
        "handles it, and the rights you have under UK GDPR.\n"
        "\n"
        "## Who controls your data\n"
        "Ostrandel is the data controller for the personal data described here. Questions about privacy go to %1.\n"
        "\n"
        "## Data we collect\n"
        "- **Your account details** — your name, company name and e-mail address, and your password, which only the "
        "sign-in service sees, in protected form.\n"
        "- **Your customers' details** — the names, e-mail addresses and order notes you enter for a sale. They stay on "
        "your computer unless you send an order to the Kestova CRM.\n"
        "- **Photographs** — your photographs stay on your computer. Kestova keeps display copies and thumbnails in its "
        "own data folder and uploads images only inside an order document you choose to send.\n"
        "- **Diagnostics** — when Kestova did not shut down cleanly or could not save your work, it sends a short error "
        "report: the error text, the app version, the operating-system version and the computer's name.\n"
        "- **Settings sync** — your studio settings, frames, custom layouts and the studio files they name (songs, logo, "
        "welcome slides, frame swatches, room photos) are stored with your account, so every computer of your studio "
        "uses the same ones.\n"
        "\n"
        "## Legal basis\n"
        "We process your account details and synced settings to provide the service you signed up for (performance of "
        "a contract). Diagnostics are processed in our legitimate interest in keeping Kestova reliable. For your "
        "customers' details you are the controller; where they pass through our service we act on your instructions.\n"
        "\n"
        "## Where it's stored\n"
        "Data sent to the service is held by our hosting provider in data centres in the UK or the European Economic "
        "Area, encrypted in transit and at rest. Everything else stays on your computer.\n"
        "\n"
        "## How long we keep it\n"
        "Account details and synced settings are kept while your account exists and deleted within 30 days after you "
        "close it. Error reports are kept for up to 12 months.\n"
        "\n"
        "## Your rights\n"
        "Under UK GDPR you have the right to access, correct and delete your personal data, to restrict or object to "
        "its processing, and to receive it in a portable form. To use any of these rights, write to %1. You also have "
        "the right to complain to the Information Commissioner's Office (ico.org.uk), the UK's data-protection "
        "regulator.\n"
        "\n"
        "## Sharing\n"
        "We do not sell your data. We share it only with the hosting provider that runs the Kestova service, under a "
        "data-processing agreement.\n"
        "\n"
        "## Changes\n"
        "When this policy changes we update the date above, and we tell you in the app or by e-mail about changes that "
        "matter.")
        .arg(contactAddress);
}

// Built the same way as the privacy text, with %1 appearing once, in the closing contact section.
QString termsText()
{
    // A line starting with "# " becomes the title, "## " a section heading, "- " a bullet and an
    // empty line a 2-pixel gap, so each marker must be followed by a space to be recognised.
    return QStringLiteral(
        "# Terms of Use\n"
        "Last updated: June 2026\n"
        "\n"
        "These terms govern your use of the Kestova application provided by Ostrandel. By creating an account or using "
        "Kestova you agree to them.\n"
        "\n"
        "## Licence\n"
        "Ostrandel gives you a personal, non-transferable licence to use Kestova for your photography business. During "
        "the beta, Kestova is free of charge.\n"
        "\n"
        "## Your responsibilities\n"
        "- Keep your password safe and tell us at once if you think someone else has used your account.\n"
        "- Use only photographs you have the right to use, and have a lawful basis for the customer details you enter.\n"
        "- Do not misuse the service: no attempts to break into it, to overload it or to use it for anything unlawful.\n"
        "\n"
        "## Beta software\n"
        "Kestova is beta software. It may contain errors, features may change or go away, and a build may stop working "
        "once a newer one is released. Keep your own copies of your photographs and orders.\n"
        "\n"
        "## Limitation of liability\n"
        "Kestova is provided “as is”. As far as the law allows, Ostrandel is not liable for lost profits, lost data or "
        "indirect losses arising from its use. Nothing in these terms limits a liability that the law does not allow "
        "to be limited.\n"
        "\n"
        "## Intellectual property\n"
        "The Kestova application and its design remain the property of Ostrandel. Your photographs and your customer "
        "data remain yours; you give us only the permission needed to store and sync them for you.\n"
        "\n"
        "## Termination\n"
        "You may stop using Kestova and close your account at any time. We may suspend or end your access if you break "
        "these terms, and we may end the beta with reasonable notice.\n"
        "\n"
        "## Contact\n"
        "Questions about these terms go to %1.")
        .arg(contactAddress);
}

} // namespace

namespace legaldoc {

QString legalTitle(LegalDoc doc)
{
    // The switch has no default, so a compiler warning on unhandled enumerators can point at this
    // function when a document is added.
    switch (doc) {
    case LegalDoc::privacy:
        return QStringLiteral("Privacy Policy");
    case LegalDoc::terms:
        return QStringLiteral("Terms of Use");
    }
    // Reached only for a value outside the two enumerators, such as one cast from an integer; the
    // empty title matches no real document.
    return {};
}

// Compares against legalTitle exactly and case-sensitively: "Terms of Use" gives terms, while
// "terms of use" or a title with a trailing space gives nullopt.
std::optional<LegalDoc> legalDocFromTitle(const QString &title)
{
    // The list is spelled out here, so a document not named in it is never found even when
    // legalTitle knows it.
    for (LegalDoc doc : { LegalDoc::privacy, LegalDoc::terms }) {
        if (legalTitle(doc) == title)
            return doc;
    }
    return std::nullopt;
}

// Both texts live in function-local statics, initialised once and thread-safely on the first call
// whatever document it asks for, so the returned reference stays valid until the program ends.
const QString &legalText(LegalDoc doc)
{
    static const QString privacy = privacyText();
    static const QString terms = termsText();
    // Any value that is not privacy, including one outside the enum, gets the terms text.
    return doc == LegalDoc::privacy ? privacy : terms;
}

} // namespace legaldoc
